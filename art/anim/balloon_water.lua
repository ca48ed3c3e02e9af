-- The thirst balloon: a sky-blue balloon over a thirsty plant, showing a
-- water drop that empties step by step ("Balloon_FullStage",
-- "Balloon_SecondStage", "Balloon_ThirdStage", "Balloon_ForthStage",
-- "Balloon_EmptyStage"); at "Balloon_RadStage" the balloon has turned rose
-- and trembles; "Balloon_Explode" pops it into a puff of droplets and ends
-- (the sprite's script stops, which tells the game the pop has played).
local P = include("palette")
local S = include("shapes")
local K = include("plantkit")
local B = include("balloonkit")

local N = 4

local function stage(level, tint)
  return function(c, i, n)
    local dy, sx = B.bob(i, n)
    local col = mix(P.sky_light, P.apricot, tint)
    B.balloon(c, col, dy, sx, function(c, x, y) B.drop(c, x, y + 1, level, P.water) end)
  end
end

local function rad(c, i, n)
  -- trembling: a quick shake left and right
  local shake = ({-1.5, 1.5, -1, 1})[i]
  B.balloon(c, mix(P.rose, P.pink_light, 0.35), 0, shake, function(c, x, y)
    B.drop(c, x, y + 1, 0, P.water)
    -- a little "!" beside the empty drop
    c:newpath(); c:roundrect(x + 9, y - 10, 3, 9, 1.5); c:circle(x + 10.5, y + 2.5, 1.7)
    c:fill(shade(P.rose, -0.35))
  end)
end

-- The pop: a ring of droplets and puffs flying out and fading, then nothing.
local function explode(c, i, n)
  if i == n then return end
  local f = i / (n - 1)
  local cx, cy = B.RX, 24
  c:layer(function()
    for k = 0, 9 do
      local a = k * 2 * math.pi / 10 + 0.3
      local d = 8 + 20 * f
      local x, y = cx + math.cos(a) * d, cy + math.sin(a) * d + 6 * f * f
      if math.mod(k, 2) == 0 then
        c:newpath(); c:ellipse(x, y, 3.2 * (1 - f * 0.4), 4 * (1 - f * 0.4))
        S.outlined(c, P.water, 0.8, shade(P.water, 0.3))
      else
        c:newpath(); c:circle(x, y, 5 * (1 - f * 0.5))
        c:fill(fade(P.sky_light, 0.9))
      end
    end
    if i == 1 then
      -- the burst
      c:newpath(); c:circle(cx, cy, 12)
      c:fill(fade(P.cream, 0.85))
    end
  end, {opacity = 1 - f * 0.7})
end

local W, H, RX, RY = B.sheet(B.W, B.H, B.RX, B.RY)
K.sheet{name = "anim/balloon_water", w = W, h = H, regx = RX, regy = RY, list = {
  {name = "Balloon_FullStage", n = N, ms = 260, draw = B.scaled(stage(1, 0))},
  {name = "Balloon_SecondStage", n = N, ms = 260, draw = B.scaled(stage(0.72, 0.05))},
  {name = "Balloon_ThirdStage", n = N, ms = 250, draw = B.scaled(stage(0.48, 0.12))},
  {name = "Balloon_ForthStage", n = N, ms = 240, draw = B.scaled(stage(0.26, 0.2))},
  {name = "Balloon_EmptyStage", n = N, ms = 220, draw = B.scaled(stage(0, 0.3))},
  {name = "Balloon_RadStage", n = 4, ms = 90, draw = B.scaled(rad)},
  {name = "Balloon_Explode", n = 5, ms = 80, once = true, draw = B.scaled(explode)},
}}
