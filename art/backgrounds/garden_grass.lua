-- The garden's lawn: nine 512 x 512 tiles, "backgrounds/grass_512x512_01" to
-- "_09", laid 3 x 3 under the park. Every tile wraps onto itself and onto
-- every other: whatever lies near an edge (soft patches of light and shade,
-- blades of grass, clover) comes from one shared set, drawn again on the far
-- side where it crosses the edge, while each tile's own set (a different
-- mood of light and shade, clover, a few daisies) keeps clear of the edges.
-- No blur is used, since a blur would fade at the tile's border. The park's
-- lake lies across tiles 02, 03, 05, 06, 08 and 09: each draws the whole pond
-- in world coordinates over its grass and shows its own part of it.
local P = include("palette")
local S = include("shapes")
local D = include("pond")
local Wall = include("wall")

local SIZE = 512
-- Things whose anchor lies this close to an edge belong to the shared set.
local BAND = 48

local dark = shade(P.grass, -0.12)
local deep = mix(P.grass, P.leaf, 0.55)
local blades = {P.grass_light, P.grass_far, mix(P.grass, P.leaf_light, 0.5), P.leaf, deep}

local function nearEdge(x, y, margin)
  return x < margin or y < margin or x > SIZE - margin or y > SIZE - margin
end

-- Calls draw(ox, oy) once, and again shifted by a tile for every edge the
-- thing (anchored at x, y, reaching `reach`) crosses.
local function wrapped(x, y, reach, draw)
  for dx = -1, 1 do
    for dy = -1, 1 do
      local px, py = x + dx * SIZE, y + dy * SIZE
      if px > -reach and px < SIZE + reach and py > -reach and py < SIZE + reach then draw(px, py) end
    end
  end
end

-- A soft patch of light or shade: a radial fade from `col` to nothing.
local function patch(c, x, y, rad, col, alpha)
  wrapped(x, y, rad, function(px, py)
    c:newpath(); c:circle(px, py, rad)
    c:fill(c:radial(px, py, 0, px, py, rad, {{0, fade(col, alpha)}, {0.6, fade(col, alpha * 0.55)}, {1, fade(col, 0)}}))
  end)
end

-- A blade of grass: a short curved stroke leaning to the right, as if lit
-- from the top left.
local function blade(c, x, y, len, lean, col, width)
  wrapped(x, y, len + 2, function(px, py)
    c:newpath(); c:move(px, py)
    c:curve(px + lean * 0.2, py - len * 0.5, px + lean * 0.6, py - len * 0.85, px + lean, py - len)
    c:stroke(col, width)
  end)
end

-- Three round clover leaves.
local function clover(c, x, y, size, rot)
  wrapped(x, y, size * 2, function(px, py)
    c:newpath()
    for k = 0, 2 do
      local a = rot + k * 2.094
      c:circle(px + math.cos(a) * size * 0.62, py + math.sin(a) * size * 0.62, size * 0.55)
    end
    S.outlined(c, P.leaf, 0.35, S.lit(c, P.leaf_light, px - size, py - size, 2 * size, 2 * size, 0.12))
  end)
end

-- The light and shade patches of one set: anchors from the generator r,
-- kept when keep(x, y) agrees.
local function patches(c, r, n, keep)
  for k = 1, n do
    local x, y, rad = r(0, SIZE), r(0, SIZE), r(50, 130)
    local light = r() < 0.5
    local col = light and P.grass_light or dark
    local alpha = light and r(0.12, 0.22) or r(0.1, 0.18)
    if keep(x, y, rad) then patch(c, x, y, rad, col, alpha) end
  end
end

local function grassBlades(c, r, n, keep)
  for k = 1, n do
    local x, y = r(0, SIZE), r(0, SIZE)
    local len, lean = r(4, 9), r(-1.5, 3.5)
    local col = blades[math.floor(r(1, table.getn(blades) + 1))]
    local alpha, width = r(0.35, 0.7), r(0.9, 1.5)
    if keep(x, y) then blade(c, x, y, len, lean, fade(col, alpha), width) end
  end
end

local function clovers(c, r, n, keep)
  for k = 1, n do
    local x, y, size, rot = r(0, SIZE), r(0, SIZE), r(2.6, 3.6), r(0, 6.3)
    local m = math.floor(r(2, 6))
    local pts = {}
    for j = 1, m do pts[j] = {x + r(-10, 10), y + r(-7, 7), size * r(0.85, 1.15), rot + r(-0.6, 0.6)} end
    if keep(x, y) then
      for j = 1, m do clover(c, pts[j][1], pts[j][2], pts[j][3], pts[j][4]) end
    end
  end
end

-- A little daisy lying in the grass, its petals cream, sometimes pink-tipped.
local function daisy(c, x, y, rad, rot, pink)
  c:newpath(); c:ellipse(x + 1.5, y + 2, rad * 1.05, rad * 0.8)
  c:fill(fade(P.shadow, 0.12))
  c:newpath()
  S.flower(c, x, y, rad, 7, pink and P.pink_light or P.petal, P.butter, rot, 0.85, 0.35)
end

-- The streets round the park, seen from above like the lawn, under the walls
-- and fences: the top street runs along the front wall, the two side streets
-- beyond the side walls. Each is a footway of square flagstones laid in a
-- straight grid (no courses offset like the walls' stones), each slab a
-- shade of its own, lit on its top and left edges and shaded on the others,
-- with moss in a few joints; a kerb of long pale stones on its far side, and
-- beyond it the cobbled road (small rounded setts). The stones are cool grey,
-- apart from the walls' warm stone and cream coping. They are laid in world
-- coordinates (the park is three tiles a side), so they run on from one tile
-- into the next.
local WORLD = 3 * SIZE
local flag = mix(P.stone, P.cloud_shade, 0.45)
local joint = shade(mix(P.stone, P.cloud_shade, 0.3), -0.32)
local kerbstone = mix(P.cream, P.cloud_shade, 0.3)
local sett = shade(mix(P.stone, P.cloud_shade, 0.2), -0.2)

-- A flagstone in the box (x, y, w, h), its joint included.
local function flagstone(c, r, x, y, w, h)
  local col = shade(flag, r(-0.07, 0.05))
  c:newpath(); c:roundrect(x + 1, y + 1, w - 2, h - 2, 2); c:fill(col)
  c:newpath(); c:rect(x + 2, y + 1.2, w - 4, 1.6); c:rect(x + 1.2, y + 2, 1.6, h - 4)
  c:fill(fade(P.cream, 0.5))
  c:newpath(); c:rect(x + 2, y + h - 2.8, w - 4, 1.6); c:rect(x + w - 2.8, y + 2, 1.6, h - 4)
  c:fill(fade(shade(flag, -0.3), 0.45))
  for k = 1, 4 do
    c:newpath(); c:circle(x + r(4, w - 4), y + r(4, h - 4), r(0.6, 1.1))
    c:fill(fade(shade(col, r() < 0.5 and -0.22 or 0.18), 0.55))
  end
  if r() < 0.1 then
    -- a tuft of moss in the joint at the slab's corner
    c:newpath(); c:ellipse(x + w, y + h, r(2.5, 3.5), r(1.6, 2.2))
    c:fill(fade(P.leaf, 0.75))
    c:newpath(); c:ellipse(x + w - 0.8, y + h - 0.6, 1.3, 0.8)
    c:fill(fade(P.leaf_light, 0.8))
  end
end

-- A run of kerbstones along a street, in the box (x, y, w, h): long pale
-- stones, lit along their top and left edges.
local function kerb(c, r, x, y, w, h)
  local across = w > h
  local len = 46
  local n = math.ceil((across and w or h) / len)
  for k = 0, n - 1 do
    local sx, sy, sw, sh
    if across then sx, sy, sw, sh = x + k * len, y, len, h else sx, sy, sw, sh = x, y + k * len, w, len end
    local col = shade(kerbstone, r(-0.04, 0.03))
    c:newpath(); c:roundrect(sx + 0.8, sy + 0.8, sw - 1.6, sh - 1.6, 2.5)
    S.outlined(c, shade(kerbstone, -0.2), 0.8, col)
    c:newpath()
    if across then c:rect(sx + 3, sy + 1.6, sw - 6, 1.4) else c:rect(sx + 1.6, sy + 3, 1.4, sh - 6) end
    c:fill(fade(P.cream, 0.7))
  end
end

-- Cobbled road in the box (x, y, w, h): rows of small rounded setts, each
-- row shifted by half a sett.
local function setts(c, r, x, y, w, h)
  c:newpath(); c:rect(x, y, w, h); c:fill(shade(joint, 0.05))
  local across = w > h
  local rows = math.ceil((across and h or w) / 7)
  local n = math.ceil((across and w or h) / 9) + 1
  for i = 0, rows - 1 do
    for j = 0, n - 1 do
      local u, v = j * 9 - math.mod(i, 2) * 4.5, i * 7
      local sx, sy, sw, sh
      if across then sx, sy, sw, sh = x + u, y + v, 9, 7 else sx, sy, sw, sh = x + v, y + u, 7, 9 end
      c:newpath(); c:roundrect(sx + 0.9, sy + 0.9, sw - 1.8, sh - 1.8, 2.6)
      c:fill(shade(sett, r(-0.08, 0.06)))
      c:newpath(); c:ellipse(sx + sw * 0.4, sy + sh * 0.38, sw * 0.22, sh * 0.16)
      c:fill(fade(P.cream, 0.3))
    end
  end
end

-- A footway of square slabs in the box (x, y, w, h), `size` a side.
local function footway(c, r, x, y, w, h, size)
  c:newpath(); c:rect(x, y, w, h); c:fill(joint)
  for u = x, x + w - 1, size do
    for v = y, y + h - 1, size do flagstone(c, r, u, v, size, size) end
  end
end

local function pavements(c)
  local r = random(7500)
  local function street(x0, y0, w, h, draw)
    c:save()
    c:newpath(); c:rect(x0, y0, w, h); c:clip()
    draw()
    c:restore()
  end
  -- the top street: road, kerb, then the footway down to the front wall
  -- (its walkers' feet on y 60)
  street(0, 0, WORLD, 70, function()
    setts(c, r, 0, 0, WORLD, 16)
    kerb(c, r, 0, 16, WORLD, 8)
    footway(c, r, 0, 24, WORLD, 46, 22)
  end)
  -- the side streets below it: a kerb at the park's outer edge, a footway
  -- of one slab across up to the side wall's street face, wide enough for
  -- their walkers (feet on x 15 and 1520)
  local left, right = Wall.LEFT_STREET_EDGE, WORLD - Wall.RIGHT_STREET_EDGE
  street(0, 70, left, WORLD - 70, function()
    kerb(c, r, 0, 70, 6, WORLD - 70)
    footway(c, r, 6, 70, left - 6, WORLD - 70, left - 6)
  end)
  street(WORLD - right, 70, right, WORLD - 70, function()
    footway(c, r, WORLD - right, 70, right - 6, WORLD - 70, right - 6)
    kerb(c, r, WORLD - 6, 70, 6, WORLD - 70)
  end)
end

-- Keeps anchors in the edge band (the shared set) or out of it (a tile's own).
local function shared(x, y) return nearEdge(x, y, BAND) end
local function own(x, y) return not nearEdge(x, y, BAND) end

for t = 1, 9 do
  image{name = string.format("backgrounds/grass_512x512_%02d", t), w = SIZE, h = SIZE, draw = function(c)
    c:newpath(); c:rect(0, 0, SIZE, SIZE); c:fill(P.grass)

    -- light and shade: the shared patches cover the whole tile (so the
    -- edges match), the tile's own ones sit inside and shift its mood
    patches(c, random(7001), 22, function() return true end)
    local mine = random(7100 + t)
    for k = 1, 5 do
      local rad = mine(60, 110)
      local x, y = mine(BAND + rad, SIZE - BAND - rad), mine(BAND + rad, SIZE - BAND - rad)
      local light = mine() < 0.55
      patch(c, x, y, rad, light and P.grass_light or dark, mine(0.1, 0.2))
    end

    -- blades and clover: the band around the edges from the shared set,
    -- the inside from the tile's own
    grassBlades(c, random(7002), 5200, shared)
    grassBlades(c, random(7200 + t), 5200, own)
    clovers(c, random(7003), 40, shared)
    clovers(c, random(7300 + t), 40, own)

    -- a few daisies and a fallen petal or two, only inside
    local d = random(7400 + t)
    for k = 1, math.floor(d(2, 6)) do
      local x, y = d(BAND + 10, SIZE - BAND - 10), d(BAND + 10, SIZE - BAND - 10)
      daisy(c, x, y, d(5.5, 7), d(0, 1.2), d() < 0.3)
      if d() < 0.5 then daisy(c, x + d(10, 16), y + d(-7, 7), d(4.5, 5.5), d(0, 1.2), d() < 0.3) end
    end

    local tx, ty = math.mod(t - 1, 3) * SIZE, math.floor((t - 1) / 3) * SIZE
    c:save(); c:translate(-tx, -ty)
    pavements(c)
    c:restore()

    -- the lake, where this tile lies in the park (tile 01 at the top left)
    local box = D.box
    if box[1] < tx + SIZE and box[3] > tx and box[2] < ty + SIZE and box[4] > ty then
      c:save(); c:translate(-tx, -ty)
      D.draw(c)
      c:restore()
    end
  end}
end
