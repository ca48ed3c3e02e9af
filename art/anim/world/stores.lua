-- The four vendor stores on their 4 x 2 blocks: a wooden stall with a
-- striped awning and a sign on top showing what it sells; "Play" bounces the
-- sign when a visitor buys. The vendor ("anim/vendor_a" for the hot dog and
-- lemonade stalls, "anim/vendor_b" for the others) is drawn before the stall
-- and shows in its window; "anim/smoke_vendor" puffs above the stall after a
-- sale. Registration points: the block's centre for the stalls; the
-- vendor's feet (hidden behind the counter); the smoke's start.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local bounce = {0, -4, -6, -3, 0, 1, 0}

local G = include("goods")

local kinds = {
  {"anim/store_hot_dog", P.rose, G.hotdog},
  {"anim/store_lemonade", P.sun, G.lemon},
  {"anim/store_t_shirt", P.sky_deep, G.shirt},
  {"anim/store_toy", P.lavender, G.teddy},
}

local function stall(c, col, sign, lift)
  K.shadow(c, 4, 15, 44, 7, 0.3)
  -- posts, the counter, its top
  for k = -1, 1, 2 do
    c:newpath(); c:roundrect(k * 34 - 2.2, -70, 4.4, 84, 2); K.solid(c, P.bark_light, 0.8, k * 34 - 2, -70, 5, 84)
  end
  c:newpath(); c:roundrect(-36, -22, 72, 36, 3); K.solid(c, P.petal, 1, -36, -22, 72, 36, 0.1)
  for k = -2, 2 do
    c:newpath(); c:move(k * 13.5, -18); c:line(k * 13.5, 12); c:stroke(fade(S.edge(P.petal), 0.25), 1)
  end
  c:newpath(); c:roundrect(-24, -14, 48, 16, 3); K.solid(c, col, 0.9, -24, -14, 48, 16, 0.25)
  c:newpath(); c:roundrect(-39, -26, 78, 6, 2.5); K.solid(c, P.bark_light, 0.9, -39, -26, 78, 6, 0.3)
  -- the awning: stripes with a scalloped hem
  c:newpath(); c:move(-42, -58); c:line(-36, -76); c:line(36, -76); c:line(42, -58)
  for k = 7, 0, -1 do
    local x = -42 + k * 10.5
    c:arc(x + 5.25, -58, 5.25, 0, math.pi)
  end
  c:close()
  K.solid(c, P.petal, 1, -42, -76, 84, 24, 0.05)
  c:save()
  c:newpath(); c:move(-42, -58); c:line(-36, -76); c:line(36, -76); c:line(42, -58)
  for k = 7, 0, -1 do c:arc(-42 + k * 10.5 + 5.25, -58, 5.25, 0, math.pi) end
  c:close(); c:clip()
  for k = 0, 7, 2 do
    local x = -42 + k * 10.5
    c:newpath(); c:move(x + 0.75 * k - 0.2, -78); c:line(x + 10.5, -78); c:line(x + 10.5, -50); c:line(x, -50); c:close()
    c:fill(col)
  end
  c:restore()
  c:newpath(); c:move(-42, -58); c:line(-36, -76); c:line(36, -76); c:line(42, -58); c:stroke(S.edge(col), 1)
  -- the sign on the roof
  c:save(); c:translate(0, -88 + lift)
  c:newpath(); c:roundrect(-16, -12, 32, 22, 7); K.solid(c, P.cream, 1, -16, -12, 32, 22, 0.2)
  sign(c)
  c:restore()
end

for k = 1, table.getn(kinds) do
  local kd = kinds[k]
  anim{name = kd[1], w = 96, h = 124, regx = 48, regy = 104, frames = table.getn(bounce),
    script = K.script({{"DoAnim", {1}}, {"Play", K.range(1, table.getn(bounce)), ms = 80, once = true}}),
    draw = function(c, i)
      c:translate(48, 104)
      stall(c, kd[2], kd[3], bounce[i])
    end}
end

-- Vendors: a cook in a white hat (a) and a shopkeeper in a cap (b).
local function vendor(c, b, i)
  local wave = ({0, 0, 0.9, 1.5, 0.9, 1.5})[i]
  local blink = i == 2
  local shirtCol = b and P.sky or P.petal
  c:newpath(); c:move(-11, 0); c:curve(-11, -20, -8, -28, 0, -29); c:curve(8, -28, 11, -20, 11, 0); c:close()
  K.solid(c, shirtCol, 0.9, -11, -29, 22, 29)
  if not b then
    c:newpath(); c:roundrect(-6, -24, 12, 24, 2); c:fill(fade(P.pink_light, 0.9))
  end
  -- the waving arm
  c:save(); c:translate(9, -22); c:rotate(-wave)
  c:newpath(); c:roundrect(-2.5, 0, 5, 13, 2.5); K.solid(c, shirtCol, 0.8, -2.5, 0, 5, 13)
  c:newpath(); c:circle(0, 14, 2.8); K.solid(c, P.pink_light, 0.6, -3, 11, 6, 6)
  c:restore()
  c:newpath(); c:circle(0, -38, 8.5); K.solid(c, mix(P.pink_light, P.apricot, 0.35), 0.9, -8.5, -46.5, 17, 17, 0.2)
  c:newpath(); c:circle(-4.5, -35.5, 1.8); c:circle(4.5, -35.5, 1.8); c:fill(fade(P.pink, 0.6))
  if blink then
    c:newpath(); c:move(-4, -39); c:line(-1.6, -39); c:move(1.6, -39); c:line(4, -39); c:stroke(P.ink, 0.9)
  else
    c:newpath(); c:circle(-2.8, -39, 1.1); c:circle(2.8, -39, 1.1); c:fill(P.ink)
  end
  c:newpath(); c:move(-2.5, -34.5); c:curve(-1, -32.8, 1, -32.8, 2.5, -34.5); c:stroke(P.ink, 0.8)
  if b then
    c:newpath(); c:move(-8.5, -41); c:curve(-8, -50, 8, -50, 8.5, -41); c:close()
    K.solid(c, P.rose, 0.8, -8.5, -50, 17, 9)
    c:newpath(); c:roundrect(-1, -43, 13, 3, 1.4); K.solid(c, P.rose, 0.7, -1, -43, 13, 3)
  else
    c:newpath(); c:roundrect(-7, -48, 14, 6, 2); c:circle(-5, -52, 4.5); c:circle(0, -54, 5); c:circle(5, -52, 4.5)
    K.solid(c, P.cloud, 0.8, -9.5, -59, 19, 17, 0.1)
  end
end

local vscript = K.script({{"Stand", {1, 1, 1, 1, 1, 1, 2, 1}, ms = 260, loop = true},
                          {"Play", {3, 4, 5, 6, 5, 3}, ms = 110, once = true},
                          {"Smoke", {3, 4, 5, 6, 5, 3}, ms = 110, once = true}})
anim{name = "anim/vendor_a", w = 40, h = 66, regx = 20, regy = 62, frames = 6, script = vscript,
  draw = function(c, i) c:translate(20, 66); vendor(c, false, i) end}
anim{name = "anim/vendor_b", w = 40, h = 66, regx = 20, regy = 62, frames = 6, script = vscript,
  draw = function(c, i) c:translate(20, 62); vendor(c, true, i) end}

-- Smoke: soft puffs that rise and thin out, with a twinkle of pleasure.
local N = 8
anim{name = "anim/smoke_vendor", w = 50, h = 66, regx = 25, regy = 60, frames = N + 1,
  script = K.script({{"DoAnim", {N + 1}}, {"Smoke", K.range(1, N), ms = 90, once = true}}),
  draw = function(c, i)
    if i > N then return end
    c:translate(25, 60)
    local t = (i - 1) / (N - 1)
    local puffs = {{-4, 0, 0}, {5, -6, 0.25}, {-2, -12, 0.5}}
    for k = 1, 3 do
      local p = puffs[k]
      local u = t - p[3]
      if u >= 0 then
        local y, r = p[2] - u * 34, 4 + u * 9
        c:newpath(); S.balls(c, {{p[1] - r * 0.5, y, r * 0.7}, {p[1] + r * 0.5, y, r * 0.7}, {p[1], y - r * 0.45, r * 0.8}})
        c:stroke(fade(P.cloud_shade, 0.9 * (1 - u)), 2.4, true)
        c:fill(fade(P.cloud, 0.9 * (1 - u)))
      end
    end
  end}
