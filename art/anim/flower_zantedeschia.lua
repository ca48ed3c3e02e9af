-- The calla (zantedeschia): its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Zantedeschia", "anim/flower_zantedeschia")
