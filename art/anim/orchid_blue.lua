-- The blue orchid (see lib/orchidkit.lua).
local P = include("palette")
include("orchidkit")(mix(P.sky_deep, P.lavender, 0.35), "anim/orchid_blue")
