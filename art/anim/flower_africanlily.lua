-- The African lily: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("AfricanLily", "anim/flower_africanlily")
