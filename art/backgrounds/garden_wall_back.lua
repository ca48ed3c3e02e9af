-- The park's back wall along the bottom of the garden, in three pieces
-- "backgrounds/wall_back_01" to "_03" that the garden centres at x 255, 768
-- and 1280 on y 1514. Like the other walls it is drawn in world coordinates
-- (the front wall's look: stone courses, a cream coping, piers with ball
-- caps and ivy), and each piece covers exactly its own stretch so the pieces
-- meet without a seam or an overlap: the first is 514 wide (x -2 to 512)
-- because it is centred one pixel left of the others, the others 512
-- (512 to 1024, 1024 to 1536). Like the front wall it runs between the
-- side streets' edges and ends in corner posts on the side walls, covering
-- their ends; the side streets' walkers pass beside it.
local W = include("wall")

local H = 80
local TOP = 1514 - H / 2
-- The wall's foot lies below the bottom of the view (y 1536): the view
-- shows the coping, the piers and the upper courses.
local BASE = W.BACK_FOOT
local LEFT, RIGHT = W.LEFT_STREET_EDGE, W.RIGHT_STREET_EDGE

local pieces = {{-2, 512}, {512, 1024}, {1024, 1536}}
for k = 1, 3 do
  local x0, x1 = pieces[k][1], pieces[k][2]
  image{name = string.format("backgrounds/wall_back_%02d", k), w = x1 - x0, h = H, draw = function(c)
    c:translate(-x0, -TOP)
    -- the whole wall, clipped to this piece: what a piece shows does not
    -- depend on where the pieces meet; nothing of it, not even the corner
    -- posts' outlines, reaches into the side streets
    local from, to = math.max(x0, LEFT), math.min(x1, RIGHT)
    c:newpath(); c:rect(from, TOP, to - from, H); c:clip()
    W.front(c, LEFT, RIGHT, BASE)
    -- corner posts where the side walls come in, like the front corners'
    W.pier(c, W.LEFT_CORNER, BASE)
    W.pier(c, W.RIGHT_CORNER, BASE)
  end}
end
