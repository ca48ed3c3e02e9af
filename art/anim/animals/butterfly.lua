-- A butterfly over the flowers: sky-blue wings with rose spots, beating
-- as it hovers and bobs, seen from above. "StandRight": heading right;
-- "Stand": heading up, drifting in a little loop; "DoAnim" is "StandRight".
-- Registration point: its body.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

-- Blue, so that it stands out on the yellow, white and pink flowers it visits.
local wingCol = mix(P.sky_deep, P.sky, 0.3)
local LW = 0.5

local function wings(c, open)
  for k = -1, 1, 2 do
    c:save(); c:scale(k * open, 1)
    c:newpath(); c:move(0, -0.5); c:curve(2, -6, 7, -6, 6.5, -2.5); c:curve(6, -0.5, 3, 0, 0, 0); c:close()
    S.outlined(c, wingCol, LW, S.lit(c, wingCol, 0, -6, 7, 6))
    c:newpath(); c:move(0, 0.5); c:curve(2, 1, 5, 2.5, 4, 4.5); c:curve(2.5, 5.5, 0.5, 3, 0, 0.5); c:close()
    S.outlined(c, wingCol, LW, shade(wingCol, -0.05))
    c:newpath(); c:circle(4.2, -3.2, 1.1); c:fill(P.rose)
    c:restore()
  end
end

local function body(c)
  c:newpath(); c:ellipse(0, 0.5, 0.9, 3.2); S.outlined(c, P.bark, LW, P.bark)
  c:newpath(); c:move(-0.3, -2.5); c:curve(-1, -4.5, -2, -5, -2.5, -5.2); c:move(0.3, -2.5)
  c:curve(1, -4.5, 2, -5, 2.5, -5.2); c:stroke(P.bark, 0.5)
end

-- from above, wings opening and closing
local function top(c, open, dx, dy)
  c:translate(dx, dy); c:scale(1.35, 1.35)
  wings(c, open); body(c)
end

local opens = {1, 0.6, 0.2, 0.6}
local path = {{0, 0}, {1, -1}, {2, -1.5}, {2.5, -1}, {2, 0}, {1, 0.8}, {0, 1}, {-1, 0.5}}
local frames = {}
for k = 1, 8 do
  local open, at = opens[math.mod(k - 1, 4) + 1], path[k]
  table.insert(frames, function(c) top(c, open, at[1], at[2]) end)
end
-- heading right: the same butterfly turned a quarter, bobbing as it beats
for k = 1, 4 do
  local open = opens[k]
  table.insert(frames, function(c) c:rotate(math.pi / 2); top(c, open, k <= 2 and -0.6 or 0.6, 0) end)
end

local script = K.script({
  {"StandRight", {9, 10, 11, 12, 9, 10, 11, 12, 9, 9, 9, 10, 11, 12}, ms = 70, loop = true},
  {"Stand", {1, 2, 3, 4, 5, 6, 7, 8}, ms = 80, loop = true},
})

anim{name = "anim/butterfly", w = 32, h = 32, regx = 16, regy = 16, frames = table.getn(frames), script = script,
  draw = function(c, i)
    c:translate(16, 16)
    frames[i](c)
  end}
