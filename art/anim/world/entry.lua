-- The park's entry gate on its 16 x 2 block (x 420 to 740 of the world,
-- rows 4 and 5): two stone gate pillars, the ticket booth in the middle and
-- a garlanded arch over each of the two lanes where the turnstiles stand
-- (x 505 and 655). Drawn in world coordinates; the registration point is
-- where the game puts it, (447, 120).
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local face = mix(P.stone, P.earth_light, 0.3)

local function pillar(c, x0, x1, top)
  local w = x1 - x0
  K.shadow(c, (x0 + x1) / 2 + 4, 119, w * 0.7, 4, 0.3)
  c:newpath(); c:rect(x0, top, w, 120 - top); K.solid(c, face, 1, x0, top, w, 120 - top, 0.2)
  for y = top + 12, 112, 12 do
    c:newpath(); c:move(x0 + 1, y); c:line(x1 - 1, y); c:stroke(fade(S.edge(face), 0.3), 1)
  end
  c:newpath(); c:roundrect(x0 - 3, top - 6, w + 6, 7, 2.5); K.solid(c, P.cream, 0.9, x0 - 3, top - 6, w + 6, 7)
  -- an urn of flowers on top
  local cx = (x0 + x1) / 2
  c:newpath(); c:move(cx - 9, top - 16); c:line(cx + 9, top - 16); c:curve(cx + 8, top - 8, cx + 4, top - 6, cx, top - 6)
  c:curve(cx - 4, top - 6, cx - 8, top - 8, cx - 9, top - 16); c:close()
  K.solid(c, mix(P.apricot, P.earth, 0.4), 0.8, cx - 9, top - 16, 18, 10)
  c:newpath(); S.balls(c, {{cx - 6, top - 19, 5}, {cx + 5, top - 19, 5}, {cx, top - 23, 5.5}})
  K.solid(c, P.leaf, 0.7, cx - 11, top - 28, 22, 14)
  local fl = {{-6, -22, P.pink}, {2, -26, P.butter}, {6, -19, P.pink_light}, {-2, -18, P.lilac}}
  for k = 1, 4 do
    S.flower(c, cx + fl[k][1], top + fl[k][2], 2.8, 5, fl[k][3], P.sun, k, 1, 0.5)
  end
end

local function arch(c, x0, x1, yEnds, yTop)
  local mx = (x0 + x1) / 2
  for pass = 1, 2 do
    c:newpath(); c:move(x0, yEnds); c:curve(x0 + 10, yTop - 6, x1 - 10, yTop - 6, x1, yEnds)
    if pass == 1 then c:stroke(S.edge(P.bark_light), 7) else c:stroke(P.bark_light, 4.4) end
  end
  -- the garland along it
  for k = 1, 13 do
    local t = k / 14
    local u = 1 - t
    local x = u * u * u * x0 + 3 * u * u * t * (x0 + 10) + 3 * u * t * t * (x1 - 10) + t * t * t * x1
    local y = u * u * u * yEnds + 3 * u * u * t * (yTop - 6) + 3 * u * t * t * (yTop - 6) + t * t * t * yEnds
    c:newpath(); S.leaf(c, x, y + 2, (math.mod(k, 2) == 0) and 1.2 or 2.0, 6, 3.6)
    S.outlined(c, P.leaf, 0.5, P.leaf_light)
    if math.mod(k, 3) == 1 then
      S.flower(c, x, y + 1, 2.6, 5, (math.mod(k, 2) == 0) and P.pink or P.butter, P.apricot, k, 1, 0.5)
    end
  end
end

local function booth(c)
  local x0, x1, top = 560, 600, 58
  K.shadow(c, 584, 119, 26, 4, 0.3)
  c:newpath(); c:rect(x0, top, x1 - x0, 120 - top); K.solid(c, P.petal, 1, x0, top, x1 - x0, 120 - top, 0.1)
  c:newpath(); c:roundrect(x0 + 7, top + 10, x1 - x0 - 14, 18, 3)
  c:fill(c:linear(0, top + 10, 0, top + 28, {{0, P.sky_light}, {1, P.sky}}))
  c:newpath(); c:roundrect(x0 + 7, top + 10, x1 - x0 - 14, 18, 3); c:stroke(S.edge(P.petal), 1.2)
  c:newpath(); c:rect(x0 + 3, top + 30, x1 - x0 - 6, 4); K.solid(c, P.bark_light, 0.7, x0 + 3, top + 30, x1 - x0 - 6, 4)
  c:newpath(); c:rect(x0, 100, x1 - x0, 20); c:fill(fade(P.sky, 0.35))
  -- a striped roof
  c:newpath(); c:move(x0 - 6, top + 2); c:line(580, top - 14); c:line(x1 + 6, top + 2); c:close()
  K.solid(c, P.rose, 1, x0 - 6, top - 14, x1 - x0 + 12, 16)
  for k = -2, 2 do
    c:newpath(); c:move(580, top - 13); c:line(580 + k * 9.5, top + 1.5); c:stroke(fade(P.petal, 0.8), 3)
  end
end

anim{name = "anim/entry_01", w = 360, h = 130, regx = 47, regy = 120, frames = 1,
  draw = function(c)
    c:translate(-400, 0)
    arch(c, 448, 562, 46, 14)
    arch(c, 598, 712, 46, 14)
    pillar(c, 420, 452, 40)
    pillar(c, 708, 740, 40)
    booth(c)
    -- the round sign over the booth with the garden's daisy
    c:newpath(); c:move(580, 30); c:line(580, 44); c:stroke(P.bark, 2)
    c:newpath(); c:circle(580, 22, 14); K.solid(c, P.bark_light, 1.1, 566, 8, 28, 28, 0.3)
    c:newpath(); c:circle(580, 22, 10.5); c:fill(P.cream)
    S.flower(c, 580, 22, 8, 11, P.petal, P.sun, 0.2, 1, 0.8)
  end}
