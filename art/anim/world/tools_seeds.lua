-- Seed packets lying on a cell, one per kind, each showing what grows from
-- it, and the glows of the grass, bush and flower packets. Registration
-- point: the cell's centre.
local T = include("gear")

for name, _ in pairs(T.packets) do
  local kind = name
  T.anim("anim/" .. kind, 1, nil, function(c) T.packet(c, kind) end)
end
T.glowAnim("anim/seed_grass_glow", T.packetSilhouette)
T.glowAnim("anim/seed_bushs_glow", T.packetSilhouette)
T.glowAnim("anim/seed_flower_glow", T.packetSilhouette)
