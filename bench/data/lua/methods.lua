-- Method calls on objects with a shared class table.
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:add(o) return Point.new(self.x + o.x, self.y + o.y) end
function Point:len2() return self.x * self.x + self.y * self.y end
function Point:move(dx, dy) self.x = self.x + dx self.y = self.y + dy end
local p = Point.new(0, 0)
local q = Point.new(1, 2)
local s = 0
for i = 1, 300000 do
  p = p:add(q)
  s = s + p:len2() / 1e9
end
local m = Point.new(0, 0)
for i = 1, 2000000 do m:move(1, -1) end
print(s, m.x, m.y)
