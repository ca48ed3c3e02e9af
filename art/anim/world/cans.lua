-- The trash can and the recycling can on their cell: "Stand" closed, "Play"
-- the lid popping open as something goes in and dropping shut again. The
-- same cans are what the player carries after buying them ("anim/trash_a",
-- "anim/trash_b"). Registration point: the cell's centre.
local K = include("kit")
local T = include("gear")

local lids = {0, 0.5, 1, 1, 0.4, 0}
local script = K.script({{"Stand", {1}}, {"Play", K.range(1, 6), ms = 90, once = true}})

local function cans(names, look)
  for k = 1, table.getn(names) do
    anim{name = names[k], w = 34, h = 40, regx = 15, regy = 30, frames = 6, script = script,
      draw = function(c, i)
        c:translate(15, 30)
        look(c, i)
      end}
  end
end

cans({"anim/trash_normal", "anim/trash_a"}, function(c, i) T.bin(c, "trash", lids[i]) end)
cans({"anim/trash_recicle", "anim/trash_b"}, function(c, i) T.bin(c, "recycle", lids[i]) end)
