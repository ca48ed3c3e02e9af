-- The daisy growing from the top of the title's "a": it nods in the breeze.
-- Registration point: the stem's base.
local P = include("palette")
local G = include("plants")

local N = 20
anim{name = "anim/main_menu_daisy", w = 70, h = 80, regx = 35, regy = 76, frames = N,
  script = G.loopScript("Daisy", N, 110),
  draw = function(c, i, n)
    local a = G.sway(i, n, 0.16)
    G.leaf(c, 35, 70, -0.9 + a * 0.3, 16, 8, P.leaf)
    G.leaf(c, 35, 72, 0.8 + a * 0.3, 14, 7, P.leaf_light)
    local x, y, t = G.stem(c, 35, 76, 38, 0.05, a, 3)
    G.daisy(c, x, y, 15, t * 0.8, P.petal, P.sun)
  end}
