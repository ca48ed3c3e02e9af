-- The lake overlay while a one-cell item (a trash can, an irrigation) is held over
-- a blocked spot (see lib/lakekit.lua).
include("lakekit")("negative", "anim/area_lake_03")
