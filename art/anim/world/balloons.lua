-- The balloons that ask the gardener for work: a broken road (a brick) and
-- a dirty statue or fountain (the squeegee). Registration point: the tail's
-- tip; they bob gently.
local K = include("kit")
local T = include("gear")

local N = 6
local function balloon(name, icon)
  anim{name = name, w = 34, h = 44, regx = 17, regy = 42, frames = N,
    script = K.script({{"Bob", K.range(1, N), ms = 160, loop = true}}),
    draw = function(c, i)
      c:translate(17, 42 + K.bob(i, N, 1.5))
      K.balloon(c, 9, 12, function(c, x, y)
        c:save(); c:translate(x, y + 3); c:scale(0.55, 0.55); icon(c); c:restore()
      end)
    end}
end
balloon("anim/balloon_road", function(c) T.bricks(c) end)
balloon("anim/balloon_dirdy_monument", function(c) c:translate(0, 8); T.squeegee(c) end)
