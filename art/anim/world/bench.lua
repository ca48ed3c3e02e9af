-- The park bench: wooden slats on curly iron legs, on its 4 x 2 block.
-- Registration point: the block's centre.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local wood = P.bark_light
local iron = mix(P.ink, P.leaf_dark, 0.35)

local function leg(c, x)
  c:newpath(); c:move(x, -24); c:line(x, 10); c:move(x, -4); c:curve(x + 4, -3, x + 5, 2, x + 3, 10)
  c:stroke(S.edge(iron), 3.6)
  c:newpath(); c:move(x, -24); c:line(x, 10); c:move(x, -4); c:curve(x + 4, -3, x + 5, 2, x + 3, 10)
  c:stroke(iron, 2)
  c:newpath(); c:circle(x, -25, 1.8); c:fill(iron)
end

anim{name = "anim/bench", w = 92, h = 52, regx = 46, regy = 32, frames = 1,
  draw = function(c)
    c:translate(46, 32)
    K.shadow(c, 3, 10, 40, 6, 0.3)
    leg(c, -30); leg(c, 28)
    -- the backrest's two slats, then the seat's three
    for k = 0, 1 do
      local y = -22 + k * 7
      c:newpath(); c:roundrect(-37, y, 74, 5, 2.2); K.solid(c, wood, 0.9, -37, y, 74, 5)
    end
    for k = 0, 2 do
      local y = -4 + k * 3.6
      c:newpath(); c:roundrect(-38, y, 76, 4, 1.8); K.solid(c, wood, 0.9, -38, y, 76, 4, 0.35 - k * 0.1)
    end
    c:newpath(); c:move(-34, -20.5); c:line(-20, -20.5); c:move(8, -13.5); c:line(22, -13.5)
    c:stroke(fade(P.cream, 0.45), 1)
  end}
