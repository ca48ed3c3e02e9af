-- The irrigation: a brass sprinkler on a stake with its hose coiled at the
-- foot. "Irrigation_Drop" rests and drips, "Irrigation_Play" turns its head
-- while it sprays, "Irrigation_carry" is how it looks in the hand. The spray
-- ("anim/water_irrigation_b") is drawn over the garden at the same point and
-- reaches the two tiles round it on every side. Registration point: the
-- centre of its 2 x 2 tile.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local brass = mix(P.sun, P.apricot, 0.35)
local hose = P.leaf

local function body(c, turn, drip)
  K.shadow(c, 2, 8, 15, 4)
  -- the coiled hose
  c:newpath(); c:ellipse(-4, 6, 11, 4); c:stroke(S.edge(hose), 4.4)
  c:newpath(); c:ellipse(-4, 6, 11, 4); c:stroke(hose, 2.6)
  c:newpath(); c:ellipse(-4, 5, 7, 2.6); c:stroke(S.edge(hose), 4.4)
  c:newpath(); c:ellipse(-4, 5, 7, 2.6); c:stroke(shade(hose, 0.15), 2.6)
  c:newpath(); c:move(3, 6); c:curve(6, 7, 8, 6, 9, 2); c:stroke(S.edge(hose), 4.4)
  c:newpath(); c:move(3, 6); c:curve(6, 7, 8, 6, 9, 2); c:stroke(hose, 2.6)
  -- the stake
  c:newpath(); c:roundrect(7.5, -20, 3.4, 24, 1.6); K.solid(c, P.bark_light, 0.7, 7.5, -20, 4, 24)
  -- the head: a drum with two arms that turn
  c:newpath(); c:roundrect(5, -26, 8.4, 7, 2.6); K.solid(c, brass, 0.8, 5, -26, 9, 7, 0.4)
  local a = turn * math.pi / 2
  for k = 0, 1 do
    local dx = math.cos(a + k * math.pi) * 8
    local dy = math.sin(a + k * math.pi) * 2.6
    c:newpath(); c:move(9.2, -27); c:line(9.2 + dx, -27 + dy)
    c:stroke(S.edge(brass), 3.2)
    c:newpath(); c:move(9.2, -27); c:line(9.2 + dx, -27 + dy)
    c:stroke(shade(brass, 0.2), 1.6)
    c:newpath(); c:circle(9.2 + dx, -27 + dy, 1.7); K.solid(c, brass, 0.5, 7 + dx, -29 + dy, 4, 4)
  end
  c:newpath(); c:circle(9.2, -28, 2.4); K.solid(c, brass, 0.6, 7, -30, 5, 5, 0.45)
  if drip then
    c:newpath(); c:move(1.2, -24 + drip); c:curve(0, -22 + drip, 0.4, -20.5 + drip, 1.2, -20.5 + drip)
    c:curve(2, -20.5 + drip, 2.4, -22 + drip, 1.2, -24 + drip); c:fill(fade(P.sky, 0.9))
  end
end

anim{name = "anim/irrigation_a", w = 48, h = 54, regx = 22, regy = 38, frames = 8,
  script = K.script({
    {"Irrigation_Drop", {1, 1, 1, 2, 3, 4}, ms = 160, loop = true},
    {"Irrigation_Play", {5, 6, 7, 8}, ms = 90, loop = true},
    {"Irrigation_carry", {1}},
  }, "Irrigation_carry"),
  draw = function(c, i)
    c:translate(22, 38)
    if i <= 4 then
      body(c, 0, ({nil, 0, 5, 10})[i])
    else
      body(c, (i - 5) / 4, nil)
    end
  end}

-- The spray: jets of drops thrown round in a wide ring, in perspective.
local N = 6
local RX, RY = 84, 50
anim{name = "anim/water_irrigation_b", w = 2 * RX + 20, h = 2 * RY + 50, regx = RX + 10, regy = RY + 30, frames = N + 1,
  script = K.script({{"Anim", {N + 1}}, {"Irrigation_Play", K.range(1, N), ms = 90, loop = true}}),
  draw = function(c, i)
    if i > N then return end
    c:translate(RX + 10, RY + 30)
    local ph = (i - 1) / N
    for k = 0, 11 do
      local a = k * math.pi / 6 + ph * math.pi / 3
      local ex, ey = math.cos(a) * RX, math.sin(a) * RY
      -- each jet: an arc of drops from the head out to the ring
      for j = 1, 7 do
        local t = math.mod(j / 7 + ph, 1)
        local x, y = 9 + (ex - 9) * t, -28 + (ey + 28) * t - math.sin(t * math.pi) * 26
        local r = 1.7 - t * 0.6
        c:newpath(); c:circle(x, y, r)
        c:fill(fade(mix(P.sky_light, P.water, 0.4), 0.35 + 0.5 * (1 - t)))
      end
      -- and a soft splash where it lands
      c:newpath(); c:ellipse(ex, ey, 4 + 3 * ph, 1.5 + ph); c:stroke(fade(P.cloud, 0.5 * (1 - ph)), 0.8)
    end
  end}
