-- Tree sprouts in little pots, one per tree kind, and their glows.
-- Registration point: the cell's centre.
local T = include("gear")

local kinds = {
  {"anim/sprout_field_elm", "elm", "anim/sprout_elm_glow"},
  {"anim/sprout_date_palm", "palm", "anim/sprout_palm_glow"},
  {"anim/sprout_jacaranda", "jacaranda", "anim/sprout_jacaranda_glow"},
  {"anim/sprout_red_sunset_maple", "maple", "anim/sprout_maple_glow"},
  {"anim/sprout_cedar_do_lebanon", "cedar", "anim/sprout_lebanon_glow"},
}
for k = 1, table.getn(kinds) do
  local kind = kinds[k][2]
  T.anim(kinds[k][1], 1, nil, function(c) T.sprout(c, kind) end)
  T.glowAnim(kinds[k][3], T.sproutSilhouette)
end
