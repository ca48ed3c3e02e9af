-- The park's stone wall, drawn in world coordinates so that its pieces,
-- placed where the game puts them, meet without a seam: piers every 80
-- pixels, a cream coping and flowers here and there.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local W = {}

local face = mix(P.stone, P.earth_light, 0.3)
local cap = P.cream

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
    -- a pier the piece's start would cut is left to the corner post
    if x - 9 >= x0 then W.pier(c, x, base, nil, face_h) end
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

-- A side wall seen from above, along x = cx from y0 to y1 (clipped there);
-- inner is +1 when the park lies to the right (the left wall), -1 when to
-- the left. corner (the piece that meets the front wall) ends the wall at
-- its top with a post like the front wall's piers, its foot on y = corner,
-- rising corner_h pixels (30 when not given).
function W.side(c, cx, y0, y1, inner, corner, corner_h)
  c:save()
  c:newpath(); c:rect(cx - 40, y0, 80, y1 - y0); c:clip()
  -- the shadow it casts on the lawn, the inner face, the coping
  c:newpath(); c:rect(cx + inner * 10, y0 - 10, inner * 7, y1 - y0 + 20); c:fill(fade(P.shadow, 0.22))
  c:newpath(); c:rect(cx - 10, y0 - 10, 20, y1 - y0 + 20); c:fill(face)
  local first = math.floor((y0 - 40) / 14)
  for k = first, math.floor((y1 + 40) / 14) do
    local y = k * 14
    c:newpath(); c:move(cx - 10, y); c:line(cx + 10, y); c:stroke(fade(S.edge(face), 0.3), 1)
  end
  c:newpath(); c:rect(cx - 6, y0 - 10, 12, y1 - y0 + 20); c:fill(cap)
  c:newpath(); c:move(cx - 6, y0 - 10); c:line(cx - 6, y1 + 10); c:move(cx + 6, y0 - 10); c:line(cx + 6, y1 + 10)
  c:stroke(S.edge(cap), 0.9)
  c:newpath(); c:move(cx - 10, y0 - 10); c:line(cx - 10, y1 + 10); c:move(cx + 10, y0 - 10); c:line(cx + 10, y1 + 10)
  c:stroke(S.edge(face), 1)
  for k = math.floor((y0 - 80) / 80), math.floor((y1 + 80) / 80) do
    local y = k * 80 + 40
    c:newpath(); c:roundrect(cx - 10, y - 9, 20, 18, 3); K.solid(c, face, 0.8, cx - 10, y - 9, 20, 18, 0.2)
    c:newpath(); c:circle(cx, y, 6); K.solid(c, cap, 0.8, cx - 6, y - 6, 12, 12, 0.35)
    if math.mod(k, 2) == 1 then
      for j = 0, 4 do
        c:newpath(); S.leaf(c, cx + inner * 9, y + 18 + j * 5, inner > 0 and (0.4 + j * 0.2) or (2.7 - j * 0.2), 6, 4)
        S.outlined(c, P.leaf, 0.5, P.leaf_light)
      end
      c:newpath(); c:circle(cx + inner * 12, y + 24, 2.2); c:fill(P.lilac)
    end
  end
  c:restore()
  if corner then
    c:save()
    c:newpath(); c:rect(cx - 40, y0 - 60, 80, y1 - y0 + 60); c:clip()
    W.pier(c, cx, corner, 11, corner_h)
    c:restore()
  end
end

return W
