-- The game's palette. Recipes take their colours from here (and tints of them
-- made with shade, mix and fade), so every picture belongs to the same garden.
local P = {}

-- greens
P.grass       = hex("#8cc65a")
P.grass_light = hex("#b5de7f")
P.grass_far   = hex("#a7d27a")
P.leaf        = hex("#6dac4c")
P.leaf_light  = hex("#9fd06c")
P.leaf_dark   = hex("#467f3c")
P.hedge       = hex("#5a9a48")
P.stem        = hex("#6a9f45")

-- blossoms
P.pink        = hex("#f59bb7")
P.pink_light  = hex("#fdd3df")
P.rose        = hex("#e8718f")
P.lilac       = hex("#b99be0")
P.lavender    = hex("#9f86d1")
P.butter      = hex("#ffd966")
P.sun         = hex("#ffc94a")
P.apricot     = hex("#f7a86a")
P.cream       = hex("#fff8ea")
P.petal       = hex("#fffaf2")

-- sky and water
P.sky         = hex("#8fcdf0")
P.sky_light   = hex("#dcf1fb")
P.sky_deep    = hex("#5eaee2")
P.cloud       = hex("#fffdf8")
P.cloud_shade = hex("#d9e8f5")
P.water       = hex("#7cc6dc")

-- earth and wood
P.earth       = hex("#b98356")
P.earth_light = hex("#dcae7e")
P.path        = hex("#ecd6a6")
P.bark        = hex("#94613f")
P.bark_light  = hex("#b98255")
P.stone       = hex("#d4c8b4")

-- the darkest tone (text, eyes): a warm plum brown, never black
P.ink         = hex("#4a3036")
-- shadows are this tone, faded
P.shadow      = hex("#3c4a2c")

return P
