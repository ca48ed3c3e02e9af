-- Table construction: records with string keys, short lists, nested tables, and arrays
-- grown by appending; most of them become garbage at once, as particle and UI code makes.
local keep = 0
for i = 1, 200000 do
  local p = {x = i, y = -i, vx = 1.5, vy = -2.5, life = 30}
  local c = {1, 2, 3, i}
  local n = {pos = {x = 1, y = 2}, tags = {"a", "b"}}
  keep = keep + p.x + c[4] + n.pos.y + p.life
end
local lists = 0
for round = 1, 200 do
  local t, n = {}, 0
  for i = 1, 1000 do
    n = n + 1
    t[n] = i
  end
  lists = lists + t[n]
end
local grid = {}
for y = 1, 300 do
  local row = {}
  for x = 1, 300 do row[x] = x + y end
  grid[y] = row
end
local g = 0
for y = 1, 300 do
  local row = grid[y]
  for x = 1, 300 do g = g + row[x] end
end
print(keep, lists, g)
