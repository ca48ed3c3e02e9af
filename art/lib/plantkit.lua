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
local I = include("kit")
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

-- Writes one animation asset holding several named animations.
--   spec.name, w, h, regx, regy: as anim{}
--   spec.list: entries {name = "Bush", n = frames, ms = delay, draw = function(c, k, n) ... end,
--              wilt = 0..1, once = true, as = "other entry's name"}
--   spec.default: the entry "DoAnim" plays (the first one when absent)
-- An entry of several frames loops unless it plays once; an entry with `as`
-- plays the frames of the named entry under its own name.
function K.sheet(spec)
  local frames, byName, count, anims = {}, {}, 0, {}
  for i = 1, table.getn(spec.list) do
    local e = spec.list[i]
    if e.as then
      local o = byName[e.as]
      e.first, e.n, e.ms, e.once = o.first, o.n, e.ms or o.ms, o.once
    else
      e.n = e.n or 1
      e.first = count + 1
      for k = 1, e.n do
        count = count + 1
        frames[count] = {e, k}
      end
    end
    byName[e.name] = e
    table.insert(anims, {e.name, I.range(e.first, e.first + e.n - 1), ms = e.ms or 200, once = e.once,
                         loop = e.n > 1 and not e.once})
  end
  anim{name = spec.name, w = spec.w, h = spec.h, regx = spec.regx, regy = spec.regy, frames = count,
    script = I.script(anims, spec.default),
    draw = function(c, i, n)
      local f = frames[i]
      K.wilt = f[1].wilt or 0
      f[1].draw(c, f[2], f[1].n)
      K.wilt = 0
    end}
end

-- A soft ground shadow under a plant whose foot is at (x, y), rx wide,
-- falling a little to the right (the light comes from the top left).
function K.shadow(c, x, y, rx, ry, alpha)
  I.shadow(c, x + rx * 0.12, y + 1, rx, ry or rx * 0.32, alpha or 0.3)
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

-- The joined shapes, as the kit lists them ({name part, joined sides}, the
-- single one first), and the sides of one as flags {left, right, up, down}.
K.shapes = I.shapes
function K.sides(joins)
  return {I.has(joins, "L"), I.has(joins, "R"), I.has(joins, "U"), I.has(joins, "D")}
end

-- The path of a joined patch on the tile centred at (0, 0) (see the kit's
-- patch): inset by m, corners of radius r, arms out past the joined sides.
function K.patch(c, joins, m, r)
  c:save(); c:translate(-20, -20)
  I.patch(c, joins, m, r)
  c:restore()
end

-- Clips to the tile centred at (0, 0) on its joined sides only, so a joined
-- side ends exactly where the neighbour's begins while the free sides may
-- reach past the tile (a hedge's leafy bumps).
function K.clipJoined(c, joins)
  local l = I.has(joins, "L") and -20 or -200
  local rt = I.has(joins, "R") and 20 or 200
  local t = I.has(joins, "U") and -20 or -200
  local b = I.has(joins, "D") and 20 or 200
  c:newpath()
  c:rect(l, t, rt - l, b - t)
  c:clip()
end

-- Freshly turned soil on the tile centred at (0, 0), joined to the sides
-- in `joins`: the sown hole and the bed's soil under a grown plant lie on
-- it, so the two run on into each other without a seam. One flat tone up to
-- the joined edges, a little raised at its rim.
K.soil = mix(P.earth, P.bark, 0.45)
function K.sownSoil(c, joins)
  c:save()
  K.clipJoined(c, joins)
  K.patch(c, joins, 4, 7)
  S.outlined(c, P.earth, 1.1, K.soil)
  K.patch(c, joins, 8, 5)
  c:fill(fade(shade(K.soil, -0.16), 0.55))
  c:restore()
end

-- A sheet of a soil tile in the single and the 15 joined shapes: each on the
-- turned soil, `decorate(c, joins, r)` drawing on it with r seeded by `seed`
-- plus the shape's number, so joined tiles do not repeat each other; `name`
-- gives each shape's animation name from its name part ("", "Left", ...).
-- Registration point: the tile's centre.
function K.soilSheet(asset, name, seed, decorate)
  local list = {}
  for i = 1, table.getn(K.shapes) do
    -- a local of its own for each shape: the loop's variable is one for
    -- the whole loop
    local s, n = K.shapes[i], seed + i
    table.insert(list, {name = name(s[1]), draw = function(c)
      c:translate(24, 24)
      K.sownSoil(c, s[2])
      decorate(c, s[2], random(n))
    end})
  end
  K.sheet{name = asset, w = 48, h = 48, regx = 24, regy = 24, list = list}
end

return K
