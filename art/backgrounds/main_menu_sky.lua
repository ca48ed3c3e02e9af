-- The sky behind the main menu's scene: the menu draws its clouds first and
-- the garden over them, so the sky comes from the window behind the menu.
-- The hiscores show the whole sky; the menu shows only its top 312 rows, the
-- rows the garden does not cover whole (its lawn is opaque from row 312
-- down), as two pictures that fit small textures: rows 0-255 and 256-311.
local P = include("palette")

local function sky(c)
  c:rect(0, 0, 800, 600)
  c:fill(c:linear(0, 0, 0, 420, {{0, P.sky_deep}, {0.55, P.sky}, {1, P.sky_light}}))
  -- a warm glow of sun from the top left
  c:rect(0, 0, 800, 600)
  c:fill(c:radial(90, 40, 0, 90, 40, 420, {{0, fade(P.cream, 0.55)}, {0.4, fade(P.butter, 0.12)}, {1, fade(P.butter, 0)}}))
end

image{name = "backgrounds/main_menu_sky", w = 800, h = 600, draw = sky}
image{name = "backgrounds/main_menu_sky_top", w = 800, h = 600, crop = {0, 0, 800, 256}, draw = sky}
image{name = "backgrounds/main_menu_sky_low", w = 800, h = 600, crop = {0, 256, 800, 56}, draw = sky}
