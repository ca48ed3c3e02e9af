-- The red sunset maple tree: its six stages and dead looks (see lib/treekinds.lua).
include("treekinds")("Maple", "anim/tree_red_sunset_maplem")
