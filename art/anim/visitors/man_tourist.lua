-- A tourist: a sky-blue flowered shirt, cream shorts, a straw sun hat and a
-- camera on a strap.
local P = include("palette")
include("people").character{name = "anim/man_tourist", seat = 21,
  legH = 24, torsoH = 20, tw = 18, hr = 9.5, speed = 0.055, walkMs = 95,
  skin = mix(P.earth_light, P.apricot, 0.25), hair = shade(P.bark, -0.25), hairStyle = "short",
  top = P.sky, pattern = "flowers", sleeves = "short", camera = true,
  bottom = mix(P.cream, P.earth_light, 0.45), bottomStyle = "shorts", shoes = P.earth,
  hat = "sunhat", hatColour = mix(P.butter, P.earth_light, 0.5), hatBand = P.rose}
