-- The trash can and the recycling can on their cell: "Stand" closed, "Play"
-- the lid popping open as something goes in and dropping shut again. The
-- same cans are what the player carries after buying them ("anim/trash_a",
-- "anim/trash_b"). Registration point: the cell's centre.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local lids = {0, 0.5, 1, 1, 0.4, 0}
local script = K.script({{"Stand", {1}}, {"Play", K.range(1, 6), ms = 90, once = true}})

local function can(c, col, i, symbol)
  K.shadow(c, 1.5, 6.5, 10, 3)
  c:newpath(); c:move(-8, -15); c:line(8, -15); c:line(6.8, 5); c:curve(3, 7.2, -3, 7.2, -6.8, 5); c:close()
  K.solid(c, col, 0.9, -8, -15, 16, 22)
  for k = -1, 1 do
    c:newpath(); c:move(k * 4, -12); c:line(k * 3.5, 4); c:stroke(fade(S.edge(col), 0.35), 1)
  end
  symbol(c)
  -- the lid, lifting and tipping back
  local t = lids[i]
  c:save(); c:translate(-8, -15.5); c:rotate(-0.6 * t); c:translate(0, -3 * t)
  c:newpath(); c:roundrect(-1, -3, 18, 4.2, 2); K.solid(c, col, 0.9, -1, -3, 18, 4.2, 0.35)
  c:newpath(); c:roundrect(6, -5.6, 4, 2.8, 1.2); K.solid(c, col, 0.7, 6, -5.6, 4, 2.8)
  c:restore()
end

local function cans(names, look)
  for k = 1, table.getn(names) do
    anim{name = names[k], w = 34, h = 40, regx = 15, regy = 30, frames = 6, script = script,
      draw = function(c, i)
        c:translate(15, 30)
        look(c, i)
      end}
  end
end

cans({"anim/trash_normal", "anim/trash_a"}, function(c, i)
  can(c, P.leaf, i, function(c)
    c:newpath(); S.leaf(c, -2.5, 0, -1.1, 7, 4); S.outlined(c, P.leaf_dark, 0.5, P.leaf_light)
  end)
end)

cans({"anim/trash_recicle", "anim/trash_b"}, function(c, i)
  can(c, P.sky_deep, i, function(c)
    -- three arrows chasing round a loop
    for k = 0, 2 do
      local a = k * 2 * math.pi / 3 - math.pi / 2
      c:newpath(); c:arc(0, -4, 4, a + 0.25, a + 1.75); c:stroke(P.cream, 1.3)
      local ex, ey = math.cos(a + 1.85) * 4, -4 + math.sin(a + 1.85) * 4
      c:newpath(); c:circle(ex, ey, 1.1); c:fill(P.cream)
    end
  end)
end)
