-- A twinkle for the garden sparkle effect: a soft glow with a four-pointed
-- star, cream at the heart. Drawn light, so the effect's colour tints it and
-- additive blending makes it shine.
local P = include("palette")

image{name = "fx/sparkle", w = 32, h = 32, draw = function(c)
  c:circle(16, 16, 15)
  c:fill(c:radial(16, 16, 0, 16, 16, 15, {{0, fade(P.cream, 0.85)}, {0.35, fade(P.butter, 0.35)}, {1, fade(P.butter, 0)}}))
  c:newpath()
  c:move(16, 2)
  c:curve(17, 13, 19, 15, 30, 16)
  c:curve(19, 17, 17, 19, 16, 30)
  c:curve(15, 19, 13, 17, 2, 16)
  c:curve(13, 15, 15, 13, 16, 2)
  c:close()
  c:fill(c:radial(16, 16, 0, 16, 16, 14, {{0, P.cream}, {0.6, fade(P.cream, 0.8)}, {1, fade(P.butter, 0.3)}}))
end}
