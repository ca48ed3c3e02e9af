-- The splash screen shown while the game starts: the title over a sunny
-- garden hill with a row of flowers, framed like a storybook page.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local T = include("title")

image{name = "splash/splash", w = 800, h = 600, draw = function(c)
  c:rect(0, 0, 800, 600)
  c:fill(c:linear(0, 0, 0, 600, {{0, P.sky_deep}, {0.5, P.sky}, {1, P.sky_light}}))
  c:rect(0, 0, 800, 600)
  c:fill(c:radial(620, 120, 0, 620, 120, 380, {{0, fade(P.cream, 0.7)}, {0.3, fade(P.butter, 0.2)}, {1, fade(P.butter, 0)}}))
  c:circle(620, 120, 46)
  S.outlined(c, P.sun, 2.5, c:radial(605, 105, 4, 620, 120, 48, {{0, P.cream}, {1, P.sun}}))
  c:layer(function()
    S.cloud(c, 170, 120, 220, 3); S.outlined(c, P.cloud_shade, 2, P.cloud)
    S.cloud(c, 470, 190, 150, 8); S.outlined(c, P.cloud_shade, 2, P.cloud)
  end, {shadow = {3, 4, 5, fade(P.sky_deep, 0.35)}})
  -- two rolling hills
  c:newpath()
  S.smooth(c, {{-20, 420}, {200, 380}, {420, 410}, {620, 372}, {820, 400}}, false)
  c:line(800, 600); c:line(0, 600); c:close()
  S.outlined(c, P.grass_far, 2, P.grass_far)
  c:newpath()
  S.smooth(c, {{-20, 470}, {250, 440}, {520, 462}, {820, 436}}, false)
  c:line(800, 600); c:line(0, 600); c:close()
  S.outlined(c, P.grass, 2.5, c:linear(0, 440, 0, 600, {{0, P.grass_light}, {1, P.grass}}))
  -- tulips and lupins in the corners, daisies along the front
  local r = random(12)
  local cols = {P.pink, P.butter, P.lilac, P.rose, P.apricot, P.petal}
  for k = 0, 15 do
    local x = 25 + k * 50 + r(-8, 8)
    local tx, ty, t = G.stem(c, x, 604, r(40, 70), r(-0.15, 0.15), 0, 3)
    G.leaf(c, x, 600, r(-0.8, -0.4), 26, 10, P.leaf)
    G.daisy(c, tx, ty, r(10, 14), t, cols[math.mod(k, 6) + 1], P.sun)
  end
  local tulips = {{40, 150, -0.1, P.pink}, {80, 180, 0.05, P.rose}, {122, 140, 0.2, P.apricot}, {16, 110, -0.2, P.lilac}}
  for k = 1, table.getn(tulips) do
    local T = tulips[k]
    G.leaf(c, T[1] + 10, 604, T[3] + 0.3, 90, 26, P.leaf)
    local tx, ty, tt = G.stem(c, T[1], 604, T[2], T[3], 0, 4)
    G.tulip(c, tx, ty, 18, tt, T[4])
  end
  local lupins = {{700, 150, -0.12, P.lilac}, {740, 190, 0.02, P.pink}, {780, 140, 0.1, P.lavender}}
  for k = 1, table.getn(lupins) do
    local L = lupins[k]
    G.leaf(c, L[1] - 10, 604, -0.5, 60, 20, P.leaf_light)
    local x, y, t = G.stem(c, L[1], 604, L[2] * 0.45, L[3], 0, 4)
    G.lupin(c, x, y, L[2] * 0.55, t, L[4])
  end
  -- the title, a little larger, in the middle of the sky
  c:save()
  c:translate(400, 270); c:scale(1.05, 1.05); c:translate(-420, -170)
  T.draw(c)
  c:restore()
  -- a soft storybook vignette
  c:rect(0, 0, 800, 600)
  c:fill(c:radial(400, 300, 260, 400, 300, 560, {{0, fade(P.shadow, 0)}, {1, fade(P.shadow, 0.22)}}))
end}
