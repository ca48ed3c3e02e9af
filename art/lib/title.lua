-- The game's title lettering: plump bubble letters in the garden's colours,
-- each with an outline of its own hue, lit from the top left, with a soft
-- gloss. Used by the main menu's title image and the splash screen.
local P = include("palette")
local S = include("shapes")
local T = {}

T.U = 56          -- x-height in pixels
T.BASE = 212      -- baseline (screen y)
local SW = 22         -- letter stroke width
local OW = 3.5        -- outline width

-- Centre lines of the letters in x-height units, baseline at 0, up negative.
local glyphs = {
  V = {w = 0.9, draw = function(c) c:move(0, -1.5); c:line(0.45, 0); c:line(0.9, -1.5) end},
  e = {w = 1, draw = function(c)
    c:move(0.02, -0.5); c:line(0.98, -0.5)
    c:arcn(0.5, -0.5, 0.5, 0, 0.75)
  end},
  r = {w = 0.65, draw = function(c)
    c:move(0, 0); c:line(0, -1)
    c:move(0, -0.55); c:curve(0.1, -0.95, 0.4, -1.05, 0.65, -0.9)
  end},
  d = {w = 1, draw = function(c)
    c:arc(0.5, -0.5, 0.5, 0, 2 * math.pi); c:close()
    c:move(1, -1.6); c:line(1, 0)
  end},
  a = {w = 0.9, draw = function(c)
    c:arc(0.45, -0.5, 0.45, 0, 2 * math.pi); c:close()
    c:move(0.9, -1); c:line(0.9, 0)
  end},
  l = {w = 0.25, draw = function(c) c:move(0, -1.6); c:line(0, -0.2); c:curve(0, 0.02, 0.15, 0.02, 0.25, -0.06) end},
  u = {w = 1, draw = function(c)
    c:move(0, -1); c:line(0, -0.5)
    c:arcn(0.5, -0.5, 0.5, math.pi, 0)
    c:move(1, -1); c:line(1, 0)
  end},
  n = {w = 1, draw = function(c)
    c:move(0, 0); c:line(0, -1)
    c:move(0, -0.5); c:arc(0.5, -0.5, 0.5, math.pi, 2 * math.pi); c:line(1, 0)
  end},
}

-- Left edges (screen x) and colours; the "a" bowl is centred on x 433, the
-- "u" on x 539. Each letter nods a little above or below the baseline.
local letters = {
  {"V", 101, P.leaf, 0},
  {"e", 178, P.rose, 3},
  {"r", 261, P.sun, -2},
  {"d", 325, P.sky_deep, 2},
  {"a", 408, P.apricot, 0},
  {"l", 481, P.leaf, -3},
  {"u", 511, P.sky, 0},
  {"n", 591, P.lavender, 3},
  {"e", 671, P.grass, -1},
}

local function glyphPath(c, L)
  c:save()
  c:translate(L[2], T.BASE + L[4])
  c:scale(T.U, T.U)
  glyphs[L[1]].draw(c)
  c:restore()
end

-- Draws the word with the letters where the main menu has them on screen
-- (baseline y 212, "a" bowl centred on x 433); translate and scale the canvas
-- to place it elsewhere.
function T.draw(c)
  local U, BASE = T.U, T.BASE
  c:layer(function()
    for i = 1, table.getn(letters) do
      local L = letters[i]
      local col = L[3]
      -- outline, then the lit body, then a soft gloss along the top left
      c:newpath(); glyphPath(c, L)
      c:stroke(S.edge(col), SW + 2 * OW)
      c:newpath(); glyphPath(c, L)
      local x0 = L[2] - SW / 2
      c:stroke(c:linear(x0, BASE - 1.6 * U, x0 + U * 0.6, BASE + SW / 2,
                        {{0, shade(col, 0.35)}, {0.6, col}, {1, shade(col, -0.12)}}), SW)
      c:layer(function()
        c:save(); c:translate(-SW * 0.16, -SW * 0.2)
        c:newpath(); glyphPath(c, L)
        c:restore()
        c:stroke(fade(P.cream, 0.75), SW * 0.28)
      end, {blur = 1.2, opacity = 0.8})
    end
  end, {shadow = {4, 5, 4, fade(P.shadow, 0.45)}})
end

return T

