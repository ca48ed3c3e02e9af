-- The ground a tree takes: the cross of 2 x 2 cell tiles round its block
-- (its own tile and one tile on each side) that no other tree may share,
-- shown while the gardener handles a tree sprout ("PositiveOccupation").
-- Registration point: the centre of the tree's block.
local P = include("palette")
local S = include("shapes")
local K = include("plantkit")

K.sheet{name = "anim/area_tree", w = 132, h = 132, regx = 66, regy = 66, list = {
  {name = "PositiveOccupation", draw = function(c)
    c:translate(66, 66)
    local function cross()
      c:newpath()
      c:roundrect(-60, -20, 120, 40, 8)
      c:roundrect(-20, -60, 40, 120, 8)
    end
    -- a soft green glaze with a deeper rim, lines between the tiles
    c:layer(function()
      cross(); c:fill(P.leaf_light)
    end, {opacity = 0.35})
    c:layer(function()
      cross(); c:stroke(S.edge(P.leaf), 5, true)
      c:erase()
    end, {opacity = 0.8})
    c:newpath()
    c:move(-20, -20); c:line(-20, 20); c:move(20, -20); c:line(20, 20)
    c:move(-20, -20); c:line(20, -20); c:move(-20, 20); c:line(20, 20)
    c:stroke(fade(P.cream, 0.45), 1.2)
  end},
}}
