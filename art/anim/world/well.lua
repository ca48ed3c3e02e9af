-- The well: a round stone wall under a little shingled roof, its bucket
-- hanging from the crank; "well" swings the bucket gently. Registration
-- point: the centre of its 2 x 2 tile.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local N = 8
local roof = P.rose

local function well(c, sway)
  K.shadow(c, 3, 10, 21, 6, 0.3)
  -- posts behind, the water, the stone ring
  for k = -1, 1, 2 do
    c:newpath(); c:roundrect(k * 17 - 1.8, -40, 3.6, 46, 1.6); K.solid(c, P.bark, 0.7, k * 17 - 2, -40, 4, 46)
  end
  c:newpath(); c:move(-19, 0); c:line(-19, 9); c:curve(-19, 17, 19, 17, 19, 9); c:line(19, 0); c:close()
  K.solid(c, P.stone, 1, -19, 0, 38, 17, 0.15)
  for k = -2, 2 do
    c:newpath(); c:move(k * 7.6, 4 + math.abs(k) * -0.6); c:line(k * 7.6, 10 + (2 - math.abs(k)) * 1.4)
    c:stroke(fade(S.edge(P.stone), 0.4), 0.9)
  end
  c:newpath(); c:move(-19, 7); c:curve(-12, 13.5, 12, 13.5, 19, 7); c:stroke(fade(S.edge(P.stone), 0.4), 0.9)
  c:newpath(); c:ellipse(0, 0, 19, 7.5); K.solid(c, P.stone, 1, -19, -7.5, 38, 15, 0.35)
  c:newpath(); c:ellipse(0, 0.5, 14.5, 5); c:fill(c:linear(0, -5, 0, 5, {{0, shade(P.water, -0.45)}, {1, shade(P.water, -0.1)}}))
  -- the crank bar and the rope with the bucket
  c:newpath(); c:move(-17, -30); c:line(19, -30); c:stroke(S.edge(P.bark), 3.6)
  c:newpath(); c:move(-17, -30); c:line(19, -30); c:stroke(P.bark_light, 2)
  c:newpath(); c:move(19, -30); c:line(23, -30); c:line(23, -25); c:stroke(P.bark, 1.6)
  local bx, by = math.sin(sway) * 12, -30 + math.cos(sway) * 14
  c:newpath(); c:move(0, -30); c:line(bx, by); c:stroke(P.earth_light, 1)
  c:save(); c:translate(bx, by); c:rotate(-sway * 0.6)
  c:newpath(); c:move(-4.5, 0); c:line(4.5, 0); c:line(3.6, 7); c:curve(1, 8, -1, 8, -3.6, 7); c:close()
  K.solid(c, P.bark_light, 0.7, -4.5, 0, 9, 8)
  c:newpath(); c:move(-4.5, 0); c:curve(-4.5, -4, 4.5, -4, 4.5, 0); c:stroke(P.ink, 0.6)
  c:restore()
  -- the roof
  c:newpath(); c:move(-24, -36); c:line(0, -55); c:line(24, -36); c:curve(12, -33, -12, -33, -24, -36); c:close()
  K.solid(c, roof, 1, -24, -55, 48, 22, 0.3)
  for k = 1, 2 do
    local y = -55 + k * 6.5
    local w = 24 * k * 6.5 / 19
    c:newpath(); c:move(-w, y); c:curve(-w * 0.4, y + 2, w * 0.4, y + 2, w, y); c:stroke(fade(S.edge(roof), 0.5), 0.9)
  end
  c:newpath(); c:circle(0, -56, 2.2); K.solid(c, P.butter, 0.6, -2, -58, 4, 4)
end

anim{name = "anim/well", w = 60, h = 82, regx = 30, regy = 62, frames = N,
  script = K.script({{"DoAnim", {1}}, {"well", K.range(1, N), ms = 130, loop = true}}),
  draw = function(c, i)
    c:translate(30, 62)
    well(c, 0.22 * math.sin(2 * math.pi * (i - 1) / N))
  end}
