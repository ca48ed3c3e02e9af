-- Helpers for the garden's items and buildings: animation scripts with named
-- animations, joined ground tiles (roads, dug patches), ground shadows,
-- speech balloons, placement markers and the glow of a tool.
local P = include("palette")
local S = include("shapes")
local K = {}

-- An animation script from a list of animations, each
--   {"Name", {frame, ...}, ms = 100, loop = true | once = true}
-- loop: the frames repeat for ever; once: they play once and the sprite
-- stops (it is then finished, which is what the game waits for); neither:
-- the frames play once and the last one stays. `default` names the animation
-- that "DoAnim" plays (the first one when absent).
function K.script(anims, default)
  local out = {}
  for k = 1, table.getn(anims) do
    local a = anims[k]
    local list = table.concat(a[2], ",")
    local body = "    delay(" .. (a.ms or 100) .. ");\n"
    if a.loop then
      body = body .. "    while true do\n        frames{" .. list .. "};\n    end\n"
    else
      body = body .. "    frames{" .. list .. "};\n"
      if a.once then body = body .. "    die();\n" end
    end
    table.insert(out, "function " .. a[1] .. "()\n" .. body .. "end\n")
  end
  local first = default or anims[1][1]
  if first ~= "DoAnim" then
    table.insert(out, "function DoAnim()\n    " .. first .. "();\nend\n")
  end
  return table.concat(out)
end

-- 1..n as a list.
function K.range(a, b)
  local t = {}
  for k = a, b do table.insert(t, k) end
  return t
end

-- The fifteen joined shapes and the single one, in shape-code order (71 to
-- 86): the name's middle part and the joined sides.
K.shapes = {
  {"", ""}, {"Left", "L"}, {"Right", "R"}, {"Down", "D"}, {"Up", "U"},
  {"DownLeft", "LD"}, {"DownRight", "RD"}, {"UpLeft", "LU"}, {"UpRight", "RU"},
  {"ThreeLeft", "LUD"}, {"ThreeRight", "RUD"}, {"ThreeDown", "LRD"}, {"ThreeUp", "LRU"},
  {"Hor", "LR"}, {"Vert", "UD"}, {"Four", "LRUD"},
}

-- Whether the joins string holds a side.
function K.has(joins, side)
  return string.find(joins, side, 1, true) ~= nil
end

-- The path of a joined ground patch on a 40 x 40 tile whose top-left is
-- (0, 0): a rounded square inset by m, with an arm to each joined side that
-- runs past the tile's edge (callers clip to the tile, so a joined edge is
-- cut straight and carries no outline).
function K.patch(c, joins, m, r)
  c:newpath()
  c:roundrect(m, m, 40 - 2 * m, 40 - 2 * m, r)
  if K.has(joins, "L") then c:rect(-12, m, 12 + 20, 40 - 2 * m) end
  if K.has(joins, "R") then c:rect(20, m, 32, 40 - 2 * m) end
  if K.has(joins, "U") then c:rect(m, -12, 40 - 2 * m, 32) end
  if K.has(joins, "D") then c:rect(m, 20, 40 - 2 * m, 32) end
  -- between two joined sides the corner is filled too, so a block of
  -- joined tiles has no gap where four corners meet
  if K.has(joins, "L") and K.has(joins, "U") then c:rect(-12, -12, 12 + 20, 12 + 20) end
  if K.has(joins, "R") and K.has(joins, "U") then c:rect(20, -12, 32, 32) end
  if K.has(joins, "L") and K.has(joins, "D") then c:rect(-12, 20, 32, 32) end
  if K.has(joins, "R") and K.has(joins, "D") then c:rect(20, 20, 32, 32) end
end

-- Clips to the tile.
function K.clipTile(c)
  c:newpath()
  c:rect(0, 0, 40, 40)
  c:clip()
  c:newpath()
end

-- A soft oval shadow on the ground under an object, centred at (x, y).
function K.shadow(c, x, y, rx, ry, alpha)
  c:newpath()
  c:ellipse(x, y, rx, ry)
  c:fill(c:radial(x, y, 0, x, y, rx, {{0, fade(P.shadow, alpha or 0.32)}, {0.7, fade(P.shadow, (alpha or 0.32) * 0.6)},
                                       {1, fade(P.shadow, 0)}}))
end

-- Fills the current path lit from the top left with an outline of the
-- fill's own edge tone; (x, y, w, h) is the box the light runs across.
function K.solid(c, col, lw, x, y, w, h, amount)
  S.outlined(c, col, lw, S.lit(c, col, x, y, w, h, amount))
end

-- A thought balloon whose tail tip is at (0, 0), rising `lift` above it,
-- r wide in radius; `icon(c, x, y)` draws the picture in its middle.
function K.balloon(c, lift, r, icon)
  local cx, cy = 0, -lift - r
  c:newpath()
  c:circle(cx, cy, r)
  c:move(-r * 0.35, cy + r * 0.7)
  c:curve(-r * 0.2, cy + r * 1.2, -2, -6, 0, 0)
  c:curve(r * 0.1, -6, r * 0.25, cy + r * 1.1, r * 0.4, cy + r * 0.7)
  c:close()
  S.outlined(c, P.cloud_shade, 1.2, c:radial(cx - r * 0.4, cy - r * 0.4, 0, cx, cy, r * 1.2,
                                             {{0, P.cloud}, {1, mix(P.cloud, P.cloud_shade, 0.5)}}))
  icon(c, cx, cy)
end

-- The up-and-down bob of a balloon: frame i of n.
function K.bob(i, n, amp)
  return amp * math.sin(2 * math.pi * (i - 1) / n)
end

-- Placement markers: a w x h footprint around the registration point. The
-- frames are: 1 positive, 2 negative (the occupation look) and 3-5 positive,
-- 6-8 negative (the drag look, pulsing).
K.markerFrames = 8
function K.markerScript()
  return K.script({
    {"PositiveOccupation", {1}},
    {"NegativeOccupation", {2}},
    {"PositiveDrag", {3, 4, 5, 4}, ms = 140, loop = true},
    {"NegativeDrag", {6, 7, 8, 7}, ms = 140, loop = true},
  })
end

function K.marker(c, i, w, h)
  local negative = (i == 2) or (i >= 6)
  local drag = i >= 3
  local pulse = drag and (math.mod(i - 3, 3)) / 2 or 0
  -- a light wash that shows on the lawn, edged in the marker's colour
  local edge = negative and shade(P.rose, -0.15) or P.leaf_dark
  local wash = negative and P.pink or P.cream
  local r = math.min(6, w / 4)
  local a = (drag and (0.3 + 0.12 * pulse) or 0.24) + (negative and 0.14 or 0)
  c:newpath()
  c:roundrect(1, 1, w - 2, h - 2, r)
  c:fill(c:radial(w / 2, h / 2, 0, w / 2, h / 2, math.max(w, h) * 0.7,
                  {{0, fade(wash, a * 0.7)}, {1, fade(wash, a + 0.16)}}))
  c:newpath()
  c:roundrect(2, 2, w - 4, h - 4, r - 1)
  c:stroke(fade(negative and P.pink_light or P.cloud, drag and (0.7 + 0.3 * pulse) or 0.75), 1.5)
  -- corner ticks make the footprint read at a glance
  local t = math.min(8, w / 4)
  c:newpath()
  c:move(2, 2 + t); c:line(2, 2); c:line(2 + t, 2)
  c:move(w - 2 - t, 2); c:line(w - 2, 2); c:line(w - 2, 2 + t)
  c:move(w - 2, h - 2 - t); c:line(w - 2, h - 2); c:line(w - 2 - t, h - 2)
  c:move(2 + t, h - 2); c:line(2, h - 2); c:line(2, h - 2 - t)
  c:stroke(fade(edge, drag and (0.8 + 0.2 * pulse) or 0.85), 2.4)
end

-- A soft pulsing halo in the shape `silhouette(c)` fills: frame i of 3.
function K.glow(c, i, silhouette)
  local k = ({0, 0.5, 1})[i]
  c:layer(function()
    silhouette(c)
    c:fill(fade(P.butter, 0.9))
  end, {blur = 3 + 2 * k, opacity = 0.55 + 0.3 * k})
end
K.glowScript = K.script({{"Glow", {1, 2, 3, 2}, ms = 180, loop = true}})

-- Wear on stone: stage 1 is clean; 2 a little dust; 3 dust, moss and a
-- fallen leaf; 4 grimy (dark smudges, more moss, a cobweb thread). `spots`
-- lists {x, y, r} places that lie well inside the stone, so the wear never
-- spills past its outline.
function K.dirt(c, spots, stage)
  if stage <= 1 then return end
  local n = table.getn(spots)
  local r = random(61)
  for k = 1, n do
    local s = spots[k]
    local grime = (stage >= 4) or (math.mod(k, 2) == 0 and stage >= 3)
    if grime or math.mod(k, 3) == 1 then
      local a = stage == 2 and 0.28 or (stage == 3 and 0.42 or 0.72)
      local size = s[3] * (stage == 2 and 0.6 or (stage == 3 and 1 or 1.3))
      c:newpath()
      S.wobble(c, s[1], s[2], size, 0.3, 7, 10 + k)
      c:fill(c:radial(s[1], s[2], 0, s[1], s[2], size, {{0, fade(shade(P.earth, -0.35), a)}, {1, fade(shade(P.earth, -0.2), a * 0.3)}}))
    end
    if stage >= 3 and math.mod(k, 3) == 0 then
      -- moss
      for j = 1, 4 do
        c:newpath(); c:circle(s[1] + r(-1, 1) * s[3] * 0.6, s[2] + r(-0.5, 1) * s[3] * 0.5, s[3] * 0.32)
        c:fill(fade(mix(P.leaf, P.leaf_dark, 0.5), stage == 3 and 0.55 or 0.75))
      end
    end
  end
  if stage >= 3 then
    local s = spots[1]
    c:newpath(); S.leaf(c, s[1] - 2, s[2] - 2, 0.6, 7, 4)
    S.outlined(c, P.apricot, 0.5, mix(P.apricot, P.sun, 0.3))
  end
  if stage >= 4 then
    local a, b = spots[2], spots[n]
    c:newpath(); c:move(a[1], a[2]); c:curve(a[1] + 3, (a[2] + b[2]) / 2, b[1] - 3, (a[2] + b[2]) / 2, b[1], b[2])
    c:stroke(fade(P.cloud, 0.55), 0.6)
  end
end

-- The stage animations of a statue or fountain: four frames, one per stage.
function K.stageScript(kind, extra)
  local t = {}
  local names = {"First", "Second", "Third", "Forth"}
  for k = 1, 4 do table.insert(t, {"Statue_" .. kind .. "_" .. names[k] .. "Stage", {k}}) end
  if extra then table.insert(t, {extra, {1}}) end
  return K.script(t)
end

-- A stone plinth standing on the tile around (0, 0): its top at y = top.
function K.plinth(c, w, top, bottom, col)
  col = col or P.stone
  K.shadow(c, 3, bottom - 1, w * 0.62, 5, 0.3)
  c:newpath(); c:roundrect(-w / 2, top, w, bottom - top, 3)
  K.solid(c, col, 0.9, -w / 2, top, w, bottom - top, 0.2)
  c:newpath(); c:roundrect(-w / 2 - 2, top - 3, w + 4, 5, 2.4)
  K.solid(c, col, 0.9, -w / 2 - 2, top - 3, w + 4, 5, 0.35)
end

return K
