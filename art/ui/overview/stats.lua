-- The statistics page's pictures (the names are listed in art/README.md):
--   ui/overview/<category><level>     the 36 indicators, 100 x 24: a face for
--                                     the mood and five pips for the level
--   ui/overview/SatisfactionLevel01..10 the meter's ten segments, 16 x 24
--   ui/overview/SunClock00..14        the sun clock's fifteen faces, 64 x 64
--   ui/overview/sun_clock             its rim, laid over the face (the hot area)
--   ui/overview/icon_<what>           the fourteen hot icons, 32 x 32
--   ui/overview/stat_tooltip          the statistics tooltip's card, 250 x 56
--   ui/overview/stat_card_moods, stat_card_garden  the page's two cards, 494 x 380 and 258 x 380
--   ui/overview/meter_trough          the satisfaction meter's trough, 190 x 32
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = include("uikit")
local G = include("glyphs")

-- Indicators -----------------------------------------------------------------

-- The level names in order (18 to 23) and, for a complaint, the mood each
-- stands for: no data yet, then from hardly any complaints to very many.
local levels = {"Null", "Ideal", "Low", "Medium", "High", "Critical"}
local moods = {
  {B.grey, 0, 0}, {P.leaf_light, 1, 1}, {mix(P.leaf_light, P.butter, 0.6), 1, 2},
  {P.butter, 0, 3}, {P.apricot, -1, 4}, {P.rose, -1, 5},
}
local complaints = {"TrashComplaint", "RoadComplaint", "DirtyOrn", "DeadPlantComplaint", "VisitorsComplaint"}

local function indicator(c, col, mood, pips, pipCols)
  c:layer(function()
    c:roundrect(3, 2, 93, 17, 8.5)
    K.solid(c, P.cream, 0.8, 3, 2, 93, 17, 0.1)
    for k = 1, 5 do
      c:newpath(); c:roundrect(24 + (k - 1) * 14, 6, 11, 9, 4)
      if k <= pips then
        S.outlined(c, pipCols[k], 0.6, c:linear(0, 6, 0, 15, {{0, shade(pipCols[k], 0.35)}, {1, pipCols[k]}}))
      else
        c:fill(fade(P.earth_light, 0.35))
      end
    end
  end, {shadow = {1, 1, 1, fade(P.shadow, 0.25)}})
  if mood == nil then
    -- no data yet: a sleeping face
    c:newpath(); c:circle(12, 10.5, 8); S.outlined(c, col, 0.7, c:radial(9, 8, 0, 12, 10.5, 8, {{0, shade(col, 0.4)}, {1, col}}))
    c:newpath(); c:move(8, 9.5); c:curve(9, 11, 10, 11, 11, 9.5); c:move(13, 9.5); c:curve(14, 11, 15, 11, 16, 9.5)
    c:stroke(P.ink, 0.9)
    c:newpath(); c:move(10.5, 14); c:line(13.5, 14); c:stroke(P.ink, 0.9)
  else
    G.face(c, 12, 10.5, 8, col, mood)
  end
end

-- Complaints: the more complaints, the more pips, ripening from green to rose.
local complaintCols = {P.leaf_light, mix(P.leaf_light, P.butter, 0.6), P.butter, P.apricot, P.rose}
for k = 1, table.getn(complaints) do
  for l = 1, 6 do
    image{name = "ui/overview/" .. complaints[k] .. levels[l], w = 100, h = 24, draw = function(c)
      local m = moods[l]
      local cols = {}
      for p = 1, 5 do cols[p] = complaintCols[m[3]] end
      indicator(c, m[1], (l > 1) and m[2] or nil, m[3], cols)
    end}
  end
end

-- Recycling is drawn as a rising meter: its level grows with the share of
-- litter recycled, so its pips fill up in green and its face brightens, and
-- the highest level (80 % and more, named "Critical" like the complaints'
-- worst) is the best look.
local recycleFaces = {{B.grey, 0}, {P.apricot, -1}, {P.butter, 0}, {mix(P.leaf_light, P.butter, 0.6), 1},
                      {P.leaf_light, 1}, {P.leaf_light, 1}}
for l = 1, 6 do
  image{name = "ui/overview/Recycling" .. levels[l], w = 100, h = 24, draw = function(c)
    local cols = {}
    for p = 1, 5 do cols[p] = mix(P.leaf_light, P.leaf, (p - 1) / 4) end
    indicator(c, recycleFaces[l][1], (l > 1) and recycleFaces[l][2] or nil, l - 1, cols)
    if l == 6 then B.star(c, 90, 6, 4, P.sun) end
  end}
end

-- The satisfaction meter ------------------------------------------------------

for j = 1, 10 do
  image{name = string.format("ui/overview/SatisfactionLevel%02d", j), w = 16, h = 24, draw = function(c)
    local t = (j - 1) / 9
    local col = (t < 0.5) and mix(P.rose, P.butter, t * 2) or mix(P.butter, P.leaf_light, (t - 0.5) * 2)
    c:newpath(); c:roundrect(2.5, 2.5, 11, 19, 4.5)
    S.outlined(c, col, 0.8, c:linear(2, 2, 13, 22, {{0, shade(col, 0.4)}, {1, col}}))
    c:newpath(); c:roundrect(4.5, 4.5, 3, 10, 1.5); c:fill(fade(P.cream, 0.55))
  end}
end

-- The sun clock -----------------------------------------------------------------

-- Face i of 15: the sun travels over a little garden from morning to
-- evening while the sky warms from dawn pink through blue to sunset
-- apricot; the ticks of the part of the week gone by are lit.
local function sky(t)
  if t < 0.25 then return mix(P.pink, P.sky, t * 4) end
  if t < 0.75 then return mix(P.sky, P.sky_deep, math.sin((t - 0.25) * 2 * math.pi) * 0.4) end
  return mix(P.sky, P.apricot, (t - 0.75) * 4)
end

local function face(c, i)
  local t = i / 14
  c:save()
  c:newpath(); c:circle(32, 32, 24); c:clip()
  c:newpath(); c:rect(0, 0, 64, 64)
  c:fill(c:linear(0, 8, 0, 46, {{0, sky(t)}, {1, mix(sky(t), P.cream, 0.3)}}))
  local a = math.pi * (1 - t)
  local sx, sy = 32 + math.cos(a) * 17, 40 - math.sin(a) * 20
  c:newpath(); c:circle(sx, sy, 7)
  c:fill(c:radial(sx, sy, 0, sx, sy, 7, {{0, fade(P.cream, 0.9)}, {0.5, fade(P.butter, 0.5)}, {1, fade(P.butter, 0)}}))
  c:newpath(); c:circle(sx, sy, 4.2)
  S.outlined(c, P.sun, 0.6, c:radial(sx - 1, sy - 1, 0, sx, sy, 4.2, {{0, P.cream}, {1, (t > 0.8) and P.apricot or P.sun}}))
  c:newpath(); c:move(0, 42); c:curve(18, 36, 40, 38, 64, 42); c:line(64, 64); c:line(0, 64); c:close()
  c:fill(c:linear(0, 36, 0, 56, {{0, P.grass_light}, {1, P.grass}}))
  S.flower(c, 22, 46, 2.4, 5, P.pink, P.sun, 0, 1, 0.4)
  S.flower(c, 40, 48, 2.4, 5, P.butter, P.apricot, 0.5, 1, 0.4)
  c:restore()
  for k = 0, 14 do
    local ta = math.pi * (1 - k / 14)
    local x, y = 32 + math.cos(ta) * 28, 32 - math.sin(ta) * 28
    if k <= i then
      c:newpath(); c:circle(x, y, 1.8); S.outlined(c, P.sun, 0.4, P.butter)
    else
      c:newpath(); c:circle(x, y, 1.3); c:fill(fade(P.earth_light, 0.6))
    end
  end
end

for i = 0, 14 do
  image{name = string.format("ui/overview/SunClock%02d", i), w = 64, h = 64, draw = function(c) face(c, i) end}
end

-- The rim lies over the face: a wooden ring with a leaf, open in the middle.
image{name = "ui/overview/sun_clock", w = 64, h = 64, draw = function(c)
  c:layer(function()
    c:newpath(); c:circle(32, 32, 24); c:stroke(S.edge(P.bark_light), 4.5)
    c:newpath(); c:circle(32, 32, 24); c:stroke(c:linear(8, 8, 56, 56, {{0, shade(P.bark_light, 0.3)}, {1, P.bark_light}}), 2.8)
    c:newpath(); S.leaf(c, 48, 52, -0.6, 10, 6); S.outlined(c, P.hedge, 0.7, P.leaf_light)
  end, {shadow = {1, 1.5, 1.5, fade(P.shadow, 0.3)}})
end}

-- Hot icons ---------------------------------------------------------------------

for name, _ in pairs(G.names) do
  if string.sub(name, 1, 5) == "icon_" then
    image{name = "ui/overview/" .. name, w = 32, h = 32, draw = function(c)
      c:translate(16, 16); c:scale(1.2, 1.2)
      G.draw(c, name)
    end}
  end
end

image{name = "ui/overview/stat_tooltip", w = 250, h = 56, draw = function(c)
  B.card(c, 4, 4, 238, 44, P.cream, P.leaf, 10)
end}

-- The page's two cards ------------------------------------------------------------

-- The moods card: a leafy rule over the complaint rows and a soft band under
-- each row (25 apart, from y 181).
image{name = "ui/overview/stat_card_moods", w = 494, h = 380, draw = function(c)
  B.card(c, 4, 3, 480, 366, mix(P.cream, P.leaf_light, 0.08), P.leaf, 16)
  c:newpath(); c:move(36, 150); c:line(458, 150); c:stroke(fade(P.leaf, 0.3), 1)
  for r = 0, 4 do
    c:newpath(); c:roundrect(40, 181 + 25 * r, 412, 22, 9)
    c:fill(fade((math.mod(r, 2) == 0) and P.leaf_light or P.butter, 0.14))
  end
  c:newpath(); S.leaf(c, 30, 353, 0.5, 14, 8); S.outlined(c, P.hedge, 0.8, P.leaf_light)
  S.flower(c, 24, 356, 6, 5, P.pink, P.sun, 0.2, 1, 0.8)
end}

-- The garden card: a band under each total, six for what grows and stands
-- (from y 36) and three for the visitors (from y 266), 34 apart.
image{name = "ui/overview/stat_card_garden", w = 258, h = 380, draw = function(c)
  B.card(c, 4, 3, 244, 366, mix(P.cream, P.path, 0.2), P.earth_light, 16)
  local function band(y, k)
    c:newpath(); c:roundrect(12, y, 226, 32, 11)
    c:fill(fade((math.mod(k, 2) == 0) and P.cream or P.butter, (math.mod(k, 2) == 0) and 0.8 or 0.25))
  end
  for k = 0, 5 do band(36 + 34 * k, k) end
  c:newpath(); c:move(24, 244); c:line(234, 244); c:stroke(fade(P.earth_light, 0.45), 1)
  for k = 0, 2 do band(266 + 34 * k, k) end
end}

-- The meter's trough: ten sunken places for the segments, 18 apart.
image{name = "ui/overview/meter_trough", w = 190, h = 32, draw = function(c)
  c:layer(function()
    c:roundrect(2, 2, 184, 27, 11)
    K.solid(c, mix(P.cream, P.earth_light, 0.25), 0.8, 2, 2, 184, 27, 0.1)
  end, {shadow = {0.5, 1, 1, fade(P.shadow, 0.2)}})
  for j = 0, 9 do
    c:newpath(); c:roundrect(6.5 + 18 * j, 6.5, 11, 19, 4.5); c:fill(fade(P.earth_light, 0.3))
  end
end}
