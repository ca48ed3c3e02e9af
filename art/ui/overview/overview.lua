-- The overview page's pictures (the names are listed in art/README.md):
--   ui/overview/page                   the page under both screens, 800 x 600
--   ui/overview/thumb_<stem>_<state>   each certificate's thumbnail, 112 x 80
--                                      (normal, rollover, pressed)
--   ui/overview/<watermark>            each certificate's watermark, 112 x 80
--   ui/overview/<Metal>MedalSmallThumb the medal on a thumbnail, 30 x 38
--   ui/overview/<Metal>MedalSmallTooltip the medals in a certificate's tooltip, 36 x 44
--   ui/overview/ToolTipCert            the certificate tooltip's card, 280 x 360
--   ui/overview/ToolTipArrow           its arrow, pointing right at the watermark, 24 x 32
--   ui/overview/<row icon>             the 29 criterion row icons, 26 x 26
--   ui/overview/price_panel            the price panel's card, 200 x 250
--   ui/overview/PriceTicket, Price<Good>OnButton  price rows' plates, 130 x 32
--   ui/overview/IncreasePriceButton_<state>, DecreasePriceButton_<state>  20 x 16
--   ui/overview/Complement_<state>, Complaint_<state>  the remark bubbles, 42 x 40
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = include("uikit")
local E = include("emblems")
local G = include("glyphs")
local goods = include("goods")

local states = {"normal", "rollover", "pressed"}

-- The page both overview screens lie on: the interface's parchment over the
-- whole screen.
image{name = "ui/overview/page", w = 800, h = 600, draw = function(c)
  B.parchment(c, 800, 600, 43)
end}

-- Thumbnails and watermarks -------------------------------------------------

-- A thumbnail: the emblem on a little card with its own ground colour.
local function card(c, st, col)
  local dy = B.press(st)
  if st == "rollover" then
    c:layer(function() c:roundrect(5, 4, 101, 69, 12); c:stroke(P.butter, 2.5) end, {blur = 1})
  end
  c:layer(function()
    c:roundrect(5, 4 + dy, 101, 69, 12)
    S.outlined(c, col, 1.4, c:linear(0, 4, 0, 73, {{0, B.tone(P.petal, st)}, {1, B.tone(mix(P.cream, col, 0.25), st)}}))
    c:roundrect(9, 8 + dy, 93, 61, 9)
    c:stroke(fade(col, 0.4), 1)
  end, {shadow = B.shadow(st)})
end

for k = 1, table.getn(E.records) do
  local rec = E.records[k]
  local col = rec[2] and P.leaf or P.sun
  for s = 1, 3 do
    local st = states[s]
    image{name = "ui/overview/thumb_" .. rec[5] .. "_" .. st, w = 112, h = 80, draw = function(c)
      card(c, st, col)
      c:translate(55, 38 + B.press(st))
      E.draw(c, k, (st == "rollover") and 31 or 30)
    end}
  end
  -- the watermark: the emblem's shape pressed faintly into the page, so a
  -- certificate still to be won shows where it will be
  image{name = "ui/overview/" .. rec[4] .. "_watermark", w = 112, h = 80, draw = function(c)
    c:layer(function()
      c:roundrect(5, 4, 101, 69, 12)
      c:fill(fade(P.earth_light, 0.18))
      c:roundrect(5, 4, 101, 69, 12)
      c:stroke(fade(P.earth_light, 0.45), 1.5)
      c:translate(55, 38)
      E.draw(c, k, 30)
    end, {opacity = 0.3})
  end}
end

local metals = {"Bronze", "Silver", "Gold"}
for m = 1, 3 do
  local metal = string.lower(metals[m])
  image{name = "ui/overview/" .. metals[m] .. "MedalSmallThumb", w = 30, h = 38, draw = function(c)
    c:layer(function() B.medal(c, 14, 23, 11, metal) end, {shadow = {1, 1, 1, fade(P.shadow, 0.3)}})
  end}
  image{name = "ui/overview/" .. metals[m] .. "MedalSmallTooltip", w = 36, h = 44, draw = function(c)
    c:layer(function() B.medal(c, 17, 25, 13, metal) end, {shadow = {1, 1.5, 1, fade(P.shadow, 0.3)}})
  end}
end

-- The certificate tooltip --------------------------------------------------

-- The card: title band on top, the places of the medals, the description
-- below them, four criterion rows
-- (y 167 to 198 + 35 r) on soft stripes and the reward line at the foot.
image{name = "ui/overview/ToolTipCert", w = 280, h = 360, draw = function(c)
  B.card(c, 4, 4, 266, 346, P.cream, P.leaf, 14)
  c:newpath(); c:roundrect(9, 9, 256, 24, 9); c:fill(fade(P.leaf_light, 0.38))
  c:newpath(); c:move(20, 100); c:line(258, 100); c:stroke(fade(P.leaf, 0.35), 1)
  for r = 0, 3 do
    c:newpath(); c:roundrect(16, 167 + 35 * r, 242, 31, 9)
    c:fill(fade((math.mod(r, 2) == 0) and P.leaf_light or P.butter, 0.16))
  end
  -- the places of the three medals (bronze, silver, gold) waiting to be won
  local places = {86, 134, 187}
  for k = 1, 3 do
    local x = places[k]
    c:newpath(); c:circle(x, 83, 13); c:fill(fade(P.earth_light, 0.12))
    c:newpath(); c:circle(x, 83, 13); c:stroke(fade(P.earth_light, 0.4), 1)
    c:newpath(); c:circle(x, 83, 8.5); c:stroke(fade(P.earth_light, 0.25), 0.8)
  end
  c:newpath(); c:roundrect(16, 322, 242, 24, 9); c:fill(fade(P.butter, 0.3))
  B.coin(c, 248, 334, 8)
  c:newpath(); S.leaf(c, 254, 22, -2.6, 14, 8); S.outlined(c, P.hedge, 0.8, P.leaf_light)
  S.flower(c, 257, 18, 6, 5, P.pink, P.sun, 0.2, 1, 0.8)
end}

image{name = "ui/overview/ToolTipArrow", w = 24, h = 32, draw = function(c)
  c:layer(function()
    c:newpath(); c:move(3, 4); c:curve(8, 8, 16, 12, 20, 15); c:curve(21, 16, 21, 17, 20, 18)
    c:curve(16, 21, 8, 25, 3, 28); c:close()
    S.outlined(c, P.leaf, 1, c:linear(3, 4, 20, 28, {{0, P.cream}, {1, shade(P.cream, -0.05)}}))
  end, {shadow = {1, 1.5, 1, fade(P.shadow, 0.3)}})
end}

for name, _ in pairs(G.names) do
  if string.sub(name, 1, 4) == "Icon" then
    image{name = "ui/overview/" .. name, w = 26, h = 26, draw = function(c)
      c:translate(13, 13)
      G.draw(c, name)
    end}
  end
end

-- The price panel ------------------------------------------------------------

image{name = "ui/overview/price_panel", w = 200, h = 250, draw = function(c)
  B.card(c, 4, 3, 186, 236, mix(P.cream, P.path, 0.25), P.earth_light, 14)
  -- a price tag on a string hangs from the top left
  c:newpath(); c:move(22, 8); c:curve(26, 14, 30, 16, 34, 18); c:stroke(P.bark, 1)
  c:save(); c:translate(38, 24); c:rotate(-0.35)
  c:newpath(); c:move(-8, -9); c:line(8, -9); c:line(8, 7); c:line(0, 12); c:line(-8, 7); c:close()
  K.solid(c, P.butter, 0.9, -8, -9, 16, 21)
  c:newpath(); c:circle(0, -5, 1.6); c:fill(S.edge(P.butter))
  c:restore()
  for r = 0, 3 do
    c:newpath(); c:roundrect(14, 78 + 38 * r, 168, 34, 10); c:fill(fade(P.cream, 0.7))
  end
end}

local plates = {
  {"PriceTicket", function(c)
    c:save(); c:scale(0.7, 0.7); c:rotate(-0.2)
    c:newpath(); c:roundrect(-14, -9, 28, 18, 3); K.solid(c, P.butter, 1.5, -14, -9, 28, 18)
    S.flower(c, -3, 0, 5, 5, P.rose, P.cream, 0.3, 1, 1)
    c:restore()
  end},
  {"PriceLemonadeOnButton", goods.lemon}, {"PriceHotDogOnButton", goods.hotdog},
  {"PriceToyOnButton", goods.teddy}, {"PriceShirtOnButton", goods.shirt},
}
for k = 1, table.getn(plates) do
  image{name = "ui/overview/" .. plates[k][1], w = 130, h = 32, draw = function(c)
    c:layer(function()
      c:roundrect(3, 3, 122, 25, 12.5)
      K.solid(c, P.cream, 1, 3, 3, 122, 25, 0.1)
      c:roundrect(86, 6, 35, 19, 9.5)
      c:fill(fade(P.butter, 0.35))
    end, {shadow = {1, 1.5, 1.5, fade(P.shadow, 0.25)}})
    c:save(); c:translate(20, 15.5); c:scale(0.85, 0.85); plates[k][2](c); c:restore()
  end}
end

for s = 1, 4 do
  local st = B.states[s]
  for dir = -1, 1, 2 do
    local name = (dir < 0) and "IncreasePriceButton_" or "DecreasePriceButton_"
    image{name = "ui/overview/" .. name .. st, w = 20, h = 16, draw = function(c)
      local col = B.tone((dir < 0) and P.leaf_light or P.apricot, st)
      c:translate(10, 7.5 + B.press(st) * 0.4)
      c:scale(0.85, 0.85)
      c:layer(function()
        c:newpath(); c:move(-6.5, -dir * 4); c:line(0, dir * 4.5); c:line(6.5, -dir * 4)
        c:curve(7.5, -dir * 5.5, -7.5, -dir * 5.5, -6.5, -dir * 4); c:close()
        K.solid(c, col, 0.9, -7, -5, 14, 10, 0.3)
      end, {shadow = {0.5, 1, 1, fade(P.shadow, 0.3)}})
    end}
  end
end

-- Remark bubbles: a complement is a butter bubble with a smile and a little
-- heart, a complaint a rose bubble with a frown.
local bubbles = {{"Complement", P.butter, 1}, {"Complaint", P.pink, -1}}
for k = 1, 2 do
  local bb = bubbles[k]
  for s = 1, 3 do
    local st = states[s]
    image{name = "ui/overview/" .. bb[1] .. "_" .. st, w = 42, h = 40, draw = function(c)
      local col = B.tone(bb[2], st)
      local dy = B.press(st)
      if st == "rollover" then
        c:layer(function() c:newpath(); c:roundrect(4, 4, 31, 24, 11); c:stroke(P.butter, 2) end, {blur = 0.8})
      end
      c:layer(function()
        c:newpath(); c:roundrect(4, 4 + dy, 31, 24, 11)
        c:move(12, 26 + dy); c:line(9, 35 + dy); c:line(19, 27 + dy)
        S.outlined(c, col, 1, c:radial(14, 9 + dy, 0, 20, 16 + dy, 22, {{0, shade(col, 0.45)}, {1, col}}))
        G.face(c, 16, 16 + dy, 8, mix(P.butter, P.cream, 0.3), bb[3])
        if bb[3] > 0 then
          c:newpath(); c:move(29, 14 + dy); c:curve(25, 10 + dy, 27, 6 + dy, 29, 8.5 + dy); c:curve(31, 6 + dy, 33, 10 + dy, 29, 14 + dy)
          S.outlined(c, P.rose, 0.5, P.pink)
        else
          c:newpath(); c:move(27, 9 + dy); c:line(31, 13 + dy); c:move(31, 9 + dy); c:line(27, 13 + dy)
          c:stroke(S.edge(col), 1.6)
        end
      end, {shadow = B.shadow(st)})
    end}
  end
end
