-- The credits screen: a sunny sky with a few clouds, a hedge with flowers
-- along the bottom, and a large parchment board in the middle over which the
-- credits scroll (its inner writing area is x 120..680, y 52..492). The Done
-- button sits on the lawn below the board.
local P = include("palette")
local S = include("shapes")

local rnd = random(77)

image{name = "backgrounds/credits", w = 800, h = 600, draw = function(c)
  -- sky
  c:rect(0, 0, 800, 600)
  c:fill(c:linear(0, 0, 0, 460, {{0, P.sky_deep}, {0.6, P.sky}, {1, P.sky_light}}))
  c:rect(0, 0, 800, 600)
  c:fill(c:radial(80, 30, 0, 80, 30, 440, {{0, fade(P.cream, 0.5)}, {0.45, fade(P.butter, 0.1)}, {1, fade(P.butter, 0)}}))
  -- clouds drifting at the edges, where the board leaves sky
  local clouds = {{40, 90, 110, 3}, {760, 60, 120, 5}, {52, 300, 84, 8}, {752, 250, 96, 11}}
  for k = 1, table.getn(clouds) do
    local cl = clouds[k]
    S.cloud(c, cl[1], cl[2], cl[3], cl[4])
    S.outlined(c, P.cloud_shade, 1.6, c:linear(0, cl[2] - cl[3] * 0.3, 0, cl[2] + cl[3] * 0.2,
      {{0, P.cloud}, {1, P.cloud_shade}}))
  end

  -- the lawn and the hedge along the bottom
  c:newpath()
  S.smooth(c, {{-20, 520}, {200, 508}, {420, 516}, {620, 506}, {820, 514}}, false)
  c:line(800, 600); c:line(0, 600); c:close()
  S.outlined(c, P.grass, 2.5, c:linear(0, 500, 0, 600, {{0, P.grass_light}, {1, P.grass}}))
  for side = 0, 1 do
    local x0 = side == 0 and -10 or 560
    c:newpath()
    local balls = {}
    for k = 0, 8 do table.insert(balls, {x0 + k * 30, 500 + rnd(-4, 4), 24 + rnd(-3, 3)}) end
    S.balls(c, balls)
    c:roundrect(x0 - 10, 500, 270, 120, 14)
    S.outlined(c, P.hedge, 2, S.lit(c, P.hedge, x0, 470, 260, 90, 0.25))
    for k = 1, 9 do
      local cols = {P.pink, P.butter, P.lilac, P.rose}
      S.flower(c, x0 + 14 + k * 25 + rnd(-6, 6), 492 + rnd(-10, 14), rnd(5, 7.5), 5, cols[math.mod(k, 4) + 1],
               P.butter, rnd(0, 1), 1, 1)
    end
  end

  -- the board: a leafy frame around a cream parchment
  c:layer(function()
    c:roundrect(92, 24, 616, 496, 30)
    S.outlined(c, P.leaf, 3, c:linear(0, 24, 0, 520, {{0, P.leaf_light}, {1, P.leaf}}))
    c:roundrect(108, 40, 584, 464, 18)
    S.outlined(c, P.path, 2, c:linear(0, 40, 0, 504, {{0, P.cream}, {0.7, P.petal}, {1, shade(P.path, 0.35)}}))
  end, {shadow = {4, 6, 7, fade(P.shadow, 0.4)}})
  -- vines along the top and the bottom of the frame
  S.vines(c, rnd, 122, 29, 20, 31, 512)
  local corners = {{112, 44}, {688, 44}, {112, 500}, {688, 500}}
  for k = 1, 4 do
    S.flower(c, corners[k][1], corners[k][2], 16, 5, math.mod(k, 2) == 0 and P.pink or P.butter, P.butter, k * 0.4, 1, 1.5)
  end
end}
