-- A goldfish in the lake: a soft ring on the water, then it leaps out in an
-- arc, dives back with a splash and the rings spread and fade. "StandRight"
-- leaps to the right, "Stand" to the left, each after a different pause;
-- "DoAnim" is "StandRight". Registration point: where it comes up.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local scales = mix(P.apricot, P.sun, 0.35)

local function rings(c, x, r, a)
  if a <= 0 then return end
  c:newpath(); c:ellipse(x, 0, r, r * 0.38); c:stroke(fade(P.sky_light, a), 0.9)
  if r > 4 then c:newpath(); c:ellipse(x, 0, r * 0.55, r * 0.2); c:stroke(fade(P.sky_light, a * 0.7), 0.7) end
end

local function fish(c, x, y, a)
  c:save(); c:translate(x, y); c:rotate(a)
  c:newpath(); c:move(-4, 0); c:line(-8, -3); c:curve(-7, 0, -7, 0, -8, 3); c:close()
  S.outlined(c, scales, 0.5, shade(scales, 0.1))
  c:newpath(); c:ellipse(0, 0, 5, 2.6); S.outlined(c, scales, 0.5, S.lit(c, scales, -5, -2.6, 10, 5.2))
  c:newpath(); c:move(-1, -2.4); c:curve(0, -4.2, 2, -4, 2.5, -2.2); c:fill(shade(scales, 0.15))
  c:newpath(); c:circle(2.8, -0.6, 0.7); c:fill(P.ink)
  c:restore()
end

local function splash(c, x, k)
  for j = -2, 2 do
    local dx = j * 1.8 * k
    c:newpath(); c:circle(x + dx, -2 - (2 - math.abs(j)) * 1.6 * k, 0.8); c:fill(fade(P.sky_light, 0.9))
  end
end

-- the leap, frame by frame: fish (x, y, angle) or nil, rings, splash
local leap = {
  {nil, {0, 2, 0.5}},
  {nil, {0, 4, 0.7}, 0.6},
  {{2, -5, -0.9}, {0, 5, 0.6}, 1},
  {{7, -10, -0.3}, {0, 7, 0.45}},
  {{12, -10, 0.4}, {0, 9, 0.3}},
  {{16, -5, 1.0}, {0, 11, 0.15}},
  {nil, {17, 3, 0.7}, 1},
  {nil, {17, 6, 0.55}},
  {nil, {17, 9, 0.35}},
  {nil, {17, 12, 0.15}},
  {nil, {0, 0, 0}},
}

local function draw(c, i, dir)
  local l = leap[i]
  c:scale(dir, 1)
  rings(c, l[2][1], l[2][2], l[2][3])
  if l[3] then splash(c, l[2][1], l[3]) end
  if l[1] then fish(c, l[1][1], l[1][2], l[1][3]) end
end

local n = table.getn(leap)
local function loop(offset, pauseFrames)
  local t = {}
  for k = 1, n - 1 do table.insert(t, k + offset) end
  for k = 1, pauseFrames do table.insert(t, n + offset) end
  return t
end
local script = K.script({
  {"StandRight", loop(0, 14), ms = 90, loop = true},
  {"Stand", loop(n, 22), ms = 90, loop = true},
})

anim{name = "anim/fish", w = 60, h = 30, regx = 30, regy = 20, frames = 2 * n, script = script,
  draw = function(c, i)
    c:translate(30, 20)
    if i <= n then draw(c, i, 1) else draw(c, i - n, -1) end
  end}
