-- The Sunflower flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Sunflower", "anim/flower_sunflower")
