-- The garden's visitors: one parametrised character drawn in every pose the
-- game plays. A recipe describes a person (build, colours, hair, clothes,
-- extras) and calls H.character(d), which writes one animation with:
--   "StandBack/Front/Right/Left"      standing, a blink now and then
--   "ContempleBack/Front/Right/Left"  looking at something, hands behind the
--                                     back: neutral (admiring and complaining
--                                     share it; the balloon says which)
--   "SitBack/Front/Right/Left"        seated with the hips on the bench seat
--   "DropGarbageBack/Front/Right/Left" a hand puts something down, then the
--                                     animation ends (it also serves buying)
--   "WalkUp/Down/Right/Left"          an eight-frame walk loop
--   "DoAnim"                          standing, facing front
-- Registration point: between the feet. Seated, the hips sit 11 - d.seat px
-- above it, so that with the seat offset the game adds per visitor type the
-- hips land on the bench's seat. The walk's stride is d.speed x the loop's
-- length, so the feet keep pace with the ground at that speed (px per ms).
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local H = {}

local LW = 0.8 -- outline width on these small sprites

local function solid(c, col, x, y, w, h, amount)
  S.outlined(c, col, LW, S.lit(c, col, x, y, w, h, amount))
end

-- A limb along a polyline {x1, y1, x2, y2, ...}, w thick, with rounded ends
-- and an outline of its own edge tone.
local function limb(c, pts, w, col)
  local n = table.getn(pts)
  c:newpath(); c:move(pts[1], pts[2])
  for k = 3, n, 2 do c:line(pts[k], pts[k + 1]) end
  c:stroke(mix(S.edge(col), col, 0.3), w + 2 * LW * 0.85, true)
  c:stroke(S.lit(c, col, pts[1] - w, pts[2], w * 2, pts[n] - pts[2] + 1, 0.2), w)
end

-- The box (x, y, w, h) mirrored when s is -1, so side views can be drawn for
-- both directions with the light still from the top left.
local function box(s, x, y, w, h)
  if s < 0 then return -x - w, y, w, h end
  return x, y, w, h
end

-- The body's measures, from the description.
local function measures(d)
  local m = {}
  m.legH = d.legH
  m.hipY = -d.legH
  m.shoulderY = m.hipY - d.torsoH
  m.hr = d.hr
  m.headY = m.shoulderY - d.hr * 0.82
  m.tw = d.tw
  m.legW = d.legW or d.tw * 0.36
  m.armW = d.armW or m.legW * 0.8
  return m
end

-- ---------------------------------------------------------------- hair, hats

local function hairBack(c, d, m, view, s)
  local hy, hr = m.headY, m.hr
  local col = d.hair
  if d.hairStyle == "long" then
    c:newpath()
    if view == "side" then
      local x, y, w, h = box(s, -hr * 1.05, hy - hr * 0.6, hr * 1.3, hr * 2.1)
      c:roundrect(x, y, w, h, hr * 0.5)
    else
      c:roundrect(-hr * 1.08, hy - hr * 0.5, hr * 2.16, hr * 2.15, hr * 0.55)
    end
    solid(c, col, -hr, hy - hr, hr * 2, hr * 3)
  elseif d.hairStyle == "pigtails" then
    local xs = view == "side" and {-s * hr * 0.55} or {-hr * 1.05, hr * 1.05}
    for k = 1, table.getn(xs) do
      c:newpath(); c:ellipse(xs[k], hy + hr * 0.35, hr * 0.38, hr * 0.6)
      solid(c, col, xs[k] - 3, hy - 3, 6, 10)
    end
  elseif d.hairStyle == "ponytail" and view ~= "front" then
    local x = view == "side" and -s * hr * 0.95 or 0
    c:newpath(); c:ellipse(x, hy + hr * 0.3, hr * 0.4, hr * 0.75)
    solid(c, col, x - 3, hy - 4, 6, 12)
  end
end

-- Hair over the head (the head's disc has been drawn).
local function hairFront(c, d, m, view, s)
  local hy, hr = m.headY, m.hr
  local col = d.hair
  local st = d.hairStyle
  if view == "back" then
    c:newpath()
    if st == "bald" then
      c:arc(0, hy, hr + 0.3, 0.15, math.pi - 0.15); c:line(-hr * 0.9, hy - hr * 0.1)
      c:curve(-hr * 0.4, hy + hr * 0.25, hr * 0.4, hy + hr * 0.25, hr * 0.9, hy - hr * 0.1); c:close()
    else
      c:circle(0, hy - 0.4, hr + 0.6)
    end
    solid(c, col, -hr, hy - hr, hr * 2, hr * 2)
  elseif view == "front" then
    c:newpath()
    if st == "bald" then
      for k = -1, 1, 2 do c:ellipse(k * hr * 0.88, hy + hr * 0.05, hr * 0.28, hr * 0.45) end
    else
      c:arc(0, hy, hr + 0.7, math.pi + 0.1, -0.1)
      local low = (st == "long" or st == "pigtails") and 0.3 or 0.05
      c:line(hr + 0.5, hy + hr * low)
      c:curve(hr * 0.5, hy - hr * 0.35, -hr * 0.2, hy - hr * 0.55, -hr * 0.45, hy - hr * 0.3)
      c:curve(-hr * 0.7, hy - hr * 0.15, -hr, hy + hr * 0.05, -hr - 0.5, hy + hr * low)
      c:close()
    end
    solid(c, col, -hr, hy - hr, hr * 2, hr * 2)
  else
    c:newpath()
    if st == "bald" then
      c:ellipse(-s * hr * 0.62, hy + hr * 0.12, hr * 0.36, hr * 0.36)
    else
      -- from the nape round the back and over the crown to the forehead,
      -- then along the hairline back to the nape
      local pts = {-0.35, 0.95, -0.95, 0.55, -1.08, -0.25, -0.6, -0.92, 0.2, -1.08, 0.82, -0.7,
                   0.95, -0.3, 0.55, -0.45, 0.15, -0.25, -0.05, 0.2, -0.1, 0.6}
      c:move(s * pts[1] * hr, hy + pts[2] * hr)
      for k = 3, table.getn(pts) - 1, 6 do
        local e = math.min(k + 5, table.getn(pts))
        if e - k == 5 then
          c:curve(s * pts[k] * hr, hy + pts[k + 1] * hr, s * pts[k + 2] * hr, hy + pts[k + 3] * hr, s * pts[k + 4] * hr, hy + pts[k + 5] * hr)
        else
          c:line(s * pts[k] * hr, hy + pts[k + 1] * hr)
        end
      end
      c:close()
    end
    solid(c, col, -hr, hy - hr, hr * 2, hr * 2)
  end
  if st == "bun" then
    local x = view == "side" and -s * hr * 0.55 or 0
    local y = view == "side" and hy - hr * 0.75 or hy - hr * 0.95
    c:newpath(); c:circle(x, y, hr * 0.42); solid(c, col, x - 4, y - 4, 8, 8)
  end
  if d.bow and view ~= "back" then
    local x = view == "side" and -s * hr * 0.2 or hr * 0.55
    local y = hy - hr * 0.85
    c:newpath(); c:move(x, y); c:curve(x - 4, y - 4, x - 5, y + 2, x, y); c:curve(x + 4, y - 4, x + 5, y + 2, x, y)
    solid(c, d.bow, x - 5, y - 4, 10, 6)
    c:newpath(); c:circle(x, y, 1.1); c:fill(shade(d.bow, -0.2))
  end
end

local function hat(c, d, m, view, s)
  local hy, hr = m.headY, m.hr
  local col = d.hatColour
  if d.hat == "sunhat" then
    local bx = view == "side" and s * 1.2 or 0
    c:newpath(); c:ellipse(bx, hy - hr * 0.45, hr * 1.55, hr * (view == "side" and 0.3 or 0.42))
    solid(c, col, -hr * 1.5, hy - hr, hr * 3, hr)
    c:newpath(); c:roundrect(-hr * 0.75, hy - hr * 1.25, hr * 1.5, hr * 0.8, hr * 0.35)
    solid(c, col, -hr, hy - hr * 1.3, hr * 2, hr)
    c:newpath(); c:rect(-hr * 0.75, hy - hr * 0.68, hr * 1.5, hr * 0.2); c:fill(d.hatBand or P.sky_deep)
  elseif d.hat == "cap" then
    -- a flat cap with its peak to the front
    c:newpath(); c:ellipse(0, hy - hr * 0.55, hr * 1.02, hr * 0.52)
    solid(c, col, -hr, hy - hr * 1.1, hr * 2, hr)
    if view == "front" then
      c:newpath(); c:ellipse(0, hy - hr * 0.22, hr * 0.8, hr * 0.2); solid(c, shade(col, -0.1), -hr, hy - hr * 0.5, hr * 2, hr * 0.5)
    elseif view == "side" then
      c:newpath(); c:ellipse(s * hr * 0.85, hy - hr * 0.32, hr * 0.55, hr * 0.16)
      solid(c, shade(col, -0.1), -hr, hy - hr * 0.5, hr * 2, hr * 0.5)
    end
  elseif d.hat == "trilby" then
    c:newpath(); c:ellipse(0, hy - hr * 0.5, hr * 1.3, hr * 0.3)
    solid(c, col, -hr * 1.3, hy - hr * 0.8, hr * 2.6, hr * 0.6)
    c:newpath(); c:move(-hr * 0.8, hy - hr * 0.5); c:line(-hr * 0.7, hy - hr * 1.25)
    c:curve(-hr * 0.3, hy - hr * 1.4, hr * 0.3, hy - hr * 1.4, hr * 0.7, hy - hr * 1.25); c:line(hr * 0.8, hy - hr * 0.5); c:close()
    solid(c, col, -hr, hy - hr * 1.4, hr * 2, hr)
    c:newpath(); c:rect(-hr * 0.78, hy - hr * 0.75, hr * 1.56, hr * 0.22); c:fill(d.hatBand or P.rose)
  end
end

-- ---------------------------------------------------------------------- head

local function face(c, d, m, view, s, f)
  local hy, hr = m.headY, m.hr
  if view == "back" then return end
  local look = f.look or 0 -- eyes raised a little while looking at something
  if view == "front" then
    c:newpath(); c:circle(-hr * 0.55, hy + hr * 0.35, hr * 0.2); c:circle(hr * 0.55, hy + hr * 0.35, hr * 0.2)
    c:fill(fade(P.pink, 0.55))
    if f.blink then
      c:newpath(); c:move(-hr * 0.46, hy + 0.2); c:line(-hr * 0.18, hy + 0.2)
      c:move(hr * 0.18, hy + 0.2); c:line(hr * 0.46, hy + 0.2); c:stroke(P.ink, 0.9)
    else
      c:newpath(); c:circle(-hr * 0.32, hy - look, 1.15); c:circle(hr * 0.32, hy - look, 1.15); c:fill(P.ink)
    end
    c:newpath(); c:move(-hr * 0.18, hy + hr * 0.48); c:curve(-hr * 0.06, hy + hr * 0.56, hr * 0.06, hy + hr * 0.56, hr * 0.18, hy + hr * 0.48)
    c:stroke(shade(P.rose, -0.3), 0.8)
    if d.glasses then
      c:newpath(); c:circle(-hr * 0.34, hy, hr * 0.27); c:circle(hr * 0.34, hy, hr * 0.27)
      c:move(-hr * 0.07, hy); c:line(hr * 0.07, hy); c:stroke(d.glasses, 0.7)
    end
  else
    c:newpath(); c:circle(s * hr * 0.35, hy + hr * 0.38, hr * 0.2); c:fill(fade(P.pink, 0.55))
    if f.blink then
      c:newpath(); c:move(s * hr * 0.38, hy + 0.2); c:line(s * hr * 0.62, hy + 0.2); c:stroke(P.ink, 0.9)
    else
      c:newpath(); c:circle(s * hr * 0.52, hy - look, 1.15); c:fill(P.ink)
    end
    c:newpath(); c:circle(s * hr * 0.98, hy + hr * 0.18, hr * 0.16); c:fill(shade(d.skin, -0.08))
    c:newpath(); c:move(s * hr * 0.55, hy + hr * 0.55); c:line(s * hr * 0.75, hy + hr * 0.52); c:stroke(shade(P.rose, -0.3), 0.8)
    if d.glasses then
      c:newpath(); c:circle(s * hr * 0.55, hy, hr * 0.27); c:move(s * hr * 0.3, hy); c:line(-s * hr * 0.2, hy - 1)
      c:stroke(d.glasses, 0.7)
    end
  end
end

local function beard(c, d, m, view, s)
  if not d.beard or view == "back" then return end
  local hy, hr = m.headY, m.hr
  c:newpath()
  if view == "front" then
    c:move(-hr * 0.85, hy + hr * 0.2); c:curve(-hr * 0.7, hy + hr * 1.45, hr * 0.7, hy + hr * 1.45, hr * 0.85, hy + hr * 0.2)
    c:curve(hr * 0.5, hy + hr * 0.75, -hr * 0.5, hy + hr * 0.75, -hr * 0.85, hy + hr * 0.2)
  else
    c:move(-s * hr * 0.2, hy + hr * 0.3); c:curve(-s * hr * 0.1, hy + hr * 1.35, s * hr * 0.9, hy + hr * 1.2, s * hr * 0.95, hy + hr * 0.55)
    c:curve(s * hr * 0.6, hy + hr * 0.75, s * hr * 0.2, hy + hr * 0.6, -s * hr * 0.2, hy + hr * 0.3)
  end
  c:close()
  solid(c, d.beard, -hr, hy, hr * 2, hr * 1.4)
  if view == "front" then
    c:newpath(); c:move(-hr * 0.15, hy + hr * 0.62); c:curve(-hr * 0.05, hy + hr * 0.72, hr * 0.05, hy + hr * 0.72, hr * 0.15, hy + hr * 0.62)
    c:stroke(shade(P.rose, -0.3), 0.8)
  end
end

local function head(c, d, m, view, s, f)
  local hy, hr = m.headY, m.hr
  c:save()
  c:translate(0, f.bob or 0)
  if f.tilt then c:translate(0, hy); c:rotate(f.tilt); c:translate(0, -hy) end
  hairBack(c, d, m, view, s)
  c:newpath(); c:circle(0, hy, hr)
  solid(c, d.skin, -hr, hy - hr, hr * 2, hr * 2, 0.18)
  if view == "side" and d.hairStyle ~= "bald" then
    -- the ear
    c:newpath(); c:circle(-s * hr * 0.12, hy + hr * 0.15, hr * 0.22); solid(c, d.skin, -3, hy, 6, 4, 0.1)
  end
  face(c, d, m, view, s, f)
  beard(c, d, m, view, s)
  hairFront(c, d, m, view, s)
  hat(c, d, m, view, s)
  c:restore()
end

-- ---------------------------------------------------------------------- body

-- Legs: `legs` is a list of {hipX, footX, footLift, far} (far legs darker).
local function leg(c, d, m, hx, hy, fx, fy, far, s)
  local knx = (hx + fx) * 0.5 + s * 1.2
  local kny = (hy + fy) * 0.5
  local pts = {hx, hy, knx, kny, fx, fy - 1.5}
  local dim = far and -0.12 or 0
  local skin = shade(d.skin, dim)
  local cloth = shade(d.bottom, dim)
  if d.bottomStyle == "trousers" then
    limb(c, pts, m.legW, cloth)
  else
    limb(c, pts, m.legW * 0.82, d.socks and shade(d.socks, dim) or skin)
    if d.bottomStyle == "shorts" then
      limb(c, {hx, hy, hx + (knx - hx) * 0.75, hy + (kny - hy) * 0.75}, m.legW * 1.05, cloth)
    end
  end
  c:newpath(); c:ellipse(fx + s * 1.4, fy - 1.2, m.legW * 0.72, m.legW * 0.42)
  solid(c, shade(d.shoes, dim), fx - 3, fy - 3, 6, 3)
end

-- The skirt or dress's lower part, from the hips down to y `hem`.
local function skirt(c, d, m, hem, spread, view)
  local tw = m.tw
  local top = m.hipY - 3
  c:newpath()
  c:move(-tw * 0.48, top); c:line(tw * 0.48, top)
  c:curve(tw * 0.55 + spread * 0.3, top + 5, tw * 0.6 + spread, hem - 3, tw * 0.62 + spread, hem)
  c:curve(tw * 0.3, hem + 1.5, -tw * 0.3, hem + 1.5, -tw * 0.62 - spread, hem)
  c:curve(-tw * 0.6 - spread, hem - 3, -tw * 0.55 - spread * 0.3, top + 5, -tw * 0.48, top)
  c:close()
  local col = d.topStyle == "dress" and d.top or d.bottom
  solid(c, col, -tw, top, tw * 2, hem - top)
  if d.pattern == "dots" and view ~= "back" then
    for k = 0, 3 do
      c:newpath(); c:circle(-tw * 0.36 + k * tw * 0.24, hem - 3 - math.mod(k, 2) * 3, 0.9)
      c:fill(fade(P.cream, 0.85))
    end
  end
end

local function torso(c, d, m, view, s, lean)
  local tw, top, bottom = m.tw, m.shoulderY, m.hipY + 1
  local col = d.top
  local w = view == "side" and tw * 0.72 or tw
  c:save()
  c:translate(0, bottom); c:rotate(lean or 0); c:translate(0, -bottom)
  c:newpath(); c:roundrect(-w / 2, top, w, bottom - top, math.min(5, w * 0.3))
  solid(c, col, -w / 2, top, w, bottom - top)
  if d.pattern == "flowers" then
    local r = random(7)
    for k = 1, 7 do
      local x, y = r(-w * 0.38, w * 0.38), r(top + 2, bottom - 2)
      c:newpath(); c:circle(x, y, 1.3); c:fill(math.mod(k, 2) == 0 and P.butter or P.pink_light)
    end
  elseif d.pattern == "stripes" then
    c:save(); c:newpath(); c:roundrect(-w / 2, top, w, bottom - top, math.min(5, w * 0.3)); c:clip()
    for y = top + 3, bottom - 1, 4 do
      c:newpath(); c:rect(-w / 2, y, w, 1.6); c:fill(fade(d.stripe or P.cream, 0.9))
    end
    c:restore()
  end
  if d.jacket and view ~= "back" then
    -- an open jacket or cardigan over the shirt
    local jw = view == "side" and w or w * 0.34
    c:newpath()
    if view == "side" then
      c:roundrect(-w / 2 - 0.3, top - 0.3, w * (0.5 + 0.5) + 0.6, bottom - top + 1.5, math.min(5, w * 0.3))
      solid(c, d.jacket, -w / 2, top, w, bottom - top)
      c:newpath(); c:move(s * w * 0.5, top + 2); c:line(s * w * 0.2, top + 8); c:stroke(S.edge(d.jacket), 0.8)
    else
      c:roundrect(-w / 2 - 0.3, top - 0.3, jw, bottom - top + 1.5, 3)
      c:roundrect(w / 2 + 0.3 - jw, top - 0.3, jw, bottom - top + 1.5, 3)
      solid(c, d.jacket, -w / 2, top, w, bottom - top)
    end
  elseif d.jacket then
    c:newpath(); c:roundrect(-w / 2 - 0.3, top - 0.3, w + 0.6, bottom - top + 1.5, math.min(5, w * 0.3))
    solid(c, d.jacket, -w / 2, top, w, bottom - top)
  end
  if d.collar and view == "front" then
    c:newpath(); c:move(-3.2, top + 0.5); c:line(0, top + 3.8); c:line(3.2, top + 0.5); c:stroke(d.collar, 1.4)
  end
  if d.bowtie and view == "front" then
    c:newpath(); c:move(0, top + 2); c:line(-3, top + 0.5); c:line(-3, top + 3.5); c:close()
    c:move(0, top + 2); c:line(3, top + 0.5); c:line(3, top + 3.5); c:close()
    solid(c, d.bowtie, -3, top, 6, 4)
  end
  if d.overalls and view ~= "side" then
    c:newpath(); c:roundrect(-w * 0.34, top + (bottom - top) * 0.45, w * 0.68, (bottom - top) * 0.6, 2)
    solid(c, d.bottom, -w / 2, top, w, bottom - top)
    for k = -1, 1, 2 do
      c:newpath(); c:move(k * w * 0.28, top + (bottom - top) * 0.5); c:line(k * w * 0.3, top + 0.5); c:stroke(d.bottom, 1.6)
    end
  end
  if d.camera and view ~= "back" then
    local cx = view == "side" and s * w * 0.3 or w * 0.12
    c:newpath(); c:move(-w * 0.42, top + 1); c:line(cx, top + (bottom - top) * 0.55); c:stroke(shade(P.bark, -0.3), 0.9)
    c:newpath(); c:roundrect(cx - 3.5, top + (bottom - top) * 0.5, 7, 5, 1.5)
    solid(c, mix(P.ink, P.stone, 0.45), cx - 4, top, 8, 6)
    c:newpath(); c:circle(cx + (view == "side" and s * 3.2 or 0), top + (bottom - top) * 0.5 + 2.5, 1.6); c:fill(P.sky_light)
  end
  c:restore()
end

local function neck(c, d, m)
  c:newpath(); c:roundrect(-2.2, m.shoulderY - 3, 4.4, 4.5, 1.5); solid(c, d.skin, -2, m.shoulderY - 3, 4, 4)
end

-- An arm from the shoulder (sx, sy) to the hand (hx, hy), bent at the elbow
-- by `bend` (sideways px); long or short sleeves; what the hand holds.
local function arm(c, d, m, sx, sy, ex, ey, hx, hy, far, hold)
  local dim = far and -0.12 or 0
  local sleeve = shade(d.jacket or d.top, dim)
  local skin = shade(d.skin, dim)
  if d.sleeves == "long" then
    limb(c, {sx, sy, ex, ey, hx, hy}, m.armW, sleeve)
  else
    limb(c, {sx, sy, ex, ey, hx, hy}, m.armW * 0.82, skin)
    limb(c, {sx, sy, sx + (ex - sx) * 0.7, sy + (ey - sy) * 0.7}, m.armW * 1.08, sleeve)
  end
  if hold == "litter" then
    c:newpath(); S.wobble(c, hx, hy + 2.2, 3, 0.2, 6, 3); solid(c, P.cream, hx - 3, hy - 1, 6, 6, 0.1)
  end
  c:newpath(); c:circle(hx, hy, m.armW * 0.52)
  c:stroke(mix(S.edge(skin), skin, 0.3), 2 * LW * 0.85, true); c:fill(skin)
  if hold == "cane" then
    c:newpath(); c:move(hx, hy - 1.5); c:line(hx + 1.5, 0); c:stroke(shade(P.bark, -0.35), 2.6)
    c:newpath(); c:move(hx, hy - 1.5); c:line(hx + 1.5, 0); c:stroke(P.bark_light, 1.4)
    c:newpath(); c:arc(hx - 1.6, hy - 1.5, 1.6, math.pi, 0); c:stroke(P.bark_light, 1.6)
  elseif hold == "bag" then
    c:newpath(); c:arc(hx, hy + 2.5, 2.4, math.pi, 0); c:stroke(shade(d.bag, -0.3), 0.9)
    c:newpath(); c:roundrect(hx - 3.5, hy + 2.4, 7, 5.5, 1.8); solid(c, d.bag, hx - 4, hy + 2, 8, 6)
  end
end

-- ---------------------------------------------------------------------- poses

-- The whole standing or walking figure. f: phase (radians, walk), walk
-- (bool), drop (0 none, 1..4 the put-down frames), contemple, blink, look.
local function figure(c, d, m, view, s, f)
  local hipY = m.hipY
  local tw = m.tw
  local sw = math.sin(f.phase or 0)
  local bob = 0
  if f.walk then bob = -math.abs(math.cos(f.phase)) * 1.1 + 0.4 end
  -- putting something down bends the knees a little
  if f.drop and f.drop > 0 then bob = ({1, 2, 2, 0.8})[f.drop] end
  local hold = d.holds
  c:save()
  local function hipT() c:translate(0, bob) end
  K.shadow(c, 1.5, 0, tw * 0.62, 3.2, 0.28)
  if view == "side" then
    local a = f.walk and d.swing * sw or 0
    local lean = f.drop and f.drop > 0 and s * 0.12 * math.min(f.drop, 5 - f.drop) / 2 or 0
    -- far leg and arm, the body, then the near leg and arm
    local hx = 0
    local farF, nearF = hx - s * a, hx + s * a
    -- the foot moving forward is the one off the ground
    local nearLift = f.walk and math.max(0, math.cos(f.phase)) * 2.2 or 0
    local farLift = f.walk and math.max(0, -math.cos(f.phase)) * 2.2 or 0
    leg(c, d, m, s * 0.6, hipY + bob + 1, farF, -farLift, true, s)
    c:save(); hipT()
    local shY = m.shoulderY + 2.5
    local handY = hipY + 1
    if f.contemple then
      arm(c, d, m, -s * 0.5, shY, -s * 3.5, shY + 6, -s * 4, hipY - 1, true)
    elseif not (hold == "cane") then
      arm(c, d, m, 0, shY, s * a * 0.3, shY + 6, s * a * 0.5, handY, true)
    end
    c:restore()
    leg(c, d, m, -s * 0.6, hipY + bob + 1, nearF, -nearLift, false, s)
    c:save(); hipT()
    if d.hem then
      c:save(); c:scale(0.75, 1); skirt(c, d, m, hipY + d.hem, f.walk and 0.6 or 0, view); c:restore()
    end
    torso(c, d, m, view, s, lean)
    neck(c, d, m)
    c:save(); c:translate(0, m.hipY + 1); c:rotate(lean); c:translate(0, -m.hipY - 1)
    local headF = {blink = f.blink, look = f.look, tilt = f.contemple and -s * 0.08 or 0}
    head(c, d, m, view, s, headF)
    -- the near arm
    if f.drop and f.drop > 0 then
      local reach = ({0.55, 1, 1, 0.35})[f.drop]
      local hxx, hyy = s * (3 + 7 * reach), hipY - 2 + 4 * reach
      arm(c, d, m, s * 0.5, shY, s * (1 + 3 * reach), shY + 5, hxx, hyy, false, f.drop <= 2 and "litter" or nil)
    elseif f.contemple then
      arm(c, d, m, s * 0.5, shY, -s * 2.5, shY + 6, -s * 3.5, hipY - 1.5, false)
    elseif hold == "cane" then
      arm(c, d, m, 0, shY, s * 2.5, shY + 6, s * 4.5, handY - 1, false, "cane")
    else
      arm(c, d, m, 0, shY, -s * a * 0.3, shY + 6, -s * a * 0.5, handY, false, hold == "bag" and "bag" or nil)
    end
    c:restore()
    c:restore()
  else
    -- front and back: the legs take turns lifting
    local lift = f.walk and 2.4 or 0
    local lY = f.walk and math.max(0, sw) * lift or 0
    local rY = f.walk and math.max(0, -sw) * lift or 0
    local lx = -tw * 0.22
    leg(c, d, m, lx, hipY + bob + 1, lx - 0.4, -lY, false, 0)
    leg(c, d, m, -lx, hipY + bob + 1, -lx + 0.4, -rY, false, 0)
    c:save(); hipT()
    if d.hem then skirt(c, d, m, hipY + d.hem, f.walk and 0.6 or 0, view) end
    local shY = m.shoulderY + 2.5
    local ax = tw / 2 + m.armW * 0.35
    local handY = hipY + 1
    local back = view == "back"
    -- arms behind the back while looking: seen from the front they are
    -- hidden, from behind the hands meet over the back
    if f.contemple and not back then
      arm(c, d, m, -ax + 1, shY, -ax - 0.5, shY + 7, -ax + 2.5, hipY - 1, true)
      arm(c, d, m, ax - 1, shY, ax + 0.5, shY + 7, ax - 2.5, hipY - 1, true)
    end
    torso(c, d, m, view, s, 0)
    neck(c, d, m)
    local headF = {blink = f.blink, look = f.look, tilt = f.contemple and 0.05 or 0}
    -- seen from behind, the head is drawn after the arms hide nothing
    head(c, d, m, view, s, headF)
    -- the arms: swing shows as the hand rising and falling a little
    local swing = f.walk and sw * 1.6 or 0
    if f.contemple and back then
      arm(c, d, m, -ax + 0.5, shY, -ax + 0.5, shY + 7, -1.5, hipY - 1.5, false)
      arm(c, d, m, ax - 0.5, shY, ax - 0.5, shY + 7, 1.5, hipY - 1.5, false)
    elseif not f.contemple then
      -- the cane in the figure's right hand, the bag in its left
      local rightHold, leftHold
      if hold == "cane" then rightHold = "cane" elseif hold == "bag" then leftHold = "bag" end
      -- dx: the side of the figure's right hand, which puts things down
      local dx = back and 1 or -1
      if f.drop and f.drop > 0 then
        local reach = ({0.55, 1, 1, 0.35})[f.drop]
        local hx = dx * (ax + 4.5 * reach)
        local hy = handY + (back and -2 or 3) * reach
        arm(c, d, m, dx * ax, shY, dx * (ax + 3 * reach), shY + 6, hx, hy, false, f.drop <= 2 and "litter" or nil)
      else
        arm(c, d, m, dx * ax, shY, dx * (ax + 0.8), shY + 7, dx * (ax + 0.8), handY + swing, false, rightHold)
      end
      arm(c, d, m, -dx * ax, shY, -dx * (ax + 0.8), shY + 7, -dx * (ax + 0.8), handY - swing, false, leftHold)
    end
    c:restore()
  end
  c:restore()
  -- the litter on its way down
  if f.drop == 3 then
    local x = view == "side" and s * 11 or (view == "back" and 1 or -1) * (tw / 2 + 5)
    c:newpath(); S.wobble(c, x, -3.5, 3, 0.2, 6, 3); solid(c, P.cream, x - 3, -6, 6, 6, 0.1)
  end
end

-- Seated: hips on the bench seat at y = seatY, feet hanging to the ground.
local function seated(c, d, m, view, s, f, seatY)
  local tw = m.tw
  local dy = seatY - m.hipY -- the upper body moves down by this
  c:save()
  if view == "side" then
    local thigh = m.legH * 0.5
    local kx, ky = s * thigh, seatY + 1
    local fy = math.min(0, ky + m.legH * 0.55)
    for k = 1, 2 do
      local far = k == 1
      local o = far and -0.8 or 0.8
      local dim = far and -0.12 or 0
      local cloth = shade(d.bottomStyle == "trousers" and d.bottom or d.skin, dim)
      limb(c, {-s * 1, seatY + o, kx, ky + o, kx + s * 1, fy}, m.legW * 0.9, cloth)
      if d.bottomStyle == "shorts" then limb(c, {-s * 1, seatY + o, kx * 0.8, ky + o}, m.legW * 1.05, shade(d.bottom, dim)) end
      c:newpath(); c:ellipse(kx + s * 2.4, fy - 1.2, m.legW * 0.72, m.legW * 0.42)
      solid(c, shade(d.shoes, dim), kx - 3, fy - 3, 6, 3)
    end
    c:translate(0, dy)
    if d.hem then
      local x, y, w, h = box(s, -tw * 0.35, m.hipY - 3, tw * 0.35 + thigh + 2, 6)
      c:newpath(); c:roundrect(x, y, w, h, 3)
      solid(c, d.topStyle == "dress" and d.top or d.bottom, -tw, m.hipY - 3, tw * 2, 6)
    end
    torso(c, d, m, view, s, 0)
    neck(c, d, m)
    head(c, d, m, view, s, {blink = f.blink})
    local shY = m.shoulderY + 2.5
    arm(c, d, m, 0, shY, s * 1.5, shY + 7, s * (thigh * 0.6), m.hipY - 1, false)
  else
    local back = view == "back"
    if not back then
      -- the lap, then the shins down to the ground
      local ky = seatY + 3
      local fy = math.min(0, ky + m.legH * 0.5)
      for k = -1, 1, 2 do
        local x = k * tw * 0.22
        local cloth = d.bottomStyle == "trousers" and d.bottom or d.skin
        limb(c, {x, ky, x, fy - 1.5}, m.legW * 0.9, cloth)
        c:newpath(); c:ellipse(x, fy - 1.2, m.legW * 0.72, m.legW * 0.45); solid(c, d.shoes, x - 3, fy - 3, 6, 3)
      end
      c:newpath(); c:roundrect(-tw * 0.5, seatY - 2, tw, 6, 3)
      solid(c, d.hem and (d.topStyle == "dress" and d.top or d.bottom) or d.bottom, -tw / 2, seatY - 2, tw, 6)
    end
    c:translate(0, dy)
    torso(c, d, m, view, s, 0)
    neck(c, d, m)
    head(c, d, m, view, s, {blink = f.blink})
    local shY = m.shoulderY + 2.5
    local ax = tw / 2 + m.armW * 0.35
    for k = -1, 1, 2 do
      arm(c, d, m, k * ax, shY, k * (ax + 0.5), shY + 6, k * (tw * 0.3), m.hipY + (back and -1 or 2), false)
    end
  end
  c:restore()
end

-- ------------------------------------------------------------- the animation

local VIEWS = {
  {"Back", "back", 1}, {"Front", "front", 1}, {"Right", "side", 1}, {"Left", "side", -1},
}
local WALKS = {Back = "WalkUp", Front = "WalkDown", Right = "WalkRight", Left = "WalkLeft"}
local WALK_FRAMES = 8

function H.character(d)
  local m = measures(d)
  local walkMs = d.walkMs or 90
  -- the stride: a loop covers speed x loop length; each step half of it,
  -- so a foot swings half a step ahead of the hip and half behind
  local step = d.speed * walkMs * WALK_FRAMES / 2
  local reach = math.min(step / 2, m.legH * 0.7)
  d.swing = reach
  d.hem = d.hem or ((d.topStyle == "dress" or d.bottomStyle == "skirt") and math.floor(d.legH * 0.55) or nil)
  local seatY = 11 - d.seat

  local frames = {} -- {kind, view, s, f}
  local function add(kind, view, s, f)
    table.insert(frames, {kind, view, s, f})
    return table.getn(frames)
  end
  local anims = {}
  for v = 1, 4 do
    local name, view, s = VIEWS[v][1], VIEWS[v][2], VIEWS[v][3]
    local st = add("stand", view, s, {})
    local blink = view ~= "back" and add("stand", view, s, {blink = true}) or st
    table.insert(anims, {"Stand" .. name, {st, st, st, st, st, st, st, blink}, ms = 300, loop = true})
    local c1 = add("stand", view, s, {contemple = true, look = 1.2})
    local c2 = add("stand", view, s, {contemple = true, look = 1.2, blink = view ~= "back"})
    table.insert(anims, {"Contemple" .. name, {c1, c1, c1, c1, c1, c2}, ms = 320, loop = true})
    local s1 = add("sit", view, s, {})
    local s2 = view ~= "back" and add("sit", view, s, {blink = true}) or s1
    table.insert(anims, {"Sit" .. name, {s1, s1, s1, s1, s1, s1, s2}, ms = 320, loop = true})
    local dl = {}
    for k = 1, 4 do table.insert(dl, add("stand", view, s, {drop = k})) end
    table.insert(anims, {"DropGarbage" .. name, {dl[1], dl[2], dl[3], dl[3], dl[4], st}, ms = 140, once = true})
    local wl = {}
    for k = 1, WALK_FRAMES do
      table.insert(wl, add("stand", view, s, {walk = true, phase = 2 * math.pi * (k - 1) / WALK_FRAMES}))
    end
    table.insert(anims, {WALKS[name], wl, ms = walkMs, loop = true})
  end

  local w, h = 64, 84
  anim{name = d.name, w = w, h = h, regx = w / 2, regy = h - 8, frames = table.getn(frames),
    script = K.script(anims, "StandFront"),
    draw = function(c, i)
      local fr = frames[i]
      c:translate(w / 2, h - 8)
      if fr[1] == "sit" then
        seated(c, d, m, fr[2], fr[3], fr[4], seatY)
      else
        figure(c, d, m, fr[2], fr[3], fr[4])
      end
    end}
end

return H
