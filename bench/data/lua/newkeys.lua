-- 200,000 new keys made by concatenation, then summed through pairs.
local h = {}
for i = 1, 200000 do h["k" .. i] = i end
local s, c = 0, 0
for round = 1, 5 do
  for k, v in pairs(h) do
    s = s + v
    c = c + 1
  end
end
print(c, s)
