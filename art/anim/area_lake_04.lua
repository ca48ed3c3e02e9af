-- The lake overlay while any other item is held over a blocked spot (see
-- lib/lakekit.lua).
include("lakekit")("negative_tile", "anim/area_lake_04")
