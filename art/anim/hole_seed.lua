-- A sown hole: a patch of dark, freshly turned soil with seeds pressed into
-- it and the first tips of green showing. Flowers, bushes and lawn start as
-- this; "holeSeed" stands alone and the 15 joined shapes reach out to the
-- sown or dug holes beside them, so a sown bed reads as one patch.
-- Registration point: the centre of the 2 x 2 cell block (a 40 x 40 tile).
local P = include("palette")
local S = include("shapes")
local K = include("plantkit")

local soil = K.soil

-- furrows, crumbs, seeds and a few green tips on the turned soil
local function decorate(c, joins, r)
    c:save()
    K.clipJoined(c, joins)
    for k = 1, 7 do
      local x, y = r(-14, 14), r(-13, 13)
      c:newpath()
      c:ellipse(x, y, r(1.4, 2.4), r(0.8, 1.3))
      c:fill(fade(shade(soil, 0.3), 0.7))
    end
    c:restore()
    local spots = {{-8, -6}, {4, -8}, {-3, 3}, {9, 2}, {-9, 9}, {3, 10}}
    for k = 1, table.getn(spots) do
      local x, y = spots[k][1] + r(-2, 2), spots[k][2] + r(-2, 2)
      if math.mod(k, 2) == 0 then
        -- a seed lying in the soil
        c:newpath()
        c:ellipse(x, y, 1.9, 1.2)
        S.outlined(c, P.earth_light, 0.5, P.cream)
      else
        -- a tip of green breaking through
        c:newpath()
        c:move(x, y + 1)
        c:curve(x - 0.5, y - 1, x - 2.5, y - 3, x - 3.5, y - 3.5)
        c:curve(x - 1.5, y - 4, x, y - 2.5, x, y + 1)
        c:move(x, y + 1)
        c:curve(x + 0.5, y - 1.5, x + 2.5, y - 3.5, x + 3.5, y - 3.5)
        c:curve(x + 2, y - 4.5, x - 0.2, y - 2.5, x, y + 1)
        S.outlined(c, P.leaf_light, 0.5, P.leaf_light)
      end
    end
end

K.soilSheet("anim/hole_seed", function(part) return "hole" .. part .. "Seed" end, 0, decorate)
