-- A clump of small daisies swaying out of step, for the back rows of the main
-- menu's corners. Returns a function that writes one such animation.
local P = include("palette")
local G = include("plants")

return function(name, func, w, h, seed, count)
  local N = 20
  local r = random(seed)
  local stems = {}
  for k = 1, count do
    stems[k] = {r(12, w - 12), r(h * 0.35, h * 0.7), r(-0.25, 0.25), r(), r(7, 10),
                (math.mod(k, 3) == 0) and P.pink_light or P.petal}
  end
  anim{name = name, w = w, h = h, regx = 0, regy = 0, frames = N,
    script = G.loopScript(func, N, 120),
    draw = function(c, i, n)
      for k = 1, count do
        local s = stems[k]
        G.leaf(c, s[1], h, s[3] * 2 - 0.4, 24, 9, P.leaf)
      end
      for k = 1, count do
        local s = stems[k]
        local x, y, t = G.stem(c, s[1], h, s[2], s[3], G.sway(i, n, 0.07, s[4]), 2.2)
        G.daisy(c, x, y, s[5], t, s[6], P.sun)
      end
    end}
end
