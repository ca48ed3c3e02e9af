-- The mouse cursors: a plump arrow with a cream body and a leaf-green
-- outline. cursor01 is the normal pointer, cursor02 the one shown
-- while the button is held (squeezed a little, blossom pink). The tip is the
-- hot spot (22, 16). The images are colour-keyed: pixels are opaque or the
-- key colour, so the arrow has a crisp outline and no soft shadow.
-- cursor03 to cursor16 are the same arrow, smaller, with a round badge at its
-- lower right showing the mode or what the gardener works with: the badge is
-- opaque, so the tool's own soft shading stays inside it.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local T = include("gear")
local G = include("goods")

local function arrow(c, col, squeeze)
  c:save()
  c:translate(22, 16)
  c:scale(squeeze, squeeze)
  c:rotate(-0.42)
  c:newpath()
  c:move(0, 0)
  c:line(15, 17)
  c:line(7.5, 17.5)
  c:line(11, 26)
  c:line(5.5, 28.5)
  c:line(2, 20)
  c:line(-4.5, 25.5)
  c:close()
  c:restore()
  c:stroke(S.edge(col), 5, true)
  c:fill(c:linear(16, 10, 36, 40, {{0, P.cream}, {1, shade(col, 0.6)}}))
  -- a glint along the top edge
  c:move(23.5, 20); c:line(27, 25)
  c:stroke(P.cream, 1.6)
end

image{name = "cursor/cursor01", w = 48, h = 48, colorkey = true, draw = function(c)
  arrow(c, P.leaf, 1)
end}

image{name = "cursor/cursor02", w = 48, h = 48, colorkey = true, draw = function(c)
  arrow(c, P.rose, 0.9)
end}

-- The small arrow and the badge; `icon(c)` draws around the badge's centre.
local function badged(name, col, icon)
  image{name = name, w = 48, h = 48, colorkey = true, draw = function(c)
    arrow(c, P.leaf, 0.8)
    c:newpath(); c:circle(34.5, 34.5, 12)
    S.outlined(c, col, 1.1, c:radial(30, 29, 0, 34.5, 34.5, 13, {{0, P.cream}, {1, mix(P.cream, col, 0.35)}}))
    c:save(); c:newpath(); c:circle(34.5, 34.5, 11); c:clip(); c:newpath()
    c:translate(34.5, 34.5)
    c:scale(0.92, 0.92)
    icon(c)
    c:restore()
  end}
end

-- A four-way move cross, the drag mode's sign.
local function moveCross(c, s)
  c:save(); c:scale(s, s)
  c:newpath()
  for k = 0, 3 do
    c:save(); c:rotate(k * math.pi / 2)
    c:move(0, -10); c:line(4, -5.5); c:line(1.6, -5.5); c:line(1.6, 0); c:line(-1.6, 0); c:line(-1.6, -5.5)
    c:line(-4, -5.5); c:close()
    c:restore()
  end
  S.outlined(c, P.sky_deep, 0.8, P.sky_deep)
  c:restore()
end

local tools = {
  -- drag mode with an item in hand: the cross over a small crate
  {"cursor/cursor03", P.sky_deep, function(c)
    c:newpath(); c:roundrect(-6, -1, 12, 9, 2); K.solid(c, P.bark_light, 0.8, -6, -1, 12, 9)
    c:save(); c:translate(0, -3); moveCross(c, 0.75); c:restore()
  end},
  -- drag mode, hands empty
  {"cursor/cursor04", P.sky_deep, function(c) moveCross(c, 0.95) end},
  -- delete mode: a rose cross
  {"cursor/cursor05", P.rose, function(c)
    c:newpath(); c:move(-5.5, -5.5); c:line(5.5, 5.5); c:move(5.5, -5.5); c:line(-5.5, 5.5)
    c:stroke(S.edge(P.rose), 5.2); c:newpath()
    c:move(-5.5, -5.5); c:line(5.5, 5.5); c:move(5.5, -5.5); c:line(-5.5, 5.5)
    c:stroke(P.rose, 3)
  end},
  {"cursor/cursor06", P.earth, function(c) c:translate(-1, 7); c:scale(0.62, 0.62); T.shovel(c) end},
  {"cursor/cursor07", P.sky_deep, function(c) c:translate(-2, 5); c:scale(0.8, 0.8); T.can(c, P.sky_deep, 1) end},
  {"cursor/cursor08", P.apricot, function(c) c:translate(0, 3); c:scale(0.78, 0.78); T.bricks(c) end},
  {"cursor/cursor09", P.leaf, function(c) c:translate(0, 4.5); c:scale(0.68, 0.68); T.packet(c, "seed_daisy") end},
  {"cursor/cursor10", P.leaf, function(c) c:translate(0, 4); c:scale(0.6, 0.6); T.sprout(c, "elm") end},
  {"cursor/cursor11", P.lavender, function(c) c:translate(0, 4); c:scale(0.75, 0.75); T.bag(c, false, 1) end},
  {"cursor/cursor12", P.sky, function(c) c:translate(-1, 8); c:scale(0.6, 0.6); T.squeegee(c) end},
  {"cursor/cursor13", P.apricot, function(c) c:scale(0.82, 0.82); G.hotdog(c) end},
  {"cursor/cursor14", P.butter, function(c) c:scale(0.85, 0.85); G.lemon(c) end},
  {"cursor/cursor15", P.bark_light, function(c) c:scale(0.82, 0.82); G.teddy(c) end},
  {"cursor/cursor16", P.sky, function(c) c:scale(0.88, 0.88); G.shirt(c) end},
}
for k = 1, table.getn(tools) do
  badged(tools[k][1], tools[k][2], tools[k][3])
end
