-- The blossom tree on the right of the main menu. It stands at the right
-- edge and arches its crown over the top of the screen, above the title's
-- last letters, so the title reads against the sky; the crown sways slowly
-- and blossoms twinkle as it moves.
-- Registration point: the image's top-left corner (the menu puts it at
-- (488, 0)); the trunk stands on the lawn near (784, 430). Over the title's
-- letters (tops from screen y 141, right edge at x 742) the crown ends above
-- y 131, sway included; the trunk and the lobe below it stay right of x 750.
local P = include("palette")
local S = include("shapes")
local G = include("plants")

local N = 6
local BX, BY = 296, 430   -- the trunk's base in the canvas

-- The crown as balls: a canopy along the top, with a fuller lobe down the
-- right edge; seeded so every frame uses the same crown.
local crown = {}
do
  local r = random(77)
  local spots = {{44, 44, 38}, {66, 6, 60}, {92, 60, 48}, {130, 18, 72}, {172, 68, 50}, {215, 28, 75},
                 {255, 88, 42}, {300, 58, 80}, {322, 180, 52}, {310, 120, 50}}
  for k = 1, table.getn(spots) do
    local s = spots[k]
    crown[k] = {s[1] + r(-3, 3), s[2] + r(-3, 3), s[3]}
  end
end
local blossoms = {}
do
  local r = random(91)
  for k = 1, 34 do
    local b = crown[math.mod(k, table.getn(crown)) + 1]
    local a, d = r(0, 2 * math.pi), math.sqrt(r()) * b[3] * 0.85
    blossoms[k] = {b[1] + math.cos(a) * d, b[2] + math.sin(a) * d, r(5, 8), r(0, 1), r()}
  end
end

local function tree(c, i, n)
  local a = G.sway(i, n, 0.01)
  -- the trunk, widening into roots
  c:newpath()
  c:move(BX - 34, BY + 6)
  c:curve(BX - 16, BY - 10, BX - 12, BY - 60, BX - 16, BY - 140)
  c:curve(BX - 20, BY - 200, BX - 20, BY - 250, BX - 24, BY - 285)
  -- a bough reaching left into the canopy
  c:curve(BX - 36, BY - 305, BX - 50, BY - 320, BX - 70, BY - 335)
  c:line(BX - 56, BY - 350)
  c:curve(BX - 40, BY - 330, BX - 24, BY - 315, BX - 8, BY - 300)
  -- the leader, straight up into the crown
  c:curve(BX - 2, BY - 330, BX + 2, BY - 355, BX + 4, BY - 380)
  c:line(BX + 22, BY - 378)
  c:curve(BX + 22, BY - 320, BX + 20, BY - 240, BX + 18, BY - 140)
  c:curve(BX + 16, BY - 60, BX + 20, BY - 10, BX + 40, BY + 6)
  c:curve(BX + 10, BY + 10, BX - 10, BY + 10, BX - 34, BY + 6)
  c:close()
  S.outlined(c, P.bark, 2.5, c:linear(BX - 30, 0, BX + 30, 0, {{0, P.bark_light}, {0.6, P.bark}, {1, shade(P.bark, -0.15)}}))
  -- bark lines
  c:move(BX - 2, BY - 20); c:curve(BX, BY - 60, BX - 4, BY - 100, BX, BY - 140)
  c:move(BX + 8, BY - 40); c:curve(BX + 6, BY - 70, BX + 9, BY - 100, BX + 7, BY - 120)
  c:stroke(fade(S.edge(P.bark), 0.55), 1.6)

  -- the crown turns a little about the trunk's base
  c:save()
  c:translate(BX, BY); c:rotate(a); c:translate(-BX, -BY)
  c:layer(function()
    c:newpath()
    S.balls(c, crown)
    S.outlined(c, P.leaf, 2.5, c:linear(0, 0, 200, 280, {{0, P.leaf_light}, {0.55, P.leaf}, {1, shade(P.leaf, -0.1)}}))
    -- inner shading: lighter lobes towards the top left
    for k = 1, table.getn(crown) do
      local b = crown[k]
      c:circle(b[1] - b[3] * 0.25, b[2] - b[3] * 0.3, b[3] * 0.55)
      c:fill(fade(P.leaf_light, 0.35))
    end
    for k = 1, table.getn(blossoms) do
      local b = blossoms[k]
      local tw = 0.5 + 0.5 * math.sin(2 * math.pi * ((i - 1) / n + b[5]))
      S.flower(c, b[1], b[2], b[3] * (0.9 + 0.15 * tw), 5, mix(P.pink, P.pink_light, tw * 0.6), P.butter,
               b[4] + a * 8, 1, 1.1)
    end
  end, {shadow = {4, 6, 6, fade(P.shadow, 0.3)}})
  c:restore()
end

-- Only the crown sways: from canvas row 251 down every frame is the same, so
-- the animation keeps the rows above it, and the trunk below is one picture
-- the menu centres at (772, 345.5), right under the crown's frames. Six
-- frames of crown fit a sheet half the size of six whole trees'.
local kSway = 251
anim{name = "anim/main_menu_tree", w = 312, h = 440, regx = 0, regy = 0, frames = N,
  script = G.loopScript("tree", N, 400), crop = {0, 0, 312, kSway}, draw = tree}
image{name = "anim/main_menu_tree_trunk", w = 312, h = 440, crop = {256, kSway, 56, 440 - kSway},
  draw = function(c) tree(c, 1, N) end}
