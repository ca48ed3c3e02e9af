-- The park's stone wall, drawn in world coordinates so that its pieces,
-- placed where the game puts them, meet without a seam: piers every 80
-- pixels, a cream coping and flowers here and there.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local W = {}

local face = mix(P.stone, P.earth_light, 0.3)
local cap = P.cream

-- Where the side walls stand. The view shows the world from x 0 to 1536;
-- the side streets' walkers have their feet on x 15 and 1520 and are up to
-- 32 pixels wide, so the left street takes x 0 to 31 and the right one x 1504
-- to 1536. Each side wall rises from the street's edge into the park,
-- SIDE_WIDTH pixels thick: from x 31 to 43 on the left, from 1492 to 1504 on
-- the right. On the right it stands in the fence columns where nothing is
-- placed; on the left its last 3 pixels reach into column 2 (x 40 to 60),
-- the first where visitors walk and things are placed: between the
-- street's walkers and that column's there is no room for a wall. The corner
-- posts where they meet the front and the back wall stand on them, from
-- the street's edge in.
W.LEFT_STREET_EDGE = 31
W.RIGHT_STREET_EDGE = 1504
W.SIDE_WIDTH = 12
W.LEFT_CORNER = W.LEFT_STREET_EDGE + 9
W.RIGHT_CORNER = W.RIGHT_STREET_EDGE - 9
-- The back wall's foot, below the bottom of the view: the side walls end
-- under its corner posts, and leave out the post that would stand on top
-- of one.
W.BACK_FOOT = 1544

-- A pier of the front wall at x, its foot on y = base: a square post with a
-- cap and a stone ball, its body rising height pixels (30 when not given)
-- and its cap above that.
function W.pier(c, x, base, half, height)
  local top = base - (height or 30)
  local h = half or 7
  c:newpath(); c:rect(x - h, top - 10, 2 * h, base - top + 10); K.solid(c, face, 0.8, x - h, top - 10, 2 * h, base - top + 10, 0.2)
  c:newpath(); c:roundrect(x - h - 2, top - 14, 2 * h + 4, 5, 2); K.solid(c, cap, 0.8, x - h - 2, top - 14, 2 * h + 4, 5)
  c:newpath(); c:circle(x, top - 19, 5.5); K.solid(c, cap, 0.8, x - 5.5, top - 24.5, 11, 11, 0.35)
end

-- A wall along the top or bottom of the park: its foot on y = base, its face
-- height pixels tall (30 when not given, four courses of stone) under a
-- coping 8 pixels deep, its piers rising 8 pixels above the coping, from x0
-- to x1 (the drawing is clipped there).
function W.front(c, x0, x1, base, height)
  c:save()
  c:newpath(); c:rect(x0, base - 80, x1 - x0, 100); c:clip()
  local face_h = height or 30
  local top = base - face_h
  c:newpath(); c:rect(x0 - 10, base - 2, x1 - x0 + 20, 6); c:fill(fade(P.shadow, 0.25))
  c:newpath(); c:rect(x0 - 10, top, x1 - x0 + 20, face_h); c:fill(face)
  -- courses of stone
  for row = 0, math.floor((face_h - 2) / 7) - 1 do
    local y = top + 3 + row * 7
    c:newpath(); c:move(x0 - 10, y + 6.5); c:line(x1 + 10, y + 6.5); c:stroke(fade(S.edge(face), 0.35), 1)
    local first = math.floor((x0 - 40) / 16)
    for k = first, math.floor((x1 + 40) / 16) do
      local x = k * 16 + math.mod(row, 2) * 8
      c:newpath(); c:move(x, y); c:line(x, y + 6.5); c:stroke(fade(S.edge(face), 0.3), 1)
      if math.mod(k * 7 + row * 3, 5) == 0 then
        c:newpath(); c:roundrect(x + 2, y + 1, 12, 4.5, 2); c:fill(fade(P.cream, 0.25))
      end
    end
  end
  c:newpath(); c:rect(x0 - 10, top - 7, x1 - x0 + 20, 8); c:fill(cap)
  c:newpath(); c:rect(x0 - 10, top + 1, x1 - x0 + 20, 2); c:fill(shade(cap, -0.18))
  c:newpath(); c:move(x0 - 10, top - 7); c:line(x1 + 10, top - 7); c:stroke(S.edge(cap), 1)
  c:newpath(); c:move(x0 - 10, base); c:line(x1 + 10, base); c:stroke(fade(S.edge(face), 0.6), 1.2)
  -- piers with ball caps, and ivy tumbling between them
  for k = math.floor((x0 - 80) / 80), math.floor((x1 + 80) / 80) do
    local x = k * 80 + 40
    -- a pier the piece's start would cut, or one beside a corner post, is
    -- left to the corner post
    local nearCorner = math.abs(x - W.LEFT_CORNER) < 20 or math.abs(x - W.RIGHT_CORNER) < 20
    if x - 9 >= x0 and not nearCorner then W.pier(c, x, base, nil, face_h) end
    local ivy = x + 40
    if math.mod(k, 2) == 0 then
      for j = 0, 5 do
        c:newpath(); S.leaf(c, ivy - 10 + j * 4, top - 4 + math.mod(j, 3) * 5, 1.3 + j * 0.3, 6, 4)
        S.outlined(c, P.leaf, 0.5, math.mod(j, 2) == 0 and P.leaf_light or P.leaf)
      end
      c:newpath(); c:circle(ivy - 3, top - 5, 2.4); c:circle(ivy + 6, top, 2)
      c:fill(P.pink)
    end
  end
  c:restore()
end

-- A side wall seen from above, its street face on x = edge, SIDE_WIDTH
-- pixels thick towards the park, from y0 to y1 (clipped there); inner is +1
-- when the park lies to the right (the left wall), -1 when to the left.
-- Nothing of it, not even its posts, reaches over the edge into the street.
-- corner (the piece that meets the front wall) ends the wall at its top with
-- a post like the front wall's piers, its foot on y = corner, rising
-- corner_h pixels (30 when not given).
function W.side(c, edge, y0, y1, inner, corner, corner_h)
  local a = inner > 0 and edge or edge - W.SIDE_WIDTH
  local b = a + W.SIDE_WIDTH
  local cx = (a + b) / 2
  c:save()
  -- clipped to the street's edge and the park beside it
  c:newpath(); c:rect(inner > 0 and a or b - 40, y0, 40, y1 - y0); c:clip()
  -- the shadow it casts on the lawn, the wall's face, the coping
  c:newpath(); c:rect(inner > 0 and b or a - 6, y0 - 10, 6, y1 - y0 + 20); c:fill(fade(P.shadow, 0.22))
  c:newpath(); c:rect(a, y0 - 10, b - a, y1 - y0 + 20); c:fill(face)
  local first = math.floor((y0 - 40) / 14)
  for k = first, math.floor((y1 + 40) / 14) do
    local y = k * 14
    c:newpath(); c:move(a, y); c:line(b, y); c:stroke(fade(S.edge(face), 0.3), 1)
  end
  c:newpath(); c:rect(cx - 3.5, y0 - 10, 7, y1 - y0 + 20); c:fill(cap)
  c:newpath(); c:move(cx - 3.5, y0 - 10); c:line(cx - 3.5, y1 + 10); c:move(cx + 3.5, y0 - 10); c:line(cx + 3.5, y1 + 10)
  c:stroke(S.edge(cap), 0.9)
  c:newpath(); c:move(a + 0.5, y0 - 10); c:line(a + 0.5, y1 + 10); c:move(b - 0.5, y0 - 10); c:line(b - 0.5, y1 + 10)
  c:stroke(S.edge(face), 1)
  -- posts every 80 pixels, flush with the street face and standing out
  -- two pixels into the park
  local pa, pb = inner > 0 and a or a - 2, inner > 0 and b + 2 or b
  local pc = (pa + pb) / 2
  for k = math.floor((y0 - 80) / 80), math.floor((y1 + 80) / 80) do
    local y = k * 80 + 40
    if y <= W.BACK_FOOT - 80 then
      c:newpath(); c:roundrect(pa + 0.5, y - 8, pb - pa - 1, 16, 3); K.solid(c, face, 0.8, pa, y - 8, pb - pa, 16, 0.2)
      c:newpath(); c:circle(pc, y, 4.6); K.solid(c, cap, 0.8, pc - 4.6, y - 4.6, 9.2, 9.2, 0.35)
    end
    if math.mod(k, 2) == 1 then
      for j = 0, 4 do
        c:newpath(); S.leaf(c, cx + inner * 8, y + 18 + j * 5, inner > 0 and (0.4 + j * 0.2) or (2.7 - j * 0.2), 6, 4)
        S.outlined(c, P.leaf, 0.5, P.leaf_light)
      end
      c:newpath(); c:circle(cx + inner * 11, y + 24, 2.2); c:fill(P.lilac)
    end
  end
  c:restore()
  if corner then
    c:save()
    c:newpath(); c:rect(inner > 0 and a or b - 40, y0 - 60, 40, y1 - y0 + 60); c:clip()
    W.pier(c, inner > 0 and W.LEFT_CORNER or W.RIGHT_CORNER, corner, nil, corner_h)
    c:restore()
  end
end

return W
