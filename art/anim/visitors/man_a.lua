-- A man in an apricot polo shirt and brown trousers, short brown hair.
local P = include("palette")
include("people").character{name = "anim/man_a", seat = 21,
  legH = 24, torsoH = 20, tw = 17, hr = 9.5, speed = 0.055, walkMs = 95,
  skin = mix(P.pink_light, P.earth_light, 0.3), hair = shade(P.bark, -0.15), hairStyle = "short",
  top = P.apricot, collar = P.butter, sleeves = "short",
  bottom = shade(P.earth, -0.1), bottomStyle = "trousers", shoes = shade(P.bark, -0.35)}
