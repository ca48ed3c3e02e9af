-- The 36 shop items as pictures for the garden interface: each draws around
-- (0, 0) inside a box about 40 x 40, standing on a soft shadow near y = 15.
-- The tools, packets and sprouts are the garden's own (`gear`), drawn larger;
-- the buildings are compact portraits of the garden's statues, fountains,
-- bench, well and kiosks, simplified so they read at icon size.
-- I.items lists every item in catalogue order: code name, widget stem,
-- picture, tooltip icon and message icon names (nil where the HUD has none).
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local T = include("gear")
local G = include("goods")
local I = {}

local stone = P.stone
local brass = mix(P.sun, P.apricot, 0.35)

-- Fits a drawing into the item box: scaled by s, then moved by (dx, dy).
-- gear's drawings stand on a 20 x 20 cell with their foot at y = 6.
local function place(s, dx, dy, fn)
  return function(c)
    c:save(); c:translate(dx, dy); c:scale(s, s); fn(c); c:restore()
  end
end

local function packet(kind) return place(1.45, 0, 6.5, function(c) T.packet(c, kind) end) end
local function sprout(kind) return place(1.0, 0, 9.5, function(c) T.sprout(c, kind) end) end

-- The sprinkler: a brass head on a stake, its hose coiled at the foot and a
-- fan of drops.
local function irrigation(c)
  K.shadow(c, 1, 15, 16, 4)
  c:newpath(); c:ellipse(-5, 11, 10, 4.5); c:stroke(S.edge(P.leaf), 5)
  c:newpath(); c:ellipse(-5, 11, 10, 4.5); c:stroke(P.leaf_light, 2.6)
  c:newpath(); c:roundrect(-1.6, -6, 3.2, 20, 1.4); K.solid(c, P.bark, 0.8, -2, -6, 4, 20)
  c:newpath(); c:ellipse(0, -8, 7, 4); K.solid(c, brass, 1, -7, -12, 14, 8, 0.4)
  c:newpath(); c:roundrect(-2.5, -14, 5, 6, 2); K.solid(c, brass, 0.8, -2.5, -14, 5, 6, 0.4)
  for k = -2, 2 do
    local a = -math.pi / 2 + k * 0.45
    local x, y = math.cos(a) * 15, -14 + math.sin(a) * 6
    c:newpath(); c:move(0, -15); c:curve(x * 0.5, -22, x, -20, x * 1.1, y - 2)
    c:stroke(fade(P.water, 0.55), 1.2)
    c:newpath(); c:ellipse(x * 1.1, y - 1, 1.6, 2.1)
    S.outlined(c, P.water, 0.5, P.sky_light)
  end
end

local wood = P.bark_light
local iron = mix(P.ink, P.leaf_dark, 0.35)

local function bench(c)
  K.shadow(c, 2, 14, 20, 4)
  for k = -1, 1, 2 do
    c:newpath(); c:move(k * 14, -12); c:line(k * 14, 12); c:move(k * 14, 3); c:curve(k * 16, 4, k * 17, 8, k * 16, 12)
    c:stroke(S.edge(iron), 3.4)
    c:newpath(); c:move(k * 14, -12); c:line(k * 14, 12); c:move(k * 14, 3); c:curve(k * 16, 4, k * 17, 8, k * 16, 12)
    c:stroke(iron, 1.8)
  end
  for k = 0, 1 do
    local y = -13 + k * 6
    c:newpath(); c:roundrect(-19, y, 38, 4.4, 2); K.solid(c, wood, 0.9, -19, y, 38, 4.4)
  end
  for k = 0, 1 do
    local y = 1 + k * 4
    c:newpath(); c:roundrect(-20, y, 40, 4, 1.8); K.solid(c, wood, 0.9, -20, y, 40, 4, 0.35 - k * 0.15)
  end
  c:newpath(); c:move(-16, -12); c:line(-6, -12); c:stroke(fade(P.cream, 0.5), 1)
end

local function stoneFill(c, lw, x, y, w, h)
  S.outlined(c, stone, lw or 0.9, S.lit(c, stone, x, y, w, h, 0.32))
end

local function plinth(c)
  K.shadow(c, 2, 15, 16, 4)
  c:newpath(); c:roundrect(-13, 6, 26, 9, 2.5); stoneFill(c, 1, -13, 6, 26, 9)
  c:newpath(); c:roundrect(-14.5, 4, 29, 4, 2); stoneFill(c, 0.9, -14.5, 4, 29, 4)
end

local function bear(c)
  plinth(c)
  c:newpath(); c:ellipse(-5, 3, 4.5, 3); c:ellipse(5, 3, 4.5, 3); stoneFill(c, 0.9, -10, 0, 20, 6)
  c:newpath(); c:ellipse(0, -5, 9, 10); stoneFill(c, 1, -9, -15, 18, 20)
  c:newpath(); c:ellipse(0, -3, 5, 6); c:fill(shade(stone, 0.15))
  c:newpath(); c:circle(-6, -21, 3.2); c:circle(6, -21, 3.2); stoneFill(c, 0.9, -9, -24, 18, 7)
  c:newpath(); c:circle(0, -15, 8); stoneFill(c, 1, -8, -23, 16, 16)
  c:newpath(); c:ellipse(0, -12, 4, 3); c:fill(shade(stone, 0.18))
  c:newpath(); c:ellipse(0, -13.3, 1.6, 1.1); c:fill(shade(stone, -0.45))
  c:newpath(); c:circle(-3, -17, 1); c:circle(3, -17, 1); c:fill(shade(stone, -0.5))
end

local function lion(c)
  plinth(c)
  -- lying lion: body, paws, tail, maned head
  c:newpath(); c:ellipse(3, -1, 11, 6); stoneFill(c, 1, -8, -7, 22, 12)
  c:newpath(); c:move(13, 0); c:curve(17, -2, 18, -8, 15, -10); c:stroke(S.edge(stone), 2.6)
  c:newpath(); c:move(13, 0); c:curve(17, -2, 18, -8, 15, -10); c:stroke(stone, 1.2)
  c:newpath(); c:ellipse(-10, 3, 6, 2.6); stoneFill(c, 0.8, -16, 0, 12, 5)
  c:newpath(); S.wobble(c, -7, -9, 9, 0.14, 11, 4); stoneFill(c, 1, -16, -18, 18, 18)
  c:newpath(); c:circle(-8, -8, 5.6); S.outlined(c, stone, 0.7, shade(stone, 0.16))
  c:newpath(); c:circle(-10, -10, 0.9); c:circle(-6, -10, 0.9); c:fill(shade(stone, -0.5))
  c:newpath(); c:ellipse(-8, -6.5, 1.5, 1); c:fill(shade(stone, -0.45))
end

local function peasant(c)
  plinth(c)
  -- a farmer with a sun hat, holding a basket of fruit
  c:newpath(); c:move(-7, 4); c:line(-5, -12); c:curve(-2, -15, 2, -15, 5, -12); c:line(7, 4); c:close()
  stoneFill(c, 1, -7, -15, 14, 19)
  c:newpath(); c:circle(0, -18, 4.6); stoneFill(c, 0.9, -4.6, -23, 9.2, 9.2)
  c:newpath(); c:ellipse(0, -21.5, 9, 2.4); stoneFill(c, 0.9, -9, -24, 18, 5)
  c:newpath(); c:ellipse(0, -23, 4.4, 2.8); stoneFill(c, 0.8, -4, -26, 8, 5)
  c:newpath(); c:move(-3, -2); c:line(11, -2); c:line(9, 4); c:line(-1, 4); c:close()
  S.outlined(c, stone, 0.8, shade(stone, -0.08))
  c:newpath(); c:circle(2, -3.5, 2); c:circle(6, -3.8, 2); c:circle(4, -5.5, 1.8)
  S.outlined(c, stone, 0.6, shade(stone, 0.2))
end

local function well(c)
  K.shadow(c, 2, 15, 17, 4)
  for k = -1, 1, 2 do
    c:newpath(); c:roundrect(k * 11 - 1.5, -16, 3, 26, 1.3); K.solid(c, P.bark, 0.7, k * 11 - 1.5, -16, 3, 26)
  end
  c:newpath(); c:move(-13, 3); c:line(-13, 9); c:curve(-13, 16, 13, 16, 13, 9); c:line(13, 3); c:close()
  K.solid(c, stone, 1, -13, 3, 26, 13, 0.15)
  c:newpath(); c:ellipse(0, 3, 13, 4.6); K.solid(c, stone, 1, -13, -1.6, 26, 9.2, 0.35)
  c:newpath(); c:ellipse(0, 3.4, 9.5, 2.8); c:fill(shade(P.water, -0.35))
  c:newpath(); c:move(-11, -10); c:line(12, -10); c:stroke(S.edge(P.bark), 3); c:newpath()
  c:move(-11, -10); c:line(12, -10); c:stroke(P.bark_light, 1.6)
  c:newpath(); c:move(0, -10); c:line(0, -4); c:stroke(P.earth_light, 0.9)
  c:newpath(); c:move(-3, -4); c:line(3, -4); c:line(2.4, 0.5); c:line(-2.4, 0.5); c:close()
  K.solid(c, P.bark_light, 0.6, -3, -4, 6, 4.5)
  c:newpath(); c:move(-17, -13); c:line(0, -24); c:line(17, -13); c:curve(8, -11, -8, -11, -17, -13); c:close()
  K.solid(c, P.rose, 1, -17, -24, 34, 13, 0.3)
  c:newpath(); c:circle(0, -24.5, 1.8); K.solid(c, P.butter, 0.5, -2, -26, 4, 4)
end

local function basin(c, rx, ry, wall, y)
  c:newpath(); c:move(-rx, y); c:line(-rx, y + wall); c:curve(-rx, y + wall + ry * 1.33, rx, y + wall + ry * 1.33, rx, y + wall)
  c:line(rx, y); c:close()
  K.solid(c, stone, 1, -rx, y, 2 * rx, wall + ry, 0.1)
  c:newpath(); c:ellipse(0, y, rx, ry); K.solid(c, stone, 1, -rx, y - ry, 2 * rx, 2 * ry, 0.35)
  c:newpath(); c:ellipse(0, y + 0.5, rx - 3, ry - 2)
  c:fill(c:linear(0, y - ry, 0, y + ry, {{0, shade(P.water, -0.2)}, {1, P.water}}))
end

local function jet(c, x, top, bottom, spread)
  for k = -1, 1, 2 do
    c:newpath(); c:move(x, top); c:curve(x + k * spread * 0.6, top - 4, x + k * spread, top, x + k * spread, bottom)
    c:stroke(fade(P.sky_light, 0.9), 1.8)
  end
  c:newpath(); c:move(x, bottom); c:line(x, top); c:stroke(fade(P.sky_light, 0.95), 2.2)
  c:newpath(); c:circle(x, top, 2); c:fill(fade(P.cloud, 0.9))
end

local function smallFountain(c)
  K.shadow(c, 2, 15, 18, 4)
  basin(c, 16, 5.5, 5, 6)
  c:newpath(); c:roundrect(-2.5, -6, 5, 12, 1.5); stoneFill(c, 0.8, -2.5, -6, 5, 12)
  c:newpath(); c:ellipse(0, -6, 7, 2.4); stoneFill(c, 0.8, -7, -8.4, 14, 4.8)
  jet(c, 0, -18, -7, 8)
end

local function bigFountain(c)
  K.shadow(c, 2, 15, 20, 4.5)
  basin(c, 19, 6, 5, 6)
  -- a dolphin leaping from a rock, water from its snout
  c:newpath(); S.wobble(c, 0, 3, 6, 0.18, 7, 3); stoneFill(c, 0.8, -6, -3, 12, 12)
  local fin = mix(P.sky, P.stone, 0.45)
  c:newpath(); c:move(-3, 2); c:curve(-10, -6, -6, -18, 2, -20); c:curve(6, -20.5, 9, -18, 10, -16)
  c:curve(6, -16.5, 2, -15, -1, -12); c:curve(-3, -8, -1, -2, 2, 2); c:close()
  K.solid(c, fin, 1, -10, -21, 20, 23, 0.35)
  c:newpath(); c:move(-4, -14); c:curve(-8, -16, -9, -13, -9, -11); c:curve(-7, -12, -5, -12, -4, -11); c:close()
  K.solid(c, fin, 0.7, -9, -16, 5, 5)
  c:newpath(); c:move(-2, 2); c:curve(-5, 4, -7, 3, -8, 5); c:curve(-5, 6, -2, 5, 0, 3); c:close()
  K.solid(c, fin, 0.7, -8, 2, 8, 4)
  c:newpath(); c:circle(3, -17.5, 0.9); c:fill(P.ink)
  c:newpath(); c:move(10, -16.5); c:curve(14, -22, 17, -14, 16, 4); c:stroke(fade(P.sky_light, 0.95), 1.8)
  c:newpath(); c:circle(16, 4, 1.8); c:fill(fade(P.cloud, 0.85))
end

-- A kiosk: a wooden stall under an awning striped in its colour, the sign
-- above showing what it sells.
local function kiosk(col, good)
  return place(0.88, 0, 3, function(c)
    K.shadow(c, 2, 15, 18, 4)
    c:newpath(); c:roundrect(-15, -2, 30, 16, 2); K.solid(c, wood, 1, -15, -2, 30, 16)
    for k = -1, 1 do
      c:newpath(); c:move(-14, 4 + k * 4); c:line(14, 4 + k * 4); c:stroke(fade(S.edge(wood), 0.35), 0.8)
    end
    c:newpath(); c:roundrect(-16, -4, 32, 4, 1.5); K.solid(c, P.bark_light, 0.8, -16, -4, 32, 4, 0.4)
    for k = -1, 1, 2 do
      c:newpath(); c:roundrect(k * 13 - 1.2, -12, 2.4, 9, 1); K.solid(c, P.bark, 0.6, k * 13 - 1.2, -12, 2.4, 9)
    end
    -- the scalloped awning, stripes of colour and cream
    for k = 0, 5 do
      local x = -17 + k * 34 / 6
      c:newpath(); c:move(x, -14); c:line(x + 34 / 6, -14); c:line(x + 34 / 6, -10)
      c:curve(x + 34 / 6, -7, x, -7, x, -10); c:close()
      K.solid(c, (math.mod(k, 2) == 0) and col or P.cream, 0.7, x, -14, 34 / 6, 7, 0.25)
    end
    c:newpath(); c:roundrect(-18, -16, 36, 3, 1.5); K.solid(c, col, 0.7, -18, -16, 36, 3, 0.3)
    c:newpath(); c:circle(0, -20, 6.5); K.solid(c, P.cream, 0.9, -6.5, -26.5, 13, 13, 0.2)
    c:save(); c:translate(0, -20); c:scale(0.45, 0.45); good(c); c:restore()
  end)
end

local bushPacket = packet("seed_bush_a")

-- code name, widget stem, picture, tooltip icon, message icon, drawing
I.items = {
  {"shovel", "Shovel", "ShovelImg", "ShovelIcon", "ShovelIconMsg", place(0.98, 0, 11, T.shovel)},
  {"wateringcan", "WateringCan", "WateringImg", "WateringIcon", nil,
   place(1.15, -3, 7, function(c) T.can(c, P.sky_deep, 1) end)},
  {"irrigation", "Irrigator", "IrrigatiorImg", "IrrigationIcon", "IrrigatorIconMsg", place(1, 0, 2, irrigation)},
  {"squeege", "Squeege", "SqueegeImg", "SqueegeIcon", "SqueegeIconMsg", place(1.1, 0, 10, T.squeegee)},
  {"garbagebag", "GarbageBag", "GarbageImg", "GarbageIcon", "GarbageBagIconMsg",
   place(1.35, 0, 7, function(c) T.bag(c, true, 1) end)},
  {"trashcan", "TrashCan", "TrashImg", "TrashIcon", "TrashCanIconMsg",
   place(1.25, 0, 8, function(c) T.bin(c, "trash", 0) end)},
  {"brick", "Brick", "BrickImg", "BrickIcon", nil, place(1.4, 0, 5, T.bricks)},
  {"recyclingcan", "RecyclingTrashCan", "TrashRecycleImg", "RecycleTrashgIcon", "RecycleCanIconMsg",
   place(1.25, 0, 8, function(c) T.bin(c, "recycle", 0) end)},
  {"seeddaisy", "SeedDaisy", "SeedDaisyImg", "FlowerDaisyIcon", nil, packet("seed_daisy")},
  {"seedlupin", "SeedLupin", "SeedLupinImg", "FlowerLupinIcon", "SeedLupinIconMsg", packet("seed_lupin")},
  {"seednarcissus", "SeedNarcissus", "SeedNarcissusImg", "FlowerNarcissusIcon", "SeedNarcissusIconMsg",
   packet("seed_narcissus")},
  {"seedrose", "SeedRose", "SeedRoseImg", "FlowerRoseIcon", "SeedRoseIconMsg", packet("seed_rose")},
  {"seedsunflower", "SeedSunflower", "SeedSunflowerImg", "FlowerSunflowerIcon", "SeedSunflowerIconMsg",
   packet("seed_sunflower")},
  {"seedtulip", "SeedTulip", "SeedTulipImg", "FlowerTulipsIcon", "SeedTulipIconMsg", packet("seed_tulip")},
  {"seedzantedeschia", "SeedZantedeschia", "SeedZantedeschiaImg", "FlowerZantedeschiaIcon",
   "SeedZantedeschiaIconMsg", packet("seed_zantedeschia")},
  {"seedlily", "SeedLily", "SeedAfricanlilyImg", "FlowerAfricanlilyIcon", "SeedLilyIconMsg",
   packet("seed_africanlily")},
  {"seedgrass", "SeedGrass", "SeedGrassImg", "GrassIcon", nil, packet("seed_grass")},
  {"tree_elm", "TreeElm", "SproutElmImg", "TreeFieldIcon", "TreeElmIconMsg", sprout("elm")},
  {"tree_palm", "TreePalm", "SproutPalmImg", "TreePalmIcon", "TreePalmIconMsg", sprout("palm")},
  {"tree_jacaranda", "TreeJacaranda", "SproutJacarandaImg", "TreeJacarandaIcon", "TreeJacarandaIconMsg",
   sprout("jacaranda")},
  {"tree_maple", "TreeMaple", "SproutMapleImg", "TreeSunsetIcon", "TreeRedIconMsg", sprout("maple")},
  {"tree_cedar", "TreeCedar", "SproutCedarImg", "TreeCedarIcon", "TreeCedarIconMsg", sprout("cedar")},
  {"seedbush", "SeedBush", "SeedBushImg", "BushIcon", "SeedBushIconMsg", bushPacket},
  {"seed_bush_fern_sago_palm", "SeedBushFernSagoPalm", "SeedBushFernImg", "BushFernIcon",
   "SeedBushFernIconMsg", packet("seed_fern")},
  {"seed_bush_hosta_gold", "SeedBushHostaGold", "SeedBushHostaImg", "BushHostaIcon", "SeedBushHostaIconMsg",
   packet("seed_hosta_gold_standard")},
  {"lemonade", "Lemonade", "LemonadeImg", "LemonadeIcon", "LemonadeIconMsg", kiosk(P.sun, G.lemon)},
  {"hotdog", "HotDog", "HotDogImg", "HotDogIcon", "HotDogIconMsg", kiosk(P.rose, G.hotdog)},
  {"tshirt", "TShirt", "TshirtImg", "TShirtIcon", "TShirtIconMsg", kiosk(P.sky_deep, G.shirt)},
  {"toy", "Toy", "ToyImg", "ToyIcon", "ToyIconMsg", kiosk(P.lavender, G.teddy)},
  {"bench", "Bench", "BenchImg", "BenchIcon", "BenchIconMsg", bench},
  {"bearstatue", "StatueBear", "StatueBearImg", "StatueBearIcon", "StatueBearIconMsg", place(0.9, 0, 2.5, bear)},
  {"lionstatue", "StatueLion", "StatueLionImg", "StatueLionIcon", "StatueLionIconMsg", place(0.9, 0, 2.5, lion)},
  {"peasantstatue", "StatuePeasant", "StatuePeasantImg", "StatuePeasantIcon", "StatuePeasantIconMsg", place(0.9, 0, 2.5, peasant)},
  {"well", "Well", "WellImg", "WellIcon", nil, place(0.88, 0, 3, well)},
  {"smallfountain", "SmallFountain", "FountainSmallImg", "SmallFountainIcon", "SmallFountainIconMsg",
   smallFountain},
  {"bigfountain", "BigFountain", "FountainDolphinImg", "DolphinFountainIcon", "BigFountainIconMsg",
   place(1, 0, 1.5, bigFountain)},
}

-- Draws item k of I.items around (0, 0), scaled by s.
function I.draw(c, k, s)
  c:save(); c:scale(s, s); I.items[k][6](c); c:restore()
end

return I
