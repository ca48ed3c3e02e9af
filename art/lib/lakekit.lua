-- The lake's area overlays: the lake's cells (14 rectangles of the 80 x 80
-- cell grid) glazed and outlined, drawn over the lake while the player holds
-- something to place, so the lake's edge is plain to see. Returns a function
-- (look, asset); the look sets the colour ("positive" a cool water glaze,
-- "negative" a rose one), the grid drawn on the water (the 20-pixel cells
-- for one-cell items, the 40-pixel tiles for the others) and, for the tree
-- sprout's look, the band round the lake where a tree's cross would reach
-- into the water. Every overlay answers to "PositiveDrag" and
-- "NegativeDrag" (the same picture: the asset is chosen by the situation).
-- Registration point: world point (820, 760), where the game places them.
local P = include("palette")
local S = include("shapes")
local K = include("plantkit")

-- The lake's cells: {x from, x to, y from, y to}, inclusive.
local lake = include("pond").cells
local CELL, MARGIN = 20, 44
-- the canvas covers cells 26..55 and rows 22..53 with a margin round them
local X0, Y0 = 26 * CELL - MARGIN, 22 * CELL - MARGIN
local W, H = 30 * CELL + 2 * MARGIN, 32 * CELL + 2 * MARGIN

local function lakePath(c, grow)
  c:newpath()
  for k = 1, table.getn(lake) do
    local L = lake[k]
    local x, y = L[1] * CELL - X0, L[3] * CELL - Y0
    local w, h = (L[2] - L[1] + 1) * CELL, (L[4] - L[3] + 1) * CELL
    if grow then
      -- a tree's cross reaches two cells out along the rows and the columns
      c:rect(x - grow, y, w + 2 * grow, h)
      c:rect(x, y - grow, w, h + 2 * grow)
    else
      c:rect(x, y, w, h)
    end
  end
end

-- An outline round the union of the path's shapes only (not between them).
local function rim(c, path, col, width, opacity)
  c:layer(function()
    path(); c:stroke(col, width * 2, true)
    c:erase()
  end, {opacity = opacity})
end

return function(look, asset)
  local negative = (look == "negative")
  local glaze = negative and P.pink_light or P.sky_light
  local edge = negative and S.edge(P.rose) or P.sky_deep
  local step = (look == "tile" or look == "negative_tile") and 40 or 20
  if look == "negative_tile" then negative = true; glaze = P.pink_light; edge = S.edge(P.rose) end
  local draw = function(c)
    if look == "sprout" then
      -- the band where a tree's cross would reach into the water
      c:layer(function()
        lakePath(c, 2 * CELL); c:fill(P.butter)
      end, {opacity = 0.28})
      rim(c, function() lakePath(c, 2 * CELL) end, shade(P.butter, -0.3), 1.5, 0.7)
    end
    c:layer(function()
      lakePath(c); c:fill(glaze)
    end, {opacity = negative and 0.3 or 0.42})
    -- the grid of the cells (or tiles) on the water
    c:save()
    lakePath(c); c:clip()
    c:newpath()
    for x = X0 - math.mod(X0, step), X0 + W, step do
      c:move(x - X0, 0); c:line(x - X0, H)
    end
    for y = Y0 - math.mod(Y0, step), Y0 + H, step do
      c:move(0, y - Y0); c:line(W, y - Y0)
    end
    c:stroke(fade(P.cream, 0.25), 1)
    if negative then
      -- diagonal stripes: the water is no place for it
      c:newpath()
      for d = -H, W, 16 do
        c:move(d, H); c:line(d + H, 0)
      end
      c:stroke(fade(shade(P.rose, 0.1), 0.45), 4)
    end
    c:restore()
    rim(c, function() lakePath(c) end, edge, 2.5, 0.85)
  end
  K.sheet{name = asset, w = W, h = H, regx = 820 - X0, regy = 760 - Y0, list = {
    {name = negative and "NegativeDrag" or "PositiveDrag", draw = draw},
    {name = negative and "PositiveDrag" or "NegativeDrag", as = negative and "NegativeDrag" or "PositiveDrag"},
  }}
end
