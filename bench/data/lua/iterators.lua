-- Generic for loops: pairs over hash tables, ipairs over arrays, next directly, and a
-- stateless iterator function written in Lua.
local arr = {}
for i = 1, 2000 do arr[i] = i * 0.5 end
local rec = {}
for i = 1, 200 do rec["field" .. i] = i end
local s = 0
for round = 1, 600 do
  for i, v in ipairs(arr) do s = s + v end
end
local h = 0
for round = 1, 3000 do
  for k, v in pairs(rec) do h = h + v end
end
local n = 0
for round = 1, 1500 do
  local k, v = next(rec)
  while k do
    n = n + v
    k, v = next(rec, k)
  end
end
local function evens(limit, i)
  i = i + 2
  if i <= limit then return i end
end
local e = 0
for round = 1, 1200 do
  for i in evens, 2000, 0 do e = e + i end
end
print(s, h, n, e)
