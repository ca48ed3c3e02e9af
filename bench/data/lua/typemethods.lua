-- Method calls through the string type's method table: s:len(), s:sub(), s:byte(),
-- s:upper(), s:rep(), chained the way text-handling scripts do.
local words = {"garden", "Sprout", "lily", "moss", "Fern", "thistle", "clover", "reed"}
local total = 0
for round = 1, 100000 do
  for j = 1, 8 do
    local w = words[j]
    total = total + w:len() + w:byte(1) + w:sub(2, 3):len()
  end
end
local upper = 0
local j = 0
for round = 1, 60000 do
  j = j + 1
  if j > 8 then j = 1 end
  local w = words[j]
  if w:upper() == w then upper = upper + 1 end
  upper = upper + w:lower():len() + w:rep(2):len()
end
local found = 0
local line = "name=Fern; size=12; colour=green"
for i = 1, 120000 do
  if line:find("size", 1, true) then found = found + 1 end
end
print(total, upper, found)
