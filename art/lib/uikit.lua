-- Helpers of the interface's pictures: widget states, round buttons, cards,
-- arrows, stars, coins, ribbons and medals, all lit from the top left like
-- the garden.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = {}

B.states = {"normal", "rollover", "pressed", "greyed"}
B.grey = rgb(196, 200, 186)

-- The base colour of a widget in a state: rollover warmer and lighter,
-- pressed deeper, greyed (or disabled) faded towards a soft grey-green.
function B.tone(col, state)
  if state == "rollover" or state == "on_rollover" then return shade(col, 0.18) end
  if state == "pressed" then return shade(col, -0.12) end
  if state == "greyed" or state == "disabled" then return mix(col, B.grey, 0.7) end
  return col
end

-- How far a state pushes the face down.
function B.press(state)
  if state == "pressed" or state == "on_rollover" then return 1.5 end
  return 0
end

-- The soft shadow of a widget in a state.
function B.shadow(state)
  if state == "pressed" or state == "on_rollover" then return {0, 1, 1.5, fade(P.shadow, 0.3)} end
  if state == "greyed" or state == "disabled" then return {1, 2, 2, fade(P.shadow, 0.15)} end
  return {2, 3, 2.5, fade(P.shadow, 0.35)}
end

-- A round button face of radius r at (x, y) in colour col; the rollover
-- looks get a warm glow, the pressed ones a ring of their deeper tone.
function B.round(c, x, y, r, col, state)
  if state == "rollover" or state == "on_rollover" then
    c:layer(function() c:circle(x, y, r + 1); c:stroke(P.butter, 3) end, {blur = 1.2})
  end
  c:layer(function()
    c:circle(x, y, r)
    S.outlined(c, col, math.max(1, r / 14), c:radial(x - r * 0.4, y - r * 0.45, 0, x, y, r * 1.1,
                                                     {{0, shade(col, 0.4)}, {0.7, col}, {1, shade(col, -0.08)}}))
    c:newpath(); c:arc(x, y, r * 0.78, 3.5, 5.2)
    c:stroke(fade(P.cream, (state == "greyed") and 0.25 or 0.6), math.max(1, r / 9))
    if state == "pressed" or state == "on_rollover" then
      c:newpath(); c:circle(x, y, r - 2.5); c:stroke(fade(S.edge(col), 0.35), 1.5)
    end
  end, {shadow = B.shadow(state)})
end

-- A plump chevron pointing right, its point at x + 4.
function B.chevron(c, x, col, opacity)
  c:newpath(); c:move(x - 3, -6); c:line(x + 4, 0); c:line(x - 3, 6)
  c:stroke(fade(S.edge(col), opacity), 5.5)
  c:newpath(); c:move(x - 3, -6); c:line(x + 4, 0); c:line(x - 3, 6)
  c:stroke(fade(col, opacity), 3)
end

-- The path of a rounded arrow pointing right around (0, 0), about 24 x 20.
function B.arrow(c)
  c:newpath()
  c:move(-10, -4); c:line(0, -4); c:line(0, -9); c:curve(1, -10, 2, -10, 3, -9); c:line(11, -1.2)
  c:curve(11.8, -0.4, 11.8, 0.4, 11, 1.2); c:line(3, 9); c:curve(2, 10, 1, 10, 0, 9); c:line(0, 4); c:line(-10, 4)
  c:curve(-11.5, 4, -11.5, -4, -10, -4); c:close()
end

-- A soft five-pointed star of radius r at (x, y).
function B.starPath(c, x, y, r)
  c:newpath()
  for k = 0, 9 do
    local a = -math.pi / 2 + k * math.pi / 5
    local rr = (math.mod(k, 2) == 0) and r or r * 0.48
    if k == 0 then c:move(x + math.cos(a) * rr, y + math.sin(a) * rr)
    else c:line(x + math.cos(a) * rr, y + math.sin(a) * rr) end
  end
  c:close()
end

function B.star(c, x, y, r, col)
  B.starPath(c, x, y, r)
  S.outlined(c, col, math.max(0.5, r / 9), c:radial(x - r * 0.3, y - r * 0.3, 0, x, y, r, {{0, shade(col, 0.45)}, {1, col}}))
end

-- A card: a rounded panel of colour col with a rim of rim's green or hue.
function B.card(c, x, y, w, h, col, rim, radius)
  c:layer(function()
    c:roundrect(x, y, w, h, radius or 10)
    c:stroke(S.edge(rim), 4, true)
    c:fill(c:linear(x, y, x + w * 0.3, y + h, {{0, shade(col, 0.05)}, {1, shade(col, -0.05)}}))
    c:roundrect(x + 3.5, y + 3.5, w - 7, h - 7, (radius or 10) - 3)
    c:stroke(fade(rim, 0.35), 1.2)
  end, {shadow = {2, 3, 3, fade(P.shadow, 0.3)}})
end

-- A parchment page of w x h filling its canvas: a leafy double border,
-- vines along the top and bottom, leaves down the sides and blossoms in the
-- corners; seed varies the leaves.
function B.parchment(c, w, h, seed)
  c:layer(function()
    c:roundrect(8, 8, w - 20, h - 20, 18)
    S.outlined(c, P.earth_light, 2.5, c:radial(w * 0.38, h * 0.3, 20, w / 2, h / 2, math.max(w, h) * 0.7,
                                               {{0, P.petal}, {0.6, P.cream}, {1, mix(P.cream, P.path, 0.7)}}))
  end, {shadow = {3, 4, 4, fade(P.shadow, 0.35)}})
  c:newpath(); c:roundrect(20, 20, w - 44, h - 44, 12); c:stroke(S.edge(P.leaf), 4)
  c:newpath(); c:roundrect(20, 20, w - 44, h - 44, 12); c:stroke(P.leaf_light, 2)
  c:newpath(); c:roundrect(27, 27, w - 58, h - 58, 8); c:stroke(fade(P.leaf, 0.5), 1.2)
  local r = random(seed)
  S.vines(c, r, 70, 32, math.floor((w - 140) / 32) + 1, 20, h - 24)
  for k = 0, math.floor((h - 120) / 32) do
    local y = 60 + k * 32
    c:newpath(); S.leaf(c, 20, y, -2.9 + r(-0.3, 0.3), 13, 7); S.outlined(c, P.hedge, 1, P.leaf_light)
    c:newpath(); S.leaf(c, w - 24, y + 12, -0.2 + r(-0.3, 0.3), 13, 7); S.outlined(c, P.hedge, 1, P.leaf_light)
  end
  local corners = {{24, 24}, {w - 28, 24}, {24, h - 28}, {w - 28, h - 28}}
  for k = 1, 4 do
    local x, y = corners[k][1], corners[k][2]
    c:newpath(); S.leaf(c, x, y, (k - 1) * 1.4, 18, 10); S.outlined(c, P.hedge, 1, P.leaf)
    S.flower(c, x, y, 12, 5, (math.mod(k, 2) == 1) and P.pink or P.butter, P.sun, 0.3 * k, 1, 1.2)
  end
end

-- A golden coin of radius r with a leaf stamped on it.
function B.coin(c, x, y, r)
  c:newpath(); c:circle(x, y, r)
  S.outlined(c, P.sun, math.max(0.8, r / 12), c:radial(x - r * 0.4, y - r * 0.4, 0, x, y, r, {{0, P.butter}, {1, shade(P.sun, -0.05)}}))
  c:newpath(); c:circle(x, y, r * 0.72); c:stroke(fade(S.edge(P.sun), 0.45), math.max(0.8, r / 14))
  c:newpath(); S.leaf(c, x - r * 0.35, y + r * 0.35, -0.8, r * 0.9, r * 0.55)
  S.outlined(c, P.sun, math.max(0.4, r / 20), shade(P.sun, 0.2))
end

-- Medal metals: base, light and ribbon colours.
B.metals = {
  bronze = {mix(P.apricot, P.bark, 0.45), mix(P.apricot, P.butter, 0.3), P.rose},
  silver = {mix(P.cloud_shade, P.stone, 0.35), P.cloud, P.sky_deep},
  gold = {P.sun, P.butter, P.leaf},
}

-- The ribbon of a medal: two tails hanging above (x, y), len long.
function B.ribbon(c, x, y, len, col, w)
  for k = -1, 1, 2 do
    c:newpath()
    c:move(x + k * w * 0.1, y); c:line(x + k * w * 1.0, y - len); c:line(x + k * w * 0.3, y - len)
    c:line(x - k * w * 0.5, y); c:close()
    K.solid(c, col, math.max(0.6, w / 10), x - w, y - len, 2 * w, len, 0.3)
  end
end

-- A medal of radius r hanging from its ribbon at (x, y) (the medal's
-- centre); metal is "bronze", "silver" or "gold"; ribbon false leaves it out.
function B.medal(c, x, y, r, metal, ribbon)
  local m = B.metals[metal]
  if ribbon ~= false then B.ribbon(c, x, y - r * 0.5, r * 1.2, m[3], r * 0.55) end
  c:newpath()
  for k = 0, 15 do
    local a = k * math.pi / 8
    c:circle(x + math.cos(a) * r * 0.86, y + math.sin(a) * r * 0.86, r * 0.2)
  end
  c:circle(x, y, r * 0.9)
  S.outlined(c, m[1], math.max(0.6, r / 14), c:radial(x - r * 0.4, y - r * 0.45, 0, x, y, r * 1.05,
                                                       {{0, m[2]}, {0.65, m[1]}, {1, shade(m[1], -0.1)}}))
  c:newpath(); c:circle(x, y, r * 0.62); c:stroke(fade(S.edge(m[1]), 0.4), math.max(0.7, r / 16))
  B.star(c, x, y, r * 0.45, shade(m[1], 0.12))
end

return B
