-- Many small calls: helpers of a few instructions each, the shape of animation and
-- value-table code (clamp, lerp, easing, lookups through small functions).
local function clamp(x, lo, hi)
  if x < lo then return lo end
  if x > hi then return hi end
  return x
end
local function lerp(a, b, t) return a + (b - a) * t end
local function ease(t) return t * t * (3 - 2 * t) end
local function add(a, b) return a + b end
local function pick(flag, a, b) if flag then return a end return b end
local function noop() end
local function two(a) return a, a + 1 end

local acc = 0
local phase = 0
for i = 1, 600000 do
  phase = phase + 1
  if phase > 1000 then phase = 0 end
  local t = clamp(phase / 999 - 0.0005, 0, 1)
  acc = acc + lerp(0, 100, ease(t))
  acc = add(acc, pick(phase < 500, 1, -1))
  noop()
  local a, b = two(i)
  acc = acc + (b - a)
end
-- Calls with fewer and more arguments than parameters.
local function three(a, b, c) return (a or 0) + (b or 0) + (c or 0) end
local s = 0
for i = 1, 300000 do
  s = s + three(i) + three(i, 1) + three(i, 1, 2, 3)
end
print(acc, s)
