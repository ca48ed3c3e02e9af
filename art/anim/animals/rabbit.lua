-- A rabbit: soft brown-grey fur, a cream tummy and cottontail, long ears.
--   "StandFront", "StandUp", "StandRight", "StandLeft"  sitting, the nose
--       twitching, an ear flicking and a blink now and then
--   "WalkUp", "WalkDown", "WalkRight", "WalkLeft"       a hop loop of four
--       70 ms frames: at 0.1 px per ms one hop carries it 28 px
--   "DoAnim" is "StandFront". Registration point: between the hind feet.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local fur = mix(P.earth_light, P.stone, 0.45)
local LW = 0.6

local function solid(c, col, x, y, w, h, amount)
  S.outlined(c, col, LW, S.lit(c, col, x, y, w, h, amount))
end

-- The cottontail: a white puff edged in the fur's own outline tone, so it
-- reads as fluff on the fur rather than a ball of its own colour.
local function tail(c, x, y, r)
  c:newpath(); c:circle(x, y, r)
  c:stroke(S.edge(fur), 2 * LW, true)
  c:fill(S.lit(c, P.petal, x - r, y - r, 2 * r, 2 * r, 0.02))
end

local function ear(c, x, y, a, l, flick)
  c:save(); c:translate(x, y); c:rotate(a + (flick or 0))
  c:newpath(); c:ellipse(0, -l / 2, 1.9, l / 2); solid(c, fur, -2, -l, 4, l)
  c:newpath(); c:ellipse(0, -l / 2 + 0.3, 0.8, l / 2 - 1.2); c:fill(mix(P.pink_light, P.pink, 0.3))
  c:restore()
end

local function eye(c, x, y, blink)
  c:newpath()
  if blink then
    c:move(x - 0.9, y); c:line(x + 0.9, y); c:stroke(P.ink, 0.6)
  else
    c:circle(x, y, 0.95); c:fill(P.ink)
    c:newpath(); c:circle(x - 0.3, y - 0.3, 0.3); c:fill(P.cream)
  end
end

-- Side view facing +x (the caller mirrors for left). f: lift (hop height),
-- stretch (0 crouched .. 1 stretched out), ears (sweep back), blink, flick,
-- nose (0/1 twitch).
local function side(c, f)
  local up = -(f.lift or 0)
  local st = f.stretch or 0
  K.shadow(c, 0, 0, 7 - (f.lift or 0) * 0.4, 2, 0.3)
  c:save(); c:translate(0, up)
  -- hind foot and the body, longer when stretched
  c:newpath(); c:ellipse(-3 - st * 2, -1.2, 3.6 + st, 1.3); solid(c, fur, -7, -3, 8, 3)
  c:newpath(); c:ellipse(-1 + st, -5.5 + st * 0.5, 6 + st * 1.5, 4.8 - st * 0.6); solid(c, fur, -7, -10, 14, 10)
  c:newpath(); c:ellipse(1.5 + st, -3.6, 3.2, 2.4); c:fill(P.cream)
  tail(c, -6.5 - st * 2, -6.5 + st, 2.1)
  -- front paw
  c:newpath(); c:ellipse(4 + st * 3.5, -1 - st * 1.5, 1.4, 1.1); solid(c, fur, 3, -2, 3, 2)
  -- the head with its ears
  local hx, hy = 5 + st * 2.5, -10 + st * 1.5
  local sweep = (f.ears or 0)
  ear(c, hx - 1.6, hy - 2, -0.35 - sweep, 8, f.flick)
  c:newpath(); c:ellipse(hx, hy, 3.8, 3.3); solid(c, fur, hx - 4, hy - 3.5, 8, 7)
  ear(c, hx - 0.4, hy - 2.4, -0.1 - sweep, 8.5)
  c:newpath(); c:ellipse(hx + 1.6, hy + 1.4, 1.8, 1.3); c:fill(P.cream)
  c:newpath(); c:circle(hx + 3.5, hy + 0.4 - (f.nose or 0) * 0.4, 0.8); c:fill(P.pink)
  eye(c, hx + 1, hy - 0.6, f.blink)
  c:restore()
end

-- Front (face) or back view. f as above; lift and squash for the hop.
local function facing(c, front, f)
  local up = -(f.lift or 0)
  local sq = f.squash or 0
  K.shadow(c, 0, 0, 6 - (f.lift or 0) * 0.3, 2, 0.3)
  c:save(); c:translate(0, up)
  for k = -1, 1, 2 do
    c:newpath(); c:ellipse(k * 3, -1, 2.4, 1.3); solid(c, fur, k * 3 - 2.4, -2.3, 4.8, 2.6)
  end
  c:newpath(); c:ellipse(0, -5.2 + sq, 5.2 + sq, 4.8 - sq); solid(c, fur, -5, -10, 10, 10)
  local hy = -11 + sq * 1.5
  if front then
    c:newpath(); c:ellipse(0, -4.2 + sq, 3, 3); c:fill(P.cream)
    ear(c, -1.6, hy - 2, -0.22, 8, f.flick); ear(c, 1.6, hy - 2, 0.22, 8)
    c:newpath(); c:ellipse(0, hy, 4, 3.5); solid(c, fur, -4, hy - 3.5, 8, 7)
    eye(c, -1.6, hy - 0.5, f.blink); eye(c, 1.6, hy - 0.5, f.blink)
    c:newpath(); c:ellipse(0, hy + 1.8, 1.5, 1); c:fill(P.cream)
    c:newpath(); c:circle(0, hy + 1.1 - (f.nose or 0) * 0.35, 0.75); c:fill(P.pink)
  else
    c:newpath(); c:ellipse(0, hy, 4, 3.5); solid(c, fur, -4, hy - 3.5, 8, 7)
    ear(c, -1.6, hy - 2, -0.22, 8, f.flick); ear(c, 1.6, hy - 2, 0.22, 8)
    tail(c, 0, -2.8 + sq, 2.3)
  end
  c:restore()
end

local frames, anims = {}, {}
local function add(fn) table.insert(frames, fn); return table.getn(frames) end

local idle = {{}, {blink = true}, {flick = -0.35}, {nose = 1}}
local hop = {
  {stretch = 0, lift = 0, ears = 0, squash = 1},
  {stretch = 0.8, lift = 2.5, ears = 0.35, squash = -0.5},
  {stretch = 1, lift = 4, ears = 0.5, squash = -1},
  {stretch = 0.4, lift = 1.5, ears = 0.2, squash = 0},
}
local views = {
  {"Front", "WalkDown", function(c, f) facing(c, true, f) end},
  {"Up", "WalkUp", function(c, f) facing(c, false, f) end},
  {"Right", "WalkRight", function(c, f) side(c, f) end},
  {"Left", "WalkLeft", function(c, f) c:scale(-1, 1); side(c, f) end},
}
for v = 1, 4 do
  local draw = views[v][3]
  local ids = {}
  for k = 1, 4 do
    local f = idle[k]
    if views[v][1] == "Up" and (f.blink or f.nose) then
      ids[k] = ids[1]
    else
      ids[k] = add(function(c) draw(c, f) end)
    end
  end
  table.insert(anims, {"Stand" .. views[v][1], {ids[1], ids[1], ids[4], ids[1], ids[4], ids[1], ids[1], ids[2],
                                                  ids[1], ids[1], ids[3], ids[1]}, ms = 220, loop = true})
  local hl = {}
  for k = 1, 4 do
    local f = hop[k]
    hl[k] = add(function(c) draw(c, f) end)
  end
  table.insert(anims, {views[v][2], hl, ms = 70, loop = true})
end

anim{name = "anim/rabbit", w = 40, h = 40, regx = 20, regy = 32, frames = table.getn(frames),
  script = K.script(anims, "StandFront"),
  draw = function(c, i)
    c:translate(20, 32)
    frames[i](c)
  end}
