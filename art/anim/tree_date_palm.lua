-- The date palm tree: its six stages and dead looks (see lib/treekinds.lua).
include("treekinds")("Palm", "anim/tree_date_palm")
