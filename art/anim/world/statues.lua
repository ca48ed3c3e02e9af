-- The three stone statues on their plinths, each in its four wear stages
-- (clean, dusty, mossy, grimy). Registration point: the centre of the
-- statue's 2 x 2 tile; the plinth stands on the tile, the figure rises above
-- it (the dirt balloon floats up and right of its head).
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local stone = P.stone
local lit = function(c, x, y, w, h) return S.lit(c, stone, x, y, w, h, 0.3) end

local function fill(c, lw, x, y, w, h)
  S.outlined(c, stone, lw or 0.9, lit(c, x, y, w, h))
end

local function bear(c)
  K.plinth(c, 30, 2, 14)
  -- feet, body, arms, head, ears, snout
  c:newpath(); c:ellipse(-8, 0, 6, 4); c:ellipse(8, 0, 6, 4); fill(c, 0.9, -14, -4, 28, 8)
  c:newpath(); c:ellipse(0, -14, 13, 15); fill(c, 1, -13, -29, 26, 30)
  c:newpath(); c:ellipse(0, -11, 7.5, 9); c:fill(shade(stone, 0.12))
  c:newpath(); c:ellipse(-11, -16, 4.2, 7); c:ellipse(11, -16, 4.2, 7); fill(c, 0.9, -15, -23, 30, 14)
  c:newpath(); c:circle(-8, -45, 4.6); c:circle(8, -45, 4.6); fill(c, 0.9, -13, -50, 26, 10)
  c:newpath(); c:circle(0, -37, 11); fill(c, 1, -11, -48, 22, 22)
  c:newpath(); c:ellipse(0, -33, 5.5, 4); c:fill(shade(stone, 0.15))
  c:newpath(); c:ellipse(0, -35, 2, 1.4); c:fill(shade(stone, -0.4))
  c:newpath(); c:circle(-4, -40, 1.2); c:circle(4, -40, 1.2); c:fill(shade(stone, -0.45))
  c:newpath(); c:move(-2, -31.5); c:curve(-1, -30.3, 1, -30.3, 2, -31.5); c:stroke(shade(stone, -0.4), 0.8)
end
local bearSpots = {{-5, -16, 4}, {6, -8, 3.5}, {-3, -42, 3}, {5, -22, 3}, {-8, 8, 3}, {7, -36, 2.5}, {0, -4, 3}}

local function lion(c)
  K.plinth(c, 32, 2, 14)
  -- tail curling round, haunches, chest, front legs, mane, face
  c:newpath(); c:move(12, -2); c:curve(20, -4, 19, -14, 15, -16); c:stroke(S.edge(stone), 3.6)
  c:newpath(); c:move(12, -2); c:curve(20, -4, 19, -14, 15, -16); c:stroke(shade(stone, 0.1), 1.8)
  c:newpath(); c:circle(15, -17, 2.6); fill(c, 0.7, 12, -20, 6, 6)
  c:newpath(); c:ellipse(0, -8, 14, 10); fill(c, 1, -14, -18, 28, 20)
  c:newpath(); c:roundrect(-7, -14, 5, 15, 2.4); c:roundrect(2, -14, 5, 15, 2.4); fill(c, 0.9, -7, -14, 14, 15)
  c:newpath(); S.wobble(c, 0, -30, 13.5, 0.12, 11, 4); fill(c, 1, -14, -44, 28, 28)
  c:newpath(); c:circle(0, -29, 8); c:fill(shade(stone, 0.14))
  c:newpath(); c:circle(0, -29, 8); c:stroke(fade(S.edge(stone), 0.6), 0.8)
  c:newpath(); c:circle(-3.2, -31, 1.1); c:circle(3.2, -31, 1.1); c:fill(shade(stone, -0.45))
  c:newpath(); c:move(-1.8, -27.5); c:line(1.8, -27.5); c:line(0, -25.6); c:close(); c:fill(shade(stone, -0.35))
  c:newpath(); c:move(0, -25.5); c:line(0, -24); c:move(-2.5, -23.5); c:curve(-1, -22.5, 1, -22.5, 2.5, -23.5)
  c:stroke(shade(stone, -0.4), 0.7)
end
local lionSpots = {{-4, -10, 3.5}, {6, -6, 3}, {-6, -33, 3}, {6, -36, 2.8}, {-9, 8, 3}, {4, -2, 2.5}, {0, -18, 2.5}}

local function peasant(c)
  K.plinth(c, 28, 2, 14)
  -- a girl in a long dress carrying a basket of flowers, in a sun hat
  c:newpath(); c:move(-10, 0); c:curve(-9, -16, -6, -34, -5, -44); c:line(5, -44); c:curve(6, -34, 9, -16, 10, 0)
  c:curve(4, 2.5, -4, 2.5, -10, 0); c:close()
  fill(c, 1, -10, -44, 20, 46)
  c:newpath(); c:move(-6, -22); c:curve(-2, -21, 2, -21, 6, -22); c:stroke(fade(S.edge(stone), 0.5), 0.8)
  c:newpath(); c:move(-4, -8); c:curve(-3, -4, -3, -1, -4, 1); c:move(4, -12); c:curve(3, -6, 4, -2, 5, 1)
  c:stroke(fade(S.edge(stone), 0.45), 0.7)
  -- the basket on her arm
  c:newpath(); c:arc(8, -30, 6, 3.3, 6.1); c:stroke(S.edge(stone), 2.6)
  c:newpath(); c:arc(8, -30, 6, 3.3, 6.1); c:stroke(shade(stone, 0.15), 1.2)
  c:newpath(); c:move(2, -30); c:line(14, -30); c:line(12.5, -23); c:line(3.5, -23); c:close()
  fill(c, 0.8, 2, -30, 12, 7)
  for k = 0, 2 do c:newpath(); c:circle(4.5 + k * 3.5, -31, 2); fill(c, 0.6, 3, -33, 10, 4) end
  -- arm, head, hat
  c:newpath(); c:ellipse(-6, -34, 2.6, 7); fill(c, 0.8, -9, -41, 6, 14)
  c:newpath(); c:circle(0, -52, 7.5); fill(c, 1, -7, -59, 15, 15)
  c:newpath(); c:circle(-2.6, -52, 0.9); c:circle(2.6, -52, 0.9); c:fill(shade(stone, -0.45))
  c:newpath(); c:move(-2, -48.6); c:curve(-0.8, -47.6, 0.8, -47.6, 2, -48.6); c:stroke(shade(stone, -0.4), 0.6)
  c:newpath(); c:ellipse(0, -58, 13, 4); fill(c, 1, -13, -62, 26, 8)
  c:newpath(); c:ellipse(0, -62, 7, 5.5); fill(c, 0.9, -7, -67, 14, 10)
  c:newpath(); c:move(-6.5, -60); c:curve(-2, -58.5, 2, -58.5, 6.5, -60); c:stroke(fade(S.edge(stone), 0.6), 1)
end
local peasantSpots = {{-4, -12, 3.5}, {4, -30, 2.5}, {-3, -26, 3}, {-5, -58, 3}, {5, -6, 3}, {7, 8, 3}, {0, -40, 2.5}}

local kinds = {
  {"anim/statue_bear", "Bear", bear, bearSpots, 80},
  {"anim/statue_lion", "Lion", lion, lionSpots, 70},
  {"anim/statue_peasant", "Peasant", peasant, peasantSpots, 90},
}
for k = 1, table.getn(kinds) do
  local kd = kinds[k]
  local h = kd[5]
  anim{name = kd[1], w = 56, h = h, regx = 28, regy = h - 20, frames = 4, script = K.stageScript(kd[2]),
    draw = function(c, i)
      c:translate(28, h - 20)
      c:layer(function()
        kd[3](c)
        K.dirt(c, kd[4], i)
      end, {shadow = {1.5, 1.5, 1.5, fade(P.shadow, 0.25)}})
    end}
end
