-- The dig-or-drop choice: two round leaf pads that pop open on either side of
-- the gardener, one behind each of the two buttons the game places there (at
-- the gardener's position plus (-57.7, -40.2) and (15.2, -40.2), about 42 px
-- square). "anim/bt_digdrop" is leafy green (digging on open ground),
-- "anim/bt_destroycancel" blossom pink (taking away what stands there).
-- "Anim_Bt_DigDrop" grows them with a little overshoot and stops on the open
-- pads (the game waits for it to finish); "Anim" folds them away.
-- Registration point: the gardener's position.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local grow = {0.25, 0.6, 0.95, 1.1, 1.03, 1}
local script = K.script({
  {"Anim_Bt_DigDrop", {1, 2, 3, 4, 5, 6}, ms = 45, once = true},
  {"Anim", {6, 3, 1}, ms = 45, once = true},
})

-- The pads' centres: the middles of the two buttons.
local pads = {{-36.7, -19.2, -0.5}, {36.2, -19.2, 0.5}}

local function pad(c, x, y, tilt, s, col, light)
  c:save(); c:translate(x, y); c:scale(s, s)
  -- two leaves peeking out from under the pad's outer side
  local out = (tilt < 0) and -1 or 1
  local leaves = {{0.55, 20, 10}, {1.25, 15, 8}}
  for k = 1, 2 do
    local a = (out > 0) and leaves[k][1] or (math.pi - leaves[k][1])
    c:newpath(); S.leaf(c, math.cos(a) * 16, math.sin(a) * 16, a, leaves[k][2], leaves[k][3])
    S.outlined(c, P.leaf, 0.7, P.leaf_light)
  end
  c:newpath(); S.wobble(c, 0, 0, 26, 0.05, 7, 3)
  S.outlined(c, col, 1.2, c:radial(-8, -10, 0, 0, 0, 30, {{0, P.cream}, {0.55, light}, {1, col}}))
  c:newpath(); c:circle(0, 0, 22.5)
  c:stroke(fade(P.cream, 0.55), 1.4)
  c:restore()
end

local function panel(name, col, light)
  anim{name = name, w = 150, h = 84, regx = 75, regy = 54, frames = table.getn(grow), script = script,
    draw = function(c, i)
      c:translate(75, 54)
      for k = 1, 2 do
        pad(c, pads[k][1], pads[k][2], pads[k][3], grow[i], col, light)
      end
    end}
end

panel("anim/bt_digdrop", P.leaf, P.leaf_light)
panel("anim/bt_destroycancel", P.rose, P.pink_light)
