-- The cedar of Lebanon tree: its six stages and dead looks (see lib/treekinds.lua).
include("treekinds")("Cedar", "anim/tree_cedar_do_lebanon")
