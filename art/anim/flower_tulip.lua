-- The Tulip flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Tulip", "anim/flower_tulip")
