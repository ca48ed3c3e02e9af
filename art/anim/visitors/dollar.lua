-- The coin a visitor pays with: "DoAnim" shows nothing (the sprite waits
-- unseen between sales); "Dollar" pops a gold coin in above the visitor's
-- head, floats it up while it turns once and fades it out, then ends.
-- Registration point: where the sale places the sprite, above the
-- visitor's head (70 px over the feet); the coin pops in there and rises.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local N = 11 -- frame 1 is empty, 2..N the coin
local function coin(c, turn)
  local sx = math.max(0.15, math.abs(math.cos(turn)))
  c:save(); c:scale(sx, 1)
  c:newpath(); c:circle(0, 0, 7.5)
  S.outlined(c, P.sun, 1, c:radial(-3, -3, 0, 0, 0, 8, {{0, shade(P.butter, 0.4)}, {1, P.sun}}))
  c:newpath(); c:circle(0, 0, 5.4); c:stroke(fade(shade(P.sun, -0.25), 0.7), 0.8)
  if sx > 0.45 then
    -- the money sign
    c:newpath(); c:move(2.3, -2.6); c:curve(1, -4, -2.8, -3.6, -2.6, -1.4); c:curve(-2.4, 0.6, 2.6, -0.4, 2.6, 1.8)
    c:curve(2.6, 4, -1.4, 4.2, -2.6, 2.6); c:stroke(shade(P.sun, -0.4), 1.3)
    c:newpath(); c:move(0, -4.6); c:line(0, 4.6); c:stroke(shade(P.sun, -0.4), 1)
  end
  c:restore()
end

anim{name = "anim/Dollar", w = 40, h = 120, regx = 20, regy = 112, frames = N,
  script = K.script({{"DoAnim", {1}}, {"Dollar", K.range(2, N), ms = 70, once = true}}),
  draw = function(c, i)
    if i == 1 or i == N then return end
    local t = (i - 2) / (N - 3) -- 0 .. 1 over the visible frames
    local y = -6 - 34 * t
    local pop = i == 2 and 0.6 or (i == 3 and 1.15 or 1)
    local alpha = t > 0.7 and (1 - (t - 0.7) / 0.3) * 0.85 + 0.15 or 1
    c:translate(20, 112 + y)
    c:layer(function()
      c:scale(pop, pop)
      coin(c, t * 2 * math.pi)
      if i == 3 or i == 5 then
        c:newpath(); c:move(9, -6); c:line(9, -12); c:move(6, -9); c:line(12, -9); c:stroke(P.cream, 1.2)
      end
    end, {opacity = alpha})
  end}
