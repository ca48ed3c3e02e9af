-- The gardener ("anim/mainchar"): a work outfit no visitor wears (dark denim
-- dungarees over a brick-red shirt, green gloves, a green peaked cap and brown
-- boots), as tall as the visitors and registered like them, between the feet.
--   "Stand" + ending                  standing, facing front, a blink now and then
--   "WalkUp/Down/Right/Left" + ending a four-frame jog loop
--   "Pick", "Drop", "Dig", "Sow", "WateringUp", "WateringDown",
--   "BuildTreeRoad", "Refill", "Clean", "ThrowGarbage"
--                                     about a second of work each, then the
--                                     sprite stops (the game waits for that)
-- The endings say what he holds: none, "Shovel", "Seed", "Tree", "Brick",
-- "Squeege", "FullGarbage", "EmptyGarbage", "Watering", "Gift", "HotDog",
-- "Lemonade". He jogs at 0.3 px per ms: a loop of four 60 ms frames covers
-- 72 px, two strides of 36 px, each with a moment in the air.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local T = include("gear")

local LW = 0.8
local skin = mix(P.pink_light, P.apricot, 0.4)
local shirt = shade(mix(P.rose, P.bark, 0.3), -0.05)
local denim = shade(mix(P.sky_deep, P.lavender, 0.35), -0.4)
local glove = P.leaf_light
local boot = shade(P.bark, -0.3)
local capCol = P.leaf_dark
local hairCol = shade(P.earth, -0.12)

-- the visitors' measures: feet at 0, hips 24 px up, shoulders 44, head 9.5
local LEG, ARM = 23.3, 18
local hipY, shoulderY, hr, tw = -24, -44, 9.5, 17
local headY = shoulderY - hr * 0.82

local function solid(c, col, x, y, w, h, amount)
  S.outlined(c, col, LW, S.lit(c, col, x, y, w, h, amount))
end

-- A two-part limb from a to b whose parts are each len / 2 long: when the
-- ends are closer than len the middle joint bends out to side `bend` (+1 or
-- -1 turns the joint to the right of the line from a to b).
local function joint(ax, ay, bx, by, len, bend)
  local dx, dy = bx - ax, by - ay
  local d = math.sqrt(dx * dx + dy * dy)
  local mx, my = (ax + bx) / 2, (ay + by) / 2
  if d < 0.01 or d >= len then return mx, my end
  local h = math.sqrt((len / 2) * (len / 2) - (d / 2) * (d / 2))
  return mx - dy / d * h * bend, my + dx / d * h * bend
end

local function stroke3(c, ax, ay, mx, my, bx, by, w, col)
  c:newpath(); c:move(ax, ay); c:line(mx, my); c:line(bx, by)
  c:stroke(S.edge(col), w + 2 * LW, true)
  c:stroke(S.lit(c, col, math.min(ax, bx) - w, ay, w * 2 + math.abs(bx - ax), math.abs(by - ay) + 1, 0.2), w)
end

local function leg(c, hx, hy, fx, fy, bend, dim, side)
  local kx, ky = joint(hx, hy, fx, fy, LEG, bend)
  stroke3(c, hx, hy, kx, ky, fx, fy - 2.5, 5.6, shade(denim, dim))
  c:newpath()
  if side then
    c:ellipse(fx + side * 1.8, fy - 1.6, 3.8, 2.2)
  else
    c:ellipse(fx, fy - 1.5, 3, 2.3)
  end
  solid(c, shade(boot, dim), fx - 4, fy - 4, 8, 4)
end

local function arm(c, sx, sy, hx, hy, bend, dim)
  local ex, ey = joint(sx, sy, hx, hy, ARM, bend)
  stroke3(c, sx, sy, ex, ey, hx, hy, 4.4, shade(shirt, dim))
end

local function hand(c, x, y, dim)
  c:newpath(); c:circle(x, y, 2.5); solid(c, shade(glove, dim), x - 2.5, y - 2.5, 5, 5)
end

-- ------------------------------------------------------------ held things
-- Each draws around (0, 0), the point the glove grips.

local function shaft(c, top, bottom)
  c:newpath(); c:roundrect(-1.2, top, 2.4, bottom - top, 1.2)
  solid(c, P.bark_light, -1.2, top, 2.4, bottom - top)
end

local held = {}
function held.Shovel(c)
  c:save(); c:rotate(0.1)
  shaft(c, -11, 14)
  c:newpath(); c:roundrect(-3.8, -14.5, 7.6, 4, 1.8); solid(c, P.bark_light, -3.8, -14.5, 7.6, 4)
  c:newpath(); c:move(-4.2, 13); c:line(4.2, 13); c:line(4.2, 18); c:curve(4.2, 21, 1.2, 22.5, 0, 23.5)
  c:curve(-1.2, 22.5, -4.2, 21, -4.2, 18); c:close()
  solid(c, P.cloud_shade, 13, -4.2, 8.4, 10, 0.35)
  c:restore()
end
function held.Squeege(c)
  c:save(); c:rotate(-0.12)
  c:newpath(); c:roundrect(-1.2, -11, 2.4, 25, 1.2); solid(c, P.sky_deep, -1.2, -11, 2.4, 25)
  c:newpath(); c:roundrect(-7.5, 13, 15, 3.4, 1.5); solid(c, P.sun, -7.5, 13, 15, 3.4)
  c:newpath(); c:roundrect(-8, 16, 16, 2.4, 1.1); c:fill(shade(P.lavender, -0.2))
  c:restore()
end
-- the gear as it lies on a cell, scaled, without its shadow on the ground
local function gear(c, dx, dy, s, fn)
  local shadow = K.shadow
  K.shadow = function() end
  c:save(); c:translate(dx, dy); c:scale(s, s); fn(); c:restore()
  K.shadow = shadow
end
function held.Seed(c) gear(c, 0, 3.5, 0.5, function() T.packet(c, "seed_daisy") end) end
function held.Tree(c) gear(c, 0, 3, 0.62, function() T.sprout(c, "elm") end) end
function held.Brick(c) gear(c, 0, 5, 0.6, function() T.bricks(c) end) end
function held.FullGarbage(c) gear(c, 0, 11, 0.62, function() T.bag(c, true, 1) end) end
function held.EmptyGarbage(c) gear(c, 0, 1.5, 0.55, function() T.bag(c, false, 1) end) end
function held.Watering(c) gear(c, 0.5, 9.5, 0.6, function() T.can(c, P.sky, 1) end) end
function held.Gift(c)
  c:newpath(); c:roundrect(-5.5, -3, 11, 9, 1.5); solid(c, P.sky, -5.5, -3, 11, 9)
  c:newpath(); c:rect(-1, -3, 2, 9); c:rect(-5.5, 0.5, 11, 2); c:fill(P.rose)
  c:newpath(); c:ellipse(-2.2, -4.2, 2.2, 1.5); c:ellipse(2.2, -4.2, 2.2, 1.5); solid(c, P.rose, -4, -6, 8, 3)
end
function held.HotDog(c)
  c:save(); c:rotate(-0.25)
  c:newpath(); c:roundrect(-7, -2, 14, 4.6, 2.3); solid(c, mix(P.rose, P.apricot, 0.4), -7, -2, 14, 4.6)
  c:newpath(); c:move(-5, -0.8); c:curve(-3, -2.4, -1, 0.6, 1, -0.8); c:curve(3, -2.4, 5, 0.6, 6, -0.8)
  c:stroke(P.sun, 1)
  c:newpath(); c:roundrect(-6, 0.2, 12, 4, 2); solid(c, P.butter, -6, 0, 12, 4, 0.1)
  c:restore()
end
function held.Lemonade(c)
  c:newpath(); c:move(-1, -6); c:line(2.5, -11); c:stroke(P.rose, 1.2)
  c:newpath(); c:move(-3.6, -6); c:line(3.6, -6); c:line(2.8, 4); c:line(-2.8, 4); c:close()
  solid(c, P.butter, -3.6, -6, 7.2, 10, 0.3)
  c:newpath(); c:ellipse(0, -6, 3.6, 1); c:fill(shade(P.sun, 0.15))
  c:newpath(); c:circle(3.2, -5.5, 1.8); solid(c, shade(P.sun, -0.05), 1.4, -7.3, 3.6, 3.6)
end

local function drawHeld(c, what, x, y, rot)
  if not what or not held[what] then return end
  c:save(); c:translate(x, y); c:rotate(rot or 0); held[what](c); c:restore()
end

-- ------------------------------------------------------------ head and body

local function head(c, view, s, blink)
  local hy = headY
  c:newpath(); c:roundrect(-2.2, shoulderY - 4, 4.4, 5, 1.5); solid(c, skin, -2, shoulderY - 4, 4, 5)
  c:newpath(); c:circle(0, hy, hr); solid(c, skin, -hr, hy - hr, hr * 2, hr * 2, 0.22)
  if view == "front" then
    -- hair below the cap at the temples, the face
    for k = -1, 1, 2 do
      c:newpath(); c:ellipse(k * hr * 0.86, hy - hr * 0.05, hr * 0.24, hr * 0.42); solid(c, hairCol, -hr, hy - hr, hr * 2, hr)
    end
    if blink then
      for k = -1, 1, 2 do
        c:newpath(); c:arc(k * 3.2, hy + 0.6, 1.3, 0.2, math.pi - 0.2); c:stroke(P.ink, 0.8)
      end
    else
      for k = -1, 1, 2 do
        c:newpath(); c:ellipse(k * 3.2, hy + 0.6, 1.05, 1.35); c:fill(P.ink)
        c:newpath(); c:circle(k * 3.2 - 0.35, hy + 0.1, 0.38); c:fill(P.cream)
      end
    end
    for k = -1, 1, 2 do
      c:newpath(); c:circle(k * 5.4, hy + 3.2, 1.6); c:fill(fade(P.rose, 0.35))
    end
    c:newpath(); c:arc(0, hy + 3, 2.4, 0.35, math.pi - 0.35); c:stroke(shade(P.rose, -0.3), 0.9)
  elseif view == "side" then
    c:newpath(); c:circle(s * (hr - 0.3), hy + 1.4, 1.5); solid(c, skin, s * hr - 2, hy, 3, 3)
    c:newpath(); c:ellipse(-s * hr * 0.6, hy - hr * 0.05, hr * 0.42, hr * 0.55); solid(c, hairCol, -hr, hy - hr, hr * 2, hr)
    c:newpath(); c:ellipse(-s * 1.5, hy + 1, 1.3, 1.8); c:fill(shade(skin, -0.12))
    if blink then
      c:newpath(); c:arc(s * 4.4, hy + 0.4, 1.1, 0.2, math.pi - 0.2); c:stroke(P.ink, 0.8)
    else
      c:newpath(); c:ellipse(s * 4.4, hy + 0.4, 0.95, 1.3); c:fill(P.ink)
    end
    c:newpath(); c:circle(s * 4.6, hy + 3.6, 1.5); c:fill(fade(P.rose, 0.35))
  else
    c:newpath(); c:arc(0, hy, hr + 0.3, -0.1, math.pi + 0.1); c:close()
    solid(c, hairCol, -hr, hy, hr * 2, hr)
  end
  -- the cap: a crown over the top of the head and a brim to the front
  c:newpath(); c:arc(0, hy - 2.2, hr + 0.8, math.pi + 0.12, -0.12); c:close()
  solid(c, capCol, -hr, hy - hr, hr * 2, hr, 0.35)
  c:newpath(); c:circle(0, hy - hr - 0.4, 1.3); c:fill(shade(capCol, 0.25))
  if view == "front" then
    c:newpath(); c:roundrect(-hr * 0.95, hy - 4.4, hr * 1.9, 3, 1.5); solid(c, shade(capCol, 0.12), -hr, hy - 4.4, hr * 2, 3)
  elseif view == "side" then
    local x = s > 0 and hr * 0.3 or -hr * 1.55
    c:newpath(); c:roundrect(x, hy - 4, hr * 1.25, 2.6, 1.3); solid(c, shade(capCol, 0.12), x, hy - 4, hr * 1.25, 2.6)
  else
    c:newpath(); c:roundrect(-3, hy - 1.4, 6, 2, 1); c:fill(shade(capCol, -0.25))
  end
end

local function torso(c, view, s)
  local top, bottom = shoulderY, hipY + 2
  local w = view == "side" and tw * 0.7 or tw
  c:newpath(); c:roundrect(-w / 2, top, w, bottom - top, 4.5); solid(c, shirt, -w / 2, top, w, bottom - top)
  -- the dungarees: trousers up to the waist, a bib and straps
  c:newpath(); c:roundrect(-w / 2 - 0.3, hipY - 5, w + 0.6, 8, 2.5); solid(c, denim, -w / 2, hipY - 5, w, 8)
  if view == "front" then
    c:newpath(); c:roundrect(-w * 0.3, top + 7, w * 0.6, hipY - top - 6, 1.5); solid(c, denim, -w * 0.3, top + 7, w * 0.6, 12)
    c:newpath(); c:roundrect(-2.5, top + 10, 5, 4, 1); c:stroke(fade(shade(denim, 0.35), 0.9), 0.7)
    for k = -1, 1, 2 do
      c:newpath(); c:move(k * w * 0.26, top + 8); c:line(k * w * 0.34, top + 0.6); c:stroke(S.edge(denim), 3)
      c:newpath(); c:move(k * w * 0.26, top + 8); c:line(k * w * 0.34, top + 0.6); c:stroke(denim, 1.6)
      c:newpath(); c:circle(k * w * 0.24, top + 8.5, 1.1); c:fill(P.sun)
    end
  elseif view == "back" then
    for k = -1, 1, 2 do
      c:newpath(); c:move(k * w * 0.34, top + 0.6); c:line(-k * w * 0.2, hipY - 4); c:stroke(S.edge(denim), 3)
      c:newpath(); c:move(k * w * 0.34, top + 0.6); c:line(-k * w * 0.2, hipY - 4); c:stroke(denim, 1.6)
    end
  else
    c:newpath(); c:roundrect(s > 0 and w * 0.05 or -w * 0.5, top + 7, w * 0.45, hipY - top - 6, 1.5)
    solid(c, denim, -w / 2, top + 7, w, 12)
    c:newpath(); c:move(s * w * 0.3, top + 8); c:line(-s * w * 0.1, top + 0.5); c:stroke(S.edge(denim), 3)
    c:newpath(); c:move(s * w * 0.3, top + 8); c:line(-s * w * 0.1, top + 0.5); c:stroke(denim, 1.6)
    c:newpath(); c:circle(s * w * 0.3, top + 8.5, 1.1); c:fill(P.sun)
  end
end

-- One pose: view "front", "back" or "side" (s = 1 right, -1 left); bob
-- lowers the hips; feet = {x, lift} for the right and left foot (side view:
-- near and far); hands = {x, y} for the right and left hand (side: near and
-- far); lean tips the upper body forward (side view); item, itemHand (1 or
-- 2), itemRot, itemPos (where the grip goes when not in the hand);
-- extra(c) draws on top (earth, water, seeds).
local function figure(c, f)
  local view, s = f.view, f.s or 1
  local bob = f.bob or 0
  local hy = hipY + bob
  local R, L = f.hands[1], f.hands[2]
  local shY = shoulderY + 2.5 + bob
  local function itemAt(k)
    if (f.itemHand or 1) ~= k then return end
    local at = f.itemPos or f.hands[k]
    drawHeld(c, f.item, at[1], at[2], f.itemRot)
  end
  K.shadow(c, 1.5, 0, 11, 3.2, 0.28)
  if f.under then f.under(c) end
  if view == "side" then
    local near, far = f.feet[1], f.feet[2]
    -- the upper body tips forward about the hips; the shoulder goes with it
    local a = s * (f.lean or 0)
    local sx, sy = -(shY - hy) * math.sin(a), hy + (shY - hy) * math.cos(a)
    leg(c, -s * 0.5, hy + 1, far[1], -far[2], -s, -0.14, s)
    arm(c, sx, sy, L[1], L[2], s, -0.14); hand(c, L[1], L[2], -0.14)
    leg(c, s * 0.5, hy + 1, near[1], -near[2], -s, 0, s)
    c:save(); c:translate(0, hy); c:rotate(a); c:translate(0, -hy)
    c:translate(0, bob); torso(c, view, s); head(c, view, s, f.blink)
    c:restore()
    arm(c, sx, sy, R[1], R[2], s, 0)
    itemAt(1); hand(c, R[1], R[2], 0)
  else
    local lx = tw * 0.22
    local rs = view == "front" and -1 or 1 -- the side the figure's right hand is on
    leg(c, rs * lx, hy + 1, f.feet[1][1], -f.feet[1][2], -rs, 0)
    leg(c, -rs * lx, hy + 1, f.feet[2][1], -f.feet[2][2], rs, 0)
    local ax = tw / 2 + 0.5
    if view == "back" then
      -- seen from behind, what the hands hold in front is behind him
      if f.behind then itemAt(1); itemAt(2) end
      c:save(); c:translate(0, bob); torso(c, view, 1); head(c, view, 1, false); c:restore()
      arm(c, rs * ax, shY, R[1], R[2], -rs, 0); arm(c, -rs * ax, shY, L[1], L[2], rs, 0)
      if not f.behind then itemAt(1); itemAt(2) end
    else
      c:save(); c:translate(0, bob); torso(c, view, 1); head(c, view, 1, f.blink); c:restore()
      arm(c, rs * ax, shY, R[1], R[2], -rs, 0); arm(c, -rs * ax, shY, L[1], L[2], rs, 0)
      itemAt(1); itemAt(2)
    end
    hand(c, R[1], R[2], 0); hand(c, L[1], L[2], 0)
  end
  if f.extra then f.extra(c) end
end

-- ------------------------------------------------------------ the poses

local ENDINGS = {"", "Shovel", "Seed", "Tree", "Brick", "Squeege", "FullGarbage", "EmptyGarbage", "Watering",
                 "Gift", "HotDog", "Lemonade"}
-- where each thing is held standing, facing front: in the right hand at the
-- side, or in front with both hands
local frontHold = {
  Tree = {{-4, -22}, {4, -22}, 1}, Brick = {{-5, -22}, {5, -22}, 1}, Gift = {{-5, -23}, {5, -23}, 1},
  HotDog = {{-8, -29}, {10, -23}, 1}, Lemonade = {{-9, -27}, {10, -23}, 1},
}

local function standPose(item, blink)
  local h = frontHold[item]
  return {view = "front", feet = {{-4, 0}, {4, 0}}, hands = h and {h[1], h[2]} or {{-10.5, -22}, {10.5, -22}},
          item = item ~= "" and item or nil, blink = blink}
end

-- The jog: phase k of 4; the hips rise in the flight frames, the arms swing
-- against the legs and whatever is held goes along with its hand.
local function jogPose(view, s, item, k)
  local p = 2 * math.pi * (k - 1) / 4
  local cs, sn = math.cos(p), math.sin(p)
  local bob = -1.6 * math.abs(sn) + 0.8
  local f = {view = view, s = s, bob = bob, item = item ~= "" and item or nil}
  if view == "side" then
    f.lean = 0.12
    f.feet = {{s * 10 * cs, math.max(0, sn) * 5}, {-s * 10 * cs, math.max(0, -sn) * 5}}
    -- elbows bent, the hands pumping at the waist against the legs
    f.hands = {{s * (2 - 8 * cs), -27 + bob + 1.5 * cs}, {s * (2 + 8 * cs), -27 + bob - 1.5 * cs}}
    if f.item == "Shovel" or f.item == "Squeege" then f.itemRot = s * 0.5 end
  else
    local rs = view == "front" and -1 or 1
    f.feet = {{rs * 4, math.max(0, sn) * 5}, {-rs * 4, math.max(0, -sn) * 5}}
    local h = view == "front" and frontHold[item]
    if h then
      f.hands = {{h[1][1], h[1][2] + bob}, {h[2][1], h[2][2] + bob}}
    else
      f.hands = {{rs * 10.5, -23 + bob - sn * 2.5}, {-rs * 10.5, -23 + bob + sn * 2.5}}
    end
  end
  return f
end

-- earth, water, seeds and dust drawn around the work
local function clods(c, pts, col)
  for k = 1, table.getn(pts) do
    local q = pts[k]
    c:newpath(); c:circle(q[1], q[2], q[3] or 1.6); solid(c, col or P.earth, q[1] - 2, q[2] - 2, 4, 4)
  end
end
local function heap(c, x, r)
  c:newpath(); c:ellipse(x, -1, r, r * 0.45); solid(c, P.earth, x - r, -1 - r * 0.45, r * 2, r * 0.9, 0.3)
end
local function hole(c, x)
  c:newpath(); c:ellipse(x, 0.5, 5.5, 2); c:fill(shade(P.earth, -0.4))
end
local function drops(c, x0, y0, x1, y1, n, phase)
  for k = 0, n - 1 do
    local t = math.mod(k / n + phase, 1)
    local x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t * t
    c:newpath(); c:ellipse(x, y, 1.1, 1.6); c:fill(fade(P.sky_deep, 0.85))
    c:newpath(); c:circle(x - 0.3, y - 0.5, 0.4); c:fill(P.sky_light)
  end
end
local function puff(c, x, y, r)
  c:newpath(); S.wobble(c, x, y, r, 0.25, 6, 3); c:fill(fade(P.earth_light, 0.6))
end
local function pour(c, x, y, k)
  -- a stream from a spout at (x, y) falling to the ground
  c:newpath(); c:move(x, y); c:curve(x + 3, y + 2, x + 4, y + 8, x + 4.5, -2)
  c:stroke(fade(P.sky, 0.7), 1.6)
  drops(c, x + 1, y + 2, x + 4.5, -1, 3, k * 0.33)
  c:newpath(); c:ellipse(x + 4.5, -0.5, 4, 1.2); c:fill(fade(P.sky_deep, 0.35))
end

local front = function(t) t.view = "front"; return t end
local back = function(t) t.view = "back"; return t end
local still = {{-4, 0}, {4, 0}}
local crouch = {{-6, 0}, {6, 0}}

local work = {}

-- digging: the blade goes in, he levers the earth up and tosses it aside
work.Dig = {ms = 150, order = {1, 2, 2, 3, 4, 5, 1}, poses = {
  front{feet = still, hands = {{-6, -36}, {-6, -26}}, item = "Shovel", itemPos = {-6, -23}, itemRot = 0,
        extra = function(c) hole(c, -6) end},
  front{feet = {{-4, 3}, {4, 0}}, bob = 1, hands = {{-6, -32}, {-6, -22}}, item = "Shovel", itemPos = {-6, -19},
        itemRot = 0, extra = function(c) heap(c, -6, 3.5) end},
  front{feet = crouch, bob = 3, hands = {{-13, -28}, {-8, -21}}, item = "Shovel", itemPos = {-6.2, -17},
        itemRot = -0.55, extra = function(c) heap(c, 1, 4) end},
  front{feet = crouch, bob = 2, hands = {{-8, -30}, {5, -22}}, item = "Shovel", itemPos = {3, -23}, itemRot = -1.0,
        extra = function(c) hole(c, -6); clods(c, {{18, -16, 2.2}, {20.5, -14}, {16, -14, 1.3}}) end},
  front{feet = still, hands = {{-6, -33}, {8, -29}}, item = "Shovel", itemPos = {6.7, -30}, itemRot = -1.35,
        extra = function(c) hole(c, -6); clods(c, {{28, -18, 2.2}, {31, -12}, {26, -10, 1.3}}); heap(c, 24, 4) end},
}}

-- sowing: the packet in the left hand, the right one scatters seeds
local function seeds(c, x, y, spread)
  local r = random(9)
  for k = 1, 6 do
    c:newpath(); c:ellipse(x + r(-spread, spread), y + r(-spread, spread) * 0.6 + k, 0.9, 0.7)
    c:fill(shade(P.earth, -0.15))
  end
end
work.Sow = {ms = 140, order = {1, 2, 3, 1, 2, 3, 4}, poses = {
  front{feet = still, hands = {{-2, -30}, {7, -27}}, item = "Seed", itemHand = 2},
  front{feet = still, bob = 1, hands = {{-12, -29}, {7, -27}}, item = "Seed", itemHand = 2},
  front{feet = crouch, bob = 2, hands = {{-15, -20}, {7, -25}}, item = "Seed", itemHand = 2,
        extra = function(c) seeds(c, -17, -10, 4) end},
  front{feet = still, hands = {{-10.5, -22}, {7, -25}}, item = "Seed", itemHand = 2,
        extra = function(c) seeds(c, -17, -4, 5) end},
}}

-- where the water leaves the can held at (x, y) tipped by rot
local function spout(x, y, rot)
  local sx, sy = 10.1, 1.1
  return x + sx * math.cos(rot) - sy * math.sin(rot), y + sx * math.sin(rot) + sy * math.cos(rot)
end
local function canPose(t, k)
  local h = t.hands[2]
  t.item, t.itemHand, t.itemRot = "Watering", 2, t.itemRot or 0
  if k then
    t.extra = function(c)
      local tx, ty = spout(h[1], h[2], t.itemRot)
      pour(c, tx, ty, k)
    end
  end
  return front(t)
end
-- watering a tree: the can lifted high and tipped over the roots
work.WateringUp = {ms = 140, order = {1, 2, 3, 4, 3, 4, 1}, poses = {
  canPose{feet = still, hands = {{-10.5, -22}, {10.5, -22}}},
  canPose{feet = still, hands = {{-10.5, -24}, {13, -40}}, itemRot = 0.25},
  canPose({feet = still, hands = {{-10.5, -24}, {12, -46}}, itemRot = 0.6}, 0),
  canPose({feet = still, hands = {{-10.5, -24}, {12, -47}}, itemRot = 0.65}, 1),
}}
-- watering a plant on the ground: he bends and the stream falls to the soil
work.WateringDown = {ms = 140, order = {1, 2, 3, 4, 3, 4, 1}, poses = {
  canPose{feet = still, hands = {{-10.5, -22}, {10.5, -22}}},
  canPose{feet = crouch, bob = 3, hands = {{-10.5, -19}, {13, -22}}, itemRot = 0.3},
  canPose({feet = crouch, bob = 4, hands = {{-10.5, -18}, {13, -20}}, itemRot = 0.7}, 0),
  canPose({feet = crouch, bob = 4, hands = {{-10.5, -18}, {13, -19}}, itemRot = 0.75}, 1),
}}

-- picking something up and putting something down: a squat and a reach
work.Pick = {ms = 170, order = {1, 2, 3, 3, 2, 1}, poses = {
  front{feet = still, hands = {{-10.5, -22}, {10.5, -22}}},
  front{feet = crouch, bob = 7, hands = {{-11, -13}, {11, -15}}},
  front{feet = {{-8, 0}, {8, 0}}, bob = 13, hands = {{-6, -7}, {11, -9}}},
}}
work.Drop = {ms = 170, order = {1, 2, 3, 3, 4, 1}, poses = {
  front{feet = still, hands = {{-5, -27}, {5, -27}}},
  front{feet = crouch, bob = 7, hands = {{-5, -16}, {5, -16}}},
  front{feet = {{-8, 0}, {8, 0}}, bob = 13, hands = {{-5, -7}, {5, -7}}},
  front{feet = crouch, bob = 7, hands = {{-11, -13}, {11, -13}}},
}}

-- planting and laying road: down on his haunches, patting the ground
work.BuildTreeRoad = {ms = 140, order = {1, 2, 3, 2, 3, 2, 1}, poses = {
  front{feet = crouch, bob = 7, hands = {{-10, -14}, {10, -14}}},
  front{feet = {{-8, 0}, {8, 0}}, bob = 13, hands = {{-5, -4}, {6, -9}}, extra = function(c) puff(c, -6, -2, 3) end},
  front{feet = {{-8, 0}, {8, 0}}, bob = 13, hands = {{-5, -9}, {6, -4}}, extra = function(c) puff(c, 7, -2, 3) end},
}}

-- refilling the can at the well: held up to the spout, water running in
work.Refill = {ms = 170, order = {1, 2, 3, 2, 3, 4}, poses = {
  front{feet = still, hands = {{-10, -26}, {10.5, -22}}, item = "Watering"},
  front{feet = still, hands = {{-6, -30}, {6, -30}}, item = "Watering",
        extra = function(c) drops(c, -6, -58, -6, -36, 3, 0) end},
  front{feet = still, hands = {{-6, -30}, {6, -30}}, item = "Watering",
        extra = function(c) drops(c, -6, -58, -6, -36, 3, 0.5) end},
  front{feet = still, hands = {{-10, -25}, {10.5, -22}}, item = "Watering",
        extra = function(c) c:newpath(); c:circle(-1, -35, 1.2); c:fill(fade(P.sky_light, 0.8)) end},
}}

-- cleaning a statue or fountain in front of him (facing away): wiping
-- side to side with the squeegee
local function bubbles(c, x, y)
  local b = {{x, y, 1.8}, {x + 3, y - 4, 1.3}, {x - 2.5, y - 6, 1}}
  for k = 1, 3 do
    c:newpath(); c:circle(b[k][1], b[k][2], b[k][3]); c:fill(fade(P.sky_light, 0.6))
    c:newpath(); c:circle(b[k][1], b[k][2], b[k][3]); c:stroke(fade(P.sky_deep, 0.6), 0.5)
  end
end
work.Clean = {ms = 140, order = {1, 2, 3, 2, 1, 2, 3}, poses = {
  back{feet = still, hands = {{11, -50}, {-10.5, -22}}, item = "Squeege", itemRot = math.pi - 0.2, behind = true},
  back{feet = still, hands = {{15, -53}, {-10.5, -23}}, item = "Squeege", itemRot = math.pi, behind = true,
       extra = function(c) bubbles(c, 15, -68) end},
  back{feet = still, hands = {{7, -54}, {-10.5, -22}}, item = "Squeege", itemRot = math.pi + 0.3, behind = true,
       extra = function(c) bubbles(c, 2, -70) end},
}}

-- emptying the bag into the can behind him (facing it): a swing up and in
work.ThrowGarbage = {ms = 170, order = {1, 2, 3, 4, 5, 5}, poses = {
  back{feet = still, hands = {{10.5, -22}, {-10.5, -22}}, item = "FullGarbage"},
  back{feet = crouch, bob = 3, hands = {{12, -15}, {-10.5, -20}}, item = "FullGarbage"},
  back{feet = still, hands = {{5, -58}, {-5, -58}}, item = "FullGarbage", itemPos = {0, -58}, itemRot = math.pi},
  back{feet = {{4, 2}, {-4, 0}}, hands = {{5, -56}, {-5, -56}},
       extra = function(c) gear(c, 0, -56, 0.5, function() T.bag(c, true, 1) end) end},
  back{feet = still, hands = {{10.5, -22}, {-10.5, -22}}},
}}

local WORK_ORDER = {"Pick", "Drop", "Dig", "Sow", "WateringUp", "WateringDown", "BuildTreeRoad", "Refill", "Clean",
                    "ThrowGarbage"}

-- ------------------------------------------------------------ the animation

local frames, anims = {}, {}
local function add(f)
  table.insert(frames, f)
  return table.getn(frames)
end

for e = 1, table.getn(ENDINGS) do
  local item = ENDINGS[e]
  local st = add(standPose(item, false))
  local bl = add(standPose(item, true))
  table.insert(anims, {"Stand" .. item, {st, st, st, st, st, st, st, bl}, ms = 300, loop = true})
end
local WALKS = {{"WalkUp", "back", 1}, {"WalkDown", "front", 1}, {"WalkRight", "side", 1}, {"WalkLeft", "side", -1}}
for e = 1, table.getn(ENDINGS) do
  local item = ENDINGS[e]
  for w = 1, 4 do
    local list = {}
    for k = 1, 4 do table.insert(list, add(jogPose(WALKS[w][2], WALKS[w][3], item, k))) end
    table.insert(anims, {WALKS[w][1] .. item, list, ms = 60, loop = true})
  end
end
for n = 1, table.getn(WORK_ORDER) do
  local name = WORK_ORDER[n]
  local wk = work[name]
  local ids = {}
  for k = 1, table.getn(wk.poses) do ids[k] = add(wk.poses[k]) end
  local list = {}
  for k = 1, table.getn(wk.order) do table.insert(list, ids[wk.order[k]]) end
  table.insert(anims, {name, list, ms = wk.ms, once = true})
end

anim{name = "anim/mainchar", w = 96, h = 110, regx = 48, regy = 96, frames = table.getn(frames),
  script = K.script(anims, "Stand"),
  draw = function(c, i)
    c:translate(48, 96)
    figure(c, frames[i])
  end}
