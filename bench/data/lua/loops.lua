-- Numeric loops and arithmetic.
local sum = 0
for i = 1, 3000000 do
  sum = sum + i * 2 - (i / 4)
end
local x = 0
local i = 0
while i < 2000000 do
  i = i + 1
  if i - math.floor(i / 3) * 3 == 0 then x = x + 1 else x = x - 0.5 end
end
print(sum, x)
