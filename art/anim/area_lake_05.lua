-- The lake overlay while the gardener handles a tree sprout: the lake and the
-- band round it where no tree can stand (see lib/lakekit.lua).
include("lakekit")("sprout", "anim/area_lake_05")
