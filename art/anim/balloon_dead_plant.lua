-- The balloon over a plant that has died of thirst: a soft cream balloon
-- showing a drooping flower and a little spade, asking the gardener to dig
-- it out. It bobs gently (its only animation, "DoAnim").
local P = include("palette")
local S = include("shapes")
local G = include("plants")
local K = include("plantkit")
local B = include("balloonkit")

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
K.sheet{name = "anim/balloon_dead_plant", w = B.W, h = B.H, regx = B.RX, regy = B.RY, list = {
  {name = "Balloon_Dead", n = N, ms = 300, draw = function(c, i, n)
    local dy, sx = B.bob(i, n)
    B.balloon(c, P.cream, dy, sx, icon)
  end},
}}
