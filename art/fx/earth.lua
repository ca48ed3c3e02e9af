-- Earth for the gardener's effects: "fx/clod", a small lump of soil with a
-- pebble's light on it, flung up by the shovel; "fx/dust", a soft round puff
-- kicked up where he runs over dug earth. Both drawn pale, so the effect's
-- colour tints them.
local P = include("palette")
local S = include("shapes")

image{name = "fx/clod", w = 16, h = 16, draw = function(c)
  c:layer(function()
    c:newpath(); S.wobble(c, 8, 8.5, 5.2, 0.22, 7, 4)
    S.outlined(c, P.stone, 0.6, c:radial(6, 6, 0, 8, 8.5, 6, {{0, P.cream}, {1, shade(P.stone, -0.08)}}))
    c:newpath(); c:circle(6.2, 6.4, 1.3); c:fill(fade(P.cream, 0.9))
  end, {shadow = {0.6, 0.6, 0.8, fade(P.shadow, 0.3)}})
end}

image{name = "fx/dust", w = 32, h = 32, draw = function(c)
  c:newpath(); S.wobble(c, 16, 16, 12, 0.18, 6, 9)
  c:fill(c:radial(14, 14, 0, 16, 16, 14, {{0, fade(P.cream, 0.85)}, {0.55, fade(P.cream, 0.45)}, {1, fade(P.cream, 0)}}))
end}
