-- A glint for the sparkle of tools lying in the garden: a slim four-pointed
-- star with a soft halo, drawn light so the effect's colour tints it and
-- additive blending makes it shine.
local P = include("palette")

image{name = "fx/tool_glint", w = 24, h = 24, draw = function(c)
  c:circle(12, 12, 11)
  c:fill(c:radial(12, 12, 0, 12, 12, 11, {{0, fade(P.cream, 0.7)}, {0.3, fade(P.butter, 0.25)}, {1, fade(P.butter, 0)}}))
  c:newpath()
  c:move(12, 1)
  c:curve(12.6, 10, 14, 11.4, 23, 12)
  c:curve(14, 12.6, 12.6, 14, 12, 23)
  c:curve(11.4, 14, 10, 12.6, 1, 12)
  c:curve(10, 11.4, 11.4, 10, 12, 1)
  c:close()
  c:fill(c:radial(12, 12, 0, 12, 12, 11, {{0, P.cream}, {0.5, fade(P.cream, 0.85)}, {1, fade(P.butter, 0.2)}}))
end}
