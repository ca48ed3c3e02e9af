-- An array grown from empty to 2 million elements, then read back several times.
local t = {}
for i = 1, 2000000 do t[i] = i * 2 end
local n = table.getn(t)
local s = 0
for round = 1, 5 do
  for i = 1, n do s = s + t[i] end
end
print(n, s)
