-- The turnstile at the park's entry: a post with three arms that turn a
-- third of a round as a visitor passes ("Turn", then it stops; "Stand" at
-- rest). Registration point: the centre of its 2 x 2 tile.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local metal = P.sky_deep
local N = 6

local function turnstile(c, a)
  K.shadow(c, 2, 10, 14, 4)
  c:newpath(); c:roundrect(-4, -20, 8, 30, 3); K.solid(c, metal, 0.9, -4, -20, 8, 30)
  c:newpath(); c:ellipse(0, 10, 7, 2.6); K.solid(c, metal, 0.8, -7, 7, 14, 5)
  -- the arms, back ones first
  local arms = {}
  for k = 0, 2 do
    local b = a + k * 2 * math.pi / 3
    table.insert(arms, {math.cos(b) * 15, math.sin(b) * 5})
  end
  table.sort(arms, function(p, q) return p[2] < q[2] end)
  for k = 1, 3 do
    local x, y = arms[k][1], -16 + arms[k][2]
    c:newpath(); c:move(0, -16); c:line(x, y); c:stroke(S.edge(P.butter), 3.8)
    c:newpath(); c:move(0, -16); c:line(x, y); c:stroke(P.butter, 2.2)
    c:newpath(); c:circle(x, y, 2); K.solid(c, P.butter, 0.6, x - 2, y - 2, 4, 4)
  end
  c:newpath(); c:circle(0, -17, 4.4); K.solid(c, P.rose, 0.8, -4.4, -21.4, 9, 9, 0.4)
end

anim{name = "anim/turnstile_inverse", w = 44, h = 44, regx = 22, regy = 30, frames = N,
  script = K.script({{"Stand", {1}}, {"Turn", K.range(1, N), ms = 70, once = true}}),
  draw = function(c, i)
    c:translate(22, 30)
    turnstile(c, 0.5 + (i - 1) * (2 * math.pi / 3) / N)
  end}
