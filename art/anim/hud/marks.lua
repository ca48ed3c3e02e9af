-- The hover marks: rounded corner brackets around the cell, tile or item a
-- click would act on, coloured by what the click would do: cream edged in
-- leaf green (it reads on the lawn) when it is done at once ("PositiveNoQuest"), butter yellow with a small "?"
-- bubble when the player will be asked ("PositiveQuest"), rose with a small
-- cross when it is refused ("Negative"). The brackets breathe gently in and
-- out. Registration point: the footprint's centre.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local pulse = 3 -- frames of one breath (played 1, 2, 3, 2)
local looks = {
  {"PositiveNoQuest", P.cream, P.leaf_light, P.leaf_dark},
  {"PositiveQuest", P.sun, P.butter, S.edge(P.sun)},
  {"Negative", P.rose, P.pink, S.edge(P.rose)},
}

local anims = {}
for k = 1, table.getn(looks) do
  local first = (k - 1) * pulse
  table.insert(anims, {looks[k][1], {first + 1, first + 2, first + 3, first + 2}, ms = 150, loop = true})
end
local script = K.script(anims)

local function bracket(c, x, y, dx, dy, t)
  c:move(x + dx * t, y); c:line(x, y); c:line(x, y + dy * t)
end

local function mark(c, i, w, h)
  local look = looks[math.floor((i - 1) / pulse) + 1]
  local phase = math.mod(i - 1, pulse) / (pulse - 1)
  local col, light, edge = look[2], look[3], look[4]
  local inset = 2 + 1.5 * phase
  local x0, y0, x1, y1 = inset, inset, w - inset, h - inset
  local t = math.max(5, math.min(14, w / 4))
  local lw = w <= 20 and 2 or 3
  -- a faint wash so the footprint reads on any ground
  c:newpath(); c:roundrect(x0, y0, x1 - x0, y1 - y0, math.min(6, w / 5))
  c:fill(fade(light, 0.16 + 0.08 * phase))
  c:newpath()
  bracket(c, x0, y0, 1, 1, t); bracket(c, x1, y0, -1, 1, t)
  bracket(c, x1, y1, -1, -1, t); bracket(c, x0, y1, 1, -1, t)
  c:stroke(edge, lw + 2, true)
  c:stroke(col, lw)
  c:newpath()
  bracket(c, x0, y0, 1, 1, t * 0.6)
  c:stroke(fade(P.cream, 0.7), lw * 0.4)
  c:newpath()
  -- the sign in the top-right corner (not on the one-cell mark: too small)
  if w >= 40 and look[1] ~= "PositiveNoQuest" then
    local sx, sy, r = x1 - 1, y0 + 1, 6
    c:newpath(); c:circle(sx, sy, r)
    S.outlined(c, col, 0.8, c:radial(sx - 2, sy - 2, 0, sx, sy, r, {{0, P.cream}, {1, light}}))
    c:newpath()
    if look[1] == "Negative" then
      c:move(sx - 2.5, sy - 2.5); c:line(sx + 2.5, sy + 2.5); c:move(sx + 2.5, sy - 2.5); c:line(sx - 2.5, sy + 2.5)
      c:stroke(edge, 1.6)
    else
      c:arc(sx, sy - 1.3, 2.2, math.pi * 1.05, math.pi * 2.4)
      c:line(sx, sy + 1.4)
      c:stroke(edge, 1.4)
      c:newpath(); c:circle(sx, sy + 3.4, 0.8); c:fill(edge)
    end
  end
end

local sizes = {
  {"anim/select_20x20", 20, 20},
  {"anim/select_p", 40, 40},
  {"anim/select_m", 80, 40},
  {"anim/select_n", 80, 80},
  {"anim/select_g", 160, 160},
}
for k = 1, table.getn(sizes) do
  local w, h = sizes[k][2], sizes[k][3]
  -- a little room around the footprint for the outline and the sign
  local m = 6
  anim{name = sizes[k][1], w = w + 2 * m, h = h + 2 * m, regx = w / 2 + m, regy = h / 2 + m,
    frames = pulse * table.getn(looks), script = script,
    draw = function(c, i) c:translate(m, m); mark(c, i, w, h) end}
end
