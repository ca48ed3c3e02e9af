-- Closure creation and upvalue access.
local function counter()
  local c = 0
  return function(d) c = c + d return c end
end
local total = 0
for i = 1, 200000 do
  local f = counter()
  f(i)
  total = total + f(1)
end
local acc = counter()
for i = 1, 2000000 do acc(1) end
local function compose(f, g) return function(x) return f(g(x)) end end
local inc = function(x) return x + 1 end
local h = compose(inc, compose(inc, inc))
local v = 0
for i = 1, 500000 do v = h(v) - 2 end
print(total, acc(0), v)
