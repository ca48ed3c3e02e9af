-- The garden's plant animations share this kit: one sheet holding many named
-- animations (stages, joined shapes, dead looks), the wilt that turns any
-- plant into its dead look, and the small pieces every plant stands on (the
-- soil it grows from, its ground shadow, the label stuck beside a young
-- plant).
--
-- A plant sprite stands at the centre of its 2 x 2 cell block (40 x 40 world
-- pixels); the plant's foot is a little below that centre, so it grows up
-- out of the middle of its block.
local P = include("palette")
local S = include("shapes")
local K = {}

-- Straw: what green turns into when a plant wilts.
K.straw = mix(P.earth_light, P.butter, 0.3)

-- How wilted the frame being drawn is: 0 alive, 1 dead. Drawing code passes
-- its colours through K.col and its angles through K.droop.
K.wilt = 0

-- A colour as the current wilt shows it: dried towards straw and a little
-- towards the earth, but still warm (a dead plant looks sad, not grim).
function K.col(col)
  if K.wilt <= 0 then return col end
  return mix(mix(col, K.straw, 0.6 * K.wilt), P.earth, 0.12 * K.wilt)
end

-- The extra bend of a stem under the current wilt (radians, to one side).
function K.droop(amount)
  return K.wilt * (amount or 0.6)
end

-- The script of one named animation of a sheet: a still frame, a loop, or a
-- once-only run that ends the sprite's script (so the game sees it finished).
local function scriptFor(e)
  local f = {}
  for k = 1, e.n do f[k] = e.first + k - 1 end
  if e.order then
    f = {}
    for k = 1, table.getn(e.order) do f[k] = e.first + e.order[k] - 1 end
  end
  local list = table.concat(f, ",")
  local ms = e.ms or 200
  if e.once then
    return "function " .. e.name .. "()\n    delay(" .. ms .. ");\n    frames{" .. list .. "};\n    die();\nend\n"
  end
  if table.getn(f) == 1 then
    return "function " .. e.name .. "()\n    frames{" .. list .. "};\nend\n"
  end
  return "function " .. e.name .. "()\n    delay(" .. ms .. ");\n    while true do\n        frames{" .. list ..
         "};\n    end\nend\n"
end

-- Writes one animation asset holding several named animations.
--   spec.name, w, h, regx, regy: as anim{}
--   spec.list: entries {name = "Bush", n = frames, ms = delay, draw = function(c, k, n) ... end,
--              wilt = 0..1, once = true, order = {frame numbers}, as = "other entry's name"}
--   spec.default: the entry "DoAnim" plays (the first one when absent)
-- An entry with `as` plays the frames of the named entry under its own name.
function K.sheet(spec)
  local frames, byName, count, script = {}, {}, 0, ""
  for i = 1, table.getn(spec.list) do
    local e = spec.list[i]
    if e.as then
      local o = byName[e.as]
      e.first, e.n, e.ms, e.order = o.first, o.n, e.ms or o.ms, e.order or o.order
    else
      e.n = e.n or 1
      e.first = count + 1
      for k = 1, e.n do
        count = count + 1
        frames[count] = {e, k}
      end
    end
    byName[e.name] = e
    script = script .. scriptFor(e)
  end
  local default = spec.default or spec.list[1].name
  script = script .. "function DoAnim()\n    " .. default .. "();\nend\n"
  anim{name = spec.name, w = spec.w, h = spec.h, regx = spec.regx, regy = spec.regy, frames = count,
    script = script,
    draw = function(c, i, n)
      local f = frames[i]
      K.wilt = f[1].wilt or 0
      f[1].draw(c, f[2], f[1].n)
      K.wilt = 0
    end}
end

-- A soft ground shadow under a plant whose foot is at (x, y), rx wide.
function K.shadow(c, x, y, rx, ry, alpha)
  c:newpath()
  c:ellipse(x + rx * 0.12, y + 1, rx, ry or rx * 0.32)
  c:fill(c:radial(x + rx * 0.12, y + 1, 0, x + rx * 0.12, y + 1, rx,
    {{0, fade(P.shadow, alpha or 0.3)}, {1, fade(P.shadow, 0)}}))
end

-- A little mound of fresh soil round a plant's foot at (x, y).
function K.mound(c, x, y, rx)
  K.shadow(c, x, y + 2, rx * 1.15, rx * 0.4, 0.22)
  c:newpath()
  c:ellipse(x, y, rx, rx * 0.36)
  local e = K.col(P.earth)
  S.outlined(c, e, 0.8, c:linear(x - rx, y - rx * 0.4, x + rx * 0.4, y + rx * 0.4,
    {{0, shade(e, 0.22)}, {1, shade(e, -0.08)}}))
  -- a few crumbs lit from the top left
  c:newpath()
  c:ellipse(x - rx * 0.45, y - rx * 0.08, rx * 0.16, rx * 0.08)
  c:ellipse(x + rx * 0.2, y - rx * 0.14, rx * 0.12, rx * 0.07)
  c:fill(fade(shade(e, 0.35), 0.8))
end

-- The label stuck in the soil beside a young plant: a wooden stake with a
-- card showing the kind's colour, so every kind can be told apart before it
-- flowers. (x, y) is where the stake enters the ground.
function K.label(c, x, y, col, mid)
  local wood = K.col(P.bark_light)
  c:newpath()
  c:roundrect(x - 1.3, y - 15, 2.6, 16, 1)
  S.outlined(c, wood, 0.7, wood)
  c:newpath()
  c:roundrect(x - 6, y - 22, 12, 9, 2.5)
  S.outlined(c, wood, 0.8, K.col(P.cream))
  c:newpath()
  c:circle(x, y - 17.5, 2.8)
  S.outlined(c, K.col(col), 0.6, K.col(col))
  if mid then
    c:newpath()
    c:circle(x, y - 17.5, 1.1)
    c:fill(K.col(mid))
  end
end

-- The outline of a tile-shaped patch centred at (0, 0) whose sides reach out
-- to the neighbouring tiles on the joined sides. half: the half size of an
-- unjoined patch; reach: how far a joined side goes (past the tile's edge,
-- so the clip can hide its outline). joins = {left, right, up, down}.
function K.patchPath(c, half, reach, r, joins, top, bottom)
  local l = joins[1] and -reach or -half
  local rt = joins[2] and reach or half
  local t = joins[3] and -reach or (top or -half)
  local b = joins[4] and reach or (bottom or half)
  -- a corner is round only where both of its sides are free
  local rtl = (joins[1] or joins[3]) and 0 or r
  local rtr = (joins[2] or joins[3]) and 0 or r
  local rbr = (joins[2] or joins[4]) and 0 or r
  local rbl = (joins[1] or joins[4]) and 0 or r
  c:newpath()
  c:move(l + rtl, t)
  c:line(rt - rtr, t)
  if rtr > 0 then c:arc(rt - rtr, t + rtr, rtr, -math.pi / 2, 0) end
  c:line(rt, b - rbr)
  if rbr > 0 then c:arc(rt - rbr, b - rbr, rbr, 0, math.pi / 2) end
  c:line(l + rbl, b)
  if rbl > 0 then c:arc(l + rbl, b - rbl, rbl, math.pi / 2, math.pi) end
  c:line(l, t + rtl)
  if rtl > 0 then c:arc(l + rtl, t + rtl, rtl, math.pi, 3 * math.pi / 2) end
  c:close()
end

-- Clips to the tile (x from -edge to edge on joined sides, free elsewhere),
-- so a joined side ends exactly where the neighbour's begins, without an
-- outline between them. top and bottom: the clip's edges on joined sides
-- above and below (default -edge and edge).
function K.clipTile(c, edge, joins, top, bottom)
  local l = joins[1] and -edge or -200
  local rt = joins[2] and edge or 200
  local t = joins[3] and (top or -edge) or -200
  local b = joins[4] and (bottom or edge) or 200
  c:newpath()
  c:rect(l, t, rt - l, b - t)
  c:clip()
end

-- The 15 joined shapes of the neighbour shapes and the sides each joins
-- (left, right, up, down), by the word their names carry.
K.shapes = {
  {"Left", {true, false, false, false}}, {"Right", {false, true, false, false}},
  {"Down", {false, false, false, true}}, {"Up", {false, false, true, false}},
  {"DownLeft", {true, false, false, true}}, {"DownRight", {false, true, false, true}},
  {"UpLeft", {true, false, true, false}}, {"UpRight", {false, true, true, false}},
  {"ThreeLeft", {true, false, true, true}}, {"ThreeRight", {false, true, true, true}},
  {"ThreeDown", {true, true, false, true}}, {"ThreeUp", {true, true, true, false}},
  {"Hor", {true, true, false, false}}, {"Vert", {false, false, true, true}},
  {"Four", {true, true, true, true}},
}

return K
