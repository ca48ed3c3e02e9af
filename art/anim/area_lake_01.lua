-- The lake overlay while a one-cell item (a trash can, an irrigation) is held over
-- a free spot (see lib/lakekit.lua).
include("lakekit")("positive", "anim/area_lake_01")
