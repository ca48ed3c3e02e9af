-- The blossom tree on the right of the main menu. Its crown reaches past the
-- top of the screen and sways slowly; blossoms twinkle as it moves.
-- Registration point: the image's top-left corner (the menu puts it at
-- (488, 0)); the trunk stands on the lawn near (690, 425).
local P = include("palette")
local S = include("shapes")
local G = include("plants")

local N = 6
local BX, BY = 202, 428   -- the trunk's base in the canvas

-- The crown as balls around the top of the trunk, seeded so every frame uses
-- the same crown.
local crown = {}
do
  local r = random(77)
  local spots = {{110, 40, 70}, {200, 30, 78}, {280, 60, 60}, {60, 110, 58}, {150, 120, 70}, {240, 130, 72},
                 {300, 170, 45}, {110, 190, 52}, {200, 205, 55}, {260, 220, 40}}
  for k = 1, table.getn(spots) do
    local s = spots[k]
    crown[k] = {s[1] + r(-6, 6), s[2] + r(-6, 6), s[3]}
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

anim{name = "anim/main_menu_tree", w = 312, h = 440, regx = 0, regy = 0, frames = N,
  script = G.loopScript("tree", N, 400),
  draw = function(c, i, n)
    local a = G.sway(i, n, 0.012)
    -- the trunk, widening into roots
    c:newpath()
    c:move(BX - 30, BY + 6)
    c:curve(BX - 14, BY - 10, BX - 10, BY - 60, BX - 18, BY - 160)
    c:curve(BX - 26, BY - 210, BX - 40, BY - 240, BX - 60, BY - 270)
    c:line(BX - 30, BY - 280)
    c:curve(BX - 10, BY - 240, BX + 4, BY - 220, BX + 10, BY - 200)
    c:curve(BX + 30, BY - 240, BX + 50, BY - 260, BX + 70, BY - 280)
    c:line(BX + 88, BY - 262)
    c:curve(BX + 50, BY - 230, BX + 20, BY - 190, BX + 18, BY - 140)
    c:curve(BX + 14, BY - 60, BX + 18, BY - 10, BX + 36, BY + 6)
    c:curve(BX + 10, BY + 10, BX - 10, BY + 10, BX - 30, BY + 6)
    c:close()
    S.outlined(c, P.bark, 2.5, c:linear(BX - 30, 0, BX + 30, 0, {{0, P.bark_light}, {0.6, P.bark}, {1, shade(P.bark, -0.15)}}))
    -- bark lines
    c:move(BX - 4, BY - 20); c:curve(BX - 2, BY - 60, BX - 6, BY - 100, BX - 2, BY - 140)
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
  end}
