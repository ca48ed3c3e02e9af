-- The plain bush: a round box shrub that grows into hedges with its full-grown
-- neighbours (see lib/bushkinds.lua).
include("bushkinds")("Bush", "anim/bush")
