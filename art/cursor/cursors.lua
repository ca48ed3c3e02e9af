-- The mouse cursors: a plump arrow with a cream body and a leaf-green
-- outline. cursor01 is the normal pointer, cursor02 the one shown
-- while the button is held (squeezed a little, blossom pink). The tip is the
-- hot spot (22, 16). The images are colour-keyed: pixels are opaque or the
-- key colour, so the arrow has a crisp outline and no soft shadow.
local P = include("palette")
local S = include("shapes")

local function arrow(c, col, squeeze)
  c:save()
  c:translate(22, 16)
  c:scale(squeeze, squeeze)
  c:rotate(-0.42)
  c:newpath()
  c:move(0, 0)
  c:line(15, 17)
  c:line(7.5, 17.5)
  c:line(11, 26)
  c:line(5.5, 28.5)
  c:line(2, 20)
  c:line(-4.5, 25.5)
  c:close()
  c:restore()
  c:stroke(S.edge(col), 5, true)
  c:fill(c:linear(16, 10, 36, 40, {{0, P.cream}, {1, shade(col, 0.6)}}))
  -- a glint along the top edge
  c:move(23.5, 20); c:line(27, 25)
  c:stroke(P.cream, 1.6)
end

image{name = "cursor/cursor01", w = 48, h = 48, colorkey = true, draw = function(c)
  arrow(c, P.leaf, 1)
end}

image{name = "cursor/cursor02", w = 48, h = 48, colorkey = true, draw = function(c)
  arrow(c, P.rose, 0.9)
end}
