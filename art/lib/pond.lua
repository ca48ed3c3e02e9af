-- The park's lake as it lies in the lawn, drawn in world coordinates so that
-- every lawn tile can draw it whole and show its own part: the pieces meet
-- without a seam. `cells` lists the lake's cells (the garden's 14 fixed
-- rectangles, {x from, x to, y from, y to} inclusive, 20-pixel cells);
-- `outline` follows their border with rounded corners and the two-cell steps
-- smoothed into slopes, so the water fits the lake's cells and the bank covers
-- the few pixels where the curve leaves them; `draw` paints the pond: a soft
-- earthy bank, water shading from shallow to deep, shade under the top-left
-- bank, ripples, lily pads and reeds, kept clear of where the frog, the fish
-- and the sparkles play.
local P = include("palette")
local S = include("shapes")
local D = {}

local CELL = 20

D.cells = {
  {34, 47, 22, 23}, {32, 47, 24, 25}, {28, 47, 26, 27}, {26, 45, 28, 29}, {26, 43, 30, 31},
  {26, 41, 32, 33}, {26, 39, 34, 37}, {30, 39, 38, 39}, {30, 55, 40, 41}, {30, 53, 42, 47},
  {32, 53, 48, 53}, {46, 53, 32, 33}, {44, 53, 34, 35}, {46, 55, 36, 39},
}

-- The world box the pond and its bank reach into (x0, y0, x1, y1).
D.box = {26 * CELL - 24, 22 * CELL - 24, 56 * CELL + 24, 54 * CELL + 24}

local function isLake(x, y)
  for k = 1, table.getn(D.cells) do
    local L = D.cells[k]
    if x >= L[1] and x <= L[2] and y >= L[3] and y <= L[4] then return true end
  end
  return false
end
D.isLake = isLake

-- The lake's border as a closed list of corner points (cell-corner
-- coordinates), walked with the water on the right.
local function corners()
  -- directed border edges keyed by their start corner
  local from = {}
  local function key(x, y) return x * 1000 + y end
  local function add(x0, y0, x1, y1)
    local k = key(x0, y0)
    if not from[k] then from[k] = {} end
    table.insert(from[k], {x1, y1})
  end
  local sx, sy
  for y = 0, 79 do
    for x = 0, 79 do
      if isLake(x, y) then
        if not isLake(x, y - 1) then add(x, y, x + 1, y) end
        if not isLake(x + 1, y) then add(x + 1, y, x + 1, y + 1) end
        if not isLake(x, y + 1) then add(x + 1, y + 1, x, y + 1) end
        if not isLake(x - 1, y) then add(x, y + 1, x, y) end
        if not sx then sx, sy = x, y end
      end
    end
  end
  -- walk from the top-left corner of the first cell
  local pts = {}
  local x, y, px, py = sx, sy, nil, nil
  repeat
    table.insert(pts, {x, y})
    local out = from[key(x, y)]
    local nx, ny = out[1][1], out[1][2]
    if table.getn(out) > 1 and px then
      -- where the border touches itself, turn right (keep to the water)
      local dx, dy = x - px, y - py
      for k = 1, table.getn(out) do
        local ex, ey = out[k][1] - x, out[k][2] - y
        if dx * ey - dy * ex > 0 then nx, ny = out[k][1], out[k][2] end
      end
    end
    px, py, x, y = x, y, nx, ny
  until x == sx and y == sy
  -- keep only the corners
  local n, keep = table.getn(pts), {}
  for i = 1, n do
    local a, b, c = pts[math.mod(i - 2 + n, n) + 1], pts[i], pts[math.mod(i, n) + 1]
    if (b[1] - a[1]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[1] - b[1]) ~= 0 then
      table.insert(keep, {b[1] * CELL, b[2] * CELL})
    end
  end
  return keep
end

-- One pass of corner cutting: each corner is replaced by two points `cut`
-- pixels (at most `share` of the side) along its two sides.
local function cutCorners(pts, cut, share)
  local n, out = table.getn(pts), {}
  for i = 1, n do
    local a, b = pts[i], pts[math.mod(i, n) + 1]
    local dx, dy = b[1] - a[1], b[2] - a[2]
    local len = math.sqrt(dx * dx + dy * dy)
    local t = math.min(cut, len * share) / len
    table.insert(out, {a[1] + dx * t, a[2] + dy * t})
    table.insert(out, {b[1] - dx * t, b[2] - dy * t})
  end
  return out
end

-- Splits every side into pieces of at most `step` pixels and moves the new
-- points a little across the side (a slow wave along the border), so the
-- long straight banks meander gently.
local function meander(pts, step, amount)
  local n, out, run = table.getn(pts), {}, 0
  for i = 1, n do
    local a, b = pts[i], pts[math.mod(i, n) + 1]
    local dx, dy = b[1] - a[1], b[2] - a[2]
    local len = math.sqrt(dx * dx + dy * dy)
    local m = math.max(1, math.ceil(len / step))
    for k = 0, m - 1 do
      local t = k / m
      local along = run + len * t
      local off = k == 0 and 0 or amount * (math.sin(along / 37) + 0.6 * math.sin(along / 13 + 1.7))
      table.insert(out, {a[1] + dx * t - dy / len * off, a[2] + dy * t + dx / len * off})
    end
    run = run + len
  end
  return out
end

local border
local function smoothBorder()
  if not border then
    -- the first cut turns a 40-pixel step into a slope; the sides then
    -- meander a little and three rounds of cutting smooth every corner
    border = meander(cutCorners(corners(), 20, 0.45), 12, 2.2)
    for k = 1, 3 do border = cutCorners(border, 100, 0.25) end
  end
  return border
end

-- Adds the pond's outline (the water's edge) to the current path.
function D.outline(c)
  local pts = smoothBorder()
  c:move(pts[1][1], pts[1][2])
  for i = 2, table.getn(pts) do c:line(pts[i][1], pts[i][2]) end
  c:close()
end

local water = P.water
local shallow = mix(P.water, P.sky_light, 0.45)
local deep = mix(P.water, P.sky_deep, 0.55)
local bank = mix(P.earth_light, P.grass, 0.35)
local pad = mix(P.leaf, P.hedge, 0.4)

-- A lily pad: a round leaf with a notch, seen from a little above.
local function lilyPad(c, x, y, r, rot)
  c:save(); c:translate(x, y); c:scale(1, 0.62)
  c:newpath(); c:ellipse(1.5, 3, r, r); c:fill(fade(deep, 0.45))
  c:newpath(); c:move(0, 0); c:arc(0, 0, r, rot + 0.32, rot + 2 * math.pi - 0.32); c:close()
  S.outlined(c, pad, 0.9, S.lit(c, pad, -r, -r, 2 * r, 2 * r, 0.3))
  c:newpath()
  for k = 1, 4 do
    local a = rot + 0.32 + k * (2 * math.pi - 0.64) / 5
    c:move(0, 0); c:line(math.cos(a) * r * 0.7, math.sin(a) * r * 0.7)
  end
  c:stroke(fade(S.edge(pad), 0.35), 0.9)
  c:restore()
end

-- A water lily blossom: two rings of pointed petals round a butter heart.
local function lily(c, x, y, r, pink)
  local col = pink and P.pink_light or P.petal
  c:newpath(); c:ellipse(x + 1, y + 2, r * 1.1, r * 0.6); c:fill(fade(P.shadow, 0.15))
  c:save(); c:translate(x, y); c:scale(1, 0.7)
  for ring = 1, 2 do
    local rr, rot = ring == 1 and r or r * 0.7, ring == 1 and 0 or 0.5
    c:newpath()
    for k = 0, 5 do S.petal(c, 0, 0, rot + k * math.pi / 3, rr, rr * 0.55) end
    S.outlined(c, col, 0.6, ring == 1 and col or shade(col, 0.05))
  end
  c:restore()
  c:newpath(); c:circle(x, y - 0.5, r * 0.3); S.outlined(c, P.butter, 0.5, P.sun)
end

-- A clump of reeds rising from the bank at (x, y): plump blades leaning a
-- little apart and a few brown cattails.
local function reeds(c, r, x, y, n)
  c:newpath(); c:ellipse(x + 3, y + 1, 9 + n * 1.5, 4); c:fill(fade(P.shadow, 0.18))
  local blades = {}
  for k = 1, n do
    local lean = (k - (n + 1) / 2) * 0.16 + r(-0.08, 0.08)
    blades[k] = {x + (k - (n + 1) / 2) * 3.2 + r(-1, 1), lean, r(20, 32)}
  end
  for k = 1, n do
    local b = blades[k]
    local tx, ty = b[1] + math.sin(b[2]) * b[3], y - math.cos(b[2]) * b[3]
    local col = math.mod(k, 2) == 0 and P.leaf or mix(P.leaf, P.stem, 0.5)
    c:newpath(); c:move(b[1] - 1.8, y)
    c:curve(b[1] - 1.5, y - b[3] * 0.4, tx - 1, ty + b[3] * 0.3, tx, ty)
    c:curve(tx + 1, ty + b[3] * 0.3, b[1] + 1.5, y - b[3] * 0.4, b[1] + 1.8, y)
    c:close()
    S.outlined(c, col, 0.6, S.lit(c, col, b[1] - 2, ty, 4, y - ty, 0.2))
  end
  for k = 2, n, 2 do
    local b = blades[k]
    local hx, hy = b[1] + math.sin(b[2]) * b[3] * 0.85, y - math.cos(b[2]) * b[3] * 0.85
    c:newpath(); c:roundrect(hx - 2, hy - 4, 4, 8, 2)
    S.outlined(c, P.bark, 0.5, S.lit(c, P.bark, hx - 2, hy - 4, 4, 8, 0.3))
  end
end

-- A short ripple: a flat arc on the water.
local function ripple(c, x, y, w, alpha)
  c:newpath(); c:move(x - w, y); c:curve(x - w * 0.4, y - 2.5, x + w * 0.4, y - 2.5, x + w, y)
  c:stroke(fade(P.sky_light, alpha), 1.4)
end

-- Lily pad clusters {x, y}, blossoms {x, y, pink} and reed clumps {x, y,
-- blades}, in world pixels; the open water round the fish, the frog's pad and
-- the sparkles stays free.
local pads = {{600, 620}, {560, 700}, {760, 1020}, {860, 900}, {1000, 690}, {880, 480}}
local blossoms = {{572, 690, false}, {772, 1012, true}, {996, 680, false}}
local reedClumps = {{536, 600, 5}, {524, 700, 4}, {652, 1072, 5}, {1074, 1050, 4}, {950, 448, 5},
  {1094, 760, 4}, {846, 676, 4}}
local rippleMarks = {{720, 560, 14}, {640, 760, 12}, {900, 1000, 16}, {980, 860, 12}, {760, 880, 14},
  {700, 480, 10}}

-- Paints the pond on a canvas whose origin is world point (0, 0).
function D.draw(c)
  local x0, y0, x1, y1 = D.box[1], D.box[2], D.box[3], D.box[4]
  -- the bank: a soft earthy rim fading out into the grass
  for k = 3, 1, -1 do
    c:newpath(); D.outline(c)
    c:stroke(fade(bank, 0.22 + 0.14 * (3 - k)), 6 + 8 * k)
  end
  c:newpath(); D.outline(c)
  c:stroke(mix(bank, P.earth_light, 0.4), 7)

  c:save()
  c:newpath(); D.outline(c); c:clip()
  -- water, deeper towards the middle
  c:newpath(); c:rect(x0, y0, x1 - x0, y1 - y0)
  c:fill(c:linear(x0, y0, x1, y1, {{0, deep}, {0.5, water}, {1, deep}}))
  for k = 1, 8 do
    c:newpath(); D.outline(c)
    c:stroke(fade(shallow, 0.11), 64 - 7 * k)
  end
  -- the top-left bank shades the water below it: the pond less itself
  -- moved down right, drawn soft in three steps
  for k = 1, 3 do
    c:layer(function()
      c:newpath(); c:rect(x0, y0, x1 - x0, y1 - y0); c:fill(S.edge(water))
      c:save(); c:translate(3 + 3 * k, 4 + 3 * k)
      c:newpath(); D.outline(c); c:erase()
      c:restore()
    end, {opacity = 0.09})
  end
  for k = 1, table.getn(rippleMarks) do
    local m = rippleMarks[k]
    ripple(c, m[1], m[2], m[3], 0.55)
    ripple(c, m[1] + m[3] * 0.5, m[2] + 7, m[3] * 0.6, 0.4)
  end
  c:restore()

  -- the water's edge: the outline tone of the water, a lit lip of bank
  c:newpath(); D.outline(c)
  c:stroke(fade(S.edge(water), 0.75), 2.2)

  local r = random(5150)
  for k = 1, table.getn(pads) do
    local p = pads[k]
    lilyPad(c, p[1], p[2], r(9, 11), r(0, 6.3))
    lilyPad(c, p[1] + r(14, 20), p[2] + r(-8, 8), r(6.5, 8.5), r(0, 6.3))
    lilyPad(c, p[1] + r(2, 8), p[2] + r(10, 14), r(5.5, 7), r(0, 6.3))
  end
  for k = 1, table.getn(blossoms) do
    local b = blossoms[k]
    lily(c, b[1], b[2], 5.5, b[3])
  end
  for k = 1, table.getn(reedClumps) do
    local m = reedClumps[k]
    reeds(c, r, m[1], m[2], m[3])
  end
end

return D
