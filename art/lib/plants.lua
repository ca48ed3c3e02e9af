-- Swaying plants for the animations: stems that bend from their base, leaves,
-- and flower heads (daisies, tulips, bells, lupin spikes). Every function
-- takes the sway angle (radians) for the frame being drawn, so a loop made
-- with sway(i, n, ...) returns exactly to its first frame.
local P = include("palette")
local S = include("shapes")
local G = {}

-- The sway angle of frame i of n for a plant with amplitude amp (radians)
-- and phase (0..1): one full, smooth back-and-forth per loop.
function G.sway(i, n, amp, phase)
  return amp * math.sin(2 * math.pi * ((i - 1) / n + (phase or 0)))
end

-- Where a stem of height h from (x, y), leaning by `lean` and bent by `a`,
-- ends, and the direction of its tip.
function G.tip(x, y, h, lean, a)
  local t = lean + a
  return x + math.sin(t) * h, y - math.cos(t) * h, t
end

-- Draws a stem and returns its tip and tip angle.
function G.stem(c, x, y, h, lean, a, width, col)
  col = col or P.stem
  local tx, ty, t = G.tip(x, y, h, lean, a)
  local mx, my = x + math.sin(lean + a * 0.3) * h * 0.5, y - math.cos(lean + a * 0.3) * h * 0.5
  c:newpath(); c:move(x, y); c:curve(mx, my, mx, my, tx, ty)
  c:stroke(S.edge(col), width + 3)
  c:newpath(); c:move(x, y); c:curve(mx, my, mx, my, tx, ty)
  c:stroke(shade(col, 0.12), width)
  return tx, ty, t
end

-- A leaf growing from (x, y) at angle a (0 = up), length l.
function G.leaf(c, x, y, a, l, w, col)
  col = col or P.leaf
  S.leaf(c, x, y, a - math.pi / 2, l, w)
  S.outlined(c, col, 1.5, c:linear(x - l, y - l, x + l, y + l * 0.5, {{0, shade(col, 0.3)}, {1, shade(col, -0.05)}}))
  -- the midrib
  c:save(); c:translate(x, y); c:rotate(a - math.pi / 2)
  c:move(l * 0.1, 0); c:curve(l * 0.4, -w * 0.06, l * 0.7, -w * 0.04, l * 0.9, 0)
  c:restore()
  c:stroke(fade(S.edge(col), 0.6), 1)
end

-- A daisy head seen a little from the side, centred at (x, y), turned by a.
function G.daisy(c, x, y, r, a, petal, mid)
  c:save(); c:translate(x, y); c:rotate(a)
  S.flower(c, 0, 0, r, 11, petal or P.petal, mid or P.sun, 0.1, 0.72, math.max(1, r * 0.08))
  c:restore()
end

-- A tulip cup at (x, y) pointing along angle a.
function G.tulip(c, x, y, r, a, col)
  c:save(); c:translate(x, y); c:rotate(a)
  -- back petals, then the front one
  c:newpath()
  c:move(-r, -r * 0.2); c:curve(-r * 1.05, -r * 1.3, -r * 0.4, -r * 1.6, -r * 0.15, -r * 1.1)
  c:curve(0, -r * 1.7, 0.15 * r, -r * 1.7, r * 0.15, -r * 1.1)
  c:curve(r * 0.4, -r * 1.6, r * 1.05, -r * 1.3, r, -r * 0.2)
  c:curve(r * 0.9, r * 0.5, -r * 0.9, r * 0.5, -r, -r * 0.2)
  c:close()
  S.outlined(c, col, math.max(1.2, r * 0.1), c:linear(-r, -r * 1.6, r * 0.6, r * 0.4, {{0, shade(col, 0.35)}, {1, shade(col, -0.08)}}))
  c:newpath()
  c:move(-r * 0.55, -r * 0.15); c:curve(-r * 0.6, -r * 1.0, 0, -r * 1.35, 0, -r * 1.35)
  c:curve(0, -r * 1.35, r * 0.6, -r * 1.0, r * 0.55, -r * 0.15)
  c:stroke(fade(S.edge(col), 0.7), math.max(1, r * 0.08))
  c:restore()
end

-- A little bell flower hanging from (x, y), swinging by a.
function G.bell(c, x, y, r, a, col)
  c:save(); c:translate(x, y); c:rotate(a)
  c:move(0, 0)
  c:curve(r * 0.9, r * 0.1, r * 0.8, r * 1.2, r * 1.05, r * 1.55)
  c:curve(r * 0.4, r * 1.3, -r * 0.4, r * 1.3, -r * 1.05, r * 1.55)
  c:curve(-r * 0.8, r * 1.2, -r * 0.9, r * 0.1, 0, 0)
  c:close()
  S.outlined(c, col, math.max(1, r * 0.12), c:linear(-r, 0, r, r * 1.5, {{0, shade(col, 0.35)}, {1, col}}))
  c:restore()
end

-- A lupin spike: florets stacked along a tapering tip from (x, y) upwards,
-- leaning by t, height h.
function G.lupin(c, x, y, h, t, col)
  local n = 12
  for k = n, 0, -1 do
    local f = k / n
    local side = (math.mod(k, 2) == 0) and -1 or 1
    local r = (1 - f * 0.6) * h * 0.13
    local px = x + math.sin(t) * h * f + side * r * 0.55 * math.cos(t)
    local py = y - math.cos(t) * h * f + side * r * 0.55 * math.sin(t)
    c:newpath()
    c:ellipse(px, py, r * 1.15, r * 0.85)
    local col2 = mix(col, P.pink_light, f * 0.55)
    S.outlined(c, col2, 1, c:radial(px - r * 0.5, py - r * 0.5, 0, px, py, r * 1.3, {{0, shade(col2, 0.4)}, {1, col2}}))
  end
end

-- The animation script for a looped sway played by the function `name` (and by
-- the default "DoAnim"): n frames, ms milliseconds apart.
function G.loopScript(name, n, ms)
  local f = {}
  for k = 1, n do f[k] = k end
  local list = table.concat(f, ",")
  return "function " .. name .. "()\n" ..
         "    delay(" .. ms .. ");\n" ..
         "    while true do\n" ..
         "        frames{" .. list .. "};\n" ..
         "    end\n" ..
         "end\n" ..
         "function DoAnim()\n" ..
         "    " .. name .. "();\n" ..
         "end\n"
end

return G
