-- A woman in a rose dress with cream dots, auburn hair in a bun, a handbag.
local P = include("palette")
include("people").character{name = "anim/woman_a", seat = 22,
  legH = 23, torsoH = 18, tw = 15, hr = 9.3, speed = 0.052, walkMs = 90,
  skin = mix(P.pink_light, P.cream, 0.3), hair = mix(P.bark, P.apricot, 0.35), hairStyle = "bun",
  top = P.rose, topStyle = "dress", pattern = "dots", sleeves = "short",
  bottom = P.rose, bottomStyle = "dress", shoes = shade(P.rose, -0.35),
  holds = "bag", bag = P.butter}
