-- Shape helpers shared by the recipes: outlined fills lit from the top left,
-- leaves, petals, flowers, plump blobs and clouds.
local P = include("palette")
local S = {}

-- The outline tone of a fill: a darker shade of its own hue.
function S.edge(col)
  return shade(col, -0.45)
end

-- A paint for a fill lit from the top left across the box (x, y, w, h).
function S.lit(c, col, x, y, w, h, amount)
  amount = amount or 0.28
  return c:linear(x, y, x + w * 0.6, y + h, {{0, shade(col, amount)}, {1, shade(col, -0.06)}})
end

-- Fills the current path with `paint` inside an outline of `col`'s edge
-- tone, `width` wide. The outline is stroked twice as wide under the fill, so
-- a path of overlapping parts gets one outline around their union.
function S.outlined(c, col, width, paint)
  c:stroke(S.edge(col), 2 * (width or 2.5), true)
  c:fill(paint or col)
end

-- A leaf path from (x, y) pointing along angle a, length l, width w.
function S.leaf(c, x, y, a, l, w)
  c:save()
  c:translate(x, y)
  c:rotate(a)
  c:move(0, 0)
  c:curve(l * 0.25, -w * 0.6, l * 0.7, -w * 0.55, l, 0)
  c:curve(l * 0.7, w * 0.55, l * 0.25, w * 0.6, 0, 0)
  c:close()
  c:restore()
end

-- Vines of small leaves along the top and the bottom edge of a frame: n
-- leaves every `step` from x, each tilted a little at random by r (a
-- generator from random()); the bottom row is set 12 further right.
function S.vines(c, r, x, step, n, top, bottom)
  for k = 0, n - 1 do
    local lx = x + k * step
    S.leaf(c, lx, top, -0.3 + r(-0.3, 0.3), 14, 8); S.outlined(c, P.hedge, 1, P.leaf_light)
    S.leaf(c, lx + 12, bottom, 0.3 + r(-0.3, 0.3), 14, 8); S.outlined(c, P.hedge, 1, P.leaf_light)
  end
end

-- A plant stalk from (x0, y0) to (x1, y1), bending softly, w wide with
-- its outline.
function S.stalk(c, x0, y0, x1, y1, w)
  for pass = 1, 2 do
    c:newpath(); c:move(x0, y0); c:curve(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1)
    if pass == 1 then c:stroke(S.edge(P.stem), w) else c:stroke(P.stem, w / 2) end
  end
end

-- A rounded petal path from the centre (x, y) out along angle a.
function S.petal(c, x, y, a, l, w)
  c:save()
  c:translate(x, y)
  c:rotate(a)
  c:move(l * 0.15, 0)
  c:curve(l * 0.3, -w * 0.55, l * 0.95, -w * 0.6, l, 0)
  c:curve(l * 0.95, w * 0.6, l * 0.3, w * 0.55, l * 0.15, 0)
  c:close()
  c:restore()
end

-- A whole flower head: n petals of colour col around a centre of colour mid.
-- rot turns the head; squash < 1 tilts it (flattens it vertically).
function S.flower(c, x, y, r, n, col, mid, rot, squash, lw)
  lw = lw or math.max(1, r * 0.09)
  c:save()
  c:translate(x, y)
  c:scale(1, squash or 1)
  for k = 0, n - 1 do
    local a = (rot or 0) + k * 2 * math.pi / n
    S.petal(c, 0, 0, a, r, r * 2.2 * math.pi / n + r * 0.1)
    S.outlined(c, col, lw, c:radial(0, 0, r * 0.2, 0, 0, r, {{0, shade(col, -0.05)}, {1, shade(col, 0.35)}}))
  end
  c:circle(0, 0, r * 0.32)
  S.outlined(c, mid, lw, c:radial(-r * 0.1, -r * 0.1, 0, 0, 0, r * 0.32, {{0, shade(mid, 0.4)}, {1, mid}}))
  c:restore()
end

-- A plump blob made of overlapping circles (bushes, tree crowns, clouds):
-- `balls` is a list of {x, y, r}.
function S.balls(c, balls)
  for i = 1, table.getn(balls) do
    local b = balls[i]
    c:circle(b[1], b[2], b[3])
  end
end

-- A fluffy cloud of width w centred at (x, y): lobes on top, a flat-ish base.
function S.cloud(c, x, y, w, seed)
  local r = random(seed or 1)
  local h = w * 0.32
  local balls = {}
  local n = 5
  for k = 0, n - 1 do
    local t = k / (n - 1)
    local bx = x - w * 0.36 + t * w * 0.72
    local rad = h * (0.42 + 0.3 * math.sin(t * math.pi)) * r(0.9, 1.1)
    table.insert(balls, {bx, y - rad * 0.35, rad})
  end
  table.insert(balls, {x, y + h * 0.05, h * 0.45})
  c:newpath()
  S.balls(c, balls)
  c:roundrect(x - w * 0.45, y - h * 0.1, w * 0.9, h * 0.42, h * 0.21)
end

-- A seeded wobble: a smooth closed outline around (x, y) of radius r.
function S.wobble(c, x, y, r, amount, lobes, seed)
  local rnd = random(seed or 7)
  local n = lobes or 9
  local pts = {}
  for k = 0, n - 1 do
    local a = k * 2 * math.pi / n
    local rr = r * (1 + (rnd() - 0.5) * 2 * (amount or 0.12))
    pts[k + 1] = {x + math.cos(a) * rr, y + math.sin(a) * rr}
  end
  S.smooth(c, pts, true)
end

-- A smooth curve through points (Catmull-Rom as cubic Beziers).
function S.smooth(c, pts, closed)
  local n = table.getn(pts)
  local function p(i)
    if closed then
      return pts[math.mod(i - 1 + n, n) + 1]
    end
    if i < 1 then i = 1 end
    if i > n then i = n end
    return pts[i]
  end
  c:move(pts[1][1], pts[1][2])
  local last = closed and n or n - 1
  for i = 1, last do
    local p0, p1, p2, p3 = p(i - 1), p(i), p(i + 1), p(i + 2)
    c:curve(p1[1] + (p2[1] - p0[1]) / 6, p1[2] + (p2[2] - p0[2]) / 6,
            p2[1] - (p3[1] - p1[1]) / 6, p2[2] - (p3[2] - p1[2]) / 6,
            p2[1], p2[2])
  end
  if closed then c:close() end
end

return S
