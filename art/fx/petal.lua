-- A single blossom petal for the falling-petals effect. Drawn pale, so the
-- effect's colour tints it pink, cream or rose; the particle renderer turns it.
local P = include("palette")
local S = include("shapes")

image{name = "fx/petal", w = 32, h = 32, draw = function(c)
  c:layer(function()
    -- a blossom petal: two soft lobes with a notch at the top, narrowing
    -- to its base
    c:newpath()
    c:move(16, 29)
    c:curve(9, 24, 4, 15, 6, 9)
    c:curve(8, 4, 13, 4, 16, 8)
    c:curve(19, 4, 24, 4, 26, 9)
    c:curve(28, 15, 23, 24, 16, 29)
    c:close()
    S.outlined(c, P.pink_light, 0.6, c:linear(7, 5, 24, 28, {{0, P.cream}, {1, shade(P.pink_light, -0.06)}}))
    -- a soft crease from the notch to the base
    c:move(16, 11); c:curve(15.4, 16, 15.4, 21, 16, 26)
    c:stroke(fade(shade(P.pink_light, -0.2), 0.45), 1)
  end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.25)}})
end}
