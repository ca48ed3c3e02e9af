-- The pink orchid (see lib/orchidkit.lua).
local P = include("palette")
include("orchidkit")(P.pink, "anim/orchid_pink")
