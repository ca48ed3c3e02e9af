-- Placement markers: the footprint of a one-cell item, a tile, a bench or
-- store, the small and the big fountain, green where the item may go and
-- rose where it may not; the drag look pulses. Registration point: the
-- footprint's centre.
local K = include("kit")

local sizes = {
  {"anim/area_20x20", 20, 20},
  {"anim/area_p", 40, 40},
  {"anim/area_m", 80, 40},
  {"anim/area_n", 80, 80},
  {"anim/area_g", 160, 160},
}
for k = 1, table.getn(sizes) do
  local w, h = sizes[k][2], sizes[k][3]
  anim{name = sizes[k][1], w = w, h = h, regx = w / 2, regy = h / 2, frames = K.markerFrames,
    script = K.markerScript(),
    draw = function(c, i) K.marker(c, i, w, h) end}
end
