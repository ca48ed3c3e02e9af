-- The little balloons that float over a plant: a rounded balloon on a short
-- wavy string, bobbing gently. Registration point: the string's end, which
-- the game puts just above and right of the plant's centre, so the balloon
-- floats over the plant.
local P = include("palette")
local S = include("shapes")
local B = {}

B.W, B.H, B.RX, B.RY = 52, 68, 26, 64

-- Balloons are drawn at this scale on their sheets: a bed of thirsty plants
-- (40 pixels apart) shows a row of small balloons, not a wall that hides
-- the flowers under it.
B.SCALE = 0.6

-- The sheet size and registration point of a balloon drawn at B.SCALE.
function B.sheet(w, h, rx, ry)
  local s = B.SCALE
  return math.ceil(w * s), math.ceil(h * s), math.floor(rx * s + 0.5), math.floor(ry * s + 0.5)
end

-- A frame function that draws `draw` at B.SCALE.
function B.scaled(draw)
  return function(c, i, n)
    c:save()
    c:scale(B.SCALE, B.SCALE)
    draw(c, i, n)
    c:restore()
  end
end

-- Draws the balloon (colour col) bobbing by dy and swaying by sx, then calls
-- icon(c, cx, cy) to draw what it shows at its middle.
function B.balloon(c, col, dy, sx, icon)
  local cx, cy = B.RX + sx, 24 + dy
  -- the string, from the knot down to the registration point
  c:newpath()
  c:move(cx, cy + 21)
  c:curve(cx + 4, cy + 28, B.RX - 4, B.RY - 12, B.RX, B.RY)
  c:stroke(fade(S.edge(col), 0.8), 1.2)
  c:layer(function()
    c:newpath()
    c:move(cx, cy - 19)
    c:curve(cx + 12, cy - 19, cx + 17, cy - 9, cx + 17, cy - 1)
    c:curve(cx + 17, cy + 10, cx + 8, cy + 18, cx, cy + 19)
    c:curve(cx - 8, cy + 18, cx - 17, cy + 10, cx - 17, cy - 1)
    c:curve(cx - 17, cy - 9, cx - 12, cy - 19, cx, cy - 19)
    c:close()
    S.outlined(c, col, 1.4, c:radial(cx - 6, cy - 8, 1, cx, cy, 22, {{0, shade(col, 0.4)}, {1, shade(col, -0.04)}}))
    -- the knot
    c:newpath(); c:move(cx - 3, cy + 23); c:line(cx + 3, cy + 23); c:line(cx, cy + 18); c:close()
    S.outlined(c, col, 0.8, shade(col, -0.1))
    if icon then icon(c, cx, cy) end
    -- a shine at the top left
    c:newpath(); c:ellipse(cx - 8, cy - 10, 3.2, 5)
    c:fill(fade(P.cream, 0.75))
  end, {shadow = {2, 3, 3, fade(P.shadow, 0.25)}})
end

-- A water drop centred at (x, y), filled to `level` (0..1) with water.
function B.drop(c, x, y, level, col)
  local function path()
    c:newpath()
    c:move(x, y - 11)
    c:curve(x + 3, y - 6, x + 8, y - 1, x + 8, y + 4)
    c:curve(x + 8, y + 9, x + 4, y + 12, x, y + 12)
    c:curve(x - 4, y + 12, x - 8, y + 9, x - 8, y + 4)
    c:curve(x - 8, y - 1, x - 3, y - 6, x, y - 11)
    c:close()
  end
  path()
  c:fill(fade(P.cream, 0.85))
  if level > 0 then
    c:save()
    path(); c:clip()
    local top = y + 12 - 23 * level
    c:newpath(); c:rect(x - 9, top, 18, 24)
    c:fill(c:linear(x - 8, top, x + 8, y + 12, {{0, shade(col, 0.3)}, {1, col}}))
    c:newpath(); c:ellipse(x, top, 9, 1.5)
    c:fill(shade(col, 0.45))
    c:restore()
  end
  path()
  c:stroke(S.edge(col), 1.4)
  c:newpath(); c:ellipse(x - 3.5, y + 2, 1.4, 2.6)
  c:fill(fade(P.cream, 0.9))
end

-- The bob of frame i of n: a small rise and fall, and a sway of the body.
function B.bob(i, n)
  local a = 2 * math.pi * (i - 1) / n
  return -1.6 * math.sin(a), 1.2 * math.sin(a + 1)
end

return B
