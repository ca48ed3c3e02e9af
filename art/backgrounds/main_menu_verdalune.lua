-- The game's title for the main menu. The menu centres the image at
-- (396.5, 139.5); the daisy grows from the top of the "a" at (433, 156) and a
-- ladybird blinks in the cup of the "u" at (539, 185), which is where the
-- title library places those letters on screen.
local T = include("title")

local W, H = 713, 201

image{name = "backgrounds/main_menu_verdalune", w = W, h = H, draw = function(c)
  c:translate(-(396.5 - W / 2), -(139.5 - H / 2))
  T.draw(c)
end}
