-- A bluebird flying over the garden, facing right. "StandRight": flapping
-- steadily; "StandLeft": the same facing left, for a flight from the right
-- edge; "Stand": a few flaps, then a glide with the wings held out;
-- "DoAnim" is "StandRight". Registration point: the middle of its body.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local body = P.sky_deep
local LW = 0.6

local function wing(c, lift, far)
  local col = far and shade(body, -0.12) or body
  c:save(); c:translate(far and 1.5 or -0.5, -1.5)
  c:newpath(); c:move(0, 0); c:curve(-3, -6 * lift, -7, -9 * lift - 1, -10, -8 * lift - 0.5)
  c:curve(-7, -3 * lift + 1.5, -4, 1, 0, 1.5); c:close()
  S.outlined(c, col, LW, S.lit(c, col, -10, -9, 10, 10))
  c:restore()
end

-- lift: 1 up, 0 level, -0.8 down
local function bird(c, lift)
  wing(c, lift, true)
  c:newpath(); c:move(-7, 0.5); c:line(-11, -1.5); c:line(-10.5, 2.5); c:close()
  S.outlined(c, body, LW, shade(body, -0.05))
  c:newpath(); c:ellipse(0, 0, 6.5, 3.6); S.outlined(c, body, LW, S.lit(c, body, -6, -3.5, 12, 7))
  c:newpath(); c:ellipse(1.5, 1.4, 4, 2); c:fill(P.butter)
  c:newpath(); c:circle(5, -1.6, 3); S.outlined(c, body, LW, S.lit(c, body, 2, -4.6, 6, 6))
  c:newpath(); c:move(7.6, -2); c:line(10, -1.3); c:line(7.6, -0.4); c:close(); S.outlined(c, P.sun, 0.4, P.sun)
  c:newpath(); c:circle(6, -2.3, 0.8); c:fill(P.ink)
  c:newpath(); c:circle(5.8, -2.6, 0.25); c:fill(P.cream)
  wing(c, lift, false)
end

local lifts = {1, 0.3, -0.8, 0.3, 0.1}
local script = K.script({
  {"StandRight", {1, 2, 3, 4}, ms = 80, loop = true},
  {"StandLeft", {6, 7, 8, 9}, ms = 80, loop = true},
  {"Stand", {1, 2, 3, 4, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 4}, ms = 80, loop = true},
})

-- Frames 1 to 5 face right, 6 to 10 the same mirrored.
anim{name = "anim/bird", w = 30, h = 30, regx = 15, regy = 16, frames = 10, script = script,
  draw = function(c, i)
    c:translate(15, 16)
    if i > 5 then c:scale(-1, 1); i = i - 5 end
    bird(c, lifts[i])
  end}
