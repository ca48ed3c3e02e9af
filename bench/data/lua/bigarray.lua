-- An array grown from empty to 2 million elements, then read back several times. The count
-- is kept rather than asked of table.getn: lua5.1's getn finds a border by binary search where
-- ours counts up to the first absent element, which is not what this script compares.
local n = 2000000
local t = {}
for i = 1, n do t[i] = i * 2 end
local s = 0
for round = 1, 5 do
  for i = 1, n do s = s + t[i] end
end
print(n, s, t[n + 1])
