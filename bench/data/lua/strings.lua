-- String building and formatting.
local parts = {}
for i = 1, 100000 do
  parts[i] = string.format("%d:%s:%5.2f", i, "item", i / 7)
end
local joined = table.concat(parts, ",")
local s = ""
for i = 1, 20000 do
  s = "x" .. i .. "y"
end
local n = 0
for w in (string.gfind or string.gmatch)(string.rep("alpha beta gamma ", 20000), "%a+") do n = n + 1 end
local up = string.upper(joined)
print(string.len(joined), s, n, string.len(up))
