-- The Lupin flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Lupin", "anim/flower_lupin")
