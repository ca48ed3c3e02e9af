-- Table reads and writes: arrays, string keys, growth.
local t = {}
for i = 1, 200000 do t[i] = i end
local s = 0
for round = 1, 10 do
  for i = 1, 200000 do s = s + t[i] end
end
local h = {}
local keys = {}
for i = 1, 1000 do keys[i] = "key" .. i end
for round = 1, 300 do
  for i = 1, 1000 do
    local k = keys[i]
    h[k] = (h[k] or 0) + i
  end
end
local rec = {x = 1, y = 2, z = 3}
for i = 1, 1000000 do
  rec.x = rec.y + rec.z
  rec.y = rec.x - rec.z
end
print(s, h.key10, rec.x)
