-- A girl with a ginger ponytail, a striped butter-yellow shirt and sky-blue
-- dungarees.
local P = include("palette")
include("people").character{name = "anim/girl_b", seat = 26,
  legH = 18, torsoH = 14, tw = 13, hr = 9, legW = 4.6, speed = 0.06, walkMs = 75,
  skin = mix(P.earth_light, P.pink_light, 0.4), hair = mix(P.apricot, P.bark, 0.3), hairStyle = "ponytail",
  top = P.butter, pattern = "stripes", stripe = P.cream, sleeves = "short",
  bottom = P.sky_deep, bottomStyle = "shorts", overalls = true, shoes = P.rose}
