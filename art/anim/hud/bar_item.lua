-- The fill bar above the gardener for a tool that holds a supply (the
-- watering can's water, a seed packet's seeds, the bag's room): a rounded
-- wooden-edged bar whose water-blue fill drops by an eighth per stage, from
-- "Bar_Item_FirstStage" (full) to "Bar_Item_EighthStage" (one eighth) and
-- "Bar_Item_NinthStage" (empty, the frame blinking rose so the player
-- sees the tool needs a refill). Registration point: the bar's centre.
local P = include("palette")
local S = include("shapes")
local K = include("kit")

local names = {"First", "Second", "Third", "Forth", "Fifth", "Sixth", "Seventh", "Eighth"}
local anims = {}
for k = 1, 8 do
  table.insert(anims, {"Bar_Item_" .. names[k] .. "Stage", {k}})
end
-- frame 9 empty, frame 10 empty with the rose blink
table.insert(anims, {"Bar_Item_NinthStage", {9, 10}, ms = 400, loop = true})

local W, H = 44, 12

anim{name = "anim/bar_item", w = W + 6, h = H + 6, regx = (W + 6) / 2, regy = (H + 6) / 2, frames = 10,
  script = K.script(anims),
  draw = function(c, i)
    c:translate(3, 3)
    local level = (i <= 8) and (9 - i) / 8 or 0
    local frame = (i == 10) and P.rose or P.bark_light
    -- the case
    c:newpath(); c:roundrect(0, 0, W, H, H / 2)
    S.outlined(c, frame, 1, c:linear(0, 0, 0, H, {{0, shade(frame, 0.25)}, {1, frame}}))
    -- the well inside
    c:newpath(); c:roundrect(2.5, 2.5, W - 5, H - 5, (H - 5) / 2)
    c:fill(mix(P.cream, P.sky_light, 0.4))
    if level > 0 then
      local fw = math.max(H - 5, (W - 5) * level)
      c:newpath(); c:roundrect(2.5, 2.5, fw, H - 5, (H - 5) / 2)
      c:fill(c:linear(0, 2.5, 0, H - 2.5, {{0, P.sky}, {1, P.sky_deep}}))
      c:newpath(); c:move(5, 4.2); c:line(2.5 + fw - 3, 4.2)
      c:stroke(fade(P.cloud, 0.7), 1)
    end
    -- eighth ticks
    for k = 1, 7 do
      local x = 2.5 + (W - 5) * k / 8
      c:newpath(); c:move(x, H - 4); c:line(x, H - 2.5)
      c:stroke(fade(S.edge(frame), 0.45), 0.8)
    end
  end}
