-- The gardener's other tools lying on a cell, and their glows: the shovel,
-- bricks, the squeegee, the garbage bags ("Full" or "Empty"; "anim/garbage"
-- is the small bag and "anim/garbage_small" the big one, as the game names
-- them) and the watering cans. Registration point: the cell's centre.
local P = include("palette")
local K = include("kit")
local T = include("gear")

T.anim("anim/shovel", 1, nil, function(c) T.shovel(c) end)
T.glowAnim("anim/shovel_glow", T.shovelSilhouette)
T.anim("anim/brick", 1, nil, function(c) T.bricks(c) end)
T.glowAnim("anim/brick_glow", T.bricksSilhouette)
T.anim("anim/squeege", 1, nil, function(c) T.squeegee(c) end)
T.glowAnim("anim/squeege_glow", T.squeegeeSilhouette)

local bagScript = K.script({{"Empty", {1}}, {"Full", {2}}})
T.anim("anim/garbage", 2, bagScript, function(c, i) T.bag(c, i == 2, 0.85) end)
T.anim("anim/garbage_small", 2, bagScript, function(c, i) T.bag(c, i == 2, 1.05) end)
T.glowAnim("anim/garbage_glow", T.bagSilhouette)

T.anim("anim/watering", 1, nil, function(c) T.can(c, P.sky, 0.85) end)
T.anim("anim/watering_big", 1, nil, function(c) T.can(c, P.apricot, 1.05) end)
T.glowAnim("anim/watering_glow", function(c) T.canSilhouette(c, 1) end)
