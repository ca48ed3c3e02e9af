-- Numeric loops with arithmetic and comparisons only.
local a, b, c = 0, 0, 0
for i = 1, 5000000 do
  local x = i * 3 + 7
  if x > 1000 then a = a + x / 2 else a = a - x end
  if i < 2500000 then b = b + 1 elseif i >= 4000000 then b = b - 1 end
end
local j = 0
while j < 3000000 do
  j = j + 1
  c = c + (j - 1) * (j + 1) / (j + 2)
  if c > 1e12 then c = c - 1e12 end
end
print(a, b, c)
