-- The eight garden flowers, each as one animation asset with its growth
-- stages and their dead looks. Returns a function (word, asset) that writes
-- the flower of that kind word ("Daisy" ... "AfricanLily").
--
-- Stages: "SecondStage" a few first leaves, "ThirdStage" leafy with young
-- stems, "ForthStage" buds showing the flower's colour, "Open" in bloom.
-- Young plants carry a label in the kind's colour, and every kind has its own
-- leaves, so a bed can be told apart before it flowers. A dead flower droops
-- and dries to straw; its petals lie on the soil.
-- Registration point: the centre of the plant's 2 x 2 cell block; the plant
-- grows from just below it.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")

local W, H, RX, RY = 72, 116, 36, 88
local FX, FY = RX, RY + 9   -- the plant's foot

local red = shade(P.rose, -0.12)
local blue = mix(P.sky_deep, P.lavender, 0.55)
local bluegreen = mix(P.leaf, P.sky_deep, 0.3)
local greygreen = mix(P.leaf, P.stone, 0.25)

local function sign(v)
  if v < 0 then return -1 end
  return 1
end

-- Leaf drawers: (c, x, y, angle, length, width, colour).
local function plainLeaf(c, x, y, a, l, w, col)
  G.leaf(c, x, y, a, l, w, col)
end

local function strapLeaf(c, x, y, a, l, w, col)
  -- a long, narrow leaf that arches over at its tip
  local bend = a + sign(a) * 0.5
  local mx, my = x + math.sin(a) * l * 0.55, y - math.cos(a) * l * 0.55
  local tx, ty = mx + math.sin(bend) * l * 0.5, my - math.cos(bend) * l * 0.5
  c:newpath()
  c:move(x - w * 0.5, y)
  c:curve(mx - w * 0.5, my, mx - w * 0.3, my, tx, ty)
  c:curve(mx + w * 0.3, my + w * 0.3, mx + w * 0.5, my + w * 0.3, x + w * 0.5, y)
  c:close()
  S.outlined(c, col, 1.1, c:linear(x - l * 0.3, y - l, x + l * 0.3, y, {{0, shade(col, 0.28)}, {1, shade(col, -0.05)}}))
end

local function palmLeaf(c, x, y, a, l, w, col)
  -- a stalk ending in a fan of narrow leaflets (lupin)
  local px, py = x + math.sin(a) * l * 0.45, y - math.cos(a) * l * 0.45
  c:newpath(); c:move(x, y); c:line(px, py)
  c:stroke(S.edge(col), 2.2)
  for k = -3, 3 do
    G.leaf(c, px, py, a + k * 0.42, l * 0.5, w * 0.35, col)
  end
end

local function roseLeaf(c, x, y, a, l, w, col)
  -- three rounded leaflets on a reddish stalk
  local px, py = x + math.sin(a) * l * 0.55, y - math.cos(a) * l * 0.55
  c:newpath(); c:move(x, y); c:line(px, py)
  c:stroke(K.col(shade(P.rose, -0.35)), 1.6)
  G.leaf(c, px, py, a, l * 0.45, w * 0.7, col)
  G.leaf(c, x + math.sin(a) * l * 0.3, y - math.cos(a) * l * 0.3, a - 0.9, l * 0.35, w * 0.6, col)
  G.leaf(c, x + math.sin(a) * l * 0.3, y - math.cos(a) * l * 0.3, a + 0.9, l * 0.35, w * 0.6, col)
end

local function arrowLeaf(c, x, y, a, l, w, col)
  -- a broad arrow-shaped leaf on a long stalk, with pale speckles (calla)
  local px, py = x + math.sin(a) * l * 0.4, y - math.cos(a) * l * 0.4
  c:newpath(); c:move(x, y); c:line(px, py)
  c:stroke(S.edge(col), 2.4)
  c:newpath(); c:move(x, y); c:line(px, py)
  c:stroke(col, 1.2)
  c:save(); c:translate(px, py); c:rotate(a)
  c:newpath()
  c:move(0, 0)
  c:curve(-w * 0.7, w * 0.1, -w * 0.8, -l * 0.3, 0, -l * 0.62)
  c:curve(w * 0.8, -l * 0.3, w * 0.7, w * 0.1, 0, 0)
  c:close()
  S.outlined(c, col, 1.1, c:linear(-w, -l * 0.6, w * 0.5, 0, {{0, shade(col, 0.3)}, {1, shade(col, -0.05)}}))
  c:newpath()
  c:circle(-w * 0.2, -l * 0.3, 0.9); c:circle(w * 0.25, -l * 0.2, 0.8); c:circle(0, -l * 0.45, 0.7)
  c:fill(fade(K.col(P.cream), 0.8))
  c:restore()
end

local function heartLeaf(c, x, y, a, l, w, col)
  -- a big rough heart-shaped leaf (sunflower)
  G.leaf(c, x, y, a, l, w * 1.3, col)
end

-- Flower heads: (c, x, y, angle, size). Buds: the same.
local function daisyHead(c, x, y, t, s)
  G.daisy(c, x, y, 7 * s, t, K.col(P.petal), K.col(P.sun))
end
local function daisyBud(c, x, y, t, s)
  c:newpath(); c:ellipse(x, y, 3 * s, 3.6 * s)
  S.outlined(c, K.col(P.leaf), 0.8, K.col(mix(P.leaf_light, P.petal, 0.5)))
end

local function lupinHead(c, x, y, t, s)
  G.lupin(c, x - math.sin(t) * 16 * s, y + math.cos(t) * 16 * s, 30 * s, t, K.col(P.lavender))
end
local function lupinBud(c, x, y, t, s)
  G.lupin(c, x - math.sin(t) * 12 * s, y + math.cos(t) * 12 * s, 20 * s, t, K.col(mix(P.leaf_light, P.lavender, 0.45)))
end

local function narcissusHead(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t + 0.5)
  S.flower(c, 0, 0, 7.5 * s, 6, K.col(P.cream), K.col(P.butter), 0.3, 0.8)
  -- the trumpet
  c:newpath(); c:ellipse(1.5 * s, 0, 3.4 * s, 3 * s)
  S.outlined(c, K.col(P.apricot), 0.8, K.col(mix(P.apricot, P.sun, 0.5)))
  c:newpath(); c:ellipse(2 * s, 0, 1.8 * s, 1.7 * s)
  c:fill(K.col(shade(P.apricot, -0.15)))
  c:restore()
end
local function narcissusBud(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t + 0.6)
  c:newpath(); c:ellipse(0, -2 * s, 2.4 * s, 4.5 * s)
  S.outlined(c, K.col(P.butter), 0.8, K.col(mix(P.butter, P.leaf_light, 0.4)))
  c:restore()
end

local function roseHead(c, x, y, t, s)
  local col = K.col(red)
  local r = 6.5 * s
  c:newpath(); c:circle(x, y, r)
  S.outlined(c, col, 1, c:radial(x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0, shade(col, 0.35)}, {1, col}}))
  -- the folded petals, as arcs winding in
  c:newpath(); c:arc(x, y, r * 0.72, 3.6, 6.2)
  c:newpath(); c:arc(x + r * 0.1, y + r * 0.05, r * 0.45, 0.5, 3.4)
  c:stroke(S.edge(col), 1)
  c:newpath(); c:arc(x - r * 0.05, y, r * 0.2, 3.2, 6.0)
  c:stroke(S.edge(col), 0.9)
end
local function roseBud(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t)
  c:newpath(); c:ellipse(0, -1.5 * s, 2.8 * s, 4 * s)
  S.outlined(c, K.col(red), 0.8, K.col(red))
  G.leaf(c, 0, 1.5 * s, -0.6, 4 * s, 2.4 * s, K.col(P.leaf))
  G.leaf(c, 0, 1.5 * s, 0.6, 4 * s, 2.4 * s, K.col(P.leaf))
  c:restore()
end

local function sunflowerHead(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t * 0.5)
  S.flower(c, 0, 0, 13 * s, 16, K.col(P.sun), K.col(P.bark), 0, 0.92)
  -- seeds in the middle
  c:newpath()
  for k = 0, 5 do
    c:circle(math.cos(k) * 2.2 * s, math.sin(k) * 2.2 * s * 0.92, 0.6)
  end
  c:fill(fade(K.col(shade(P.bark, -0.3)), 0.7))
  c:restore()
end
local function sunflowerBud(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t * 0.5)
  S.flower(c, 0, 0, 7 * s, 12, K.col(P.leaf), K.col(mix(P.leaf, P.sun, 0.5)), 0.13, 0.9)
  c:restore()
end

local function tulipHead(c, x, y, t, s)
  G.tulip(c, x, y + 4 * s, 6.5 * s, t, K.col(mix(P.rose, P.apricot, 0.25)))
end
local function tulipBud(c, x, y, t, s)
  G.tulip(c, x, y + 3 * s, 4 * s, t, K.col(mix(P.leaf_light, P.rose, 0.5)))
end

local function callaHead(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t + 0.25)
  -- the curled white spathe with its flared lip
  c:newpath()
  c:move(0, 3 * s)
  c:curve(-6 * s, -2 * s, -7 * s, -9 * s, -3 * s, -14 * s)
  c:curve(1 * s, -16 * s, 7 * s, -15 * s, 9 * s, -13 * s)
  c:curve(5 * s, -10 * s, 4 * s, -3 * s, 0, 3 * s)
  c:close()
  S.outlined(c, K.col(P.cream), 0.9, c:linear(-7 * s, -14 * s, 5 * s, 2 * s, {{0, K.col(P.petal)}, {1, K.col(mix(P.cream, P.leaf_light, 0.35))}}))
  -- the yellow spadix inside
  c:newpath(); c:move(-0.5 * s, 0); c:curve(-1.5 * s, -4 * s, -1.5 * s, -7 * s, -1 * s, -9 * s)
  c:stroke(K.col(P.sun), 2.2 * s)
  c:restore()
end
local function callaBud(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t + 0.15)
  c:newpath(); c:move(0, 2 * s); c:curve(-3 * s, -3 * s, -2 * s, -8 * s, 1 * s, -10 * s)
  c:curve(3 * s, -6 * s, 3 * s, -2 * s, 0, 2 * s)
  c:close()
  S.outlined(c, K.col(P.leaf_light), 0.8, K.col(mix(P.leaf_light, P.cream, 0.5)))
  c:restore()
end

local function lilyHead(c, x, y, t, s)
  -- a round head of small blue trumpets radiating from the stem's tip
  local col = K.col(blue)
  c:newpath(); c:circle(x, y, 4 * s)
  c:fill(K.col(shade(P.leaf, -0.1)))
  for k = 0, 13 do
    local a = k * 2 * math.pi / 14 + t
    local l = 7.5 * s * (0.85 + 0.15 * math.sin(k * 2.3))
    G.bell(c, x + math.cos(a) * 2 * s, y + math.sin(a) * 2 * s, 2.6 * s, a - math.pi / 2, col)
  end
  c:newpath(); c:circle(x, y, 2.2 * s)
  c:fill(K.col(shade(blue, 0.3)))
end
local function lilyBud(c, x, y, t, s)
  c:save(); c:translate(x, y); c:rotate(t)
  c:newpath(); c:move(0, 3 * s); c:curve(-5 * s, 0, -4 * s, -8 * s, 0, -11 * s)
  c:curve(4 * s, -8 * s, 5 * s, 0, 0, 3 * s)
  c:close()
  S.outlined(c, K.col(P.leaf_light), 0.8, K.col(mix(P.leaf_light, blue, 0.45)))
  c:restore()
end

-- The kinds. stems: {foot offset x, lean, share of the height, sway phase};
-- leaves: {angle, length, width}; col and mid: the label's colours.
local kinds = {
  Daisy = {h = 40, sw = 1.8, stem = P.stem, leafcol = P.leaf, leaf = plainLeaf, head = daisyHead, bud = daisyBud,
    stems = {{-5, -0.32, 0.82, 0}, {0, 0.02, 1, 0.3}, {5, 0.3, 0.88, 0.6}, {-2, -0.12, 0.66, 0.8}},
    leaves = {{-1.1, 13, 6}, {1.05, 13, 6}, {-0.55, 11, 5}, {0.5, 12, 5}}, col = P.petal, mid = P.sun},
  Lupin = {h = 48, sw = 2.2, stem = P.stem, leafcol = P.leaf, leaf = palmLeaf, head = lupinHead, bud = lupinBud,
    stems = {{-4, -0.2, 0.84, 0.1}, {2, 0.05, 1, 0.45}, {6, 0.28, 0.76, 0.75}},
    leaves = {{-1.15, 17, 12}, {1.1, 17, 12}, {-0.4, 14, 11}}, col = P.lavender, mid = P.pink_light},
  Narcissus = {h = 44, sw = 1.8, stem = bluegreen, leafcol = bluegreen, leaf = strapLeaf, head = narcissusHead,
    bud = narcissusBud, stems = {{-3, -0.25, 0.9, 0.2}, {1, 0.02, 1, 0.5}, {4, 0.3, 0.82, 0.9}},
    leaves = {{-0.5, 30, 4.5}, {0.45, 30, 4.5}, {-0.15, 34, 4}, {0.2, 26, 4}}, col = P.cream, mid = P.apricot},
  Rose = {h = 40, sw = 2, stem = mix(P.stem, P.rose, 0.3), leafcol = shade(P.leaf, -0.08), leaf = roseLeaf,
    head = roseHead, bud = roseBud, stems = {{-4, -0.36, 0.86, 0}, {0, 0.04, 1, 0.4}, {4, 0.34, 0.8, 0.7}},
    leaves = {{-1.0, 18, 9}, {0.95, 18, 9}, {-0.4, 20, 9}, {0.45, 19, 9}}, col = red, mid = P.pink},
  Sunflower = {h = 66, sw = 3.2, stem = P.stem, leafcol = P.leaf, leaf = heartLeaf, head = sunflowerHead,
    bud = sunflowerBud, stems = {{1, 0.06, 1, 0.3}, {-5, -0.28, 0.7, 0.7}},
    leaves = {{-1.15, 17, 11}, {1.1, 17, 11}, {-0.6, 14, 10}, {0.55, 15, 10}}, col = P.sun, mid = P.bark},
  Tulip = {h = 38, sw = 2.2, stem = greygreen, leafcol = greygreen, leaf = strapLeaf, head = tulipHead, bud = tulipBud,
    stems = {{-4, -0.22, 0.86, 0.1}, {1, 0.02, 1, 0.5}, {5, 0.26, 0.8, 0.8}},
    leaves = {{-0.75, 22, 9}, {0.7, 22, 9}, {-0.2, 18, 8}}, col = mix(P.rose, P.apricot, 0.25), mid = P.butter},
  Zantedeschia = {h = 42, sw = 2.4, stem = P.leaf, leafcol = shade(P.leaf, -0.06), leaf = arrowLeaf, head = callaHead,
    bud = callaBud, stems = {{-3, -0.22, 0.92, 0.2}, {3, 0.18, 1, 0.6}},
    leaves = {{-0.85, 26, 9}, {0.8, 26, 9}, {-0.15, 28, 8}}, col = P.cream, mid = P.sun},
  AfricanLily = {h = 56, sw = 2, stem = P.stem, leafcol = bluegreen, leaf = strapLeaf, head = lilyHead, bud = lilyBud,
    stems = {{-2, -0.14, 0.9, 0.2}, {3, 0.14, 1, 0.65}},
    leaves = {{-0.75, 30, 5}, {0.7, 30, 5}, {-0.3, 32, 4.5}, {0.3, 28, 4.5}, {-1.05, 22, 4.5}}, col = blue, mid = P.sky_light},
}

-- A wilted stem: upright at its foot, arching over above so that its tip
-- hangs; returns the tip and the direction the tip points.
local function wiltedStem(c, x, y, h, lean, width, col)
  local d = sign(lean)
  local tx, ty = x + d * h * 0.42 + lean * h * 0.3, y - h * 0.5
  local function path()
    c:newpath(); c:move(x, y)
    c:curve(x + lean * h * 0.2, y - h * 0.55, x + d * h * 0.1 + lean * h * 0.3, y - h * 0.85, tx, ty)
  end
  path(); c:stroke(S.edge(col), width + 3)
  path(); c:stroke(shade(col, 0.12), width)
  return tx, ty, d * 2.3
end

-- How far a stage has grown: leaves, stem height, head (0 none, 1 bud, 2 open).
local stages = {
  {word = "SecondStage", leaves = 0.55, stems = 0, head = 0, n = 2, ms = 400},
  {word = "ThirdStage", leaves = 0.75, stems = 0.5, head = 0, n = 3, ms = 260},
  {word = "ForthStage", leaves = 1, stems = 0.82, head = 1, n = 4, ms = 230},
  {word = "Open", leaves = 1, stems = 1, head = 2, n = 4, ms = 230},
}

local function drawFlower(kind, st)
  return function(c, k, n)
    local dead = K.wilt > 0
    K.mound(c, FX, FY, 13)
    if dead and st.head == 2 then
      -- fallen petals on the soil
      local r = random(5)
      for j = 1, 5 do
        S.petal(c, FX + r(-15, 15), FY + r(-3, 4), r(0, 6.3), 5, 3)
        S.outlined(c, K.col(kind.col), 0.6, K.col(kind.col))
      end
    end
    local leafcol = K.col(kind.leafcol)
    local nl = table.getn(kind.leaves)
    local function leaves(from, to)
      for j = from, to do
        local L = kind.leaves[j]
        local a = L[1] + sign(L[1]) * K.droop(0.45) + G.sway(k, n, 0.03, j * 0.2)
        kind.leaf(c, FX + L[1] * 3, FY, a, L[2] * st.leaves * (1 - 0.1 * K.wilt), L[3] * st.leaves, leafcol)
      end
    end
    leaves(1, math.min(2, nl))
    if st.stems > 0 then
      for j = 1, table.getn(kind.stems) do
        local T = kind.stems[j]
        local a = G.sway(k, n, 0.06, T[4])
        local h = kind.h * T[3] * st.stems
        local x, y, t, tt
        if K.wilt > 0 then
          x, y, t = wiltedStem(c, FX + T[1], FY, h, T[2], kind.sw, K.col(kind.stem))
          tt = t
        else
          x, y, t = G.stem(c, FX + T[1], FY, h, T[2], a, kind.sw, K.col(kind.stem))
          tt = t
        end
        local s = 1 - 0.12 * K.wilt
        if st.head == 2 then
          kind.head(c, x, y, tt, s)
        elseif st.head == 1 then
          kind.bud(c, x, y, tt, s)
        end
      end
    end
    leaves(3, nl)
    if st.head == 0 then
      K.label(c, FX + 16, FY + 3, kind.col, kind.mid)
    end
  end
end

return function(word, asset)
  local kind = kinds[word]
  local list = {}
  for i = 1, table.getn(stages) do
    local st = stages[i]
    table.insert(list, {name = "Flower_" .. word .. "_" .. st.word, n = st.n, ms = st.ms, draw = drawFlower(kind, st)})
  end
  for i = 1, table.getn(stages) do
    local st = stages[i]
    table.insert(list, {name = "Flower_" .. word .. "_" .. st.word .. "_Dead", wilt = 1, draw = drawFlower(kind, st)})
  end
  K.sheet{name = asset, w = W, h = H, regx = RX, regy = RY, list = list}
end
