-- The park's walls: the front wall in three pieces ("Wall_Left",
-- "Wall_Center", "Wall_Right") and the left and right walls in three pieces
-- each ("Wall_Front", "Wall_Center", "Wall_Back"). Each frame is the part of
-- one wall drawn in world coordinates around the point where the game puts
-- that piece, which is its registration point: the front wall's pieces at
-- x 34, 708 and 1028 on y 73 (by the wall's foot); the side walls' at y 43 (41
-- on the right), 517 and 1029 on x 31 and 1505 (1504 for the right back
-- piece), by the wall's street face. Each piece ends exactly where the next
-- one starts, so they meet without a seam (translucent shadows would darken
-- an overlap); the front wall leaves the gap that the entry fills, its ends
-- tucked behind the entry's pillars. The side walls stand beside their
-- streets, not on them (`wall`'s LEFT_STREET_EDGE and RIGHT_STREET_EDGE):
-- the front wall runs from one street's edge to the other, and the side
-- walls' front pieces end at it in a corner post like its piers.
local W = include("wall")
local K = include("kit")

-- The front wall stands between the top street and the lawn: the street's
-- walkers (feet on y 60) pass behind it, and it hides them up to the hips
-- (the longest legs are 24 pixels), so that they show from the waist up on
-- the street beyond it and never seem to stand on its coping (y 36 to 44).
-- Its foot is on y 80, where the park's first walkable row starts.
local BASE = 80
local HEIGHT = 37
local front = {{34, 73, W.LEFT_STREET_EDGE, 452}, {708, 73, 700, 1028}, {1028, 73, 1028, W.RIGHT_STREET_EDGE}}
anim{name = "anim/wall_front_0", w = 500, h = 110, regx = 20, regy = 90, frames = 3,
  script = K.script({{"Wall_Left", {1}}, {"Wall_Center", {2}}, {"Wall_Right", {3}}}),
  draw = function(c, i)
    local p = front[i]
    c:translate(20 - p[1], 90 - p[2])
    W.front(c, p[3], p[4], BASE, HEIGHT)
  end}

local function side(name, edge, pieces, inner)
  anim{name = name, w = 80, h = 680, regx = 40, regy = 80, frames = 3,
    script = K.script({{"Wall_Front", {1}}, {"Wall_Center", {2}}, {"Wall_Back", {3}}}),
    draw = function(c, i)
      local p = pieces[i]
      c:translate(40 - p[1], 80 - p[2])
      W.side(c, edge, p[3], p[4], inner, i == 1 and BASE or nil, HEIGHT)
    end}
end
side("anim/wall_left_0", W.LEFT_STREET_EDGE, {{31, 43, 43, 517}, {31, 517, 517, 1029}, {31, 1029, 1029, 1600}}, 1)
side("anim/wall_right_0", W.RIGHT_STREET_EDGE, {{1505, 41, 41, 517}, {1505, 517, 517, 1029}, {1504, 1029, 1029, 1600}}, -1)
