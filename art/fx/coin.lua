-- A coin for the money effect: a round coin with a raised rim and a leaf
-- stamped on it, drawn pale (cream and butter) so the effect's colour tints it.
local P = include("palette")
local S = include("shapes")

image{name = "fx/coin", w = 24, h = 24, draw = function(c)
  c:newpath(); c:circle(12, 12, 10.5)
  S.outlined(c, P.butter, 1.4, c:radial(9, 8, 0, 12, 12, 12, {{0, P.cream}, {1, mix(P.cream, P.butter, 0.6)}}))
  c:newpath(); c:circle(12, 12, 7.2)
  c:stroke(fade(shade(P.butter, -0.3), 0.7), 1.1)
  c:newpath(); S.leaf(c, 12, 15.5, -0.2, 8, 4.2)
  c:fill(fade(shade(P.butter, -0.25), 0.8))
  c:newpath(); c:arc(12, 12, 9, 3.6, 4.7); c:stroke(fade(P.cream, 0.9), 1.2)
end}
