-- String building with .. and string.format in loops.
local acc = {}
for i = 1, 200000 do
  acc[i] = "n" .. i .. "=" .. (i * 3) .. ";"
end
local total = 0
for i = 1, 200000 do
  local s = string.format("%d,%d:%s", i, math.mod(i, 97), acc[i])
  total = total + string.len(s)
end
local line = ""
for i = 1, 3000 do
  line = line .. string.format("%03d", math.mod(i, 1000))
end
print(total, string.len(line), acc[12345])
