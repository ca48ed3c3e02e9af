-- The emblems of the garden's four certificates and eight awards, in record
-- order. A certificate's emblem is a scalloped leaf-green seal, an award's a
-- golden laurel wreath around a blossom-pink field; in the middle of each a
-- motif says what it honours. E.draw(c, k, r) draws emblem k (1..12) of
-- radius r around (0, 0); E.motif(c, k, s) only the motif, in a box of about
-- 36 x 36 scaled by s.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = include("uikit")
local E = {}

-- record name, certificate?, message icon, watermark stem, modal script stem
E.records = {
  {"CertificateGardening", true, "CertGardIconMsg", "gardening_certificate", "cert_gardening"},
  {"AwardFloriculture", false, "AwardFlorIconMsg", "floriculture_award", "awrd_floriculture"},
  {"AwardBotanic", false, "AwardBotIconMsg", "botanic_award", "awrd_botanic"},
  {"CertificateLandscapeDesign", true, "CertLandIconMsg", "landscape_certificate", "cert_landscape"},
  {"AwardGardenArts", false, "AwardGardIconMsg", "garden_arts_award", "awrd_gardenarts"},
  {"AwardLandscapeDesign", false, "AwardLandIconMsg", "landscape_design_award", "awrd_landscape"},
  {"CertificateTourism", true, "CertTourIconMsg", "tourism_certificate", "cert_tourism"},
  {"AwardPopularity", false, "AwardPopIconMsg", "popularity_award", "awrd_popularity"},
  {"AwardQualityServices", false, "AwardQuaIconMsg", "quality_services_award", "awrd_qualitysvs"},
  {"CertificateAmbiental", true, "CertAmbIconMsg", "ambiental_certificate", "cert_ambiental"},
  {"AwardRecycling", false, "AwardRecIconMsg", "recycling_award", "awrd_recycling"},
  {"AwardAmbientalPreservation", false, "AwardAmbIconMsg", "ambiental_preservation_award", "awrd_ambientalpsv"},
}

local function stalk(c, x0, y0, x1, y1) S.stalk(c, x0, y0, x1, y1, 2.6) end

local function leaf(c, x, y, a, l, w, col)
  c:newpath(); S.leaf(c, x, y, a, l, w)
  S.outlined(c, col or P.leaf, 0.8, c:linear(x - l, y - l, x + l, y + l, {{0, P.leaf_light}, {1, col or P.leaf}}))
end

local function mound(c, y, rx)
  c:newpath(); c:ellipse(0, y, rx, rx * 0.32); K.solid(c, P.earth, 0.9, -rx, y - rx * 0.32, 2 * rx, rx * 0.64, 0.3)
end

local function roundTree(c, x, y, r, col)
  c:newpath(); c:roundrect(x - r * 0.18, y, r * 0.36, r * 1.1, r * 0.15); K.solid(c, P.bark, 0.7, x - 2, y, 4, r)
  c:newpath(); S.balls(c, {{x - r * 0.45, y - r * 0.1, r * 0.6}, {x + r * 0.45, y - r * 0.1, r * 0.6}, {x, y - r * 0.55, r * 0.7}})
  S.outlined(c, col or P.leaf, 0.8, c:radial(x - r * 0.4, y - r, 0, x, y - r * 0.3, r * 1.2, {{0, P.leaf_light}, {1, col or P.leaf}}))
end

local motifs = {}

-- Gardening: a seedling rising from its mound, two drops of water.
motifs[1] = function(c)
  mound(c, 12, 14)
  stalk(c, 0, 12, 0, -6)
  leaf(c, 0, -4, -2.6, 13, 8)
  leaf(c, 0, -6, -0.5, 14, 8.5)
  for k = -1, 1, 2 do
    c:newpath(); c:move(k * 11, -14); c:curve(k * 13, -10, k * 14, -8, k * 11, -7); c:curve(k * 8, -8, k * 9, -10, k * 11, -14)
    c:close(); S.outlined(c, P.water, 0.6, P.sky_light)
  end
end

-- Floriculture: a little bouquet of three blossoms.
motifs[2] = function(c)
  stalk(c, 0, 16, -7, -2); stalk(c, 0, 16, 7, -3); stalk(c, 0, 16, 0, -8)
  leaf(c, 0, 10, -2.5, 9, 5); leaf(c, 0, 10, -0.6, 9, 5)
  S.flower(c, -8, -3, 7, 6, P.pink, P.sun, 0.2, 1, 0.9)
  S.flower(c, 8, -4, 7, 5, P.lilac, P.butter, 0.5, 1, 0.9)
  S.flower(c, 0, -10, 7.5, 8, P.butter, P.apricot, 0, 1, 0.9)
  c:newpath(); c:move(-4, 9); c:line(4, 9); c:line(2.5, 14); c:line(-2.5, 14); c:close()
  K.solid(c, P.rose, 0.6, -4, 9, 8, 5)
end

-- Botanic: a tree, a flower and a fern frond side by side.
motifs[3] = function(c)
  mound(c, 13, 17)
  roundTree(c, -6, -1, 10)
  stalk(c, 9, 13, 9, 0)
  S.flower(c, 9, -1, 5.5, 5, P.rose, P.sun, 0.3, 1, 0.8)
  leaf(c, 9, 9, -0.7, 8, 4.5)
end

-- Landscape design (certificate): hills, a winding path and a tree.
motifs[4] = function(c)
  c:newpath(); c:move(-18, 14); c:curve(-14, -4, -4, -6, 2, 4); c:curve(6, -6, 14, -6, 18, 4); c:line(18, 14); c:close()
  S.outlined(c, P.leaf, 0.8, c:linear(0, -6, 0, 14, {{0, P.leaf_light}, {1, P.grass}}))
  c:newpath(); c:move(-4, 14); c:curve(-2, 8, 8, 7, 4, 2); c:curve(2, 0, 4, -1, 6, -2)
  c:line(7.5, -1.5); c:curve(6, 0, 6, 1, 8, 3); c:curve(12, 7, 4, 9, 4, 14); c:close()
  S.outlined(c, P.path, 0.6, P.path)
  roundTree(c, -9, -6, 7.5)
end

-- Garden arts: an urn of flowers on a pedestal.
motifs[5] = function(c)
  c:newpath(); c:roundrect(-7, 6, 14, 10, 2); K.solid(c, P.stone, 0.9, -7, 6, 14, 10)
  c:newpath(); c:roundrect(-9, 4, 18, 3.5, 1.5); K.solid(c, P.stone, 0.8, -9, 4, 18, 3.5, 0.4)
  c:newpath(); c:move(-10, -6); c:line(10, -6); c:curve(10, 2, 5, 4, 3, 4); c:line(-3, 4); c:curve(-5, 4, -10, 2, -10, -6)
  c:close(); K.solid(c, P.stone, 0.9, -10, -6, 20, 10, 0.35)
  c:newpath(); c:move(-7, -2); c:curve(-3, 0, 3, 0, 7, -2); c:stroke(fade(S.edge(P.stone), 0.5), 0.8)
  leaf(c, -6, -7, -2.6, 9, 5); leaf(c, 6, -7, -0.5, 9, 5)
  S.flower(c, -4, -10, 5, 5, P.pink, P.sun, 0.1, 1, 0.7)
  S.flower(c, 5, -11, 5, 5, P.butter, P.apricot, 0.4, 1, 0.7)
  S.flower(c, 0, -15, 4.5, 5, P.lilac, P.butter, 0, 1, 0.7)
end

-- Landscape design (award): a fountain playing between two hedges.
motifs[6] = function(c)
  for k = -1, 1, 2 do
    c:newpath(); S.balls(c, {{k * 13, 6, 6}, {k * 15, 1, 4.5}})
    S.outlined(c, P.hedge, 0.8, c:radial(k * 12, 0, 0, k * 13, 4, 8, {{0, P.leaf_light}, {1, P.hedge}}))
  end
  c:newpath(); c:ellipse(0, 9, 11, 4); K.solid(c, P.stone, 0.9, -11, 5, 22, 8, 0.3)
  c:newpath(); c:ellipse(0, 8.5, 8, 2.4); c:fill(P.water)
  c:newpath(); c:roundrect(-1.6, -2, 3.2, 10, 1.2); K.solid(c, P.stone, 0.7, -1.6, -2, 3.2, 10)
  for k = -1, 1, 2 do
    c:newpath(); c:move(0, -10); c:curve(k * 5, -14, k * 8, -9, k * 8, 6); c:stroke(fade(P.sky_deep, 0.8), 1.6)
  end
  c:newpath(); c:move(0, -2); c:line(0, -14); c:stroke(fade(P.sky_deep, 0.9), 1.8)
  c:newpath(); c:circle(0, -15, 2); c:fill(P.sky_light)
end

-- Tourism: an entrance ticket stamped with a blossom.
motifs[7] = function(c)
  c:save(); c:rotate(-0.25)
  c:newpath(); c:move(-15, -9); c:line(15, -9); c:line(15, -3); c:arc(15, 0, 3, -math.pi / 2, math.pi / 2)
  c:line(15, 9); c:line(-15, 9); c:line(-15, 3); c:arcn(-15, 0, 3, math.pi / 2, -math.pi / 2); c:close()
  K.solid(c, P.butter, 1, -15, -9, 30, 18, 0.3)
  c:newpath(); c:move(6, -7); c:line(6, 7); c:stroke(fade(S.edge(P.butter), 0.6), 1)
  S.flower(c, -4, 0, 5.5, 5, P.rose, P.cream, 0.3, 1, 0.8)
  c:newpath(); c:move(9, -3); c:line(13, -3); c:move(9, 0); c:line(13, 0); c:move(9, 3); c:line(12, 3)
  c:stroke(fade(S.edge(P.butter), 0.6), 1.2)
  c:restore()
end

-- Popularity: a plump heart with a shine.
motifs[8] = function(c)
  c:newpath(); c:move(0, 14); c:curve(-18, 2, -16, -14, -6, -13); c:curve(-2, -13, 0, -9, 0, -7)
  c:curve(0, -9, 2, -13, 6, -13); c:curve(16, -14, 18, 2, 0, 14); c:close()
  S.outlined(c, P.rose, 1, c:radial(-6, -8, 0, 0, 0, 18, {{0, P.pink_light}, {0.5, P.pink}, {1, P.rose}}))
  c:newpath(); c:ellipse(-7, -6, 3, 2); c:fill(fade(P.cream, 0.75))
end

-- Quality services: a smiling sun.
motifs[9] = function(c)
  for k = 0, 9 do
    local a = k * math.pi / 5
    c:newpath(); c:move(math.cos(a - 0.18) * 10, math.sin(a - 0.18) * 10); c:line(math.cos(a) * 16, math.sin(a) * 16)
    c:line(math.cos(a + 0.18) * 10, math.sin(a + 0.18) * 10); c:close()
    S.outlined(c, P.sun, 0.6, P.butter)
  end
  c:newpath(); c:circle(0, 0, 10.5)
  S.outlined(c, P.sun, 0.9, c:radial(-3, -3, 0, 0, 0, 11, {{0, P.cream}, {0.5, P.butter}, {1, P.sun}}))
  c:newpath(); c:circle(-3.5, -2, 1.2); c:circle(3.5, -2, 1.2); c:fill(P.ink)
  c:newpath(); c:arc(0, 1, 5, 0.5, math.pi - 0.5); c:stroke(P.ink, 1.3)
  c:newpath(); c:circle(-6, 2.5, 1.6); c:circle(6, 2.5, 1.6); c:fill(fade(P.rose, 0.5))
end

-- Environment (certificate): the round earth with a leaf sprouting from it.
motifs[10] = function(c)
  c:newpath(); c:circle(0, 3, 12)
  S.outlined(c, P.sky_deep, 0.9, c:radial(-4, -1, 0, 0, 3, 12, {{0, P.sky_light}, {1, P.sky}}))
  c:save(); c:newpath(); c:circle(0, 3, 11.5); c:clip()
  c:newpath(); S.wobble(c, -5, 0, 6, 0.3, 7, 2); c:fill(P.grass)
  c:newpath(); S.wobble(c, 7, 9, 5, 0.3, 7, 5); c:fill(P.grass)
  c:restore()
  stalk(c, 0, -8, 2, -13)
  leaf(c, 1, -12, -0.7, 11, 6.5)
end

-- Recycling: three leaf-green arrows chasing round.
motifs[11] = function(c)
  for k = 0, 2 do
    local a = k * 2 * math.pi / 3 - math.pi / 2
    c:newpath(); c:arc(0, 0, 11, a + 0.35, a + 1.75); c:stroke(S.edge(P.leaf), 6)
    c:newpath(); c:arc(0, 0, 11, a + 0.35, a + 1.75); c:stroke(P.leaf_light, 3.6)
    local e = a + 1.75
    local x, y = math.cos(e) * 11, math.sin(e) * 11
    local tx, ty = -math.sin(e), math.cos(e)
    local nx, ny = math.cos(e), math.sin(e)
    c:newpath(); c:move(x + tx * 6, y + ty * 6); c:line(x + nx * 5.5, y + ny * 5.5); c:line(x - nx * 5.5, y - ny * 5.5); c:close()
    S.outlined(c, P.leaf, 0.8, P.leaf_light)
  end
end

-- Environmental preservation: a tree whose crown is a heart.
motifs[12] = function(c)
  mound(c, 14, 12)
  c:newpath(); c:move(-2, 14); c:curve(-1.5, 8, -2, 4, -2, 0); c:line(2, 0); c:curve(2, 4, 1.5, 8, 2, 14); c:close()
  K.solid(c, P.bark, 0.8, -2, 0, 4, 14)
  c:newpath(); c:move(0, 6); c:curve(-17, -3, -15, -17, -6, -16); c:curve(-2, -16, 0, -12, 0, -10)
  c:curve(0, -12, 2, -16, 6, -16); c:curve(15, -17, 17, -3, 0, 6); c:close()
  S.outlined(c, P.leaf, 1, c:radial(-5, -11, 0, 0, -6, 16, {{0, P.leaf_light}, {1, P.leaf}}))
  S.flower(c, -6, -8, 3, 5, P.pink, P.sun, 0, 1, 0.5)
  S.flower(c, 5, -4, 3, 5, P.pink_light, P.sun, 0.4, 1, 0.5)
end

function E.motif(c, k, s)
  c:save(); c:scale(s, s); motifs[k](c); c:restore()
end

-- The seal of a certificate: a scalloped leaf-green rosette with a cream
-- field.
local function seal(c, r)
  c:newpath()
  for k = 0, 17 do
    local a = k * math.pi / 9
    c:circle(math.cos(a) * r * 0.86, math.sin(a) * r * 0.86, r * 0.17)
  end
  c:circle(0, 0, r * 0.88)
  S.outlined(c, P.leaf, math.max(0.8, r / 28), c:radial(-r * 0.4, -r * 0.45, 0, 0, 0, r, {{0, P.leaf_light}, {1, P.leaf}}))
  c:newpath(); c:circle(0, 0, r * 0.7)
  S.outlined(c, P.leaf, math.max(0.6, r / 40), c:radial(-r * 0.2, -r * 0.3, 0, 0, 0, r * 0.7, {{0, P.petal}, {1, P.cream}}))
  c:newpath(); c:circle(0, 0, r * 0.77); c:stroke(fade(P.cream, 0.7), math.max(0.7, r / 36))
end

-- The wreath of an award: golden laurel leaves round a blossom-pink field.
local function wreath(c, r)
  c:newpath(); c:circle(0, 0, r * 0.74)
  S.outlined(c, P.sun, math.max(0.7, r / 30), c:radial(-r * 0.2, -r * 0.3, 0, 0, 0, r * 0.74, {{0, P.petal}, {1, P.pink_light}}))
  c:newpath(); c:circle(0, 0, r * 0.66); c:stroke(fade(P.rose, 0.35), math.max(0.6, r / 40))
  -- two laurel branches climbing from the bow at the foot to the top
  local n = 7
  local lw = math.max(0.5, r / 50)
  local gold = function(x, y)
    return c:linear(x - r * 0.12, y - r * 0.12, x + r * 0.12, y + r * 0.12, {{0, P.butter}, {1, P.sun}})
  end
  for side = -1, 1, 2 do
    c:newpath(); c:arc(0, 0, r * 0.85, math.pi / 2 + 0.2, math.pi / 2 + 2.75)
    if side > 0 then c:stroke(S.edge(P.sun), math.max(1, r / 22)) end
    if side < 0 then
      c:newpath(); c:arcn(0, 0, r * 0.85, math.pi / 2 - 0.2, math.pi / 2 - 2.75); c:stroke(S.edge(P.sun), math.max(1, r / 22))
    end
    for k = 0, n - 1 do
      local ang = math.pi / 2 + side * (0.3 + k * 2.45 / n)
      local x, y = math.cos(ang) * r * 0.85, math.sin(ang) * r * 0.85
      local travel = ang + side * math.pi / 2
      local l = r * (0.34 - k * 0.015)
      for o = -1, 1, 2 do
        c:newpath(); S.leaf(c, x, y, travel + o * 0.55, l, l * 0.46)
        S.outlined(c, P.sun, lw, gold(x, y))
      end
    end
    local tx, ty = math.cos(math.pi / 2 + side * 2.8) * r * 0.85, math.sin(math.pi / 2 + side * 2.8) * r * 0.85
    c:newpath(); S.leaf(c, tx, ty, math.pi / 2 + side * 2.8 + side * math.pi / 2, r * 0.26, r * 0.12)
    S.outlined(c, P.sun, lw, gold(tx, ty))
  end
  c:newpath(); c:move(-r * 0.2, r * 0.82); c:curve(-r * 0.08, r * 0.95, r * 0.08, r * 0.95, r * 0.2, r * 0.82)
  c:stroke(S.edge(P.rose), math.max(1.2, r / 14))
  c:newpath(); c:circle(0, r * 0.86, r * 0.08); K.solid(c, P.rose, math.max(0.5, r / 50), -r * 0.08, r * 0.78, r * 0.16, r * 0.16)
end

function E.draw(c, k, r)
  c:layer(function()
    if E.records[k][2] then seal(c, r) else wreath(c, r) end
    E.motif(c, k, r / 30)
  end, {shadow = {r / 30, r / 20, math.max(1, r / 22), fade(P.shadow, 0.3)}})
end

return E
