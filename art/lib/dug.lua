-- Dug earth on a 40 x 40 tile: the patch of loose soil, its crumbs and the
-- pit in its middle (holes, closing holes).
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local D = {}

D.soil = mix(P.earth, P.earth_light, 0.35)
D.margin, D.round = 3, 10

-- Crumbs of soil, in tile coordinates, all inside 5..35 so none crosses
-- into a neighbour.
local crumbs = {}
do
  local r = random(38)
  for k = 1, 14 do
    crumbs[k] = {r(6, 34), r(6, 34), r(1, 1.8), r() < 0.5}
  end
end

-- The bed: joins as in K.patch; pit 0..1 scales the pit (0: none);
-- closing draws a little mound of raked earth where the pit was.
function D.bed(c, joins, pit, closing)
  c:save()
  K.clipTile(c)
  K.patch(c, joins, D.margin, D.round)
  c:stroke(S.edge(P.earth), 2.6, true)
  c:fill(D.soil, true)
  c:clip()
  for k = 1, table.getn(crumbs) do
    local b = crumbs[k]
    c:newpath()
    c:circle(b[1], b[2], b[3])
    c:fill(b[4] and fade(P.earth_light, 0.8) or fade(shade(P.earth, -0.25), 0.55))
  end
  -- furrows raked across the bed, at the same places on every tile
  for y = 9, 31, 11 do
    c:newpath(); c:move(-2, y); c:curve(12, y - 1.5, 28, y + 1.5, 42, y)
    c:stroke(fade(shade(P.earth, -0.2), 0.3), 1.2)
  end
  c:restore()
  if pit > 0 then
    local rx, ry = 11 * pit, 8 * pit
    -- the heaped rim: lighter earth thrown up round the pit
    c:newpath(); c:ellipse(20, 20.5, rx + 3, ry + 2.6)
    c:fill(c:radial(18, 17, 0, 20, 20.5, rx + 3, {{0, shade(D.soil, 0.25)}, {1, shade(D.soil, 0.05)}}))
    -- the pit: its far wall catches the light, its floor lies in shade
    c:newpath(); c:ellipse(20, 21, rx, ry)
    c:fill(c:linear(0, 21 - ry, 0, 21 + ry, {{0, shade(P.earth, -0.28)}, {0.45, shade(P.earth, -0.5)},
                                             {1, shade(P.earth, -0.62)}}))
    c:newpath(); c:ellipse(20, 21, rx, ry)
    c:stroke(fade(shade(P.earth, -0.55), 0.6), 0.8)
  elseif closing then
    c:newpath(); c:ellipse(20, 21, 9, 5.5)
    c:fill(c:radial(17, 18, 0, 20, 21, 9, {{0, shade(D.soil, 0.3)}, {1, shade(D.soil, 0.02)}}))
    c:newpath(); c:move(14, 22); c:curve(17, 20, 23, 20, 26, 22)
    c:stroke(fade(shade(P.earth, -0.2), 0.45), 1)
  end
end

return D
