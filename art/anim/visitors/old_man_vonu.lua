-- An old gentleman: a lavender jacket with a bow tie, a white beard, round
-- glasses and a trilby with a rose band.
local P = include("palette")
include("people").character{name = "anim/old_man_vonu", seat = 23,
  legH = 21, torsoH = 18, tw = 17, hr = 9, speed = 0.036, walkMs = 120,
  skin = mix(P.pink_light, P.cream, 0.35), hair = mix(P.cloud, P.stone, 0.45), hairStyle = "bald", beard = mix(P.cloud, P.stone, 0.35),
  glasses = shade(P.bark, -0.2), top = P.cream, jacket = P.lavender, bowtie = P.rose, sleeves = "long",
  bottom = shade(P.lavender, -0.25), bottomStyle = "trousers", shoes = shade(P.bark, -0.35),
  hat = "trilby", hatColour = mix(P.lavender, P.ink, 0.35), hatBand = P.rose}
