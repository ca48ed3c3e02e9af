-- A little monkey sitting on a branch of its tree, its tail hanging down and
-- swinging. "Stand": facing out, looking left and right, scratching its head
-- and blinking; "StandRight": turned to the right, swinging its legs and
-- peering about; "DoAnim" is "StandRight". Registration point: its seat on
-- the branch.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local furCol = mix(P.bark, P.earth, 0.35)
local faceCol = mix(P.earth_light, P.pink_light, 0.45)
local LW = 0.6

local function solid(c, col, x, y, w, h, amount)
  S.outlined(c, col, LW, S.lit(c, col, x, y, w, h, amount))
end

local function limb(c, pts, w, col)
  c:newpath(); c:move(pts[1], pts[2])
  for k = 3, table.getn(pts), 2 do c:line(pts[k], pts[k + 1]) end
  c:stroke(S.edge(col), w + 2 * LW, true)
  c:stroke(col, w)
end

local function tail(c, swing)
  c:newpath(); c:move(-1, 0); c:curve(-3 + swing, 6, 4 + swing * 1.5, 10, 1 + swing * 2, 15)
  c:curve(-1 + swing * 2, 17, -3 + swing * 2, 15, -2 + swing * 1.5, 13)
  c:stroke(S.edge(furCol), 2.6); c:newpath(); c:move(-1, 0); c:curve(-3 + swing, 6, 4 + swing * 1.5, 10, 1 + swing * 2, 15)
  c:curve(-1 + swing * 2, 17, -3 + swing * 2, 15, -2 + swing * 1.5, 13)
  c:stroke(furCol, 1.4)
end

local function eyes(c, x, y, look, blink, gap)
  for k = -1, 1, 2 do
    local ex = x + k * gap
    c:newpath()
    if blink then
      c:move(ex - 0.8, y); c:line(ex + 0.8, y); c:stroke(P.ink, 0.6)
    else
      c:circle(ex + look * 0.5, y, 0.85); c:fill(P.ink)
    end
  end
end

-- facing out: f.look (-1..1), f.blink, f.scratch, f.swing
local function front(c, f)
  tail(c, f.swing)
  for k = -1, 1, 2 do
    limb(c, {k * 2.5, -0.5, k * 3.5, 4, k * 3, 7.5}, 2.4, furCol)
    c:newpath(); c:ellipse(k * 3, 8, 1.5, 1); solid(c, faceCol, k * 3 - 1.5, 7, 3, 2)
  end
  c:newpath(); c:ellipse(0, -4.5, 4.2, 5.2); solid(c, furCol, -4.2, -10, 8.4, 10)
  c:newpath(); c:ellipse(0, -3.5, 2.6, 3.5); c:fill(faceCol)
  -- arms: one on the knee, the other scratching the head or resting
  limb(c, {3.5, -7, 5, -3, 3.5, -0.5}, 2.2, furCol)
  if f.scratch then
    limb(c, {-3.5, -7, -7, -10, -4.5, -15.5}, 2.2, furCol)
  else
    limb(c, {-3.5, -7, -5, -3, -3.5, -0.5}, 2.2, furCol)
  end
  local hy = -13
  for k = -1, 1, 2 do
    c:newpath(); c:circle(k * 5, hy, 1.9); solid(c, furCol, k * 5 - 2, hy - 2, 4, 4)
    c:newpath(); c:circle(k * 5, hy, 0.9); c:fill(faceCol)
  end
  c:newpath(); c:circle(0, hy, 4.4); solid(c, furCol, -4.4, hy - 4.4, 8.8, 8.8)
  c:newpath(); c:ellipse(-1.2, hy - 0.2, 1.9, 2.2); c:ellipse(1.2, hy - 0.2, 1.9, 2.2); c:ellipse(0, hy + 1.8, 2.8, 1.9)
  c:fill(faceCol)
  eyes(c, 0, hy - 0.4, f.look or 0, f.blink, 1.3)
  c:newpath(); c:arc(0, hy + 1.9, 1, 0.4, math.pi - 0.4); c:stroke(shade(faceCol, -0.4), 0.5)
  if f.scratch then c:newpath(); c:circle(-4.5, -15.5, 1.2); solid(c, faceCol, -5.7, -16.7, 2.4, 2.4) end
end

-- turned to the right: f.kick (leg swing), f.look (up/down peer), f.blink
local function right(c, f)
  tail(c, f.swing)
  local kick = f.kick or 0
  limb(c, {0, -0.5, 3.5, 1, 3.5 + kick, 6.5}, 2.4, shade(furCol, -0.1))
  limb(c, {1, -0.5, 4.5, 1, 4.5 - kick, 6.5}, 2.4, furCol)
  c:newpath(); c:ellipse(4.5 - kick + 0.8, 7, 1.5, 1); solid(c, faceCol, 3, 6, 3, 2)
  c:newpath(); c:ellipse(0, -4.5, 3.6, 5.2); solid(c, furCol, -3.6, -10, 7.2, 10)
  limb(c, {1, -7, 3.5, -3.5, 4.5, -0.5}, 2.2, furCol)
  local hx, hy = 1.5, -13 + (f.look or 0) * 0.5
  c:newpath(); c:circle(hx - 2.8, hy, 1.8); solid(c, furCol, hx - 5, hy - 2, 4, 4)
  c:newpath(); c:circle(hx, hy, 4.2); solid(c, furCol, hx - 4.2, hy - 4.2, 8.4, 8.4)
  c:newpath(); c:ellipse(hx + 2.2, hy + 0.3, 2.4, 2.9); c:fill(faceCol)
  c:newpath(); c:ellipse(hx + 3.6, hy + 1.8, 1.6, 1.3); c:fill(faceCol)
  c:newpath()
  if f.blink then
    c:move(hx + 1.8, hy - 0.5); c:line(hx + 3.2, hy - 0.5); c:stroke(P.ink, 0.6)
  else
    c:circle(hx + 2.6, hy - 0.5 + (f.look or 0) * 0.3, 0.85); c:fill(P.ink)
  end
end

local poses = {
  {front, {look = 0, swing = 0}}, {front, {look = -1, swing = -1}}, {front, {look = 1, swing = 1}},
  {front, {look = 0, swing = 0, blink = true}}, {front, {look = 0, swing = -0.5, scratch = true}},
  {right, {kick = 1.5, swing = 0}}, {right, {kick = -1.5, swing = 1}}, {right, {kick = 0, swing = -1, look = -1}},
  {right, {kick = 0, swing = 0, blink = true}},
}

local script = K.script({
  {"StandRight", {6, 7, 6, 7, 8, 8, 6, 9, 6, 7, 6, 7}, ms = 260, loop = true},
  {"Stand", {1, 2, 2, 1, 4, 1, 3, 3, 1, 5, 1, 5, 1}, ms = 300, loop = true},
})

anim{name = "anim/monkey", w = 30, h = 44, regx = 15, regy = 22, frames = table.getn(poses), script = script,
  draw = function(c, i)
    c:translate(15, 22)
    poses[i][1](c, poses[i][2])
  end}
