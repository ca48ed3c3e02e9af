-- The main menu's garden: rolling hills under an open sky (transparent here,
-- the clouds fly behind the hills and the sky comes from the window behind
-- the menu), hedges and flower beds in the middle distance, a sunny lawn with
-- a winding path and a little pond in front. The right side leaves room for
-- the menu's tree (rooted near x 784, y 430) and the corners for its flowers.
local P = include("palette")
local S = include("shapes")

-- A band of hills: a smooth top edge through the points, filled down to y 600.
local function hill(c, pts, col, edgeWidth)
  c:newpath()
  S.smooth(c, pts, false)
  c:line(800, 600); c:line(0, 600); c:close()
  S.outlined(c, col, edgeWidth or 2, c:linear(0, pts[1][2] - 40, 0, pts[1][2] + 120,
    {{0, shade(col, 0.18)}, {1, shade(col, -0.05)}}))
end

-- A round little tree far away.
local function farTree(c, x, y, r, col)
  c:rect(x - r * 0.12, y, r * 0.24, r * 0.9)
  S.outlined(c, P.bark, 1, P.bark)
  c:newpath()
  S.balls(c, {{x, y - r * 0.2, r}, {x - r * 0.6, y + r * 0.2, r * 0.65}, {x + r * 0.6, y + r * 0.15, r * 0.7}})
  S.outlined(c, col, 1.4, S.lit(c, col, x - r, y - r, 2 * r, 2 * r))
end

-- A flower bed: a soft earth mound dotted with small flowers.
local function bed(c, x, y, w, h, cols, n, seed)
  local r = random(seed)
  c:ellipse(x, y, w / 2, h / 2)
  S.outlined(c, P.earth, 2, S.lit(c, P.earth, x - w / 2, y - h / 2, w, h, 0.2))
  c:newpath()
  S.wobble(c, x, y - h * 0.15, w * 0.44, 0.08, 11, seed)
  c:save(); c:translate(x, y - h * 0.15); c:scale(1, h / w * 0.9); c:translate(-x, -(y - h * 0.15)); c:restore()
  for k = 1, n do
    local a = r(0, 2 * math.pi)
    local d = math.sqrt(r()) * 0.86
    local fx, fy = x + math.cos(a) * w * 0.42 * d, y - h * 0.12 + math.sin(a) * h * 0.36 * d
    c:newpath()
    S.balls(c, {{fx, fy + 3, 5.5}})
    S.outlined(c, P.leaf, 1, P.leaf)
    local col = cols[math.mod(k, table.getn(cols)) + 1]
    S.flower(c, fx + r(-1, 1), fy, r(4.5, 6.5), 5, col, P.butter, r(0, 1), 0.8, 1)
  end
end

-- A clipped hedge with rounded top.
local function hedge(c, x, y, w, h)
  c:newpath()
  local balls = {}
  local n = math.floor(w / (h * 0.7))
  for k = 0, n do
    table.insert(balls, {x + k * w / n, y + h * 0.35, h * 0.55})
  end
  S.balls(c, balls)
  c:roundrect(x - h * 0.4, y + h * 0.3, w + h * 0.8, h * 0.7, h * 0.2)
  S.outlined(c, P.hedge, 2, S.lit(c, P.hedge, x, y - h * 0.3, w, h * 1.3, 0.25))
end

local rnd

local function garden(c)
  -- the same random numbers for every picture cut from the garden
  rnd = random(2024)
  -- far hills, pale with distance
  hill(c, {{-20, 318}, {120, 292}, {260, 306}, {420, 290}, {560, 300}, {700, 286}, {820, 300}},
       mix(P.grass_far, P.sky_light, 0.35), 1.6)
  for k = 1, 14 do
    local x = 20 + (k - 1) * 57 + rnd(-12, 12)
    farTree(c, x, 306 + rnd(-4, 6), rnd(7, 11), mix(P.hedge, P.sky_light, 0.35))
  end
  -- middle hills
  hill(c, {{-20, 352}, {140, 330}, {330, 346}, {520, 332}, {690, 344}, {820, 330}}, P.grass_far, 2)
  hedge(c, 40, 330, 170, 24)
  hedge(c, 560, 334, 150, 22)
  -- the lawn
  hill(c, {{-20, 392}, {200, 376}, {400, 384}, {600, 372}, {820, 386}}, P.grass, 2.5)
  -- a soft sunlit sheen across the lawn
  c:rect(0, 370, 800, 230)
  c:fill(c:radial(260, 380, 10, 260, 420, 420, {{0, fade(P.grass_light, 0.7)}, {1, fade(P.grass_light, 0)}}))

  -- the path winds from the front towards the hedges
  c:newpath()
  c:move(300, 600)
  c:curve(330, 520, 470, 500, 430, 440)
  c:curve(405, 405, 380, 392, 408, 352)
  c:line(422, 352)
  c:curve(402, 392, 440, 408, 466, 440)
  c:curve(520, 505, 420, 540, 480, 600)
  c:close()
  S.outlined(c, P.path, 2.5, c:linear(0, 350, 0, 600, {{0, shade(P.path, 0.15)}, {1, P.path}}))
  -- stepping stones along it
  local stones = {{388, 575, 24, 9}, {420, 540, 20, 8}, {452, 505, 17, 7}, {446, 470, 14, 6}, {426, 440, 11, 5},
                  {412, 415, 9, 4}, {410, 393, 7, 3}}
  for k = 1, table.getn(stones) do
    local s = stones[k]
    c:ellipse(s[1], s[2], s[3], s[4])
    S.outlined(c, P.stone, 1.5, S.lit(c, P.stone, s[1] - s[3], s[2] - s[4], 2 * s[3], 2 * s[4], 0.3))
  end

  -- the pond on the left, with lily pads and a glint
  c:ellipse(160, 452, 92, 30)
  S.outlined(c, P.earth_light, 3, P.earth_light)
  c:ellipse(160, 454, 84, 24)
  S.outlined(c, P.water, 2, c:linear(0, 430, 0, 478, {{0, shade(P.water, -0.08)}, {1, shade(P.water, 0.3)}}))
  c:ellipse(140, 446, 40, 5)
  c:fill(fade(P.cream, 0.45))
  local pads = {{120, 458, 11}, {196, 450, 9}, {214, 462, 7}}
  for k = 1, table.getn(pads) do
    local p = pads[k]
    c:save(); c:translate(p[1], p[2]); c:scale(1, 0.45)
    c:move(0, 0); c:arc(0, 0, p[3], 0.5, 2 * math.pi - 0.1); c:close()
    c:restore()
    S.outlined(c, P.leaf, 1.2, P.leaf_light)
  end
  S.flower(c, 200, 446, 6, 6, P.pink_light, P.butter, 0.2, 0.6, 1)

  -- flower beds in the middle distance
  bed(c, 265, 408, 120, 30, {P.pink, P.butter, P.lilac}, 14, 5)
  bed(c, 590, 404, 130, 30, {P.rose, P.apricot, P.petal}, 15, 9)

  -- the menu's tree stands here: its shadow on the lawn
  c:ellipse(770, 432, 70, 13)
  c:fill(c:radial(770, 432, 5, 770, 432, 70, {{0, fade(P.shadow, 0.28)}, {1, fade(P.shadow, 0)}}))

  -- tufts of grass dotted over the lawn
  for k = 1, 70 do
    local x, y = rnd(0, 800), rnd(395, 600)
    local inPath = math.abs(x - (420 + (y - 470) * 0.2)) < 60 + (y - 400) * 0.2
    local inPond = ((x - 160) / 100) ^ 2 + ((y - 452) / 36) ^ 2 < 1
    if not inPath and not inPond then
      local s = 0.6 + (y - 395) / 205
      c:move(x - 5 * s, y); c:curve(x - 4 * s, y - 6 * s, x - 6 * s, y - 9 * s, x - 7 * s, y - 11 * s)
      c:move(x, y); c:curve(x, y - 8 * s, x + 1 * s, y - 11 * s, x + 1 * s, y - 14 * s)
      c:move(x + 5 * s, y); c:curve(x + 4 * s, y - 6 * s, x + 6 * s, y - 8 * s, x + 8 * s, y - 10 * s)
      c:stroke(shade(P.grass, -0.22), 1.6 * s)
    end
  end
end

-- Above the screen's row 284 the garden is empty sky. The rows below it are
-- cut in two pictures that fit small textures: rows 284-539 (800x256), which
-- the menu centres at (400, 412), and rows 540-599 (800x60), centred at
-- (400, 570) and drawn right after.
image{name = "backgrounds/main_menu_garden_02", w = 800, h = 600, crop = {0, 284, 800, 256}, draw = garden}
image{name = "backgrounds/main_menu_garden_front", w = 800, h = 600, crop = {0, 540, 800, 60}, draw = garden}
