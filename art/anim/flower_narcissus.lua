-- The Narcissus flower: its growth stages and dead looks (see lib/flowerkinds.lua).
include("flowerkinds")("Narcissus", "anim/flower_narcissus")
