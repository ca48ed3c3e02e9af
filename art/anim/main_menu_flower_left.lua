-- Tulips and bell flowers in the bottom-left corner of the main menu, in
-- front of everything but the title. Registration point: where the menu puts
-- it, (0, 568) on screen; the plants grow up from below the screen's edge.
local P = include("palette")
local G = include("plants")

local N = 16
local RX, RY = 0, 200   -- registration point in the canvas

anim{name = "anim/main_menu_flower_left", w = 230, h = 240, regx = RX, regy = RY, frames = N,
  script = G.loopScript("Flower_Left", N, 138),
  draw = function(c, i, n)
    local B = 238   -- the plants' base, just below the screen
    -- long leaves at the back
    G.leaf(c, 40, B, -0.35 + G.sway(i, n, 0.03, 0.2), 120, 34, P.leaf)
    G.leaf(c, 120, B, 0.42 + G.sway(i, n, 0.03, 0.5), 100, 30, P.leaf_light)
    -- bell flowers on an arching stem
    local a = G.sway(i, n, 0.05, 0.35)
    local x, y, t = G.stem(c, 150, B, 120, 0.35, a, 3)
    G.bell(c, x, y, 9, t * 0.5 + a, P.lilac)
    G.bell(c, x - 24, y + 22, 8, t * 0.4 + a * 1.4, P.lilac)
    G.bell(c, x - 40, y + 50, 7, t * 0.3 + a * 1.8, P.lavender)
    -- a bunch of tulips
    local tulips = {{36, 150, 0.02, P.pink, 0}, {80, 178, 0.08, P.rose, 0.33}, {118, 128, 0.22, P.apricot, 0.66},
                    {58, 112, -0.04, P.butter, 0.5}, {14, 96, 0.12, P.lilac, 0.15}}
    for k = 1, table.getn(tulips) do
      local T = tulips[k]
      local s = G.sway(i, n, 0.06, T[5])
      local tx, ty, tt = G.stem(c, T[1], B, T[2], T[3], s, 4)
      G.tulip(c, tx, ty, 17, tt, T[4])
    end
    G.leaf(c, 70, B, 0.1 + G.sway(i, n, 0.04, 0.1), 90, 30, P.leaf)
    G.leaf(c, 10, B, 0.5 + G.sway(i, n, 0.04, 0.6), 70, 26, P.leaf_light)
  end}
