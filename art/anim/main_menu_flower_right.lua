-- Lupins on the right edge of the main menu. Registration point: (694, 479)
-- on screen; the spikes grow up from the bottom edge.
local P = include("palette")
local G = include("plants")

local N = 24

anim{name = "anim/main_menu_flower_right", w = 130, h = 190, regx = 24, regy = 70, frames = N,
  script = G.loopScript("Flower_right", N, 110),
  draw = function(c, i, n)
    local B = 188
    G.leaf(c, 60, B, -0.6 + G.sway(i, n, 0.03, 0.1), 60, 20, P.leaf)
    G.leaf(c, 80, B, 0.7 + G.sway(i, n, 0.03, 0.4), 56, 18, P.leaf_light)
    local spikes = {{50, 120, -0.1, P.lilac, 0}, {84, 150, 0.08, P.pink, 0.3}, {112, 100, 0.2, P.lavender, 0.6}}
    for k = 1, 3 do
      local L = spikes[k]
      local s = G.sway(i, n, 0.05, L[5])
      local x, y, t = G.stem(c, L[1], B, L[2] * 0.45, L[3], s, 4)
      G.lupin(c, x, y, L[2] * 0.55, t, L[4])
    end
    G.leaf(c, 40, B, 0.3 + G.sway(i, n, 0.04, 0.7), 50, 18, P.leaf)
  end}
