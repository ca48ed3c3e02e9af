-- The three garden bushes, each one animation asset with its growth stages
-- and dead looks: the plain bush (a round box shrub that joins its full-grown
-- neighbours into a hedge, with the 15 joined hedge shapes), the sago fern
-- (a cycad: feathery fronds round a short scaly trunk) and the gold hosta
-- (broad gold-hearted leaves, lilac bells when full-grown). Returns a
-- function (kind, asset) that writes one of them ("Bush", "Fern", "Hosta").
-- Registration point: the centre of the plant's 2 x 2 cell block. A hedge
-- piece fills its 40 x 40 tile (from 30 above the centre to 10 below), so
-- joined pieces run on into each other.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")
local I = include("kit")

local W, H, RX, RY = 88, 104, 44, 80
local FX, FY = RX, RY + 9

local box = mix(P.hedge, P.leaf_dark, 0.25)

-- A round box shrub of radius r standing at the foot, or a hedge piece
-- (r = nil) joined on the given sides.
local function boxShrub(c, r, joins, seed, k, n)
  local col = K.col(box)
  local light = K.col(P.leaf_light)
  local rnd = random(seed)
  c:save()
  if r then
    local sag = 1 - 0.15 * K.wilt
    local cy = FY - r * sag
    K.shadow(c, FX, FY, r * 1.1)
    c:translate(FX, cy)
    c:rotate(G.sway(k, n, 0.015))
    c:scale(1 + 0.06 * K.wilt, sag)
    local balls = {}
    for j = 0, 6 do
      local a = j * 2 * math.pi / 7 + 0.3
      table.insert(balls, {math.cos(a) * r * 0.45, math.sin(a) * r * 0.4, r * 0.62})
    end
    table.insert(balls, {0, 0, r * 0.7})
    c:newpath()
    S.balls(c, balls)
    S.outlined(c, col, 1.2, c:radial(-r * 0.4, -r * 0.5, 0, 0, 0, r * 1.2, {{0, shade(col, 0.3)}, {1, shade(col, -0.08)}}))
    for j = 1, math.floor(r * 1.2) do
      local a, d = rnd(0, 6.3), rnd(0, r * 0.8)
      c:newpath(); c:ellipse(math.cos(a) * d - r * 0.1, math.sin(a) * d * 0.85 - r * 0.1, 2.2, 1.5)
      c:fill(fade(light, 0.5 + 0.3 * rnd()))
    end
    c:restore()
    return
  end
  -- a hedge piece: its body is centred 10 above the block centre
  c:translate(FX, FY - 19)
  if not I.has(joins, "D") then
    c:newpath()
    c:ellipse(2, 19, 21, 5)
    c:fill(fade(P.shadow, 0.25))
  end
  local J = K.sides(joins)
  K.clipJoined(c, joins)
  -- the body, with leafy bumps along the free sides
  local function body()
    c:newpath()
    K.patch(c, joins, 3, 13)
    local bumps = {}
    for j = -2, 2 do
      local inner = math.abs(j) < 2
      if not J[3] and (inner or J[1 + (j + 2) / 4]) then table.insert(bumps, {j * 7.5, -17, 5.5}) end
      if not J[4] and (inner or J[1 + (j + 2) / 4]) then table.insert(bumps, {j * 7.5, 17, 4.5}) end
      if not J[1] and (inner or J[3 + (j + 2) / 4]) then table.insert(bumps, {-16, j * 7.5, 5}) end
      if not J[2] and (inner or J[3 + (j + 2) / 4]) then table.insert(bumps, {16, j * 7.5, 5}) end
    end
    -- a round bump on each free corner
    for cx = 1, 2 do
      for cy = 3, 4 do
        if not J[cx] and not J[cy] then
          table.insert(bumps, {(cx == 1) and -12 or 12, (cy == 3) and -12 or 12, 6.5})
        end
      end
    end
    S.balls(c, bumps)
  end
  body()
  S.outlined(c, col, 1.2, col)
  body()
  c:clip()
  -- light falls on the top of the hedge
  if not J[3] then
    c:newpath(); c:rect(-30, -24, 60, 16)
    c:fill(c:linear(0, -24, 0, -8, {{0, fade(light, 0.55)}, {1, fade(light, 0)}}))
  end
  -- the leaves' texture
  for j = 1, 28 do
    local x, y = rnd(-22, 22), rnd(-20, 20)
    c:newpath(); c:ellipse(x, y, 2.3, 1.5)
    c:fill(fade(light, 0.35 + 0.3 * rnd()))
    c:newpath(); c:ellipse(x + 1.5, y + 1.5, 1.6, 1)
    c:fill(fade(S.edge(col), 0.25))
  end
  c:restore()
end

-- A frond of the sago fern from (x, y) along angle a, length l.
local function frond(c, x, y, a, l, col)
  local bend = a + (a < 0 and -1 or 1) * (0.35 + K.droop(0.9))
  local mx, my = x + math.sin(a) * l * 0.5, y - math.cos(a) * l * 0.5
  local tx, ty = mx + math.sin(bend) * l * 0.5, my - math.cos(bend) * l * 0.5
  -- leaflets along the rib, both sides, shorter towards the tip
  for j = 1, 9 do
    local f = j / 10
    local px = (1 - f) * (1 - f) * x + 2 * (1 - f) * f * mx + f * f * tx
    local py = (1 - f) * (1 - f) * y + 2 * (1 - f) * f * my + f * f * ty
    local ra = a + (bend - a) * f
    local len = l * 0.24 * (1 - f * 0.6)
    G.leaf(c, px, py, ra - 1.1 - K.droop(0.5), len, 2.4, col)
    G.leaf(c, px, py, ra + 1.1 + K.droop(0.5), len, 2.4, col)
  end
  c:newpath(); c:move(x, y); c:curve(mx, my, mx, my, tx, ty)
  c:stroke(S.edge(col), 1.4)
end

local function fern(grow, cone)
  return function(c, k, n)
    local col = K.col(shade(P.leaf_dark, 0.1))
    K.mound(c, FX, FY, 13)
    local count = math.floor(3 + grow * 6)
    local th = 6 * grow
    local list = {}
    for j = 1, count do
      local f = (j - 0.5) / count
      list[j] = -1.35 + f * 2.7
    end
    -- the back fronds first, then the trunk, then the front ones
    local l = 14 + 26 * grow
    for j = 1, count, 2 do
      frond(c, FX, FY - th, list[j] + G.sway(k, n, 0.04, j * 0.1), l, shade(col, -0.06))
    end
    if th > 0 then
      c:newpath(); c:roundrect(FX - 5, FY - th - 2, 10, th + 3, 3)
      S.outlined(c, K.col(P.bark), 0.8, K.col(P.bark_light))
      c:newpath(); c:move(FX - 4, FY - th * 0.4); c:line(FX + 4, FY - th * 0.6)
      c:stroke(K.col(P.bark), 0.8)
    end
    for j = 2, count, 2 do
      frond(c, FX, FY - th, list[j] * 0.8 + G.sway(k, n, 0.04, j * 0.1), l * 0.85, col)
    end
    if cone then
      c:newpath(); c:ellipse(FX, FY - th - 3, 4, 5)
      S.outlined(c, K.col(P.apricot), 0.8, K.col(mix(P.apricot, P.butter, 0.4)))
    end
  end
end

-- A hosta leaf: broad, pointed, gold at the heart with a green margin.
local function hostaLeaf(c, x, y, a, l)
  local edge = K.col(P.leaf)
  local gold = K.col(mix(P.butter, P.leaf_light, 0.35))
  c:save(); c:translate(x, y); c:rotate(a)
  local w = l * 0.45
  local tip = -l * (1 - 0.2 * K.wilt)
  c:newpath(); c:move(0, 0)
  c:curve(-w * 1.1, -l * 0.2, -w * 0.9, -l * 0.85, 0, tip)
  c:curve(w * 0.9, -l * 0.85, w * 1.1, -l * 0.2, 0, 0)
  c:close()
  S.outlined(c, edge, 1, edge)
  c:newpath(); c:move(0, -l * 0.1)
  c:curve(-w * 0.7, -l * 0.25, -w * 0.55, -l * 0.75, 0, tip * 0.88)
  c:curve(w * 0.55, -l * 0.75, w * 0.7, -l * 0.25, 0, -l * 0.1)
  c:close()
  c:fill(c:linear(-w, -l, w, 0, {{0, shade(gold, 0.25)}, {1, gold}}))
  -- veins
  c:newpath(); c:move(0, 0); c:line(0, tip * 0.85)
  c:move(0, -l * 0.35); c:line(-w * 0.4, -l * 0.6); c:move(0, -l * 0.35); c:line(w * 0.4, -l * 0.6)
  c:stroke(fade(S.edge(edge), 0.45), 0.8)
  c:restore()
end

local function hosta(grow, bloom)
  return function(c, k, n)
    K.mound(c, FX, FY, 14)
    local l = 10 + 13 * grow
    local count = math.floor(3 + grow * 4)
    if bloom and K.wilt == 0 then
      for j = -1, 1, 2 do
        local x, y, t = G.stem(c, FX + j * 4, FY - 2, 46 - 18 * K.wilt, j * 0.12 + j * K.droop(0.2),
                               G.sway(k, n, 0.05, j * 0.3) + j * K.droop(0.5), 1.8, K.col(P.stem))
        for b = 0, 3 do
          local f = b / 4
          G.bell(c, FX + j * 4 + (x - FX - j * 4) * (1 - f * 0.45), y + (FY - 2 - y) * f * 0.45, 3.2, t + 0.3 * j,
                 K.col(P.lilac))
        end
      end
    end
    for j = 1, count do
      local f = (j - 0.5) / count
      local a = (-1.3 + f * 2.6) * (1 + 0.2 * K.wilt) + G.sway(k, n, 0.03, j * 0.17)
      hostaLeaf(c, FX + (f - 0.5) * 6, FY - 1, a, l * (0.85 + 0.15 * math.sin(j * 2.1)))
    end
    hostaLeaf(c, FX - 4, FY + 1, -0.35 + G.sway(k, n, 0.03, 0.5), l * 0.8)
    hostaLeaf(c, FX + 4, FY + 1, 0.4 + G.sway(k, n, 0.03, 0.8), l * 0.8)
  end
end

local function stageList(word, names, draws, deadNames)
  local list = {}
  for i = 1, table.getn(names) do
    table.insert(list, {name = names[i], n = 3, ms = 300, draw = draws[i]})
  end
  for i = 1, table.getn(names) do
    table.insert(list, {name = deadNames[i], wilt = 1, draw = draws[i]})
  end
  return list
end

return function(kind, asset)
  local list
  if kind == "Bush" then
    local draws = {}
    local radii = {9, 13, 17}
    for i = 1, 3 do
      local r = radii[i]
      draws[i] = function(c, k, n) K.mound(c, FX, FY, r * 0.9 + 3); boxShrub(c, r, nil, i, k, n) end
    end
    draws[4] = function(c) boxShrub(c, nil, "", 4) end
    list = stageList(kind, {"Bush_FirstStage", "Bush_SecondStage", "Bush_ThirdStage", "Bush"}, draws,
      {"Bush_FirstStage_Dead", "Bush_SecondStage_Dead", "Bush_ThirdStage_Dead", "Bush_Dead"})
    list[4].n = 1
    -- the joined hedge shapes (the single one is "Bush" above)
    for i = 2, table.getn(K.shapes) do
      local s = K.shapes[i]
      table.insert(list, {name = "Bush" .. s[1], draw = function(c) boxShrub(c, nil, s[2], 10 + i) end})
    end
  else
    local prefix = (kind == "Fern") and "Bush_Fern_Sago_Palm" or "Bush_Hosta_Gold_Standard"
    local make = (kind == "Fern") and fern or hosta
    local draws = {make(0.2), make(0.5), make(0.8), make(1, true)}
    local names, dead = {}, {}
    local words = {"SecondStage", "ThirdStage", "ForthStage", "Open"}
    for i = 1, 4 do
      names[i] = prefix .. "_" .. words[i]
      dead[i] = names[i] .. "_Dead"
    end
    list = stageList(kind, names, draws, dead)
  end
  K.sheet{name = asset, w = W, h = H, regx = RX, regy = RY, list = list}
end
