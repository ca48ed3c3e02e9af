-- The two fountains in their four wear stages, and their water. The small
-- fountain stands on a 4 x 4 block, the dolphin fountain on an 8 x 8 block.
-- Registration points: the small fountain's block centre (its water too);
-- the big fountain is placed 6 pixels above its block's centre and its water
-- at the block's centre, so the water's drawing is moved up by those 6
-- pixels to line up with the stone. The water is drawn over the stone: it
-- leaves out the column or rock standing in the basin's far half.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local stone = P.stone
local water = P.water

local function basin(c, cx, cy, rx, ry, wall)
  K.shadow(c, cx + 4, cy + wall + 2, rx * 1.04, ry * 0.9, 0.28)
  -- the wall's front face, then the rim, then the empty basin floor
  c:newpath(); c:move(cx - rx, cy); c:line(cx - rx, cy + wall)
  c:curve(cx - rx, cy + wall + ry * 1.33, cx + rx, cy + wall + ry * 1.33, cx + rx, cy + wall); c:line(cx + rx, cy); c:close()
  K.solid(c, stone, 1, cx - rx, cy, 2 * rx, wall + ry, 0.1)
  c:newpath(); c:ellipse(cx, cy, rx, ry)
  K.solid(c, stone, 1, cx - rx, cy - ry, 2 * rx, 2 * ry, 0.3)
  c:newpath(); c:ellipse(cx, cy + 0.5, rx - 5, ry - 3.5)
  c:fill(c:linear(0, cy - ry, 0, cy + ry, {{0, shade(stone, -0.3)}, {1, shade(stone, -0.1)}}))
end

-- Small fountain: basin, column, bowl, finial ------------------------------

local SB = {0, 10, 38, 21, 10}   -- basin centre x, y, radii, wall
local function small(c)
  basin(c, SB[1], SB[2], SB[3], SB[4], SB[5])
  c:newpath(); c:roundrect(-5, -50, 10, 60, 3.5); K.solid(c, stone, 0.9, -5, -50, 10, 60)
  c:newpath(); c:roundrect(-8, -18, 16, 5, 2.4); c:roundrect(-8, 4, 16, 6, 2.6); K.solid(c, stone, 0.9, -8, -18, 16, 28, 0.35)
  -- the bowl on top
  c:newpath(); c:move(-16, -54); c:curve(-14, -45, 14, -45, 16, -54); c:close()
  K.solid(c, stone, 1, -16, -56, 32, 12)
  c:newpath(); c:ellipse(0, -54, 16, 4.5); K.solid(c, stone, 1, -16, -58, 32, 9, 0.35)
  c:newpath(); c:ellipse(0, -54, 12.5, 2.8); c:fill(shade(stone, -0.25))
  c:newpath(); c:roundrect(-2.5, -68, 5, 14, 2.2); K.solid(c, stone, 0.8, -2.5, -68, 5, 14)
  c:newpath(); c:circle(0, -70, 3.4); K.solid(c, stone, 0.8, -3.4, -74, 7, 7, 0.4)
end
local smallSpots = {{-24, 20, 3.5}, {0, -30, 2.6}, {20, 22, 3.5}, {-9, -50, 2.5}, {30, 14, 3}, {8, -52, 2.5},
                    {-32, 12, 2.8}, {0, -4, 2.5}, {12, 27, 3}}

-- Big fountain: wide basin, a rock with a leaping dolphin ------------------

local BB = {0, 14, 76, 42, 14}
local dolphinCol = mix(stone, P.sky, 0.35)
local function big(c)
  basin(c, BB[1], BB[2], BB[3], BB[4], BB[5])
  -- the rocky pedestal in the middle: straight sides down into the water,
  -- its rounded top above the water's far edge
  c:newpath(); c:roundrect(-16, -34, 32, 54, 10)
  K.solid(c, shade(stone, -0.05), 1, -16, -34, 32, 54, 0.3)
  c:newpath(); c:move(-16, -12); c:curve(-8, -14, -2, -8, 6, -11); c:curve(10, -12, 13, -9, 16, -10)
  c:move(-6, -32); c:curve(-4, -26, -9, -22, -8, -16); c:move(9, -8); c:curve(7, -2, 10, 2, 8, 8)
  c:stroke(fade(S.edge(stone), 0.45), 0.9)
  c:newpath(); c:ellipse(-6, -26, 5, 3); c:ellipse(7, -18, 3.5, 2); c:fill(fade(P.cream, 0.4))
  -- the dolphin arching up from the rock, its nose to the sky
  c:newpath()
  c:move(-6, -20); c:curve(-20, -38, -16, -70, 2, -88)
  c:curve(6, -92, 10, -96, 11, -101); c:curve(14, -98, 14, -92, 11, -88)
  c:curve(0, -72, -2, -46, 8, -22); c:close()
  K.solid(c, dolphinCol, 1.1, -20, -100, 34, 80, 0.35)
  -- belly, fins, eye, the blowhole's smile
  c:newpath(); c:move(6, -26); c:curve(-2, -46, 0, -70, 9, -86); c:stroke(fade(P.cream, 0.5), 2)
  c:newpath(); c:move(-12, -52); c:curve(-22, -52, -26, -46, -27, -42); c:curve(-20, -44, -15, -46, -10, -45); c:close()
  K.solid(c, dolphinCol, 0.8, -27, -52, 17, 10)
  c:newpath(); c:move(-6, -20); c:curve(-14, -16, -18, -10, -22, -10); c:curve(-16, -18, -12, -22, -9, -24); c:close()
  K.solid(c, dolphinCol, 0.8, -22, -24, 16, 14)
  c:newpath(); c:circle(6.5, -88, 1.2); c:fill(P.ink)
  c:newpath(); c:move(8.5, -92); c:curve(10, -91, 11.5, -92.5, 12.5, -95); c:stroke(shade(dolphinCol, -0.4), 0.7)
end
local bigSpots = {{-40, 30, 5}, {-9, -20, 4}, {44, 28, 5}, {-8, -60, 3}, {60, 18, 4}, {-2, -78, 2.5},
                  {-62, 18, 4}, {8, 2, 3.5}, {20, 40, 4.5}, {-24, 40, 4}}

anim{name = "anim/fountain_small", w = 96, h = 122, regx = 48, regy = 80, frames = 4,
  script = K.stageScript("Fountain_Small"),
  draw = function(c, i)
    c:translate(48, 80)
    small(c)
    K.dirt(c, smallSpots, i)
  end}

anim{name = "anim/fountain_dolphin", w = 176, h = 186, regx = 88, regy = 118, frames = 4,
  script = K.stageScript("Fountain_Dolphin", "Statue_Fountain_Big_FirstStage"),
  draw = function(c, i)
    c:translate(88, 118)
    big(c)
    K.dirt(c, bigSpots, i)
  end}

-- Water --------------------------------------------------------------------

local N = 6

-- The water surface in a basin, with rings spreading from where the water
-- falls, clipped so the far half leaves the column (half width cw) showing.
local function surface(c, cx, cy, rx, ry, cw, ph, drops)
  c:save()
  c:newpath()
  c:rect(cx - rx - 2, cy - ry - 2, rx + 2 - cw, 2 * ry + 4)
  c:rect(cx + cw, cy - ry - 2, rx + 2 - cw, 2 * ry + 4)
  c:rect(cx - rx - 2, cy - 4, 2 * rx + 4, ry + 6)
  c:clip()
  c:newpath(); c:ellipse(cx, cy + 0.5, rx, ry)
  c:fill(c:linear(0, cy - ry, 0, cy + ry, {{0, fade(shade(water, -0.1), 0.9)}, {1, fade(shade(water, 0.2), 0.85)}}))
  for k = 1, table.getn(drops) do
    local d = drops[k]
    for j = 0, 1 do
      local t = math.mod(ph + j * 0.5 + k * 0.37, 1)
      c:newpath(); c:ellipse(d[1], d[2], 2 + t * d[3], (2 + t * d[3]) * ry / rx)
      c:stroke(fade(P.cloud, 0.55 * (1 - t)), 1)
    end
  end
  -- glints drifting on the surface
  for k = 0, 3 do
    local a = ph * 2 * math.pi + k * 1.7
    c:newpath(); c:ellipse(cx + math.cos(a) * rx * 0.55, cy + math.sin(a * 1.3) * ry * 0.5 + 3, 3, 0.8)
    c:fill(fade(P.cloud, 0.6))
  end
  c:restore()
end

local function stream(c, pts, w, ph)
  c:newpath(); c:move(pts[1], pts[2]); c:curve(pts[3], pts[4], pts[5], pts[6], pts[7], pts[8])
  c:stroke(fade(P.sky_light, 0.75), w)
  -- beads of water running down it
  for k = 0, 2 do
    local t = math.mod(ph + k / 3, 1)
    local u = 1 - t
    local x = u * u * u * pts[1] + 3 * u * u * t * pts[3] + 3 * u * t * t * pts[5] + t * t * t * pts[7]
    local y = u * u * u * pts[2] + 3 * u * u * t * pts[4] + 3 * u * t * t * pts[6] + t * t * t * pts[8]
    c:newpath(); c:circle(x, y, w * 0.45); c:fill(fade(P.cloud, 0.85))
  end
end

anim{name = "anim/fountain_small_water", w = 96, h = 110, regx = 48, regy = 80, frames = N,
  script = K.script({{"Fountain_Water", K.range(1, N), ms = 110, loop = true}}),
  draw = function(c, i)
    c:translate(48, 80)
    local ph = (i - 1) / N
    surface(c, SB[1], SB[2], SB[3] - 5, SB[4] - 3.5, 5.5, ph, {{-14, 14, 10}, {14, 14, 10}})
    -- the little jet over the finial and the curtains from the bowl's lip
    stream(c, {0, -73, -2, -82, 2, -82, 0, -74}, 2, ph)
    stream(c, {-15, -54, -19, -46, -17, -20, -14, 14}, 2.2, ph)
    stream(c, {15, -54, 19, -46, 17, -20, 14, 14}, 2.2, ph)
    stream(c, {-7, -51, -9, -40, -8, -15, -6, 10}, 1.6, ph + 0.5)
    stream(c, {7, -51, 9, -40, 8, -15, 6, 10}, 1.6, ph + 0.5)
  end}

anim{name = "anim/fountain_dolphin_water", w = 176, h = 180, regx = 88, regy = 118, frames = N,
  script = K.script({{"Fountain_Water", K.range(1, N), ms = 110, loop = true}}),
  draw = function(c, i)
    -- drawn in the stone's coordinates: the water sits 6 pixels lower
    c:translate(88, 118 - 6)
    local ph = (i - 1) / N
    surface(c, BB[1], BB[2], BB[3] - 5, BB[4] - 3.5, 16, ph, {{-30, 22, 18}, {32, 26, 16}, {2, 36, 14}})
    -- the jet from the dolphin's nose arching down into the basin
    stream(c, {12, -102, 26, -128, 48, -110, 50, 22}, 3, ph)
    stream(c, {11, -102, 4, -126, -32, -116, -40, 20}, 2.4, ph + 0.5)
  end}
