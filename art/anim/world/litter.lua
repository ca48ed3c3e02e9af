-- Litter a visitor dropped on a cell (a crumpled paper, a paper cup) and the
-- balloon that shows above it. Registration points: the cell's centre for
-- the litter, the balloon's tail tip for the balloon.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local script = K.script({{"Trash", {1, 2, 1, 3}, ms = 420, loop = true}})

local function paper(c, i)
  K.shadow(c, 1, 4, 7, 2.2)
  local t = ({0, 0.08, -0.06})[i]
  c:save(); c:translate(0, 0); c:rotate(t)
  S.wobble(c, 0, -1, 5.2, 0.22, 8, 12)
  K.solid(c, P.cream, 0.7, -5, -6, 10, 10, 0.15)
  c:newpath(); c:move(-3, -3); c:line(0, -1); c:line(2.5, -3.5); c:move(-1.5, 2); c:line(1.5, 0.5)
  c:stroke(fade(S.edge(P.cream), 0.55), 0.7)
  c:restore()
end

local function cup(c, i)
  K.shadow(c, 0, 4, 8, 2.2)
  local t = ({0, 0.05, -0.05})[i]
  c:save(); c:rotate(t)
  -- a paper cup lying on its side, its mouth to the left
  c:newpath(); c:move(-6, -5); c:line(5, -3); c:line(5, 2); c:line(-6, 4); c:close()
  K.solid(c, P.petal, 0.7, -6, -5, 11, 9, 0.1)
  c:newpath(); c:move(-2.5, -4.4); c:line(1.5, -3.6); c:line(1.5, 2.6); c:line(-2.5, 3.4); c:close()
  c:fill(P.pink)
  c:newpath(); c:ellipse(-6, -0.5, 1.8, 4.5); K.solid(c, P.cream, 0.6, -8, -5, 4, 9)
  c:newpath(); c:ellipse(-6, -0.5, 1, 3.4); c:fill(shade(P.cream, -0.15))
  -- its straw
  c:newpath(); c:move(-6, -1); c:line(-10, -5); c:stroke(P.sky_deep, 1.2)
  c:restore()
end

anim{name = "anim/trash_paper", w = 24, h = 20, regx = 12, regy = 12, frames = 3, script = script,
  draw = function(c, i) c:translate(12, 12); paper(c, i) end}
anim{name = "anim/trash_cup", w = 26, h = 20, regx = 13, regy = 12, frames = 3, script = script,
  draw = function(c, i) c:translate(13, 12); cup(c, i) end}

local N = 6
anim{name = "anim/balloon_trash", w = 30, h = 40, regx = 15, regy = 38, frames = N,
  script = K.script({{"Bob", K.range(1, N), ms = 160, loop = true}}),
  draw = function(c, i)
    c:translate(15, 38 + K.bob(i, N, 1.5))
    -- the crumpled paper and the tipped cup together: the paper alone in
    -- a round balloon on its pointed tail read as an ice cream cone
    K.balloon(c, 8, 11, function(c, x, y)
      c:save(); c:translate(x - 3.5, y - 1); c:scale(0.6, 0.6); paper(c, 1); c:restore()
      c:save(); c:translate(x + 2, y + 2.5); c:scale(0.75, 0.75); cup(c, 1); c:restore()
    end)
  end}
