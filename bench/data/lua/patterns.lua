-- Pattern matching: find, gsub with strings and functions, gfind with captures.
local text = string.rep("The quick brown fox, 42 jumps; over the lazy dog 7 times.\n", 4000)
local n = 0
local pos = 1
while true do
  local s, e = string.find(text, "%d+", pos)
  if not s then break end
  n = n + 1
  pos = e + 1
end
local r1, c1 = string.gsub(text, "(%w+)", "<%1>")
local r2, c2 = string.gsub(text, "%s+", " ")
local r3, c3 = string.gsub(text, "(%a)(%a*)", function(a, b) return string.upper(a) .. b end)
local k = 0
for key, val in string.gfind(string.rep("alpha=1, beta=22, gamma=333; ", 5000), "(%w+)=(%w+)") do k = k + 1 end
local lines = 0
for line in string.gfind(text, "[^\n]+") do lines = lines + 1 end
local f = 0
for i = 1, 20000 do
  if string.find("key_" .. i .. " = value", "^([%w_]+)%s*=%s*(%w+)$") then f = f + 1 end
end
print(n, string.len(r1), c1, string.len(r2), c2, string.len(r3), c3, k, lines, f)
