-- The three clouds drifting over the main menu, each a soft fluffy cloud lit
-- from the top left, the farther ones smaller and paler.
local P = include("palette")
local S = include("shapes")

local function cloud(name, w, h, seed, pale)
  image{name = name, w = w, h = h, draw = function(c)
    local cw = w - 24
    c:layer(function()
      S.cloud(c, w / 2, h * 0.58, cw, seed)
      c:stroke(shade(P.cloud_shade, -0.1), 4, true)
      c:fill(c:linear(0, 4, 0, h - 6, {{0, P.cloud}, {0.55, P.cloud}, {1, P.cloud_shade}}))
      -- a soft top-left highlight
      c:layer(function()
        S.cloud(c, w / 2 - cw * 0.06, h * 0.5, cw * 0.7, seed)
        c:fill(fade(P.cream, 0.9))
      end, {blur = 5, opacity = 0.7})
    end, {opacity = pale, shadow = {3, 4, 5, fade(P.sky_deep, 0.35)}})
  end}
end

cloud("backgrounds/main_menu_cloud_01", 300, 120, 11, 1.0)
cloud("backgrounds/main_menu_cloud_02", 230, 96, 23, 0.95)
cloud("backgrounds/main_menu_cloud_03", 150, 64, 37, 0.9)
