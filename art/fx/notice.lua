-- The celebration's particles: a little five-petalled blossom and a soft
-- star. Drawn pale, so the effects' colours tint them.
local P = include("palette")
local S = include("shapes")
local B = include("uikit")

image{name = "fx/blossom", w = 32, h = 32, draw = function(c)
  c:layer(function()
    for k = 0, 4 do
      S.petal(c, 16, 16, -math.pi / 2 + k * 2 * math.pi / 5, 13, 11)
      S.outlined(c, P.pink_light, 0.5, c:radial(16, 16, 2, 16, 16, 13, {{0, shade(P.pink_light, -0.05)}, {1, P.petal}}))
    end
    c:newpath(); c:circle(16, 16, 3.6)
    S.outlined(c, P.butter, 0.5, c:radial(15, 15, 0, 16, 16, 3.6, {{0, P.cream}, {1, P.butter}}))
  end, {shadow = {0.5, 1, 1, fade(P.shadow, 0.2)}})
end}

image{name = "fx/star", w = 32, h = 32, draw = function(c)
  c:circle(16, 16, 15)
  c:fill(c:radial(16, 16, 0, 16, 16, 15, {{0, fade(P.cream, 0.6)}, {0.5, fade(P.butter, 0.2)}, {1, fade(P.butter, 0)}}))
  B.starPath(c, 16, 16.5, 11)
  c:fill(c:radial(14, 14, 0, 16, 16, 11, {{0, P.cream}, {0.7, P.petal}, {1, fade(P.butter, 0.7)}}))
end}
