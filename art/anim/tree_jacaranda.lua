-- The jacaranda tree: its six stages and dead looks (see lib/treekinds.lua).
include("treekinds")("Jacaranda", "anim/tree_jacaranda")
