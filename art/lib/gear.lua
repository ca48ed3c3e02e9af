-- The gardener's tools and goods as they lie on one 20 x 20 cell: seed
-- packets, sprouts in pots, the shovel, bricks, the squeegee, garbage bags,
-- watering cans and the two lidded cans. Each draws around (0, 0), the cell's centre, with its
-- foot near y = 6; each kind also has a silhouette for its glow.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("kit")
local T = {}

-- The frame every tool recipe uses: a 44 x 48 canvas, the cell's centre at
-- (22, 32).
T.w, T.h, T.rx, T.ry = 44, 48, 22, 32

-- Runs fn with the origin at the cell's centre.
function T.at(c, fn)
  c:save(); c:translate(T.rx, T.ry); fn(); c:restore()
end

-- Seed packets ------------------------------------------------------------

local function packetPath(c)
  c:newpath()
  c:roundrect(-8, -15, 16, 21, 2.5)
end

-- The picture on each packet: what grows from it.
local pictures = {}
function pictures.daisy(c) S.flower(c, 0, 0, 4.6, 9, P.petal, P.sun, 0.2, 1, 0.7) end
function pictures.narcissus(c)
  S.flower(c, 0, 0, 4.8, 6, P.butter, P.apricot, 0.5, 1, 0.7)
  c:newpath(); c:circle(0, 0, 1.9); S.outlined(c, P.apricot, 0.5, shade(P.apricot, 0.2))
end
function pictures.sunflower(c) S.flower(c, 0, 0, 5, 12, P.sun, P.bark, 0, 1, 0.6) end
function pictures.rose(c)
  c:newpath(); c:circle(0, 0, 4.4); S.outlined(c, P.rose, 0.7, c:radial(-1, -1, 0, 0, 0, 4.6, {{0, shade(P.rose, 0.3)}, {1, P.rose}}))
  c:newpath(); c:arc(0, 0.3, 2.6, 3.6, 7.6); c:arc(0.4, 0, 1.2, 0, 4.5)
  c:stroke(S.edge(P.rose), 0.8)
end
function pictures.tulip(c)
  c:newpath(); c:move(0, 5); c:line(0, 1); c:stroke(P.stem, 1.2)
  G.tulip(c, 0, 2.5, 3.6, 0, P.pink)
end
function pictures.lupin(c)
  c:newpath(); c:move(0, 5.5); c:line(0, 3); c:stroke(P.stem, 1.2)
  G.lupin(c, 0, 4, 9.5, 0, P.lavender)
end
function pictures.zantedeschia(c)
  c:newpath(); c:move(0, 5.5); c:line(0, 2); c:stroke(P.stem, 1.2)
  c:newpath(); c:move(0, 3); c:curve(-5, 0, -4, -5, 1, -5.5); c:curve(4, -5, 4, 0, 0, 3); c:close()
  S.outlined(c, P.cream, 0.6, c:linear(-4, -5, 3, 3, {{0, P.petal}, {1, mix(P.cream, P.leaf_light, 0.4)}}))
  c:newpath(); c:move(0, 1.5); c:line(0.5, -3); c:stroke(P.sun, 1.4)
end
function pictures.africanlily(c)
  c:newpath(); c:move(0, 5.5); c:line(0, 0); c:stroke(P.stem, 1.2)
  local r = random(5)
  for k = 1, 9 do
    local a = k * 0.7
    local d = 1.2 + r(0, 2.4)
    c:newpath(); c:circle(math.cos(a) * d, -1.5 + math.sin(a) * d * 0.9, 1.3)
    S.outlined(c, P.lilac, 0.4, mix(P.lilac, P.sky, 0.4))
  end
end
function pictures.grass(c)
  for k = -2, 2 do
    c:newpath(); c:move(k * 1.6, 5); c:curve(k * 1.8, 1, k * 2.6, -2, k * 3 + 0.5, -4.5 + math.abs(k))
    c:stroke(S.edge(P.leaf_light), 1.9); c:newpath(); c:move(k * 1.6, 5)
    c:curve(k * 1.8, 1, k * 2.6, -2, k * 3 + 0.5, -4.5 + math.abs(k)); c:stroke(P.leaf_light, 1)
  end
end
function pictures.bush(c)
  c:newpath(); S.balls(c, {{-2.5, 1, 3.2}, {2.5, 1, 3.2}, {0, -2, 3.4}})
  S.outlined(c, P.hedge, 0.6, c:radial(-1, -3, 0, 0, 0, 5.5, {{0, P.leaf_light}, {1, P.hedge}}))
end
function pictures.fern(c)
  for k = -1, 1 do
    c:save(); c:translate(0, 5); c:rotate(k * 0.55)
    c:newpath(); c:move(0, 0); c:line(0, -9); c:stroke(P.leaf, 0.8)
    for j = 1, 4 do
      local y = -j * 2
      c:newpath(); c:ellipse(-1.2, y, 1.3, 0.7); c:ellipse(1.2, y, 1.3, 0.7); c:fill(P.leaf_light)
    end
    c:restore()
  end
end
function pictures.hosta(c)
  for k = -1, 1 do
    c:newpath(); S.leaf(c, 0, 5, -math.pi / 2 + k * 0.7, 8, 5.5)
    S.outlined(c, P.leaf, 0.6, c:linear(-4, -4, 4, 4, {{0, P.butter}, {0.5, P.leaf_light}, {1, P.leaf}}))
  end
end

-- Packet colours: the crimped top band and the picture's background.
local packets = {
  seed_grass = {"grass", P.leaf_light, P.sky_light},
  seed_bush_a = {"bush", P.hedge, P.sky_light},
  seed_fern = {"fern", P.leaf, P.cream},
  seed_hosta_gold_standard = {"hosta", P.butter, P.sky_light},
  seed_daisy = {"daisy", P.sky, P.sky_light},
  seed_lupin = {"lupin", P.lavender, P.pink_light},
  seed_narcissus = {"narcissus", P.apricot, P.sky_light},
  seed_rose = {"rose", P.rose, P.pink_light},
  seed_sunflower = {"sunflower", P.sun, P.sky_light},
  seed_tulip = {"tulip", P.pink, P.cream},
  seed_zantedeschia = {"zantedeschia", P.leaf, P.pink_light},
  seed_africanlily = {"africanlily", P.lilac, P.cream},
}
T.packets = packets

function T.packet(c, kind)
  local k = packets[kind]
  K.shadow(c, 1, 6, 11, 3.2)
  c:save(); c:rotate(0.1)
  packetPath(c)
  K.solid(c, P.cream, 0.9, -8, -15, 16, 21, 0.12)
  -- the crimped band along the top
  c:newpath(); c:move(-8, -11)
  for x = -8, 8, 2 do c:line(x, (math.mod(x + 8, 4) == 0) and -11 or -12.5) end
  c:line(8, -15); c:line(-8, -15); c:close()
  c:fill(k[2])
  c:newpath(); c:move(-8, -11); c:line(8, -11); c:stroke(fade(S.edge(k[2]), 0.5), 0.6)
  -- the window with the picture
  c:newpath(); c:roundrect(-6, -9.5, 12, 12.5, 3)
  S.outlined(c, k[3], 0.5, k[3])
  c:save(); c:translate(0, -3.5); pictures[k[1]](c); c:restore()
  -- the label's lines
  c:newpath(); c:move(-5, 4.6); c:line(5, 4.6); c:stroke(fade(S.edge(k[2]), 0.6), 1)
  c:restore()
end

function T.packetSilhouette(c)
  c:save(); c:rotate(0.1); packetPath(c); c:restore()
end

-- Sprouts in pots ---------------------------------------------------------

local terracotta = mix(P.apricot, P.earth, 0.45)

local function pot(c)
  c:newpath(); c:move(-7, -3); c:line(7, -3); c:line(5.2, 6); c:curve(3, 7.2, -3, 7.2, -5.2, 6); c:close()
  K.solid(c, terracotta, 0.8, -7, -3, 14, 10)
  c:newpath(); c:roundrect(-8, -5.5, 16, 3.6, 1.6)
  K.solid(c, terracotta, 0.8, -8, -5.5, 16, 3.6, 0.3)
  c:newpath(); c:ellipse(0, -4.6, 6.4, 1.2); c:fill(shade(P.earth, -0.35))
end

local function stem(c, h, col)
  c:newpath(); c:move(0, -4.5); c:curve(0.6, -4.5 - h * 0.4, -0.6, -4.5 - h * 0.7, 0, -4.5 - h)
  c:stroke(S.edge(col or P.stem), 2.6)
  c:newpath(); c:move(0, -4.5); c:curve(0.6, -4.5 - h * 0.4, -0.6, -4.5 - h * 0.7, 0, -4.5 - h)
  c:stroke(col or P.stem, 1.3)
end

local sprouts = {}
function sprouts.elm(c)
  stem(c, 16)
  local ls = {{-1, -10, -2.3, 8, 5.5}, {1, -14, -0.6, 8, 5.5}, {0, -19.5, -1.6, 7, 5}}
  for k = 1, 3 do
    local l = ls[k]
    c:newpath(); S.leaf(c, l[1], l[2], l[3], l[4], l[5])
    S.outlined(c, P.leaf, 0.7, c:linear(-6, -24, 6, -6, {{0, P.leaf_light}, {1, P.leaf}}))
  end
end
function sprouts.palm(c)
  stem(c, 12, P.bark_light)
  for k = 0, 5 do
    local a = -math.pi / 2 + (k - 2.5) * 0.5
    c:newpath(); S.leaf(c, 0, -16, a, 10, 3.6)
    S.outlined(c, P.leaf, 0.6, c:linear(-8, -26, 8, -10, {{0, P.leaf_light}, {1, P.leaf}}))
  end
end
function sprouts.jacaranda(c)
  stem(c, 14)
  for k = 0, 3 do
    c:newpath(); S.leaf(c, 0, -9 - k * 2.5, (math.mod(k, 2) == 0) and -0.4 or -2.7, 7, 3)
    S.outlined(c, P.leaf, 0.5, P.leaf_light)
  end
  local r = random(9)
  for k = 1, 8 do
    c:newpath(); c:circle(r(-3.5, 3.5), -20 + r(-3, 2.5), 1.8)
    S.outlined(c, P.lavender, 0.4, mix(P.lilac, P.lavender, r()))
  end
end
function sprouts.maple(c)
  stem(c, 13)
  local red = mix(P.rose, P.apricot, 0.35)
  -- three five-pointed leaves on short stalks
  local ls = {{-4, -12, 3.8, -0.5}, {4, -14, 3.8, 0.5}, {0, -19.5, 4.6, 0}}
  for k = 1, 3 do
    local l = ls[k]
    c:newpath()
    for j = 0, 4 do
      S.leaf(c, l[1], l[2], -math.pi / 2 + l[4] + (j - 2) * 0.62, l[3] * (j == 2 and 1.15 or 0.9), l[3] * 0.8)
    end
    S.outlined(c, red, 0.5, c:radial(l[1] - 1, l[2] - 2, 0, l[1], l[2], l[3] * 1.2, {{0, shade(red, 0.35)}, {1, red}}))
  end
end
function sprouts.cedar(c)
  stem(c, 8, P.bark)
  for k = 0, 2 do
    local y, w = -8 - k * 5, 9 - k * 2.2
    c:newpath(); c:move(-w, y); c:curve(-w * 0.5, y - 3, w * 0.5, y - 3, w, y); c:curve(w * 0.4, y - 4.5, 0, y - 7, 0, y - 7)
    c:curve(0, y - 7, -w * 0.4, y - 4.5, -w, y); c:close()
    S.outlined(c, P.hedge, 0.6, c:linear(-w, y - 7, w, y, {{0, P.leaf}, {1, P.leaf_dark}}))
  end
end
T.sprouts = sprouts

function T.sprout(c, kind)
  K.shadow(c, 1, 6, 9, 2.8)
  pot(c)
  sprouts[kind](c)
end

function T.sproutSilhouette(c)
  c:newpath(); c:roundrect(-8, -5.5, 16, 13, 3); c:ellipse(0, -14, 8, 10)
end

-- The shovel, bricks, squeegee ----------------------------------------------

function T.shovel(c)
  K.shadow(c, 0, 6, 10, 2.8)
  -- a little heap of earth where the blade went in
  c:newpath(); c:ellipse(-2, 5, 7, 2.6); K.solid(c, P.earth, 0.7, -9, 2, 14, 6)
  c:save(); c:rotate(0.32)
  c:newpath(); c:roundrect(-1.4, -26, 2.8, 24, 1.4)
  K.solid(c, P.bark_light, 0.7, -1.4, -26, 3, 24)
  c:newpath(); c:roundrect(-4.5, -30, 9, 4.6, 2.2)
  K.solid(c, P.bark_light, 0.7, -4.5, -30, 9, 4.6)
  c:newpath(); c:move(-5, -4); c:line(5, -4); c:line(5, 1); c:curve(5, 4, 1.5, 5.5, 0, 6.5); c:curve(-1.5, 5.5, -5, 4, -5, 1); c:close()
  K.solid(c, P.cloud_shade, 0.8, -5, -4, 10, 10, 0.35)
  c:newpath(); c:move(-3, -2.5); c:line(-3, 1.5); c:stroke(fade(P.cloud, 0.9), 1)
  c:restore()
  c:newpath(); c:ellipse(1.5, 5.6, 6, 1.6); c:fill(P.earth)
end

function T.shovelSilhouette(c)
  c:save(); c:rotate(0.32); c:newpath(); c:roundrect(-5, -30, 10, 37, 3); c:restore()
end

local brickCol = mix(P.apricot, P.rose, 0.3)

local function brick(c, x, y)
  c:newpath(); c:roundrect(x, y, 12, 5.5, 1.2)
  K.solid(c, brickCol, 0.7, x, y, 12, 5.5)
  c:newpath(); c:roundrect(x + 0.5, y - 2.2, 11, 2.6, 1)
  c:fill(shade(brickCol, 0.25))
end

function T.bricks(c)
  K.shadow(c, 0, 6, 13, 3)
  brick(c, -12.5, 0); brick(c, 0.5, 0); brick(c, -6, -7.6)
end

function T.bricksSilhouette(c)
  c:newpath(); c:roundrect(-13, -10.5, 26, 17, 3)
end

function T.squeegee(c)
  K.shadow(c, 0, 6, 11, 2.8)
  c:save(); c:rotate(-0.3)
  c:newpath(); c:roundrect(-1.3, -27, 2.6, 26, 1.3)
  K.solid(c, P.sky_deep, 0.7, -1.3, -27, 3, 26)
  c:newpath(); c:roundrect(-9, -2, 18, 4, 1.8)
  K.solid(c, P.sun, 0.8, -9, -2, 18, 4)
  c:newpath(); c:roundrect(-9.5, 1.6, 19, 3, 1.4)
  c:fill(shade(P.lavender, -0.2))
  c:restore()
  -- soap bubbles
  local b = {{8, -3, 2.6}, {11, -8, 1.8}, {6.5, -10, 1.3}}
  for k = 1, 3 do
    c:newpath(); c:circle(b[k][1], b[k][2], b[k][3])
    c:fill(fade(P.sky_light, 0.55)); c:newpath(); c:circle(b[k][1], b[k][2], b[k][3])
    c:stroke(fade(P.sky_deep, 0.6), 0.6)
    c:newpath(); c:circle(b[k][1] - b[k][3] * 0.35, b[k][2] - b[k][3] * 0.35, b[k][3] * 0.3); c:fill(P.cloud)
  end
end

function T.squeegeeSilhouette(c)
  c:newpath(); c:roundrect(-11, -26, 24, 32, 4)
end

-- Garbage bags: full (plump, tied) or empty (folded flat); s scales it.
local bagCol = mix(P.sky_deep, P.lavender, 0.45)

function T.bag(c, full, s)
  c:save(); c:scale(s, s)
  K.shadow(c, 0, 6, 11, 3)
  if full then
    c:newpath()
    c:move(-2, -13); c:curve(-9, -11, -11, -2, -9, 3); c:curve(-7, 7.5, 7, 7.5, 9, 3)
    c:curve(11, -2, 9, -11, 2, -13); c:close()
    K.solid(c, bagCol, 0.9, -11, -13, 22, 20, 0.3)
    -- the tied neck and its ears
    c:newpath(); c:move(-2, -13); c:line(-4, -19); c:curve(-2, -17, 2, -17, 4, -19); c:line(2, -13); c:close()
    K.solid(c, bagCol, 0.7, -4, -19, 8, 6)
    c:newpath(); c:move(-4, -14); c:line(4, -14); c:stroke(P.sun, 1.4)
    c:newpath(); c:move(-5, -5); c:curve(-6, -1, -5, 2, -3, 4); c:stroke(fade(P.cloud, 0.45), 1.2)
  else
    -- folded flat, with its yellow tie lying loose
    c:newpath(); c:roundrect(-10, -4, 20, 10, 3.5)
    K.solid(c, bagCol, 0.8, -10, -4, 20, 10, 0.25)
    c:newpath(); c:roundrect(-10, -4, 20, 4.5, 2.5); c:fill(shade(bagCol, 0.18))
    c:newpath(); c:move(-9, 0.8); c:line(9, 0.8); c:stroke(fade(S.edge(bagCol), 0.6), 0.8)
    c:newpath(); c:move(-3, -1); c:line(3, 3.5); c:stroke(fade(S.edge(bagCol), 0.4), 0.7)
    c:newpath(); c:move(8, 2); c:curve(12, 0, 13, 4, 11, 6); c:stroke(S.edge(P.sun), 2.2)
    c:newpath(); c:move(8, 2); c:curve(12, 0, 13, 4, 11, 6); c:stroke(P.sun, 1.1)
  end
  c:restore()
end

function T.bagSilhouette(c)
  c:newpath(); c:ellipse(0, -4, 11, 12)
end

-- Watering cans; s scales it, col is its paint.
function T.can(c, col, s)
  c:save(); c:scale(s, s)
  K.shadow(c, 0, 6, 13, 3)
  -- the spout first, behind the body
  c:newpath(); c:move(5, -3); c:line(15, -13); c:line(16.5, -11.5); c:line(7, 1.5); c:close()
  K.solid(c, col, 0.6, 5, -13, 12, 15)
  c:newpath(); c:roundrect(13.5, -16, 5, 4, 1.5); K.solid(c, col, 0.6, 13, -16, 6, 4)
  -- the handle arching over the body
  c:newpath(); c:move(-8, -8); c:curve(-8, -20, 6, -20, 6, -8)
  c:stroke(S.edge(col), 4.2)
  c:newpath(); c:move(-8, -8); c:curve(-8, -20, 6, -20, 6, -8)
  c:stroke(shade(col, 0.2), 2)
  c:newpath(); c:move(-9, -9); c:line(7, -9); c:line(6.5, 4); c:curve(3, 6.5, -5, 6.5, -8.5, 4); c:close()
  K.solid(c, col, 0.9, -9, -9, 16, 15, 0.32)
  c:newpath(); c:ellipse(-1, -9, 8, 1.8); c:fill(shade(col, -0.2))
  c:newpath(); c:move(-6.5, -6); c:line(-6.5, 2); c:stroke(fade(P.cloud, 0.55), 1.3)
  c:restore()
end

function T.canSilhouette(c, s)
  c:save(); c:scale(s, s); c:newpath(); c:roundrect(-10, -19, 29, 25, 5); c:restore()
end

-- The trash can (leaf green, a leaf on its front) and the recycling can (sky
-- blue, three arrows chasing round): kind "trash" or "recycle"; lid 0 is
-- closed, 1 lifted and tipped back.
local binLooks = {
  trash = {P.leaf, function(c)
    c:newpath(); S.leaf(c, -2.5, 0, -1.1, 7, 4); S.outlined(c, P.leaf_dark, 0.5, P.leaf_light)
  end},
  recycle = {P.sky_deep, function(c)
    for k = 0, 2 do
      local a = k * 2 * math.pi / 3 - math.pi / 2
      c:newpath(); c:arc(0, -4, 4, a + 0.25, a + 1.75); c:stroke(P.cream, 1.3)
      local ex, ey = math.cos(a + 1.85) * 4, -4 + math.sin(a + 1.85) * 4
      c:newpath(); c:circle(ex, ey, 1.1); c:fill(P.cream)
    end
  end},
}

function T.bin(c, kind, lid)
  local col, symbol = binLooks[kind][1], binLooks[kind][2]
  K.shadow(c, 1.5, 6.5, 10, 3)
  c:newpath(); c:move(-8, -15); c:line(8, -15); c:line(6.8, 5); c:curve(3, 7.2, -3, 7.2, -6.8, 5); c:close()
  K.solid(c, col, 0.9, -8, -15, 16, 22)
  for k = -1, 1 do
    c:newpath(); c:move(k * 4, -12); c:line(k * 3.5, 4); c:stroke(fade(S.edge(col), 0.35), 1)
  end
  symbol(c)
  c:save(); c:translate(-8, -15.5); c:rotate(-0.6 * lid); c:translate(0, -3 * lid)
  c:newpath(); c:roundrect(-1, -3, 18, 4.2, 2); K.solid(c, col, 0.9, -1, -3, 18, 4.2, 0.35)
  c:newpath(); c:roundrect(6, -5.6, 4, 2.8, 1.2); K.solid(c, col, 0.7, 6, -5.6, 4, 2.8)
  c:restore()
end

-- Writes one tool animation: `draw(c)` around the cell's centre; extra
-- animations {"Name", frame} share the drawing with `draw(c, i)`.
function T.anim(name, frames, script, draw)
  anim{name = name, w = T.w, h = T.h, regx = T.rx, regy = T.ry, frames = frames, script = script,
    draw = function(c, i)
      T.at(c, function() draw(c, i) end)
    end}
end

-- Writes a glow animation from a silhouette.
function T.glowAnim(name, silhouette)
  anim{name = name, w = T.w, h = T.h, regx = T.rx, regy = T.ry, frames = 3, script = K.glowScript,
    draw = function(c, i)
      c:save(); c:translate(T.rx, T.ry)
      K.glow(c, i, silhouette)
      c:restore()
    end}
end

return T
