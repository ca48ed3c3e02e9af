-- The yellow orchid (see lib/orchidkit.lua).
local P = include("palette")
include("orchidkit")(P.butter, "anim/orchid_yellow")
