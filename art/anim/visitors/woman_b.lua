-- A woman with long butter-blonde hair, a lilac blouse and a long sky-deep
-- skirt.
local P = include("palette")
include("people").character{name = "anim/woman_b", seat = 22,
  legH = 23, torsoH = 18, tw = 15, hr = 9.3, speed = 0.052, walkMs = 90,
  skin = mix(P.earth_light, P.pink_light, 0.5), hair = mix(P.butter, P.apricot, 0.25), hairStyle = "long",
  top = P.lilac, collar = P.cream, sleeves = "long",
  bottom = P.sky_deep, bottomStyle = "skirt", hem = 17, shoes = shade(P.lavender, -0.3)}
