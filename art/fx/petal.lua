-- A single blossom petal for the falling-petals effect. Drawn pale, so the
-- effect's colour tints it pink, cream or rose; the particle renderer turns it.
local P = include("palette")
local S = include("shapes")

image{name = "fx/petal", w = 32, h = 32, draw = function(c)
  c:layer(function()
    c:newpath()
    c:move(16, 4)
    c:curve(24, 7, 27, 17, 22, 24)
    c:curve(19, 28, 13, 28, 10, 24)
    c:curve(5, 17, 8, 7, 16, 4)
    c:close()
    S.outlined(c, P.pink_light, 0.9, c:linear(9, 5, 23, 27, {{0, P.cream}, {1, shade(P.pink_light, -0.08)}}))
    -- a soft crease down the middle
    c:move(16, 8); c:curve(15, 14, 15, 19, 16, 24)
    c:stroke(fade(shade(P.pink_light, -0.25), 0.6), 1)
  end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.25)}})
end}
