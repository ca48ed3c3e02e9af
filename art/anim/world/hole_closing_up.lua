-- A hole closing up where something was dug out: the pit fills with earth
-- and leaves a small raked mound, for the single hole and every joined
-- shape. Registration point: the tile's centre, as for the open hole.
local K = include("kit")
local D = include("dug")

local steps = {1, 0.7, 0.45, 0.2, 0}
local f = table.getn(steps)
local n = table.getn(K.shapes)
local anims = {}
for k = 1, n do
  table.insert(anims, {"hole" .. K.shapes[k][1], K.range((k - 1) * f + 1, k * f), ms = 260})
end

anim{name = "anim/hole_closing_up", w = 40, h = 40, regx = 20, regy = 20, frames = n * f,
  script = K.script(anims, "hole"),
  draw = function(c, i)
    local k = math.floor((i - 1) / f) + 1
    D.bed(c, K.shapes[k][2], steps[i - (k - 1) * f], true)
  end}
