-- The five garden trees, each one animation asset with its six stages and
-- dead looks. Returns a function (kind, asset) that writes the tree of kind
-- word "Elm", "Palm", "Jacaranda", "Maple" or "Cedar".
--
-- "FirstStage" is a sprout in its planting hole, "SecondStage" a staked
-- sapling, "ThirdStage" to "FifthStage" the tree growing to its full size,
-- "ExtraStage" the full tree at its richest (blossom, fruit, cones, a warm
-- glow). Each kind keeps its own silhouette and colours from the sapling on:
-- the elm's round green vase, the date palm's ringed trunk and fronds, the
-- jacaranda's violet umbrella, the red maple's flame-coloured oval, the
-- cedar's flat blue-green tiers. A dead tree dries to straw and droops, its
-- leaves on the ground.
-- Registration point: the centre of the tree's 2 x 2 cell block; the trunk
-- stands a little below it, the crown fills the rows above.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")

local W, H, RX, RY = 204, 262, 102, 226
local FX, FY = RX, RY + 8

local maple = shade(mix(P.rose, P.apricot, 0.3), -0.1)
local mapleDeep = shade(P.rose, -0.32)
local cedar = mix(P.leaf_dark, P.sky_deep, 0.28)
local violet = mix(P.lavender, P.lilac, 0.4)

-- Balls scattered over an ellipse (a crown), seeded.
local function crown(seed, cx, cy, rx, ry, count, rmin, rmax)
  local r = random(seed)
  local balls = {}
  for k = 1, count do
    local a, d = r(0, 2 * math.pi), math.sqrt(r())
    local rad = r(rmin, rmax)
    balls[k] = {cx + math.cos(a) * d * (rx - rad * 0.6), cy + math.sin(a) * d * (ry - rad * 0.6), rad}
  end
  -- a ball at the middle so the crown has no hole
  table.insert(balls, {cx, cy, (rmin + rmax) * 0.6})
  return balls
end

-- Draws a crown of balls in colour col, lit from the top left (glint: the
-- colour of its lit lobes), with leafy texture; dead crowns thin out.
local function drawCrown(c, balls, col, box, seed, texture, glint)
  col = K.col(col)
  glint = glint and K.col(glint) or shade(col, 0.35)
  local x, y, w, h = box[1], box[2], box[3], box[4]
  if K.wilt > 0 then
    -- a dead crown has thinned: every lobe a little smaller
    local thin = {}
    for k = 1, table.getn(balls) do
      local b = balls[k]
      thin[k] = {b[1], b[2] + b[3] * 0.1, b[3] * 0.84}
    end
    balls = thin
  end
  c:newpath()
  S.balls(c, balls)
  S.outlined(c, col, 2, c:linear(x, y, x + w * 0.7, y + h, {{0, shade(col, 0.3)}, {0.55, col}, {1, shade(col, -0.12)}}))
  -- lighter lobes towards the top left
  for k = 1, table.getn(balls) do
    local b = balls[k]
    c:newpath(); c:circle(b[1] - b[3] * 0.25, b[2] - b[3] * 0.3, b[3] * 0.5)
    c:fill(fade(glint, 0.3))
  end
  local r = random(seed)
  for k = 1, texture or 40 do
    local b = balls[math.floor(r(1, table.getn(balls) + 0.999))]
    local a, d = r(0, 6.3), r(0, b[3] * 0.8)
    local px, py = b[1] + math.cos(a) * d, b[2] + math.sin(a) * d
    c:newpath(); c:ellipse(px, py, 3, 2)
    c:fill(fade(shade(col, 0.4), 0.45))
    c:newpath(); c:ellipse(px + 2, py + 2, 2.4, 1.4)
    c:fill(fade(S.edge(col), 0.25))
  end
end

-- A trunk from the foot (0, 0) up to top, width w at the foot, and branches
-- {from height, to x, to y, width}.
local function trunk(c, top, w, branches, bark)
  bark = K.col(bark or P.bark)
  c:newpath()
  c:move(-w * 0.9, 2)
  c:curve(-w * 0.45, -4, -w * 0.5, -top * 0.4, -w * 0.4, -top)
  c:line(w * 0.4, -top)
  c:curve(w * 0.5, -top * 0.4, w * 0.45, -4, w * 0.9, 2)
  c:close()
  for k = 1, table.getn(branches or {}) do
    local b = branches[k]
    local bw = b[4]
    c:move(-bw * 0.5, -b[1])
    c:curve(-bw * 0.5, -b[1] - 12, b[2] - bw * 0.5, b[3] + 12, b[2] - bw * 0.3, b[3])
    c:line(b[2] + bw * 0.3, b[3])
    c:curve(b[2] + bw * 0.5, b[3] + 12, bw * 0.5, -b[1] - 12, bw * 0.5, -b[1] + 6)
    c:close()
  end
  S.outlined(c, bark, 1.6, c:linear(-w, 0, w, 0, {{0, shade(bark, 0.25)}, {0.6, bark}, {1, shade(bark, -0.15)}}))
  c:newpath()
  c:move(-w * 0.1, -6); c:curve(w * 0.05, -top * 0.3, -w * 0.15, -top * 0.5, 0, -top * 0.7)
  c:stroke(fade(S.edge(bark), 0.5), 1.2)
end

-- Fallen leaves round the foot, in colour col.
local function fallen(c, col, count, spread)
  local r = random(17)
  for k = 1, count do
    S.leaf(c, r(-spread, spread), r(-6, 8), r(0, 6.3), 7, 4)
    S.outlined(c, K.col(col), 0.6, K.col(col))
  end
end

-- Each kind: the full-grown tree drawn with its foot at (0, 0), in the
-- frame (k of n) of its sway; extra: the extra stage's richer look.
local trees = {}

trees.Elm = {col = P.leaf, label = P.leaf, sprout = "round", draw = function(c, k, n, extra)
  trunk(c, 96, 12, {{60, -34, -112, 8}, {66, 30, -118, 8}, {80, 4, -140, 7}})
  c:save(); c:rotate(G.sway(k, n, 0.012))
  local balls = crown(11, 0, -146, 84, 60, extra and 17 or 15, 22, 34)
  -- A dried elm keeps a dense, solid crown: its lit lobes barely lighter
  -- than the straw (pale discs there read as glass the path shows through)
  -- and a shadow in each lobe's lower right that gives the crown its body.
  local dry = K.wilt > 0
  drawCrown(c, balls, P.leaf, {-84, -206, 168, 120}, 3, 46, dry and shade(P.leaf, 0.08) or nil)
  if dry then
    for j = 1, table.getn(balls) do
      local b = balls[j]
      c:newpath(); c:circle(b[1] + b[3] * 0.22, b[2] + b[3] * 0.36, b[3] * 0.55)
      c:fill(fade(shade(K.col(P.leaf), -0.22), 0.4))
    end
  end
  if extra then
    local r = random(23)
    for j = 1, 20 do
      local b = balls[math.mod(j, table.getn(balls)) + 1]
      S.flower(c, b[1] + r(-12, 12), b[2] + r(-12, 12), r(3.5, 5), 5, K.col(P.cream), K.col(P.butter), r(0, 1))
    end
  end
  c:restore()
end}

trees.Palm = {col = P.leaf, label = P.apricot, sprout = "blade", draw = function(c, k, n, extra)
  -- the ringed trunk, curving a little
  local bark = K.col(P.bark_light)
  c:newpath()
  c:move(-10, 2); c:curve(-8, -60, -2, -110, 4, -150); c:line(14, -150)
  c:curve(8, -110, 6, -60, 10, 2); c:close()
  S.outlined(c, bark, 1.5, c:linear(-10, 0, 12, 0, {{0, shade(bark, 0.2)}, {1, shade(bark, -0.12)}}))
  for j = 1, 14 do
    local y = -j * 10.5
    local x = (y < -100) and (y + 100) * -0.2 or 0
    c:newpath(); c:move(-8 + x * 0.8, y + 2); c:curve(-2 + x, y - 2, 4 + x, y - 2, 9 + x, y + 1)
    c:stroke(K.col(shade(P.bark, -0.05)), 1.3)
  end
  c:save(); c:translate(9, -150); c:rotate(G.sway(k, n, 0.025))
  local fcol = K.col(P.leaf)
  local angles = {-2.2, -1.6, -1.0, -0.4, 0.25, 0.85, 1.45, 2.05, 2.5, -2.6}
  for j = 1, table.getn(angles) do
    local a = angles[j] + G.sway(k, n, 0.04, j * 0.1)
    local droop = (a < 0 and -1 or 1) * (0.9 + K.droop(0.7))
    local l = 78 - math.abs(math.abs(angles[j]) - 1.3) * 12
    local mx, my = math.sin(a) * l * 0.5, -math.cos(a) * l * 0.5
    local tx, ty = mx + math.sin(a + droop) * l * 0.5, my - math.cos(a + droop) * l * 0.5
    for q = 1, 11 do
      local f = q / 12
      local px = 2 * (1 - f) * f * mx + f * f * tx
      local py = 2 * (1 - f) * f * my + f * f * ty
      local ra = a + droop * f
      G.leaf(c, px, py, ra + 2.0, 16 * (1 - f * 0.5), 3.5, (extra and q > 8) and K.col(P.leaf_light) or fcol)
      G.leaf(c, px, py, ra - 2.0, 16 * (1 - f * 0.5), 3.5, fcol)
    end
    c:newpath(); c:move(0, 0); c:curve(mx, my, mx, my, tx, ty)
    c:stroke(S.edge(fcol), 1.6)
  end
  -- dates hanging in bunches under the crown
  local dates = K.col(extra and P.sun or P.apricot)
  local r = random(5)
  for j = 1, extra and 18 or 10 do
    local side = (math.mod(j, 2) == 0) and -1 or 1
    c:newpath(); c:ellipse(side * r(4, 12), r(4, 14), 2.6, 3.4)
    S.outlined(c, dates, 0.7, c:radial(0, 0, 0, 0, 8, 16, {{0, shade(dates, 0.25)}, {1, dates}}))
  end
  c:restore()
end}

trees.Jacaranda = {col = violet, label = violet, sprout = "pinnate", draw = function(c, k, n, extra)
  trunk(c, 46, 11, {{30, -56, -104, 8}, {36, 52, -100, 8}, {40, -6, -124, 7}})
  c:save(); c:rotate(G.sway(k, n, 0.012))
  -- a little green under the blossom, then the wide violet umbrella
  local green = crown(7, 0, -118, 88, 30, 8, 18, 24)
  drawCrown(c, green, P.leaf, {-88, -150, 176, 60}, 9, 10)
  local balls = crown(13, 0, -138, 92, 40, extra and 18 or 15, 18, 28)
  drawCrown(c, balls, violet, {-92, -180, 184, 84}, 4, 50)
  local r = random(31)
  for j = 1, extra and 40 or 18 do
    local b = balls[math.mod(j, table.getn(balls)) + 1]
    S.flower(c, b[1] + r(-14, 14), b[2] + r(-12, 10), r(3, 4.5), 5,
             K.col(extra and P.lilac or mix(violet, P.lilac, 0.5)), K.col(P.pink_light), r(0, 1))
  end
  c:restore()
end}

trees.Maple = {col = maple, label = maple, sprout = "maple", draw = function(c, k, n, extra)
  trunk(c, 84, 11, {{56, -28, -104, 7}, {62, 26, -110, 7}})
  c:save(); c:rotate(G.sway(k, n, 0.012))
  local balls = crown(19, 0, -140, 70, 72, extra and 17 or 15, 20, 30)
  local col = extra and mix(maple, P.sun, 0.25) or maple
  drawCrown(c, balls, col, {-70, -212, 140, 144}, 6, 52, mix(P.apricot, P.sun, 0.3))
  -- deeper red at the crown's foot, like the sunset it is named for
  local r = random(41)
  for j = 1, 18 do
    local b = balls[math.mod(j, table.getn(balls)) + 1]
    S.leaf(c, b[1] + r(-10, 10), b[2] + r(0, 14), r(0, 6.3), 8, 6)
    S.outlined(c, K.col(mapleDeep), 0.7, K.col(extra and P.sun or mapleDeep))
  end
  c:restore()
end}

trees.Cedar = {col = cedar, label = cedar, sprout = "needles", draw = function(c, k, n, extra)
  trunk(c, 172, 14, {{70, -64, -78, 7}, {100, 56, -112, 6}, {136, -40, -146, 5}})
  c:save(); c:rotate(G.sway(k, n, 0.01))
  -- flat tiers of foliage, widest at the bottom
  local tiers = {{-4, -66, 84, 16}, {6, -106, 72, 15}, {-8, -144, 54, 14}, {2, -178, 34, 13}}
  for j = 1, table.getn(tiers) do
    local t = tiers[j]
    local sag = K.droop(8)
    -- a flat pad: a wide, low ellipse with soft bumps along its top
    local balls = {}
    for q = -2, 2 do
      local f = q / 2.5
      table.insert(balls, {t[1] + f * t[3] * 0.8, t[2] - t[4] * 0.25 + math.abs(f) * sag, t[4] * (0.8 - 0.25 * math.abs(f))})
    end
    for q = -4, 4 do
      local f = q / 4
      table.insert(balls, {t[1] + f * t[3] * 0.78, t[2] + t[4] * 0.12 + math.abs(f) * sag * 1.3, t[4] * (0.6 - 0.15 * math.abs(f))})
    end
    drawCrown(c, balls, extra and mix(cedar, P.sky_light, 0.2) or cedar, {t[1] - t[3], t[2] - t[4], 2 * t[3], 2 * t[4]},
              j + 50, 14)
    if extra then
      local r = random(60 + j)
      for q = 1, 4 do
        local x = t[1] + r(-t[3] * 0.7, t[3] * 0.7)
        c:newpath(); c:roundrect(x - 2.5, t[2] - t[4] * 0.7 - 8, 5, 10, 2.5)
        S.outlined(c, K.col(P.bark_light), 0.7, K.col(mix(P.bark_light, P.lavender, 0.3)))
      end
    end
  end
  c:restore()
end}

-- The sprout of stage 1, per kind, standing at (0, 0).
local function sprout(c, kind, k, n)
  local a = G.sway(k, n, 0.05)
  local leaf = K.col(trees[kind].col)
  local x, y, t = G.stem(c, 0, 0, 14, 0, a + K.droop(0.6), 1.6, K.col(P.stem))
  local s = trees[kind].sprout
  if s == "round" then
    G.leaf(c, x, y, t - 0.9, 8, 6, leaf); G.leaf(c, x, y, t + 0.9, 8, 6, leaf)
  elseif s == "blade" then
    G.leaf(c, 0, 0, a + 0.2 + K.droop(0.8), 20, 4, leaf)
    G.leaf(c, 0, 0, a - 0.35 - K.droop(0.8), 15, 4, leaf)
  elseif s == "pinnate" then
    for q = 0, 3 do
      G.leaf(c, x - math.sin(t) * q * 3, y + q * 3, t - 1.2, 5, 2.6, K.col(P.leaf))
      G.leaf(c, x - math.sin(t) * q * 3, y + q * 3, t + 1.2, 5, 2.6, K.col(P.leaf))
    end
  elseif s == "maple" then
    for q = -1, 1 do
      G.leaf(c, x, y, t + q * 0.8, 8, 5, leaf)
    end
  else
    for q = -3, 3 do
      G.leaf(c, x, y + 2, t + q * 0.3, 10, 1.8, leaf)
    end
  end
end

-- The planting hole round a sprout: dark turned soil in a raised ring.
local function plantingHole(c)
  K.shadow(c, 0, 2, 20, 6, 0.2)
  c:newpath(); c:ellipse(0, 0, 18, 7)
  S.outlined(c, K.col(P.earth), 1, K.col(P.earth_light))
  c:newpath(); c:ellipse(0, 0.5, 12, 4.5)
  c:fill(K.col(mix(P.earth, P.bark, 0.5)))
end

-- The stake a young tree is tied to.
local function stake(c, h)
  local wood = K.col(P.bark_light)
  c:newpath(); c:roundrect(9, -h, 3.2, h + 3, 1.4)
  S.outlined(c, wood, 0.8, wood)
  c:newpath(); c:move(10, -h * 0.55); c:curve(6, -h * 0.52, 2, -h * 0.56, 0, -h * 0.55)
  c:stroke(K.col(P.path), 1.6)
end

local function drawTree(kind, stage)
  local T = trees[kind]
  return function(c, k, n)
    c:translate(FX, FY)
    local dead = K.wilt > 0
    if stage == 1 then
      plantingHole(c)
      sprout(c, kind, k, n)
      K.label(c, 14, 3, T.label, nil)
      return
    end
    local scale = ({0, 0.3, 0.52, 0.76, 1, 1})[stage]
    K.shadow(c, 0, 0, 50 * scale + 12, (50 * scale + 12) * 0.3, 0.25)
    if stage == 2 then
      plantingHole(c)
    end
    if dead then
      fallen(c, T.col, math.floor(4 + 10 * scale), 14 + 40 * scale)
    end
    c:save()
    c:scale(scale, scale)
    if dead then
      -- a dead crown sags a little and loses its lift
      c:scale(1.03, 0.96)
    end
    T.draw(c, k, n, stage == 6)
    c:restore()
    if stage == 2 then
      stake(c, 52)
      K.label(c, -15, 4, T.label, nil)
    end
  end
end

-- Draws the extra stage with a soft golden glow round the whole tree.
local function glowing(draw)
  return function(c, k, n)
    c:layer(function() draw(c, k, n) end, {glow = {7, fade(P.butter, 0.55)}})
  end
end

return function(kind, asset)
  local words = {"FirstStage", "SecondStage", "ThirdStage", "FourthStage", "FifthStage", "ExtraStage"}
  local frames = {2, 2, 2, 3, 4, 4}
  local list = {}
  for s = 1, 6 do
    local draw = drawTree(kind, s)
    if s == 6 then draw = glowing(draw) end
    table.insert(list, {name = "Tree_" .. kind .. "_" .. words[s], n = frames[s], ms = 420, draw = draw})
  end
  for s = 1, 5 do
    table.insert(list, {name = "Tree_" .. kind .. "_" .. words[s] .. "_Dead", wilt = 1, draw = drawTree(kind, s)})
  end
  K.sheet{name = asset, w = W, h = H, regx = RX, regy = RY, list = list}
end
