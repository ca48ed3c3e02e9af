-- Wild high grass on a 2 x 2 cell block: "Grass_FirstStage" low tufts,
-- "Grass_SecondStage" and "Grass_ThirdStage" taller and seeding, and
-- "Grass_ForthStage" a little meadow with buttercups and clover in it. The
-- blades sway out of step. High grass never dies, so it has no dead look.
-- Registration point: the centre of the block.
local P = include("palette")
local K = include("plantkit")
local G = include("plants")

local W, H, RX, RY = 64, 92, 32, 62
local N = 3

-- The tufts: foot x, foot y, lean, phase, colour.
local tufts = {}
do
  local r = random(8)
  -- spread over the block on a jittered grid, so no corner is bare
  for gy = 0, 2 do
    for gx = 0, 3 do
      local k = gy * 4 + gx + 1
      local col = (math.mod(k, 3) == 0) and P.grass_light or ((math.mod(k, 3) == 1) and P.grass or P.leaf)
      tufts[k] = {RX - 15 + gx * 10 + r(-3, 3), RY - 8 + gy * 10 + r(-3, 3), r(-0.3, 0.3), r(), col}
    end
  end
  table.sort(tufts, function(a, b) return a[2] < b[2] end)
end

local function blade(c, x, y, h, a, col)
  local tx, ty = x + math.sin(a) * h, y - math.cos(a) * h
  local mx, my = x + math.sin(a * 0.4) * h * 0.5, y - math.cos(a * 0.4) * h * 0.5
  c:newpath()
  c:move(x - 1.6, y)
  c:curve(mx - 1.2, my, mx - 0.4, my, tx, ty)
  c:curve(mx + 0.6, my, mx + 1.4, my, x + 1.6, y)
  c:close()
  c:stroke(shade(col, -0.4), 1.4, true)
  c:fill(c:linear(x, ty, x, y, {{0, shade(col, 0.25)}, {1, shade(col, -0.05)}}))
  return tx, ty
end

local function draw(height, seeds, flowers)
  return function(c, i, n)
    local r = random(3)
    for k = 1, table.getn(tufts) do
      local t = tufts[k]
      local s = G.sway(i, n, 0.08, t[4])
      for b = -2, 2 do
        local h = height * (0.7 + 0.3 * r()) * (1 - math.abs(b) * 0.12)
        local tx, ty = blade(c, t[1] + b * 1.5, t[2], h, t[3] + b * 0.22 + s, t[5])
        if seeds and b == 0 then
          c:newpath(); c:ellipse(tx, ty - 2, 1.8, 3.5)
          c:fill(shade(P.earth_light, 0.15))
        end
      end
      if flowers and math.mod(k, 3) == 0 then
        local x, y = t[1] + 3 + s * 20, t[2] - height * 0.65
        G.daisy(c, x, y, 3.4, s, (math.mod(k, 2) == 0) and P.butter or P.petal, P.sun)
      end
    end
  end
end

K.sheet{name = "anim/grass_high", w = W, h = H, regx = RX, regy = RY, list = {
  {name = "Grass_FirstStage", n = N, ms = 320, draw = draw(12, false, false)},
  {name = "Grass_SecondStage", n = N, ms = 320, draw = draw(22, false, false)},
  {name = "Grass_ThirdStage", n = N, ms = 320, draw = draw(32, true, false)},
  {name = "Grass_ForthStage", n = N, ms = 320, draw = draw(40, true, true)},
}}
