-- An old man in a stone-beige cardigan over a sky shirt, a flat cap, white
-- hair at the sides, and a walking stick.
local P = include("palette")
include("people").character{name = "anim/old_man_a", seat = 23,
  legH = 21, torsoH = 18, tw = 17, hr = 9, speed = 0.036, walkMs = 120,
  skin = mix(P.pink_light, P.earth_light, 0.35), hair = mix(P.cloud, P.stone, 0.55), hairStyle = "bald",
  top = P.sky_light, jacket = mix(P.stone, P.earth_light, 0.35), sleeves = "long",
  bottom = mix(P.bark, P.stone, 0.35), bottomStyle = "trousers", shoes = shade(P.bark, -0.3),
  hat = "cap", hatColour = mix(P.bark_light, P.stone, 0.3), holds = "cane"}
