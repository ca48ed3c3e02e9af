-- The shop's pictures of its 36 items, under the names of the widgets that
-- show them:
--   ui/shop/<picture>        the item alone, 48 x 48 ("ShovelImg", ...)
--   ui/shop/<stem>Button_<state>
--                            the item on its slot in the shop bar, 56 x 56:
--                            normal, rollover (a warm glow), pressed (deeper,
--                            pushed down) and greyed (faded: the shop shows it
--                            while the item costs more than the money)
--   ui/shop/<icon>           the item for its shop tooltip, 40 x 40
--   ui/shop/<icon>Msg        the item on a sunny medallion for the new-item
--                            message, 64 x 64 (the 31 items a garden unlocks)
local P = include("palette")
local S = include("shapes")
local I = include("shopitems")

local grey = rgb(196, 200, 186)

-- The slot under an item in the shop bar, in a state.
local function slot(c, st)
  local face = P.cream
  local rim = P.leaf
  if st == "rollover" then
    face = mix(P.cream, P.butter, 0.35)
  elseif st == "pressed" then
    face = shade(mix(P.cream, P.earth_light, 0.3), -0.04)
    rim = shade(P.leaf, -0.12)
  elseif st == "greyed" then
    face = mix(P.cream, grey, 0.55)
    rim = mix(P.leaf, grey, 0.7)
  end
  local dy = (st == "pressed") and 1 or 0
  if st == "rollover" then
    c:layer(function()
      c:roundrect(3, 3, 50, 50, 13)
      c:stroke(P.butter, 4)
    end, {blur = 2})
  end
  c:layer(function()
    c:roundrect(4, 3 + dy, 48, 48, 12)
    c:stroke(S.edge(rim), 5, true)
    c:fill(c:linear(0, 3, 0, 51, {{0, shade(face, 0.06)}, {0.55, face}, {1, shade(face, -0.1)}}))
    -- a soft inner rim in the rim's green, and the light on the top edge
    c:roundrect(6.5, 5.5 + dy, 43, 43, 10)
    c:stroke(fade(rim, 0.45), 1.5)
    c:move(12, 6.5 + dy); c:line(44, 6.5 + dy)
    c:stroke(fade(P.petal, 0.8), 1.5)
  end, {shadow = (st == "pressed") and {0, 1, 1, fade(P.shadow, 0.3)} or {1, 2, 2, fade(P.shadow, 0.3)}})
end

local states = {"normal", "rollover", "pressed", "greyed"}

for k = 1, table.getn(I.items) do
  local it = I.items[k]
  image{name = "ui/shop/" .. it[3], w = 48, h = 48, draw = function(c)
    c:translate(24, 24)
    I.draw(c, k, 1.05)
  end}
  for s = 1, 4 do
    local st = states[s]
    image{name = "ui/shop/" .. it[2] .. "Button_" .. st, w = 56, h = 56, draw = function(c)
      slot(c, st)
      c:translate(28, 27 + ((st == "pressed") and 1 or 0))
      if st == "greyed" then
        c:layer(function() I.draw(c, k, 0.95) end, {opacity = 0.42})
      else
        I.draw(c, k, (st == "rollover") and 1.0 or 0.95)
      end
    end}
  end
  image{name = "ui/shop/" .. it[4], w = 40, h = 40, draw = function(c)
    c:translate(20, 20)
    I.draw(c, k, 0.88)
  end}
  if it[5] then
    image{name = "ui/shop/" .. it[5], w = 64, h = 64, draw = function(c)
      -- a round sky medallion with soft rays of sunlight behind the item
      c:layer(function()
        c:circle(31, 30, 27)
        S.outlined(c, P.leaf, 1.6, c:radial(25, 23, 2, 31, 30, 28, {{0, P.cloud}, {0.6, P.sky_light}, {1, mix(P.sky_light, P.sky, 0.45)}}))
        c:newpath()
        for r = 0, 11 do
          local a = r * math.pi / 6 + 0.13
          c:move(31, 30)
          c:line(31 + math.cos(a - 0.1) * 25, 30 + math.sin(a - 0.1) * 25)
          c:line(31 + math.cos(a + 0.1) * 25, 30 + math.sin(a + 0.1) * 25)
          c:close()
        end
        c:fill(fade(P.butter, 0.22))
        c:circle(31, 30, 23.5)
        c:stroke(fade(P.cloud, 0.7), 1.2)
      end, {shadow = {1, 2, 2, fade(P.shadow, 0.3)}})
      c:translate(31, 30)
      I.draw(c, k, 1.15)
    end}
  end
end
