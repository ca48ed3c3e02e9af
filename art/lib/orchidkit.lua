-- The orchids that grow on a tree that got the bonus: thick leaves and an
-- aerial root clinging to the bark ("Orchid_Leaf"), then an arching spray
-- of flowers ("Orchid_Flower") in the orchid's colour. Returns a function
-- (colour, asset) that writes one orchid.
-- Registration point: where the orchid holds on to the trunk; the plant
-- spreads round it, the flower spray arches up and out to the right.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")

local W, H, RX, RY = 52, 52, 22, 30

local function leaves(c)
  -- the root clinging round the trunk
  c:newpath(); c:move(RX - 8, RY + 2); c:curve(RX - 4, RY + 8, RX + 4, RY + 8, RX + 8, RY + 3)
  c:stroke(shade(P.stone, -0.2), 2.6)
  c:newpath(); c:move(RX - 8, RY + 2); c:curve(RX - 4, RY + 8, RX + 4, RY + 8, RX + 8, RY + 3)
  c:stroke(P.cream, 1.2)
  G.leaf(c, RX, RY + 2, -1.4, 14, 7, P.leaf)
  G.leaf(c, RX, RY + 2, 1.3, 15, 7, P.leaf_dark)
  G.leaf(c, RX, RY + 1, 0.5, 12, 6, P.leaf)
end

local function flower(c, x, y, r, col)
  -- a moth orchid: three sepals, two round petals and a darker lip
  c:save(); c:translate(x, y)
  for k = 0, 2 do
    S.petal(c, 0, 0, -math.pi / 2 + k * 2 * math.pi / 3, r, r * 0.6)
    S.outlined(c, col, 0.6, shade(col, 0.2))
  end
  for k = -1, 1, 2 do
    c:newpath(); c:ellipse(k * r * 0.5, -r * 0.1, r * 0.55, r * 0.5)
    S.outlined(c, col, 0.6, c:radial(k * r * 0.4, -r * 0.3, 0, k * r * 0.5, 0, r * 0.6,
      {{0, shade(col, 0.45)}, {1, shade(col, 0.1)}}))
  end
  c:newpath(); c:ellipse(0, r * 0.35, r * 0.3, r * 0.35)
  S.outlined(c, shade(col, -0.25), 0.5, shade(col, -0.15))
  c:newpath(); c:circle(0, r * 0.05, r * 0.14)
  c:fill(P.sun)
  c:restore()
end

return function(col, asset)
  K.sheet{name = asset, w = W, h = H, regx = RX, regy = RY, list = {
    {name = "Orchid_Leaf", draw = function(c) leaves(c) end},
    {name = "Orchid_Flower", n = 3, ms = 360, draw = function(c, i, n)
      local a = G.sway(i, n, 0.05)
      local x, y, t = G.stem(c, RX + 2, RY, 22, 0.75, a - 0.35, 1.3, P.stem)
      leaves(c)
      -- flowers along the arch, the youngest (a bud) at the tip
      local pts = {{0.45, 5}, {0.7, 5.5}, {0.9, 5}}
      for k = 1, table.getn(pts) do
        local f = pts[k][1]
        local fx = RX + 2 + (x - RX - 2) * f + math.sin(f * math.pi) * -3
        local fy = RY + (y - RY) * f - math.sin(f * math.pi) * 5
        flower(c, fx, fy + 3, pts[k][2], col)
      end
      c:newpath(); c:ellipse(x + 1, y, 2.2, 1.8)
      S.outlined(c, col, 0.5, shade(col, 0.3))
    end},
  }}
end
