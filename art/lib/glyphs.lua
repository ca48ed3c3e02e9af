-- Small pictures of what the garden counts, for the overview's criterion rows
-- and the statistics screen: each draws around (0, 0) in a box about 24 x 24
-- (scale the canvas for other sizes). G.draw(c, name) draws one by name.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local T = include("gear")
local G = {}

local glyph = {}

local function stem(c, x0, y0, x1, y1) S.stalk(c, x0, y0, x1, y1, 2.2) end

local function flower(c, x, y, r, col)
  stem(c, x, y + r + 8, x, y + r * 0.6)
  c:newpath(); S.leaf(c, x, y + r + 5, -0.6, 5, 3); S.outlined(c, P.leaf, 0.5, P.leaf_light)
  S.flower(c, x, y, r, 5, col, P.sun, 0.3, 1, 0.7)
end

local function tree(c, x, y, s, col)
  c:newpath(); c:roundrect(x - 1.6 * s, y, 3.2 * s, 9 * s, 1.2 * s); K.solid(c, P.bark, 0.6, x - 2, y, 4, 9)
  c:newpath(); S.balls(c, {{x - 4 * s, y - 1 * s, 5 * s}, {x + 4 * s, y - 1 * s, 5 * s}, {x, y - 6 * s, 6 * s}})
  S.outlined(c, col or P.leaf, 0.7, c:radial(x - 3 * s, y - 8 * s, 0, x, y - 3 * s, 10 * s, {{0, P.leaf_light}, {1, col or P.leaf}}))
end

local function bush(c, x, y, s, col)
  c:newpath(); S.balls(c, {{x - 5 * s, y, 5 * s}, {x + 5 * s, y, 5 * s}, {x, y - 4 * s, 6 * s}})
  S.outlined(c, col or P.hedge, 0.7, c:radial(x - 3 * s, y - 6 * s, 0, x, y - 2 * s, 10 * s, {{0, P.leaf_light}, {1, col or P.hedge}}))
end

local stone = P.stone

local function statue(c, x, y, s)
  c:newpath(); c:roundrect(x - 6 * s, y + 5 * s, 12 * s, 5 * s, 1.5 * s); K.solid(c, stone, 0.7, x - 6, y + 5, 12, 5)
  c:newpath(); c:ellipse(x, y, 5 * s, 6 * s); K.solid(c, stone, 0.8, x - 5, y - 6, 10, 12)
  c:newpath(); c:circle(x - 3.2 * s, y - 8.5 * s, 2 * s); c:circle(x + 3.2 * s, y - 8.5 * s, 2 * s)
  K.solid(c, stone, 0.6, x - 5, y - 11, 10, 4)
  c:newpath(); c:circle(x, y - 6 * s, 4.5 * s); K.solid(c, stone, 0.8, x - 4.5, y - 10.5, 9, 9)
  c:newpath(); c:circle(x - 1.6 * s, y - 6.5 * s, 0.6 * s); c:circle(x + 1.6 * s, y - 6.5 * s, 0.6 * s); c:fill(shade(stone, -0.5))
end

local function fountain(c, x, y, s)
  c:newpath(); c:ellipse(x, y + 5 * s, 10 * s, 4 * s); K.solid(c, stone, 0.8, x - 10, y + 1, 20, 8, 0.3)
  c:newpath(); c:ellipse(x, y + 4.5 * s, 7 * s, 2.2 * s); c:fill(P.water)
  c:newpath(); c:roundrect(x - 1.3 * s, y - 3 * s, 2.6 * s, 8 * s, 1 * s); K.solid(c, stone, 0.6, x - 1.3, y - 3, 2.6, 8)
  for k = -1, 1, 2 do
    c:newpath(); c:move(x, y - 9 * s); c:curve(x + k * 4 * s, y - 12 * s, x + k * 7 * s, y - 8 * s, x + k * 7 * s, y + 3 * s)
    c:stroke(fade(P.sky_deep, 0.85), 1.4 * s)
  end
  c:newpath(); c:move(x, y - 3 * s); c:line(x, y - 10 * s); c:stroke(fade(P.sky_deep, 0.9), 1.6 * s)
end

local function tag(c, x, y)
  -- a little price tag hanging at the corner: what the shop offers
  c:save(); c:translate(x, y); c:rotate(0.5)
  c:newpath(); c:move(-3, -4); c:line(3, -4); c:line(3, 4); c:line(0, 6.5); c:line(-3, 4); c:close()
  K.solid(c, P.butter, 0.6, -3, -4, 6, 10)
  c:newpath(); c:circle(0, -1.5, 1); c:fill(S.edge(P.butter))
  c:restore()
end

local function person(c, x, y, s, col)
  c:newpath(); c:move(x - 6 * s, y + 9 * s); c:curve(x - 6 * s, y + 1 * s, x + 6 * s, y + 1 * s, x + 6 * s, y + 9 * s); c:close()
  K.solid(c, col, 0.7, x - 6, y + 1, 12, 8)
  c:newpath(); c:circle(x, y - 3 * s, 4 * s); K.solid(c, mix(P.apricot, P.cream, 0.5), 0.7, x - 4, y - 7, 8, 8)
end

local function calendar(c, x, y)
  c:newpath(); c:roundrect(x - 7, y - 6, 14, 13, 2.5); K.solid(c, P.cream, 0.8, x - 7, y - 6, 14, 13, 0.1)
  c:newpath(); c:roundrect(x - 7, y - 6, 14, 4.5, 2); c:fill(P.rose)
  c:newpath(); c:move(x - 4, y - 8); c:line(x - 4, y - 4.5); c:move(x + 4, y - 8); c:line(x + 4, y - 4.5)
  c:stroke(S.edge(P.stone), 1.4)
  for k = 0, 2 do
    c:newpath(); c:circle(x - 4 + k * 4, y + 2, 1.1); c:fill(fade(P.ink, 0.5))
  end
end

local function face(c, x, y, r, col, mood)
  c:newpath(); c:circle(x, y, r)
  S.outlined(c, col, math.max(0.6, r / 11), c:radial(x - r * 0.35, y - r * 0.35, 0, x, y, r, {{0, shade(col, 0.4)}, {1, col}}))
  c:newpath(); c:circle(x - r * 0.35, y - r * 0.2, r * 0.12); c:circle(x + r * 0.35, y - r * 0.2, r * 0.12); c:fill(P.ink)
  c:newpath()
  if mood > 0 then c:arc(x, y + r * 0.05, r * 0.45, 0.5, math.pi - 0.5)
  elseif mood < 0 then c:arc(x, y + r * 0.62, r * 0.4, math.pi + 0.6, 2 * math.pi - 0.6)
  else c:move(x - r * 0.3, y + r * 0.35); c:line(x + r * 0.3, y + r * 0.35) end
  c:stroke(P.ink, math.max(0.9, r / 9))
end
G.face = face

local function speech(c, x, y, col)
  c:newpath(); c:roundrect(x - 6, y - 5, 12, 9, 4); c:move(x - 2, y + 3); c:line(x - 4, y + 7); c:line(x + 1, y + 3.5)
  S.outlined(c, col, 0.6, mix(col, P.cream, 0.55))
  c:newpath(); c:roundrect(x - 0.7, y - 3.5, 1.4, 4, 0.7); c:circle(x, y + 2, 0.8); c:fill(P.ink)
end

-- Litter: a crumpled paper ball and a soda can lying beside it.
local function litter(c, x, y)
  c:newpath(); c:roundrect(x + 1, y - 1, 10, 6, 2.5); K.solid(c, P.sky_deep, 0.6, x + 1, y - 1, 10, 6)
  c:newpath(); c:move(x + 3.5, y - 1); c:line(x + 3.5, y + 5); c:stroke(fade(P.cream, 0.7), 1)
  c:newpath(); S.wobble(c, x - 3, y - 1, 5.5, 0.18, 8, 11); K.solid(c, P.cream, 0.7, x - 8.5, y - 6.5, 11, 11, 0.1)
  c:newpath(); c:move(x - 6, y - 3); c:line(x - 3, y - 1); c:line(x - 4, y + 2); c:move(x - 3, y - 1); c:line(x, y - 3)
  c:stroke(fade(S.edge(P.cream), 0.6), 0.8)
end

local function wilted(c, x, y)
  c:newpath(); c:move(x, y + 10); c:curve(x, y + 2, x + 2, y - 4, x + 6, y - 3); c:stroke(S.edge(P.earth_light), 2.2)
  c:newpath(); c:move(x, y + 10); c:curve(x, y + 2, x + 2, y - 4, x + 6, y - 3); c:stroke(P.earth_light, 1.1)
  c:save(); c:translate(x + 6, y - 1); c:rotate(0.9)
  S.flower(c, 0, 0, 4.5, 5, mix(P.earth_light, P.rose, 0.3), P.bark, 0, 0.6, 0.6)
  c:restore()
  c:newpath(); S.leaf(c, x, y + 7, -2.4, 6, 3); S.outlined(c, P.earth_light, 0.5, mix(P.earth_light, P.leaf_light, 0.3))
end

local function road(c, x, y, broken)
  c:newpath(); c:roundrect(x - 10, y - 5, 20, 12, 3); K.solid(c, P.path, 0.8, x - 10, y - 5, 20, 12, 0.2)
  for k = 0, 2 do
    c:newpath(); c:roundrect(x - 8 + k * 6, y - 3 + (math.mod(k, 2)) * 2, 5, 4, 1.2); c:fill(shade(P.path, -0.12))
  end
  if broken then
    c:newpath(); c:move(x - 3, y - 5); c:line(x, y - 1); c:line(x - 2, y + 2); c:line(x + 2, y + 7)
    c:stroke(S.edge(P.path), 1.5)
  end
end

local function bin(c, x, y, kind)
  c:save(); c:translate(x, y + 2); c:scale(0.62, 0.62); T.bin(c, kind, 0); c:restore()
end

local function arrows(c, x, y, r)
  for k = 0, 2 do
    local a = k * 2 * math.pi / 3 - math.pi / 2
    c:newpath(); c:arc(x, y, r, a + 0.35, a + 1.75); c:stroke(S.edge(P.leaf), 3.6)
    c:newpath(); c:arc(x, y, r, a + 0.35, a + 1.75); c:stroke(P.leaf_light, 1.8)
    local e = a + 1.75
    local px, py = x + math.cos(e) * r, y + math.sin(e) * r
    local tx, ty = -math.sin(e), math.cos(e)
    c:newpath(); c:move(px + tx * 3.6, py + ty * 3.6); c:line(px + math.cos(e) * 3, py + math.sin(e) * 3)
    c:line(px - math.cos(e) * 3, py - math.sin(e) * 3); c:close()
    S.outlined(c, P.leaf, 0.5, P.leaf_light)
  end
end

local function packet(c, kind, x, y)
  c:save(); c:translate(x, y + 2); c:scale(0.85, 0.85); T.packet(c, kind); c:restore()
end

-- The row icons of the overview's certificate tooltips.
glyph.IconFlowers = function(c) flower(c, -4, -3, 5, P.pink); flower(c, 5, -5, 5, P.butter) end
glyph.IconTree = function(c) tree(c, 0, 1, 0.95) end
glyph.IconBush = function(c) bush(c, 0, 3, 1) end
glyph.IconFlowersTypes = function(c)
  flower(c, -6, -2, 4, P.pink); flower(c, 0, -6, 4, P.butter); flower(c, 6, -2, 4, P.lilac)
end
glyph.IconTreeTypes = function(c)
  tree(c, -5, 1, 0.7, P.leaf); tree(c, 5, 1, 0.7, mix(P.rose, P.apricot, 0.4)); tree(c, 0, -3, 0.6, P.lavender)
end
glyph.IconBushTypes = function(c) bush(c, -5, 5, 0.6); bush(c, 5, 5, 0.6, P.leaf); bush(c, 0, -2, 0.6, mix(P.leaf, P.butter, 0.4)) end
glyph.IconPlantTypes = function(c) tree(c, -5, -1, 0.6); bush(c, 5, 6, 0.5); flower(c, 5, -6, 3.5, P.pink) end
glyph.IconFlowerSeedShop = function(c) packet(c, "seed_daisy", -1, 0); tag(c, 7, -6) end
glyph.IconTreeSeedShop = function(c) c:save(); c:translate(-1, 6); c:scale(0.62, 0.62); T.sprout(c, "elm"); c:restore(); tag(c, 7, -6) end
glyph.IconBushSeedShop = function(c) packet(c, "seed_bush_a", -1, 0); tag(c, 7, -6) end
glyph.IconPlantShop = function(c)
  packet(c, "seed_tulip", -4, 1); c:save(); c:translate(5, 7); c:scale(0.5, 0.5); T.sprout(c, "palm"); c:restore()
  tag(c, 7, -5)
end
glyph.IconStatueShop = function(c) statue(c, -1, 1, 0.9); tag(c, 7, -6) end
glyph.IconDecoBuildShop = function(c) statue(c, -5, 1, 0.7); fountain(c, 4, 4, 0.6); tag(c, 7, -5) end
glyph.IconTrash = function(c) bin(c, 0, 0, "trash") end
glyph.IconRecycleTrash = function(c) bin(c, 0, 0, "recycle") end
glyph.IconStatue = function(c) statue(c, 0, 1, 1) end
glyph.IconFountain = function(c) fountain(c, 0, 2, 1) end
glyph.IconStatueTypes = function(c) statue(c, -5, 2, 0.7); statue(c, 5, 0, 0.7) end
glyph.IconFountainTypes = function(c) fountain(c, -5, 3, 0.6); fountain(c, 5, 0, 0.6) end
glyph.IconBuildingTypes = function(c)
  statue(c, -6, 1, 0.6); fountain(c, 5, 4, 0.55)
  c:save(); c:translate(1, -5); c:scale(0.35, 0.35)
  c:newpath(); c:roundrect(-19, -4, 38, 5, 2); K.solid(c, P.bark_light, 1.5, -19, -4, 38, 5)
  c:newpath(); c:roundrect(-20, 3, 40, 5, 2); K.solid(c, P.bark_light, 1.5, -20, 3, 40, 5)
  c:restore()
end
glyph.IconRoadBlock = function(c) road(c, 0, 0, false) end
glyph.IconTotalVisitors = function(c)
  person(c, -6, 1, 0.8, P.sky); person(c, 6, 1, 0.8, P.pink); person(c, 0, 3, 0.9, P.butter)
end
glyph.IconWeekVisitors = function(c) calendar(c, -4, -3); person(c, 6, 3, 0.8, P.sky) end
glyph.IconCurrentVisitors = function(c)
  c:newpath(); c:move(-10, 10); c:line(-10, -2); c:curve(-10, -12, 10, -12, 10, -2); c:line(10, 10)
  c:stroke(S.edge(P.leaf), 3); c:newpath(); c:move(-10, 10); c:line(-10, -2); c:curve(-10, -12, 10, -12, 10, -2)
  c:line(10, 10); c:stroke(P.leaf_light, 1.5)
  person(c, 0, 1, 0.9, P.apricot)
end
glyph.IconSatisfaction = function(c) face(c, 0, 0, 10, P.butter, 1) end
glyph.IconRecycling = function(c) arrows(c, 0, 0, 8) end
glyph.IconNumberDeadPlants = function(c) wilted(c, -3, -2) end
glyph.IconTrashComplaint = function(c) litter(c, -2, 6); speech(c, 5, -6, P.rose) end
glyph.IconDeadPlantComplaint = function(c) wilted(c, -7, 1); speech(c, 5, -6, P.rose) end

-- The statistics screen's icons.
glyph.icon_flower = glyph.IconFlowers
glyph.icon_tree = glyph.IconTree
glyph.icon_bush = glyph.IconBush
glyph.icon_statue = glyph.IconStatue
glyph.icon_fountain = glyph.IconFountain
glyph.icon_road = glyph.IconRoadBlock
glyph.icon_trash = function(c) litter(c, 0, 3) end
glyph.icon_broken_road = function(c) road(c, 0, 0, true) end
glyph.icon_dirty_monument = function(c)
  statue(c, -1, 1, 1)
  c:newpath(); c:circle(-3, 1, 2); c:circle(2, 3, 1.5); c:circle(1, -7, 1.3); c:fill(fade(P.earth, 0.6))
  c:newpath(); c:ellipse(-4, 9, 4, 1.6); c:fill(fade(P.leaf, 0.6))
end
glyph.icon_unatended_needs = function(c)
  person(c, -3, 2, 1, P.lilac)
  c:newpath(); c:circle(6, -6, 4.6); S.outlined(c, P.rose, 0.6, mix(P.rose, P.cream, 0.5))
  c:newpath(); c:move(6, -9); c:curve(8, -9, 8.5, -6.5, 6, -5.5); c:line(6, -4.5); c:stroke(P.ink, 1.1)
  c:newpath(); c:circle(6, -2.9, 0.7); c:fill(P.ink)
end
glyph.icon_dead_plant = glyph.IconNumberDeadPlants
glyph.icon_week_visits = glyph.IconWeekVisitors
glyph.icon_total_visits = glyph.IconTotalVisitors
glyph.icon_current_visits = glyph.IconCurrentVisitors

G.names = glyph

function G.draw(c, name)
  glyph[name](c)
end

return G
