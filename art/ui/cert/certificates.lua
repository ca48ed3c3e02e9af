-- The certificates' and awards' pictures (the names are listed in art/README.md):
--   ui/cert/<script stem>       each record's emblem, 128 x 128 ("cert_gardening",
--                               "awrd_floriculture", ... as its diploma script is named)
--   ui/cert/<icon>              the emblem for the unlock message, 64 x 64
--                               ("CertGardIconMsg", ...)
--   ui/cert/<Metal>MedalSmall   bronze, silver and gold medals, 48 x 60
--   ui/cert/<Metal>MedalBig     the same, 100 x 124
--   ui/cert/CertLevelBar_00..15 the 16 steps of a criterion's progress bar, 420 x 28:
--                               15 cells, bronze after 5, silver after 10, gold after 15;
--                               the diploma puts the bar at x 43 and its small medals'
--                               centres at x 150, 250 and 350, so the three pips sit at
--                               107, 207 and 307 of the bar, under their medals
--   ui/cert/diploma             the diploma's parchment, 520 x 460
--   ui/cert/message_frame       the message window's card, 720 x 180
--   ui/cert/RewardImg           the reward's coins, 48 x 40
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = include("uikit")
local E = include("emblems")

for k = 1, table.getn(E.records) do
  local rec = E.records[k]
  image{name = "ui/cert/" .. rec[5], w = 128, h = 128, draw = function(c)
    c:translate(63, 62)
    E.draw(c, k, 56)
  end}
  image{name = "ui/cert/" .. rec[3], w = 64, h = 64, draw = function(c)
    c:translate(31, 30)
    E.draw(c, k, 27)
  end}
end

-- Medals on their ribbons.
local metals = {"Bronze", "Silver", "Gold"}
for m = 1, 3 do
  local metal = string.lower(metals[m])
  image{name = "ui/cert/" .. metals[m] .. "MedalSmall", w = 48, h = 60, draw = function(c)
    c:layer(function() B.medal(c, 23, 35, 17, metal) end, {shadow = {1, 2, 1.5, fade(P.shadow, 0.3)}})
  end}
  image{name = "ui/cert/" .. metals[m] .. "MedalBig", w = 100, h = 124, draw = function(c)
    c:layer(function() B.medal(c, 48, 72, 36, metal) end, {shadow = {2, 3, 3, fade(P.shadow, 0.3)}})
  end}
end

-- The progress bar, step b of 0..15.
local cells, x0, cw = 15, 7, 20
local pips = {{5, "bronze"}, {10, "silver"}, {15, "gold"}}
for b = 0, 15 do
  image{name = string.format("ui/cert/CertLevelBar_%02d", b), w = 420, h = 28, draw = function(c)
    -- the groove
    c:newpath(); c:roundrect(x0 - 4, 5, cells * cw + 8, 18, 9)
    c:stroke(S.edge(P.earth_light), 3, true)
    c:fill(c:linear(0, 5, 0, 23, {{0, shade(P.earth_light, -0.12)}, {0.4, P.path}, {1, P.cream}}))
    -- the grown part, a fresh green that ripens to butter near the gold
    if b > 0 then
      c:newpath(); c:roundrect(x0 - 2, 7, b * cw + 2.5, 14, 7)
      local col = mix(P.leaf, P.grass, b / 15)
      S.outlined(c, col, 0.8, c:linear(0, 7, 0, 21, {{0, shade(col, 0.35)}, {0.5, col}, {1, shade(col, -0.08)}}))
      c:newpath(); c:roundrect(x0 + 2, 8.5, b * cw - 5, 3.5, 1.7); c:fill(fade(P.cream, 0.5))
    end
    -- the cells' seams
    for k = 1, cells - 1 do
      c:newpath(); c:move(x0 + k * cw, 9); c:line(x0 + k * cw, 19)
      c:stroke(fade(S.edge(k < b and P.leaf or P.earth_light), 0.35), 1)
    end
    -- a medal pip at each fifth, bright once reached
    for p = 1, 3 do
      local x = x0 + pips[p][1] * cw
      local m = B.metals[pips[p][2]]
      local col = (b >= pips[p][1]) and m[1] or mix(m[1], B.grey, 0.75)
      c:newpath(); c:circle(x, 14, 10)
      S.outlined(c, col, 0.9, c:radial(x - 3.5, 10.5, 0, x, 14, 10.5, {{0, (b >= pips[p][1]) and m[2] or shade(col, 0.3)}, {1, col}}))
      if b >= pips[p][1] then B.star(c, x, 14, 5.5, shade(m[1], 0.1)) end
    end
  end}
end

-- The diploma: the interface's parchment with a faint band for the title
-- and three soft places where the bronze, silver and gold medals go (the
-- medals' discs stand at (150, 234), (250, 234) and (350, 234)), so a
-- diploma without medals shows what there is still to win.
image{name = "ui/cert/diploma", w = 520, h = 460, draw = function(c)
  B.parchment(c, 520, 460, 31)
  c:newpath(); c:roundrect(150, 40, 300, 44, 22); c:fill(fade(P.butter, 0.18))
  local metals = {"bronze", "silver", "gold"}
  for m = 1, 3 do
    local x, y = 50 + 100 * m, 234
    c:newpath(); c:circle(x, y, 19); c:fill(fade(mix(B.metals[metals[m]][1], P.cream, 0.6), 0.35))
    c:newpath(); c:circle(x, y, 19); c:stroke(fade(S.edge(P.earth_light), 0.45), 1.5)
    B.star(c, x, y, 7, fade(mix(B.metals[metals[m]][1], P.cream, 0.4), 0.5))
  end
end}

-- The message window's card: a little garden picture at its left, the
-- texts to its right. The card starts 34 pixels down its window, so that the
-- money plate at the screen's top right stays in sight above it while a
-- reward is counted into it.
image{name = "ui/cert/message_frame", w = 720, h = 180, draw = function(c)
  B.card(c, 6, 34, 704, 138, P.cream, P.leaf, 16)
  -- the picture, drawn for a 270 x 140 box and fitted to 270 x 112
  c:save()
  c:translate(0, 46); c:scale(1, 112 / 140); c:translate(0, -18)
  c:newpath(); c:roundrect(18, 18, 270, 140, 12); c:clip()
  c:newpath(); c:rect(18, 18, 270, 140); c:fill(c:linear(0, 18, 0, 120, {{0, P.sky}, {1, P.sky_light}}))
  c:newpath(); c:circle(240, 48, 16); c:fill(c:radial(236, 44, 0, 240, 48, 16, {{0, P.cream}, {1, P.butter}}))
  S.cloud(c, 90, 50, 70, 3); c:fill(fade(P.cloud, 0.95))
  c:newpath(); c:move(18, 120); c:curve(80, 90, 160, 96, 288, 112); c:line(288, 158); c:line(18, 158); c:close()
  c:fill(c:linear(0, 96, 0, 158, {{0, P.grass_light}, {1, P.grass}}))
  c:newpath(); c:move(18, 138); c:curve(100, 118, 200, 124, 288, 132); c:line(288, 158); c:line(18, 158); c:close()
  c:fill(c:linear(0, 118, 0, 158, {{0, P.grass}, {1, P.leaf}}))
  local r = random(12)
  for k = 0, 11 do
    local x, y = 30 + k * 22 + r(-5, 5), 140 + r(-4, 10)
    c:newpath(); c:move(x, y + 10); c:line(x, y); c:stroke(P.stem, 1.4)
    local cols = {P.pink, P.butter, P.lilac, P.cream, P.rose}
    S.flower(c, x, y, 5 + r(0, 2), 5, cols[math.mod(k, 5) + 1], P.sun, r(0, 1), 1, 0.7)
  end
  c:restore()
  c:newpath(); c:roundrect(18, 46, 270, 112, 12); c:stroke(S.edge(P.leaf), 2.5)
  -- a soft round place for the icon at the right: wide enough for a
  -- certificate's emblem (centred at 632) and a new item's icon (at 602)
  c:newpath(); c:circle(617, 84, 44); c:fill(fade(P.butter, 0.18))
end}

-- The reward: a little stack of coins with one standing up.
image{name = "ui/cert/RewardImg", w = 48, h = 40, draw = function(c)
  c:layer(function()
    for k = 0, 3 do
      local y = 30 - k * 5
      c:newpath(); c:ellipse(16, y, 13, 5); K.solid(c, P.sun, 1, 3, y - 5, 26, 10, 0.25)
      c:newpath(); c:ellipse(16, y - 1, 9, 3); c:stroke(fade(S.edge(P.sun), 0.4), 0.9)
    end
    B.coin(c, 32, 19, 11)
  end, {shadow = {1, 2, 1.5, fade(P.shadow, 0.3)}})
end}
