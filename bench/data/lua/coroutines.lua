-- Coroutines: a producer/consumer pair through resume and yield, a generator through
-- coroutine.wrap, and many short-lived coroutines.
local producer = coroutine.create(function()
  for i = 1, 800000 do coroutine.yield(i) end
  return nil
end)
local sum = 0
while true do
  local ok, v = coroutine.resume(producer)
  if not v then break end
  sum = sum + v
end
local function range(n)
  return coroutine.wrap(function()
    for i = 1, n do coroutine.yield(i, i * 2) end
  end)
end
local g = 0
for round = 1, 50 do
  for a, b in range(10000) do g = g + b - a end
end
local short = 0
for i = 1, 50000 do
  local co = coroutine.create(function(a, b)
    local c = coroutine.yield(a + b)
    return c * 2
  end)
  local _, x = coroutine.resume(co, i, 1)
  local _, y = coroutine.resume(co, x)
  short = short + y
end
print(sum, g, short)
