-- The sky behind the main menu's scene: the menu draws its clouds first and
-- the garden over them, so the sky comes from the window behind the menu.
local P = include("palette")

image{name = "backgrounds/main_menu_sky", w = 800, h = 600, draw = function(c)
  c:rect(0, 0, 800, 600)
  c:fill(c:linear(0, 0, 0, 420, {{0, P.sky_deep}, {0.55, P.sky}, {1, P.sky_light}}))
  -- a warm glow of sun from the top left
  c:rect(0, 0, 800, 600)
  c:fill(c:radial(90, 40, 0, 90, 40, 420, {{0, fade(P.cream, 0.55)}, {0.4, fade(P.butter, 0.12)}, {1, fade(P.butter, 0)}}))
end}
