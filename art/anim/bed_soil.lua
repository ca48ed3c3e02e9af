-- The soil of a flower bed under a flower or bush grown from it: the sown
-- hole's turned soil without its seeds, raked and crumbly, "bedSoil" alone
-- and the 15 joined shapes ("bedSoilLeft" ... "bedSoilFour"). The garden
-- lays it under each grown plant, joined to the holes, sown holes and grown
-- plants beside it, so a bed stays one patch of soil under what grows in it.
-- Registration point: the centre of the 2 x 2 cell block (a 40 x 40 tile).
local P = include("palette")
local K = include("plantkit")

-- crumbs and little clods, and two faint rake lines across the bed; the
-- middle, where the plant's own mound sits, is left plain
local function decorate(c, joins, r)
  c:save()
  K.clipJoined(c, joins)
  K.patch(c, joins, 5, 6)
  c:clip()
  for k = 1, 9 do
    local x, y = r(-15, 15), r(-14, 14)
    if math.abs(x) > 7 or math.abs(y) > 6 then
      c:newpath()
      c:ellipse(x, y, r(1.2, 2.3), r(0.7, 1.2))
      c:fill(fade(shade(K.soil, k < 6 and 0.3 or -0.3), 0.65))
    end
  end
  for y = -9, 9, 18 do
    c:newpath(); c:move(-26, y); c:curve(-8, y - 1.2, 8, y + 1.2, 26, y)
    c:stroke(fade(shade(K.soil, -0.25), 0.3), 1)
  end
  c:restore()
end

K.soilSheet("anim/bed_soil", function(part) return "bedSoil" .. part end, 60, decorate)
