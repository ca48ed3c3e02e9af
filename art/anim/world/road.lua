-- The garden road: a path of warm cobbles on a 40 x 40 tile, in every joined
-- shape, whole and broken. Registration point: the tile's centre. Joined
-- sides run straight to the tile's edge with the cobbles laid on a 10-pixel
-- grid that repeats every tile, so neighbouring pieces meet without a seam;
-- the cracks and lost stones of a broken piece keep away from the edges.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local M, R = 4, 7
local mortar = shade(P.path, -0.2)
local tints = {P.path, shade(P.path, 0.12), mix(P.path, P.stone, 0.5), mix(P.path, P.earth_light, 0.35)}

local function cobbles(c)
  for j = 0, 3 do
    local off = math.mod(j, 2) * 5
    for k = 0, 4 do
      local x0 = k * 10 - off
      local col = tints[math.mod(k + j * 3, 4) + 1]
      c:newpath()
      c:roundrect(x0 + 1, j * 10 + 1, 8, 8, 3)
      c:fill(c:linear(x0, j * 10, x0 + 8, j * 10 + 9, {{0, shade(col, 0.18)}, {1, shade(col, -0.06)}}))
      -- a soft shade on the lower right of each stone
      c:newpath()
      c:move(x0 + 8.6, j * 10 + 3); c:line(x0 + 8.6, j * 10 + 8.6); c:line(x0 + 3, j * 10 + 8.6)
      c:stroke(fade(S.edge(col), 0.35), 1)
    end
  end
end

local function crack(c, pts, w)
  c:newpath()
  c:move(pts[1], pts[2])
  for k = 3, table.getn(pts), 2 do c:line(pts[k], pts[k + 1]) end
  c:stroke(fade(P.ink, 0.55), w)
end

local function damage(c)
  -- two stones lost: the earth shows in their sockets, shaded under the rim
  local sockets = {{15, 10}, {10, 21}}
  for k = 1, 2 do
    local x, y = sockets[k][1], sockets[k][2]
    c:newpath(); c:roundrect(x + 0.5, y + 0.5, 9, 9, 3)
    c:fill(c:linear(0, y, 0, y + 9, {{0, shade(P.earth, -0.45)}, {0.4, shade(P.earth, -0.2)}, {1, P.earth}}))
  end
  -- a stone knocked askew, casting a small shadow
  c:save(); c:translate(27, 24); c:rotate(0.35)
  c:newpath(); c:roundrect(-3, -2, 8, 8, 3); c:fill(fade(P.ink, 0.3))
  c:newpath(); c:roundrect(-4.5, -4.5, 8, 8, 3)
  K.solid(c, tints[3], 0.5, -4.5, -4.5, 8, 8)
  c:restore()
  -- chips of stone and the cracks that run from the sockets
  c:newpath(); c:circle(22, 14, 1.1); c:circle(8.5, 31, 1); c:circle(20, 30, 0.9)
  c:fill(shade(P.stone, -0.1))
  crack(c, {24, 12, 27, 9, 31, 8.5}, 1)
  crack(c, {14, 30, 13, 33, 9.5, 34}, 1)
  crack(c, {19, 20, 21.5, 23, 20.5, 27}, 0.9)
  -- a tuft of grass pushing through a gap
  for k = 0, 2 do
    c:newpath(); S.leaf(c, 15.5, 21, -1.9 + k * 0.45, 6 - math.abs(k - 1), 2.4)
    S.outlined(c, P.leaf, 0.5, P.leaf_light)
  end
end

local function tile(c, joins, broken)
  c:save()
  K.clipTile(c)
  K.patch(c, joins, M, R)
  c:stroke(S.edge(P.path), 3, true)
  c:fill(mortar, true)
  c:clip()
  cobbles(c)
  if broken then damage(c) end
  c:restore()
end

local n = table.getn(K.shapes)
local anims = {}
for k = 1, n do
  table.insert(anims, {"Road" .. K.shapes[k][1], {k}})
end
for k = 1, n do
  table.insert(anims, {"Road" .. K.shapes[k][1] .. "Broken", {n + k}})
end

anim{name = "anim/road", w = 40, h = 40, regx = 20, regy = 20, frames = 2 * n,
  script = K.script(anims, "Road"),
  draw = function(c, i)
    local k = math.mod(i - 1, n) + 1
    tile(c, K.shapes[k][2], i > n)
  end}
