-- The Daisy flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Daisy", "anim/Flower_Daisy")
