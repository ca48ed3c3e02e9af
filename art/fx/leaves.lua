-- The leaves that fall from grown trees: a plain leaf (elm), a maple leaf
-- and a sprig of cedar needles. Drawn pale, so each effect's colours tint
-- them to its tree; the particle renderer turns them as they fall.
local P = include("palette")
local S = include("shapes")

local pale = mix(P.cream, P.leaf_light, 0.18)

image{name = "fx/leaf", w = 32, h = 32, draw = function(c)
  c:layer(function()
    S.leaf(c, 16, 29, -math.pi / 2, 26, 15)
    S.outlined(c, pale, 0.7, c:linear(8, 4, 24, 28, {{0, P.cream}, {1, shade(pale, -0.06)}}))
    c:newpath(); c:move(16, 28); c:curve(15.5, 20, 16.5, 12, 16, 5)
    c:move(16, 18); c:line(11, 13); c:move(16, 18); c:line(21, 13)
    c:move(16, 12); c:line(12.5, 8.5); c:move(16, 12); c:line(19.5, 8.5)
    c:stroke(fade(shade(pale, -0.25), 0.6), 0.9)
  end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.2)}})
end}

image{name = "fx/leaf_maple", w = 32, h = 32, draw = function(c)
  c:layer(function()
    -- five pointed lobes round a short stalk
    local pts = {}
    for k = 0, 9 do
      local a = -math.pi / 2 + (k - 4.5) * 0.55
      local r = (math.mod(k, 2) == 0) and 13 or 6.5
      if k == 0 or k == 9 then r = 7 end
      table.insert(pts, {16 + math.cos(a) * r, 17 + math.sin(a) * r})
    end
    c:newpath()
    c:move(16, 21)
    for k = 1, table.getn(pts) do c:line(pts[k][1], pts[k][2]) end
    c:close()
    S.outlined(c, pale, 0.7, c:linear(6, 4, 26, 26, {{0, P.cream}, {1, shade(pale, -0.06)}}))
    c:newpath(); c:move(16, 29); c:line(16, 19)
    c:stroke(fade(shade(pale, -0.3), 0.8), 1.2)
  end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.2)}})
end}

image{name = "fx/leaf_needles", w = 32, h = 32, draw = function(c)
  c:layer(function()
    for k = -3, 3 do
      local a = -math.pi / 2 + k * 0.3
      c:newpath(); c:move(16, 27); c:line(16 + math.cos(a) * 20, 27 + math.sin(a) * 20)
      c:stroke(shade(pale, -0.3), 3)
      c:newpath(); c:move(16, 27); c:line(16 + math.cos(a) * 20, 27 + math.sin(a) * 20)
      c:stroke(P.cream, 1.4)
    end
  end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.2)}})
end}
