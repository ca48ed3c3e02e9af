-- Dug holes: a patch of fresh, crumbly earth on a 40 x 40 tile with a dark
-- pit in its middle, in every joined shape (neighbouring holes merge into
-- one dug bed), and "holeSmall", the dig that opens it. Registration point:
-- the tile's centre. The earth is one flat tone up to the joined edges and
-- its crumbs keep inside the tile, so joined patches meet without a seam.
local P = include("palette")
local K = include("kit")
local D = include("dug")

local n = table.getn(K.shapes)
local dig = {0.25, 0.45, 0.65, 0.85}   -- the pit's size while it is dug
local anims = {{"holeSmall", K.range(n + 1, n + 4), ms = 90, once = true}}
for k = 1, n do
  table.insert(anims, {"hole" .. K.shapes[k][1], {k}})
end

anim{name = "anim/hole", w = 40, h = 40, regx = 20, regy = 20, frames = n + 4,
  script = K.script(anims, "hole"),
  draw = function(c, i)
    if i <= n then
      D.bed(c, K.shapes[i][2], 1)
    else
      D.bed(c, "", dig[i - n])
    end
  end}
