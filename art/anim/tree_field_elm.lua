-- The field elm tree: its six stages and dead looks (see lib/treekinds.lua).
include("treekinds")("Elm", "anim/tree_field_elm")
