-- The Rose flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Rose", "anim/flower_rose")
