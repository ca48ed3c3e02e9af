-- The balloon over a plant that has died of thirst: a thought balloon like
-- the other requests of the garden, showing a drooping flower and a little
-- spade, asking the gardener to dig it out. It bobs gently (its only
-- animation, "DoAnim"). Registration point: the balloon's tail tip, which
-- the game puts just above and right of the plant's centre.
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")
local I = include("kit")

local function icon(c, x, y)
  -- the spade, leaning on the right
  c:save(); c:translate(x + 5, y + 1); c:rotate(0.35)
  c:newpath(); c:roundrect(-1, -12, 2.2, 13, 1)
  S.outlined(c, P.bark, 0.6, P.bark_light)
  c:newpath(); c:move(-4, 1); c:line(4.5, 1); c:curve(4.5, 8, 2, 11, 0.2, 12); c:curve(-1.8, 11, -4, 8, -4, 1)
  c:close()
  S.outlined(c, P.stone, 0.7, c:linear(-4, 1, 4, 12, {{0, shade(P.stone, 0.3)}, {1, P.stone}}))
  c:restore()
  -- the drooping flower on the left
  local straw = K.straw
  c:newpath(); c:move(x - 5, y + 12); c:curve(x - 6, y + 2, x - 5, y - 7, x - 1, y - 6)
  c:stroke(S.edge(straw), 2.4)
  c:newpath(); c:move(x - 5, y + 12); c:curve(x - 6, y + 2, x - 5, y - 7, x - 1, y - 6)
  c:stroke(straw, 1.2)
  G.bell(c, x - 1, y - 6, 3.4, -0.5, mix(P.pink, straw, 0.5))
  G.leaf(c, x - 5.5, y + 6, -1.9, 6, 3, straw)
end

local N = 4
K.sheet{name = "anim/balloon_dead_plant", w = 44, h = 56, regx = 22, regy = 54, list = {
  {name = "Balloon_Dead", n = N, ms = 300, draw = function(c, i, n)
    c:translate(22, 54 + I.bob(i, n, 1.5))
    I.balloon(c, 10, 15, function(c, x, y)
      c:save(); c:translate(x, y); c:scale(0.85, 0.85)
      icon(c, 0, 0)
      c:restore()
    end)
  end},
}}
