-- A ladybird sitting in the cup of the title's "u", blinking now and then.
-- Registration point: the middle of its body.
local P = include("palette")
local S = include("shapes")

-- eyelid closure per frame: open, half, closed, half
local lids = {0, 0.55, 1, 0.55}

local function eye(c, x, y, r, lid)
  c:ellipse(x, y, r, r * 1.15)
  S.outlined(c, P.cream, 1.1, P.cream)
  if lid < 1 then
    c:ellipse(x + r * 0.2, y + r * 0.25, r * 0.55, r * 0.62 * (1 - lid))
    c:fill(P.ink)
    c:circle(x + r * 0.05, y - r * 0.05, r * 0.22 * (1 - lid * 0.5))
    c:fill(P.cream)
  end
  if lid > 0 then
    -- the lid comes down from the top in the body's colour
    c:save()
    c:ellipse(x, y, r + 0.6, r * 1.15 + 0.6)
    c:clip()
    c:rect(x - r - 1, y - r * 1.2 - 1, 2 * r + 2, (2 * r * 1.15 + 2) * lid)
    c:fill(P.rose)
    c:restore()
    c:newpath()
    local ly = y - r * 1.15 + 2 * r * 1.15 * lid
    c:move(x - r * 0.85, ly); c:curve(x - r * 0.3, ly + r * 0.25, x + r * 0.3, ly + r * 0.25, x + r * 0.85, ly)
    c:stroke(S.edge(P.rose), 1.2)
  end
end

anim{name = "anim/main_menu_blink", w = 44, h = 44, regx = 22, regy = 24, frames = 4,
  script = "function blink()\n" ..
           "    while true do\n" ..
           "        delay(80);\n" ..
           "        frames{1};\n" ..
           "        pause(random(1800, 4200));\n" ..
           "        frames{2,3,3,2,1};\n" ..
           "    end\n" ..
           "end\n" ..
           "function DoAnim()\n" ..
           "    blink();\n" ..
           "end\n",
  draw = function(c, i, n)
    c:layer(function()
      -- antennae
      c:move(17, 11); c:curve(15, 6, 12, 4, 10, 4)
      c:move(27, 11); c:curve(29, 6, 32, 4, 34, 4)
      c:stroke(P.ink, 1.4)
      c:circle(10, 4, 1.8); c:circle(34, 4, 1.8)
      c:fill(P.ink)
      -- the round red-pink shell with its spots
      c:circle(22, 25, 14)
      S.outlined(c, P.rose, 1.6, c:radial(16, 18, 1, 22, 25, 15, {{0, shade(P.rose, 0.45)}, {1, P.rose}}))
      c:circle(10, 30, 3); c:circle(34, 30, 3); c:circle(15, 36, 2.4); c:circle(29, 36, 2.4)
      c:fill(fade(P.ink, 0.85))
      -- rosy cheeks
      c:circle(12, 26, 2.6); c:circle(32, 26, 2.6)
      c:fill(fade(P.pink_light, 0.7))
      eye(c, 17, 21, 4.6, lids[i])
      eye(c, 27, 21, 4.6, lids[i])
      -- a small smile
      c:move(19, 30); c:curve(20.5, 32, 23.5, 32, 25, 30)
      c:stroke(S.edge(P.rose), 1.3)
    end, {shadow = {1.5, 2, 1.5, fade(P.shadow, 0.35)}})
  end}
