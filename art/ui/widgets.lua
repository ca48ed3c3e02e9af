-- The window toolkit's images in the garden's style. Every widget comes in
-- its states: normal, rollover (warmer, lighter), pressed (deeper, pushed
-- down) and disabled (faded towards a soft grey-green).
--   ui/button_*            a plump leaf-green pill, 200 x 52
--   ui/checkbox_*          a rounded box, a leaf tick when on, 32 x 32
--   ui/radio_*             a round button, a blossom dot when on, 32 x 32
--   ui/slider_rail_*       start cap, middle (stretched) and end cap, 16 x 12,
--                          authored for a vertical rail
--   ui/slider_thumb_*      a round wooden knob, 28 x 28
--   ui/textfield_*         a cream inset field, 240 x 36
--   ui/dialog_panel        a parchment panel with a leafy border, 480 x 340
--   ui/tutorial_panel      the same at three quarters, cut to 360 x 160
local P = include("palette")
local S = include("shapes")
local B = include("uikit")

local states = {"normal", "rollover", "pressed", "disabled"}

-- Widget states' tones and shadows are the interface kit's.
local tone, shadowOf = B.tone, B.shadow

-- Buttons: the label is a separate text window; the face leaves it room.
for k = 1, 4 do
  local st = states[k]
  image{name = "ui/button_" .. st, w = 200, h = 52, draw = function(c)
    local col = tone(P.leaf, st)
    local dy = (st == "pressed") and 2 or 0
    c:layer(function()
      c:roundrect(5, 4 + dy, 188, 40, 20)
      S.outlined(c, col, 2.5, c:linear(0, 4 + dy, 0, 44 + dy, {{0, shade(col, 0.35)}, {0.5, col}, {1, shade(col, -0.1)}}))
      -- glossy band across the top
      c:roundrect(16, 8 + dy, 166, 14, 7)
      c:fill(c:linear(0, 8 + dy, 0, 22 + dy, {{0, fade(P.cream, st == "disabled" and 0.25 or 0.6)}, {1, fade(P.cream, 0.05)}}))
      if st == "rollover" then
        -- a warm glow around the edge
        c:roundrect(5, 4, 188, 40, 20)
        c:stroke(fade(P.butter, 0.8), 2)
      end
    end, {shadow = shadowOf(st)})
  end}
end

-- Check boxes and radio buttons: off and on, each in its states.
local function box(c, st, round)
  local col = tone(P.cream, st)
  local edgeCol = tone(P.leaf, st)
  local dy = (st == "pressed") and 1 or 0
  c:newpath()
  if round then c:circle(16, 15 + dy, 11) else c:roundrect(5, 4 + dy, 22, 22, 6) end
  c:stroke(S.edge(edgeCol), 5, true)
  c:fill(c:linear(0, 4, 0, 27, {{0, shade(col, -0.08)}, {1, col}}))
end

local function tick(c, st)
  local col = tone(P.leaf, st)
  c:move(9, 15); c:line(14, 21); c:line(25, 6)
  c:stroke(S.edge(col), 6.5)
  c:move(9, 15); c:line(14, 21); c:line(25, 6)
  c:stroke(shade(col, 0.1), 3.5)
end

local function dot(c, st)
  local col = tone(P.pink, st)
  c:circle(16, 15 + ((st == "pressed") and 1 or 0), 5.5)
  S.outlined(c, col, 1.2, c:radial(14, 13, 0, 16, 15, 6, {{0, shade(col, 0.45)}, {1, col}}))
end

for k = 1, 4 do
  local st = states[k]
  for on = 0, 1 do
    local suffix = (on == 1 and "on_" or "off_") .. st
    image{name = "ui/checkbox_" .. suffix, w = 32, h = 32, draw = function(c)
      c:layer(function()
        box(c, st, false)
        if on == 1 then tick(c, st) end
      end, {shadow = {1, 1.5, 1, fade(P.shadow, st == "disabled" and 0.1 or 0.25)}})
    end}
    image{name = "ui/radio_" .. suffix, w = 32, h = 32, draw = function(c)
      c:layer(function()
        box(c, st, true)
        if on == 1 then dot(c, st) end
      end, {shadow = {1, 1.5, 1, fade(P.shadow, st == "disabled" and 0.1 or 0.25)}})
    end}
  end
end

-- Slider rail: a sunken groove of warm earth in three parts, authored for a
-- vertical rail (width across it, height along it); a horizontal slider draws
-- the pieces turned, so the start cap becomes the left end and the shading
-- across the groove falls from its top edge.
local function rail(c, capStart, capEnd)
  local top = capStart and 2 or -10
  local bottom = capEnd and 10 or 22
  c:newpath()
  c:roundrect(4, top, 8, bottom - top, 4)
  c:stroke(S.edge(P.earth), 3, true)
  c:fill(c:linear(4, 0, 12, 0, {{0, shade(P.earth, -0.15)}, {1, P.earth_light}}))
end
image{name = "ui/slider_rail_start", w = 16, h = 12, draw = function(c) rail(c, true, false) end}
image{name = "ui/slider_rail_middle", w = 16, h = 12, draw = function(c) rail(c, false, false) end}
image{name = "ui/slider_rail_end", w = 16, h = 12, draw = function(c) rail(c, false, true) end}

for k = 1, 4 do
  local st = states[k]
  image{name = "ui/slider_thumb_" .. st, w = 28, h = 28, draw = function(c)
    local col = tone(P.bark_light, st)
    c:layer(function()
      c:circle(14, 13, 10)
      S.outlined(c, col, 2, c:radial(10, 9, 1, 14, 13, 11, {{0, shade(col, 0.45)}, {1, col}}))
      -- a little leaf on the knob
      S.leaf(c, 11, 16, -0.9, 9, 6)
      S.outlined(c, tone(P.leaf, st), 0.8, tone(P.leaf_light, st))
    end, {shadow = shadowOf(st)})
  end}
end

-- Text field: a soft cream inset; focus adds a butter glow.
local fieldStates = {"normal", "focus", "disabled"}
for k = 1, 3 do
  local st = fieldStates[k]
  image{name = "ui/textfield_" .. st, w = 240, h = 36, draw = function(c)
    local col = (st == "disabled") and mix(P.cream, rgb(200, 204, 190), 0.6) or P.cream
    if st == "focus" then
      c:layer(function()
        c:roundrect(3, 3, 234, 30, 10)
        c:stroke(P.butter, 4)
      end, {blur = 1.5})
    end
    c:roundrect(4, 4, 232, 28, 9)
    c:stroke(S.edge(P.earth_light), 3, true)
    c:fill(c:linear(0, 4, 0, 32, {{0, shade(col, -0.1)}, {0.3, col}, {1, col}}))
  end}
end

-- Dialog panel: parchment with a leafy green frame and blossoms in the
-- corners, drawn h tall (the frame's pieces keep their distances from the
-- panel's bottom).
local function dialogPanel(c, h)
  c:layer(function()
    c:roundrect(10, 8, 456, h - 22, 26)
    S.outlined(c, P.leaf, 3, c:linear(0, 8, 0, h - 14, {{0, P.leaf_light}, {1, P.leaf}}))
    c:roundrect(24, 22, 428, h - 50, 16)
    S.outlined(c, P.path, 2, c:linear(0, 22, 0, h - 28, {{0, P.cream}, {1, shade(P.path, 0.3)}}))
  end, {shadow = {4, 6, 6, fade(P.shadow, 0.4)}})
  -- vines along the frame
  S.vines(c, random(5), 40, 30, 14, 15, h - 21)
  local corners = {{28, 26}, {448, 26}, {28, h - 32}, {448, h - 32}}
  for k = 1, 4 do
    S.flower(c, corners[k][1], corners[k][2], 15, 5, P.pink, P.butter, k * 0.4, 1, 1.5)
  end
end

image{name = "ui/dialog_panel", w = 480, h = 340, draw = function(c) dialogPanel(c, 340) end}

-- The tutorial's panel: the dialog panel at three quarters of its size,
-- only as tall as the longest step's text and the buttons under it.
image{name = "ui/tutorial_panel", w = 360, h = 160, draw = function(c)
  c:scale(0.75, 0.75)
  dialogPanel(c, 160 / 0.75)
end}
