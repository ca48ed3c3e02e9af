-- A girl in a pink dress with dark pigtails and a butter-yellow bow.
local P = include("palette")
include("people").character{name = "anim/girl_a", seat = 26,
  legH = 18, torsoH = 14, tw = 13, hr = 9, legW = 4.6, speed = 0.06, walkMs = 75,
  skin = mix(P.pink_light, P.cream, 0.25), hair = shade(P.bark, -0.3), hairStyle = "pigtails", bow = P.sun,
  top = P.pink, topStyle = "dress", sleeves = "short",
  bottom = P.pink, bottomStyle = "dress", socks = P.cream, shoes = P.rose}
