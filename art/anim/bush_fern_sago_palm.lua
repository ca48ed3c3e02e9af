-- The sago fern bush: its growth stages and dead looks (see lib/bushkinds.lua).
include("bushkinds")("Fern", "anim/bush_fern_sago_palm")
