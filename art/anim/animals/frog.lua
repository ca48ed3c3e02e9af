-- A green frog on a lily pad in the lake. "StandRight": sitting turned to
-- the right, its throat puffing as it croaks and a blink; "Stand": facing
-- out, croaking, then a little jump on the pad that sends out a ripple;
-- "DoAnim" is "StandRight". Registration point: the middle of the pad.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local skin = mix(P.leaf, P.leaf_light, 0.4)
local LW = 0.6

local function solid(c, col, x, y, w, h, amount)
  S.outlined(c, col, LW, S.lit(c, col, x, y, w, h, amount))
end

local function pad(c, ripple)
  if ripple and ripple > 0 then
    c:newpath(); c:ellipse(0, 0, 9 + ripple * 4, 3.6 + ripple * 1.6)
    c:stroke(fade(P.sky_light, 0.7 - ripple * 0.25), 0.8)
  end
  c:newpath(); c:move(0, 0); c:arc(0, 0, 9, 0.35, 2 * math.pi - 0.05); c:close()
  c:save(); c:scale(1, 0.42)
  c:restore()
  c:save(); c:scale(1, 0.42)
  c:newpath(); c:move(0, 0); c:arc(0, 0, 9, -1.2, 2 * math.pi - 1.55); c:close()
  S.outlined(c, P.hedge, 0.7, S.lit(c, P.hedge, -9, -9, 18, 18, 0.25))
  c:newpath(); c:move(0, 0); c:line(-6, -4); c:move(0, 0); c:line(5, 5); c:move(0, 0); c:line(-4, 6)
  c:stroke(fade(S.edge(P.hedge), 0.5), 0.6)
  c:restore()
end

local function eye(c, x, y, blink)
  c:newpath(); c:circle(x, y, 1.7); solid(c, skin, x - 1.7, y - 1.7, 3.4, 3.4)
  c:newpath()
  if blink then
    c:move(x - 1, y); c:line(x + 1, y); c:stroke(S.edge(skin), 0.6)
  else
    c:circle(x, y, 1); c:fill(P.cream); c:newpath(); c:circle(x + 0.2, y, 0.6); c:fill(P.ink)
  end
end

-- f: puff (throat 0..1), blink, up (jump height), side (turned right)
local function frog(c, f)
  local up = -(f.up or 0)
  pad(c, f.ripple)
  if (f.up or 0) > 0 then K.shadow(c, 0, -0.5, 4, 1.3, 0.25) end
  c:save(); c:translate(0, up - 1)
  if f.side then
    c:newpath(); c:ellipse(-2, -1, 3.5, 1.6); solid(c, skin, -5.5, -2.6, 7, 3.2)
    c:newpath(); c:ellipse(0, -3.5, 5, 3.4); solid(c, skin, -5, -7, 10, 7)
    c:newpath(); c:ellipse(2.5 + f.puff * 0.3, -1.6, 2 + f.puff * 1.4, 1.3 + f.puff * 1.2)
    c:fill(mix(P.butter, P.cream, 0.4))
    c:newpath(); c:ellipse(3, -0.6, 1.4, 1); solid(c, skin, 1.6, -1.6, 2.8, 2)
    eye(c, 2, -6.5, f.blink)
    c:newpath(); c:arc(3, -4, 1.6, 0.2, 1.4); c:stroke(S.edge(skin), 0.5)
  else
    for k = -1, 1, 2 do c:newpath(); c:ellipse(k * 4, -1, 2.2, 1.3); solid(c, skin, k * 4 - 2, -2.3, 4, 2.6) end
    c:newpath(); c:ellipse(0, -3.5, 5, 3.6); solid(c, skin, -5, -7, 10, 7)
    c:newpath(); c:ellipse(0, -1.6 + f.puff * 0.4, 2.2 + f.puff * 1.3, 1.2 + f.puff * 1.2)
    c:fill(mix(P.butter, P.cream, 0.4))
    eye(c, -2.6, -6.6, f.blink); eye(c, 2.6, -6.6, f.blink)
    c:newpath(); c:arc(0, -4.5, 2.2, 0.4, math.pi - 0.4); c:stroke(S.edge(skin), 0.5)
  end
  c:restore()
end

local poses = {
  {side = true, puff = 0}, {side = true, puff = 1}, {side = true, puff = 0, blink = true},
  {puff = 0}, {puff = 1}, {puff = 0, blink = true}, {puff = 0, up = 4, ripple = 0.2}, {puff = 0, up = 1.5, ripple = 0.6},
  {puff = 0, ripple = 1},
}
local script = K.script({
  {"StandRight", {1, 1, 1, 2, 1, 2, 1, 1, 1, 3, 1, 1, 1, 1}, ms = 220, loop = true},
  {"Stand", {4, 4, 5, 4, 5, 4, 4, 6, 4, 4, 7, 8, 9, 4, 4, 4}, ms = 200, loop = true},
})

anim{name = "anim/frog", w = 40, h = 30, regx = 20, regy = 18, frames = table.getn(poses), script = script,
  draw = function(c, i)
    c:translate(20, 18)
    frog(c, poses[i])
  end}
