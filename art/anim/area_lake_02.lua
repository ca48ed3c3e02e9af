-- The lake overlay while any other item is held over a free spot (see
-- lib/lakekit.lua).
include("lakekit")("tile", "anim/area_lake_02")
