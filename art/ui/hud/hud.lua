-- The garden HUD's frames and buttons (the names are listed in art/README.md):
--   ui/hud/toolbar                the wooden tray under the five tool buttons, 296 x 68
--   ui/hud/<name>_<state>         the tool buttons "DragButton", "TrashButton",
--                                 "ShopButton", "OverviewButton", "MenuButton", 52 x 52,
--                                 normal, rollover, pressed, greyed; the two toggles
--                                 also on_rollover (pressed is their "on" look)
--   ui/hud/shop_panel             the shop's parchment tray, 560 x 76
--   ui/hud/bar_left, bar_right    its wooden end posts, 36 x 76
--   ui/hud/Scroll*Button_<state>  the shop's scroll buttons, 30 x 30
--   ui/hud/NewShopItemButton_<state>, NewShopItemButton2_<state>
--                                 the new-item badge, 30 x 30
--   ui/hud/tooltip_frame          the shop tooltip's card, 220 x 96
--   ui/hud/item_tooltip, item_tooltip_end
--                                 the garden item tooltip's plate, 240 x 32, and its
--                                 right end, 16 x 32
--   ui/hud/warning_frame          the warning note, 320 x 72
--   ui/hud/money_plate            the plate under the money, 150 x 44
--   ui/hud/<name>_<state>         the dig-or-drop choice's buttons "DigButton",
--                                 "DropButton", "DestroyButton", "CancelButton", 42 x 42,
--                                 normal, rollover, pressed; each sits on its leaf pad
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local B = include("uikit")
local T = include("gear")

-- The tool buttons ------------------------------------------------------------

local glyphs = {}

-- Drag: four plump arrows from the middle, the way a thing is carried.
function glyphs.DragButton(c, col)
  for k = 0, 3 do
    c:save(); c:rotate(k * math.pi / 2)
    c:newpath(); c:move(-2.6, -3); c:line(-2.6, -8); c:line(-6, -8); c:line(0, -15); c:line(6, -8); c:line(2.6, -8)
    c:line(2.6, -3); c:close()
    K.solid(c, col, 0.9, -6, -15, 12, 12, 0.3)
    c:restore()
  end
  c:newpath(); c:circle(0, 0, 4); K.solid(c, col, 0.9, -4, -4, 8, 8, 0.3)
end

-- Trash: a lidded bin.
function glyphs.TrashButton(c, col)
  c:newpath(); c:move(-8, -6); c:line(8, -6); c:line(6.5, 12); c:curve(3, 14, -3, 14, -6.5, 12); c:close()
  K.solid(c, col, 0.9, -8, -6, 16, 20)
  for k = -1, 1 do
    c:newpath(); c:move(k * 3.6, -3); c:line(k * 3.2, 10.5); c:stroke(fade(S.edge(col), 0.45), 1.2)
  end
  c:newpath(); c:roundrect(-10.5, -11, 21, 4.6, 2.2); K.solid(c, col, 0.9, -10.5, -11, 21, 4.6, 0.35)
  c:newpath(); c:roundrect(-3.5, -14.5, 7, 4, 1.8); K.solid(c, col, 0.8, -3.5, -14.5, 7, 4)
end

-- Shop: a market basket with blossoms.
function glyphs.ShopButton(c, col)
  c:newpath(); c:move(-9, -3); c:curve(-9, -15, 9, -15, 9, -3); c:stroke(S.edge(P.bark), 3.6)
  c:newpath(); c:move(-9, -3); c:curve(-9, -15, 9, -15, 9, -3); c:stroke(P.bark_light, 1.8)
  S.flower(c, -4, -4, 4.2, 5, P.pink, P.sun, 0.3, 1, 0.6)
  S.flower(c, 4, -5, 3.8, 5, P.butter, P.apricot, 0.1, 1, 0.6)
  c:newpath(); c:move(-12, -2); c:line(12, -2); c:line(9, 12); c:curve(4, 14, -4, 14, -9, 12); c:close()
  K.solid(c, P.bark_light, 1, -12, -2, 24, 16)
  for k = 0, 1 do
    c:newpath(); c:move(-11, 3 + k * 4.5); c:line(11, 3 + k * 4.5); c:stroke(fade(S.edge(P.bark_light), 0.5), 1)
  end
  c:newpath(); c:roundrect(-13, -4, 26, 4, 2); K.solid(c, col, 0.8, -13, -4, 26, 4, 0.3)
end

-- Overview: an open garden book with a rosette.
function glyphs.OverviewButton(c, col)
  for k = -1, 1, 2 do
    c:newpath(); c:move(0, -8); c:curve(k * 5, -11, k * 10, -11, k * 13, -9); c:line(k * 13, 10)
    c:curve(k * 10, 8, k * 5, 8, 0, 11); c:close()
    K.solid(c, P.cream, 0.9, math.min(0, k * 13), -11, 13, 22, 0.1)
    for j = 0, 2 do
      local y = -5 + j * 4.5
      c:newpath(); c:move(k * 3, y); c:curve(k * 6, y - 1.2, k * 8, y - 1.2, k * 10.5, y - 0.4)
      c:stroke(fade(S.edge(P.cream), 0.5), 1)
    end
  end
  c:newpath(); c:move(6, 4); c:line(4, 14); c:line(7, 12); c:line(9.5, 14.5); c:line(9, 4); c:close()
  K.solid(c, P.rose, 0.6, 4, 4, 6, 10)
  c:newpath(); c:circle(7, 3, 4.2); K.solid(c, col, 0.8, 3, -1, 8, 8, 0.4)
end

-- Menu: two rounded pause bars on a leaf.
function glyphs.MenuButton(c, col)
  c:newpath(); S.leaf(c, -13, 10, -0.75, 30, 19)
  S.outlined(c, P.leaf, 0.9, c:linear(-10, -10, 10, 10, {{0, P.leaf_light}, {1, P.leaf}}))
  for k = -1, 1, 2 do
    c:newpath(); c:roundrect(k * 4.5 - 2.4, -7, 4.8, 14, 2.4); K.solid(c, col, 0.8, k * 4.5 - 2.4, -7, 4.8, 14, 0.3)
  end
end

-- The dig-or-drop choice: dig here (a shovel in a heap of earth), put the
-- tool down (the shovel beside a downward arrow), take away what stands
-- here (the bin), or leave it (a cross).
function glyphs.DigButton(c, col)
  c:save(); c:translate(1, 11); c:scale(0.9, 0.9); T.shovel(c); c:restore()
end

function glyphs.DropButton(c, col)
  c:save(); c:translate(-5, 10); c:scale(0.75, 0.75); T.shovel(c); c:restore()
  c:newpath(); c:move(5, -6); c:line(5, 2); c:line(2, 2); c:line(7.5, 8); c:line(13, 2); c:line(10, 2); c:line(10, -6)
  c:close()
  K.solid(c, col, 0.8, 2, -6, 11, 14, 0.3)
end

glyphs.DestroyButton = glyphs.TrashButton

function glyphs.CancelButton(c, col)
  for k = -1, 1, 2 do
    c:save(); c:rotate(k * math.pi / 4)
    c:newpath(); c:roundrect(-2.6, -10, 5.2, 20, 2.6)
    K.solid(c, col, 0.9, -2.6, -10, 5.2, 20, 0.3)
    c:restore()
  end
end

local choiceButtons = {"DigButton", "DropButton", "DestroyButton", "CancelButton"}
for k = 1, table.getn(choiceButtons) do
  local name = choiceButtons[k]
  local states = {"normal", "rollover", "pressed"}
  for s = 1, table.getn(states) do
    local st = states[s]
    image{name = "ui/hud/" .. name .. "_" .. st, w = 42, h = 42, draw = function(c)
      local dy = B.press(st)
      B.round(c, 21, 20 + dy, 16, B.tone(P.cream, st), st)
      c:save(); c:translate(21, 20 + dy); c:scale(0.72, 0.72)
      glyphs[name](c, B.tone(P.sky_deep, st))
      c:restore()
    end}
  end
end

local toolButtons = {"DragButton", "TrashButton", "ShopButton", "OverviewButton", "MenuButton"}
local toggles = {DragButton = true, TrashButton = true}

for k = 1, table.getn(toolButtons) do
  local name = toolButtons[k]
  local states = {"normal", "rollover", "pressed", "greyed"}
  if toggles[name] then table.insert(states, "on_rollover") end
  for s = 1, table.getn(states) do
    local st = states[s]
    image{name = "ui/hud/" .. name .. "_" .. st, w = 52, h = 52, draw = function(c)
      local face = B.tone(P.butter, st)
      local dy = B.press(st)
      B.round(c, 25, 25 + dy, 19, face, st)
      c:save(); c:translate(25, 25 + dy); c:scale(0.88, 0.88)
      if st == "greyed" then
        c:layer(function() glyphs[name](c, B.tone(P.sky_deep, st)) end, {opacity = 0.5})
      else
        glyphs[name](c, B.tone(P.sky_deep, st))
      end
      c:restore()
    end}
  end
end

-- The toolbar's tray: a plank of warm wood with rounded ends, a vine of
-- leaves along its top edge.
image{name = "ui/hud/toolbar", w = 296, h = 68, draw = function(c)
  local wood = mix(P.bark_light, P.earth_light, 0.5)
  c:layer(function()
    c:roundrect(5, 7, 282, 52, 24)
    K.solid(c, wood, 2, 5, 7, 282, 52, 0.22)
    c:roundrect(11, 13, 270, 40, 19)
    c:fill(c:linear(0, 13, 0, 53, {{0, shade(wood, -0.14)}, {1, shade(wood, 0.06)}}))
    for k = 0, 2 do
      c:newpath(); c:move(26, 22 + k * 11); c:curve(100, 20 + k * 11, 190, 24 + k * 11, 266, 21 + k * 11)
      c:stroke(fade(S.edge(wood), 0.15), 1.2)
    end
  end, {shadow = {2, 3, 3, fade(P.shadow, 0.35)}})
  -- a sprig of leaves and a blossom over each end
  local r = random(21)
  for e = 0, 1 do
    local x0 = (e == 0) and 14 or 278
    local dir = (e == 0) and 1 or -1
    for k = 0, 3 do
      c:newpath(); S.leaf(c, x0 + dir * k * 8, 10 + r(-1, 1), (e == 0 and -0.5 or -2.64) + r(-0.3, 0.3), 16, 9)
      S.outlined(c, P.hedge, 0.8, (math.mod(k, 2) == 0) and P.leaf_light or P.leaf)
    end
    S.flower(c, x0 + dir * 5, 10, 7.5, 5, (e == 0) and P.pink or P.butter, P.sun, 0.3, 1, 0.8)
  end
end}

-- The shop ----------------------------------------------------------------

image{name = "ui/hud/shop_panel", w = 560, h = 76, draw = function(c)
  c:layer(function()
    c:roundrect(4, 8, 548, 60, 14)
    S.outlined(c, P.earth_light, 2, c:linear(0, 8, 0, 68, {{0, P.cream}, {0.5, mix(P.cream, P.path, 0.5)}, {1, P.path}}))
    c:roundrect(9, 13, 538, 50, 10)
    c:stroke(fade(P.leaf, 0.4), 1.5)
  end, {shadow = {2, 3, 3, fade(P.shadow, 0.3)}})
  local r = random(7)
  S.vines(c, r, 24, 41.5, 13, 12, 66)
end}

-- (the two are alike; each has its own name for the HUD script)
for side = 1, 2 do
  image{name = (side == 1) and "ui/hud/bar_left" or "ui/hud/bar_right", w = 36, h = 76, draw = function(c)
    c:layer(function()
      c:roundrect(5, 6, 25, 63, 10)
      K.solid(c, P.bark_light, 1.5, 5, 6, 25, 63, 0.25)
      c:roundrect(9, 11, 17, 53, 7)
      c:fill(fade(shade(P.bark_light, -0.15), 0.5))
    end, {shadow = {2, 2, 2.5, fade(P.shadow, 0.3)}})
    S.flower(c, 17.5, 8, 5, 5, P.pink, P.sun, 0.3, 1, 0.7)
  end}
end

-- Scroll buttons: one chevron steps, two jump to the next category.
local scrolls = {
  {"ScrollLeftButton", -1, 1}, {"ScrollRightButton", 1, 1},
  {"ScrollFFLeftButton", -1, 2}, {"ScrollFFRightButton", 1, 2},
}
for k = 1, 4 do
  local sc = scrolls[k]
  for s = 1, 4 do
    local st = B.states[s]
    image{name = "ui/hud/" .. sc[1] .. "_" .. st, w = 30, h = 30, draw = function(c)
      local dy = B.press(st)
      B.round(c, 14.5, 14 + dy, 9, B.tone(P.leaf_light, st), st)
      c:translate(14.5 + sc[2] * (sc[3] == 2 and 0 or 1), 14 + dy)
      c:scale(sc[2] * 0.78, 0.78)
      for j = 1, sc[3] do
        local x = (sc[3] == 2) and (j == 1 and -3.5 or 2.5) or -1.5
        B.chevron(c, x, B.tone(P.cream, st), st == "greyed" and 0.5 or 1)
      end
    end}
  end
end

-- The new-item badge: a pink blossom rosette with a sparkle; the second
-- badge (over an item the money does not reach) is faded.
for second = 0, 1 do
  for s = 1, 3 do
    local st = B.states[s]
    local name = "ui/hud/NewShopItemButton" .. (second == 1 and "2_" or "_") .. st
    image{name = name, w = 30, h = 30, draw = function(c)
      local col = B.tone(second == 1 and mix(P.pink, rgb(196, 200, 186), 0.55) or P.pink, st)
      c:translate(14, 13.5 + B.press(st) * 0.5)
      c:scale(0.85, 0.85)
      c:layer(function()
        c:newpath()
        for k = 0, 7 do
          local a = k * math.pi / 4
          c:circle(math.cos(a) * 7.5, math.sin(a) * 7.5, 5)
        end
        c:circle(0, 0, 9)
        S.outlined(c, col, 1, c:radial(-3, -3, 0, 0, 0, 12, {{0, shade(col, 0.35)}, {1, col}}))
        c:newpath(); c:circle(0, 0, 6.5)
        S.outlined(c, P.butter, 0.8, c:radial(-2, -2, 0, 0, 0, 7, {{0, P.cream}, {1, B.tone(P.butter, st)}}))
        B.star(c, 0, 0, 5, B.tone(P.apricot, st))
      end, {shadow = {1, 1, 1.5, fade(P.shadow, 0.3)}})
    end}
  end
end

-- Frames -------------------------------------------------------------------

-- The shop tooltip: a cream card, the title's band on top, a coin under the
-- item's icon for its price, a sprig in the lower left corner.
image{name = "ui/hud/tooltip_frame", w = 220, h = 96, draw = function(c)
  B.card(c, 4, 3, 206, 84, P.cream, P.leaf)
  c:newpath(); c:roundrect(8, 7, 198, 20, 8)
  c:fill(fade(P.leaf_light, 0.35))
  B.coin(c, 161, 71, 7.5)
  c:newpath(); S.leaf(c, 12, 84, -0.9, 12, 7); S.outlined(c, P.hedge, 0.8, P.leaf_light)
  c:newpath(); S.leaf(c, 9, 80, -1.4, 9, 5.5); S.outlined(c, P.hedge, 0.8, P.leaf)
end}

-- The garden item tooltip's plate, in two pieces that the garden fits to
-- the item's name: the plate, cut just past the name, and its right end set
-- at the cut. Both are one cream plate with a leaf-green rim, lit from the
-- top (the light does not change along it, so the pieces meet without a seam).
local function itemTipPlate(c, x)
  c:layer(function()
    c:roundrect(x, 3, 232, 24, 10)
    c:stroke(S.edge(P.leaf), 3, true)
    c:fill(c:linear(0, 3, 0, 27, {{0, shade(P.cream, 0.06)}, {1, shade(P.cream, -0.04)}}))
    c:roundrect(x + 3, 6, 226, 18, 7)
    c:stroke(fade(P.leaf, 0.35), 1.2)
  end, {shadow = {1, 2, 2, fade(P.shadow, 0.3)}})
end

image{name = "ui/hud/item_tooltip", w = 240, h = 32, draw = function(c) itemTipPlate(c, 3) end}
image{name = "ui/hud/item_tooltip_end", w = 16, h = 32, draw = function(c) itemTipPlate(c, 3 - 224) end}

-- The warning: a butter note with a little bell of a flower.
image{name = "ui/hud/warning_frame", w = 320, h = 72, draw = function(c)
  B.card(c, 4, 4, 306, 58, mix(P.cream, P.butter, 0.35), P.apricot)
  c:newpath(); c:circle(32, 33, 14)
  S.outlined(c, P.apricot, 1.2, c:radial(27, 28, 0, 32, 33, 15, {{0, shade(P.apricot, 0.4)}, {1, P.apricot}}))
  c:newpath(); c:roundrect(29.8, 23, 4.4, 12, 2.2); c:fill(P.ink)
  c:newpath(); c:circle(32, 40, 2.5); c:fill(P.ink)
end}

-- The money's plate: wood with a golden coin at its left end.
image{name = "ui/hud/money_plate", w = 150, h = 44, draw = function(c)
  c:layer(function()
    c:roundrect(4, 5, 137, 31, 15.5)
    K.solid(c, P.bark_light, 1.5, 4, 5, 137, 31, 0.25)
    c:roundrect(30, 9.5, 105, 22, 11)
    c:fill(fade(P.cream, 0.85))
  end, {shadow = {2, 2, 2.5, fade(P.shadow, 0.3)}})
  B.coin(c, 20, 20.5, 13)
end}
