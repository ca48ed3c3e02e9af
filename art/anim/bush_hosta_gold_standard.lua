-- The gold hosta bush: its growth stages and dead looks (see lib/bushkinds.lua).
include("bushkinds")("Hosta", "anim/bush_hosta_gold_standard")
