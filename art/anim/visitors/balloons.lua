-- The visitors' balloons: what a visitor wants, likes or is cross about, in a
-- round bubble about 36 px across whose tail points down to the head. Each
-- balloon pops in (grows past its size and settles) and then stays still. Cross balloons are
-- blush pink with a little anger mark.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local G = include("goods")

-- The game puts the registration point 20 px right of the visitor and
-- above its head by a height per visitor type; the tail's tip sits 14 px to
-- the left of it and 12 px lower, just over the head's right side.
local TIP_X, TIP_Y = -14, 12
local R = 15         -- the bubble's radius
local CX, CY = 7, -24 -- its centre, from the tail's tip
local POP = {0.35, 0.8, 1.12, 0.96, 1}

local function bubble(c, cross)
  local fill = cross and P.pink_light or P.cloud
  local rim = cross and P.rose or P.cloud_shade
  -- one outline round the bubble and its tail: the tail leaves the circle
  -- either side of the direction to the tip
  local toTip = math.atan2(-CY, -CX)
  local a1, a2 = toTip + 0.42, toTip - 0.32
  c:newpath()
  c:arc(CX, CY, R, a1, a2 + 2 * math.pi)
  c:curve(CX + R * math.cos(a2) - 1, CY + R * math.sin(a2) + 4, 2, -5, 0, 0)
  c:curve(-1.5, -4, CX + R * math.cos(a1) - 1, CY + R * math.sin(a1) + 2, CX + R * math.cos(a1), CY + R * math.sin(a1))
  c:close()
  S.outlined(c, rim, 1.1, c:radial(CX - R * 0.4, CY - R * 0.45, 0, CX, CY, R * 1.25,
                                   {{0, shade(fill, 0.3)}, {1, mix(fill, rim, 0.35)}}))
end

-- The cartoon anger mark: four bent strokes around a point.
local function angerMark(c, x, y, r, width)
  for k = 0, 3 do
    c:save(); c:translate(x, y); c:rotate(k * math.pi / 2 + math.pi / 4)
    c:newpath(); c:move(r * 0.35, -r); c:curve(r * 0.35, -r * 0.4, r * 0.4, -r * 0.35, r, -r * 0.35)
    c:stroke(shade(P.rose, -0.2), width)
    c:restore()
  end
end

-- Icons, each about 22 px, centred on (0, 0).
local icons = {}
function icons.exclamation(c)
  c:newpath(); c:move(-3.2, -10); c:line(3.2, -10); c:line(1.6, 3); c:line(-1.6, 3); c:close()
  K.solid(c, P.sun, 1, -3, -10, 6, 13)
  c:newpath(); c:circle(0, 8, 2.6); K.solid(c, P.sun, 1, -3, 5, 6, 6)
end
function icons.happy(c)
  -- a heart
  c:newpath(); c:move(0, 9); c:curve(-4, 5, -11, 1, -11, -4); c:curve(-11, -9, -4, -10, 0, -5)
  c:curve(4, -10, 11, -9, 11, -4); c:curve(11, 1, 4, 5, 0, 9); c:close()
  K.solid(c, P.pink, 1, -11, -10, 22, 19, 0.3)
  c:newpath(); c:ellipse(-5.5, -4.5, 2.2, 1.5); c:fill(fade(P.cream, 0.8))
end
function icons.anger(c)
  angerMark(c, 0, 0, 8, 2.6)
end
function icons.bench(c)
  local wood, iron = P.bark_light, mix(P.ink, P.leaf_dark, 0.35)
  for k = -1, 1, 2 do
    c:newpath(); c:move(k * 8, -7); c:line(k * 8, 8); c:stroke(iron, 2)
  end
  for k = 0, 1 do
    c:newpath(); c:roundrect(-11, -8 + k * 4.5, 22, 3.4, 1.5); K.solid(c, wood, 0.7, -11, -8, 22, 8)
  end
  c:newpath(); c:roundrect(-12, 1, 24, 4, 1.6); K.solid(c, wood, 0.7, -12, 1, 24, 4, 0.35)
end
function icons.lemonade(c) c:scale(0.95, 0.95); G.lemon(c) end
function icons.hotdog(c) c:scale(0.9, 0.9); G.hotdog(c) end
function icons.shirt(c) G.shirt(c) end
function icons.toy(c) c:translate(0, -1); c:scale(0.95, 0.95); G.teddy(c) end
function icons.deadPlant(c)
  -- a drooping, faded flower on a bent stem, two limp leaves
  local stem = mix(P.stem, P.earth, 0.55)
  c:newpath(); c:move(-1, 10); c:curve(-1, 2, 0, -6, 5, -6); c:stroke(S.edge(stem), 2.8); 
  c:newpath(); c:move(-1, 10); c:curve(-1, 2, 0, -6, 5, -6); c:stroke(stem, 1.6)
  c:newpath(); S.leaf(c, -1, 4, 2.4, 7, 3.5); S.outlined(c, stem, 0.6, mix(stem, P.earth_light, 0.3))
  c:newpath(); S.leaf(c, -1, 6, 0.9, 7, 3.5); S.outlined(c, stem, 0.6, mix(stem, P.earth_light, 0.3))
  local head = mix(P.apricot, P.earth, 0.45)
  for k = 0, 4 do
    c:newpath(); S.petal(c, 5, -5, 0.9 + k * 0.45, 6, 3.6)
    S.outlined(c, head, 0.6, mix(head, P.earth_light, 0.3))
  end
  c:newpath(); c:circle(5, -5, 1.8); c:fill(shade(P.bark, -0.1))
  c:newpath(); c:roundrect(-7, 8, 12, 3.5, 1.5); K.solid(c, P.earth, 0.6, -7, 8, 12, 4)
end
function icons.dirtyMonument(c)
  -- a little bust on a plinth, smudged
  c:newpath(); c:roundrect(-7, 3, 14, 8, 1.6); K.solid(c, P.stone, 0.8, -7, 3, 14, 8)
  c:newpath(); c:move(-6, 3); c:curve(-6, -3, 6, -3, 6, 3); c:close(); K.solid(c, P.stone, 0.8, -6, -3, 12, 6)
  c:newpath(); c:circle(0, -6, 5); K.solid(c, P.stone, 0.8, -5, -11, 10, 10)
  local grime = fade(shade(P.earth, -0.35), 0.75)
  c:newpath(); S.wobble(c, -2, -7, 2.6, 0.35, 6, 4); c:fill(grime)
  c:newpath(); S.wobble(c, 3, 7, 2.4, 0.35, 6, 9); c:fill(grime)
  c:newpath(); S.wobble(c, -4, 1, 1.6, 0.35, 6, 2); c:fill(grime)
  c:newpath(); c:move(8, -10); c:curve(9.5, -8, 7.5, -7, 9, -5); c:stroke(fade(shade(P.earth, -0.3), 0.8), 1.1)
end
function icons.trash(c)
  -- a crumpled paper and a tipped cup
  c:newpath(); S.wobble(c, -3, 2, 6.5, 0.2, 7, 5); K.solid(c, P.cream, 0.8, -9, -4, 13, 13, 0.1)
  c:newpath(); c:move(-6, 0); c:line(-2, 3); c:line(0, -1); c:stroke(fade(P.stone, 0.9), 0.8)
  c:newpath(); c:move(2, -6); c:line(11, -3); c:line(9, 7); c:line(4, 6); c:close()
  K.solid(c, P.sky_light, 0.8, 2, -6, 9, 13)
  c:newpath(); c:move(2.5, -5); c:line(10.5, -2.5); c:stroke(P.rose, 1.4)
end
function icons.road(c)
  -- two paving stones, one cracked in pieces
  c:newpath(); c:roundrect(-11, -8, 10, 16, 2); K.solid(c, P.path, 0.8, -11, -8, 10, 16)
  c:newpath(); c:move(1, -8); c:line(11, -8); c:line(11, -1); c:line(7, 1); c:line(3, -1); c:line(1, 0); c:close()
  K.solid(c, P.path, 0.8, 1, -8, 10, 9)
  c:newpath(); c:move(1, 3); c:line(4, 1.5); c:line(7, 4); c:line(11, 2.5); c:line(11, 8); c:line(1, 8); c:close()
  K.solid(c, shade(P.path, -0.08), 0.8, 1, 2, 10, 6)
  c:newpath(); c:circle(-4, 3, 1.2); c:circle(7, -4, 0.9); c:fill(fade(shade(P.earth, -0.2), 0.5))
end

local balloons = {
  {"anim/balloon_exclamation", icons.exclamation},
  {"anim/balloon_bench", icons.bench},
  {"anim/balloon_lemonade", icons.lemonade},
  {"anim/balloon_hot_dog", icons.hotdog},
  {"anim/balloon_t-shirt", icons.shirt},
  {"anim/balloon_toy", icons.toy},
  {"anim/balloon_happy", icons.happy},
  {"anim/balloon_anger", icons.anger, true},
  {"anim/balloon_anger_dead_plant", icons.deadPlant, true},
  {"anim/balloon_anger_dirdy_monument", icons.dirtyMonument, true},
  {"anim/balloon_anger_trash", icons.trash, true},
  {"anim/balloon_anger_road", icons.road, true},
  {"anim/balloon_anger_bench", icons.bench, true},
  {"anim/balloon_anger_lemonade", icons.lemonade, true},
  {"anim/balloon_anger_hot_dog", icons.hotdog, true},
  {"anim/balloon_anger_t-shirt", icons.shirt, true},
  {"anim/balloon_anger_toy", icons.toy, true},
}

local N = table.getn(POP)
for k = 1, table.getn(balloons) do
  local b = balloons[k]
  anim{name = b[1], w = 56, h = 64, regx = 12 - TIP_X, regy = 60 - TIP_Y, frames = N,
    script = K.script({{"DoAnim", K.range(1, N), ms = 45}}),
    draw = function(c, i)
      c:translate(12, 60)
      c:scale(POP[i], POP[i])
      bubble(c, b[3])
      c:save(); c:translate(CX, CY + 0.5)
      if b[3] and b[2] ~= icons.anger then
        c:scale(0.92, 0.92); c:translate(-1, 1)
      end
      b[2](c)
      c:restore()
      if b[3] and b[2] ~= icons.anger then angerMark(c, CX + R * 0.8, CY - R * 0.75, 4.4, 1.8) end
    end}
end
