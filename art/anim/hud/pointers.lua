-- The pointers: "anim/Arrow", the small arrow that drops onto the cell the
-- gardener was sent to and bobs there ("Arrow"); "anim/arrow_tuto", the
-- tutorial's big bouncing arrow ("Arrow"); "anim/point_effect", the
-- tutorial's soft rings pulsing out from a point ("Play"). The arrows'
-- registration point is their tip, the effect's its centre. Loops return to
-- their first frame.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

-- A plump downward arrow whose tip is at (0, 0), s its size.
local function downArrow(c, s, col)
  c:newpath()
  c:move(0, 0)
  c:curve(-0.25 * s, -0.3 * s, -0.6 * s, -0.55 * s, -0.75 * s, -0.62 * s)
  c:curve(-0.8 * s, -0.65 * s, -0.8 * s, -0.72 * s, -0.72 * s, -0.74 * s)
  c:line(-0.3 * s, -0.74 * s)
  c:line(-0.3 * s, -1.4 * s)
  c:curve(-0.3 * s, -1.52 * s, -0.2 * s, -1.6 * s, 0, -1.6 * s)
  c:curve(0.2 * s, -1.6 * s, 0.3 * s, -1.52 * s, 0.3 * s, -1.4 * s)
  c:line(0.3 * s, -0.74 * s)
  c:line(0.72 * s, -0.74 * s)
  c:curve(0.8 * s, -0.72 * s, 0.8 * s, -0.65 * s, 0.75 * s, -0.62 * s)
  c:curve(0.6 * s, -0.55 * s, 0.25 * s, -0.3 * s, 0, 0)
  c:close()
  K.solid(c, col, s / 14, -0.8 * s, -1.6 * s, 1.6 * s, 1.6 * s, 0.35)
  c:newpath(); c:move(-0.14 * s, -1.4 * s); c:line(-0.14 * s, -0.9 * s)
  c:stroke(fade(P.cream, 0.75), s / 10)
end

-- The order arrow: bobs a little above its cell.
local bob = 8
anim{name = "anim/Arrow", w = 30, h = 40, regx = 15, regy = 34, frames = bob,
  script = K.script({{"Arrow", K.range(1, bob), ms = 90, loop = true}}),
  draw = function(c, i)
    c:translate(15, 34)
    local lift = 2 + 2 - 2 * math.cos(2 * math.pi * (i - 1) / bob)
    K.shadow(c, 0, 0, 6 - lift * 0.2, 2.2)
    c:translate(0, -lift)
    downArrow(c, 13, P.apricot)
  end}

-- The tutorial arrow: bigger and butter yellow, bouncing with a little
-- squash when it comes down.
local bounce = 10
anim{name = "anim/arrow_tuto", w = 56, h = 88, regx = 28, regy = 82, frames = bounce,
  script = K.script({{"Arrow", K.range(1, bounce), ms = 70, loop = true}}),
  draw = function(c, i)
    c:translate(28, 82)
    local t = (i - 1) / bounce
    local lift = 16 * math.abs(math.sin(math.pi * t))
    local squash = (lift < 3) and 0.92 or 1
    c:translate(0, -2 - lift)
    c:scale(1 / squash, squash)
    c:layer(function() downArrow(c, 26, P.sun) end, {shadow = {2, 3, 3, fade(P.shadow, 0.35)}})
  end}

-- The point effect: three soft rings rising out of a glowing dot in turn,
-- each fading as it widens; after a third of the loop the rings have moved
-- on one place, so the loop is seamless.
local rings = 12
anim{name = "anim/point_effect", w = 84, h = 84, regx = 42, regy = 42, frames = rings,
  script = K.script({{"Play", K.range(1, rings), ms = 80, loop = true}}),
  draw = function(c, i)
    c:translate(42, 42)
    for k = 0, 2 do
      local t = math.mod((i - 1) / rings + k / 3, 1)
      local r = 8 + 30 * t
      c:newpath(); c:circle(0, 0, r)
      c:stroke(fade(P.butter, 0.9 * (1 - t)), 3.5 - 1.5 * t)
      c:newpath(); c:circle(0, 0, r)
      c:stroke(fade(P.cream, 0.8 * (1 - t)), 1.2)
    end
    c:newpath(); c:circle(0, 0, 9)
    c:fill(c:radial(0, 0, 0, 0, 0, 9, {{0, P.cream}, {0.5, fade(P.butter, 0.8)}, {1, fade(P.butter, 0)}}))
  end}
