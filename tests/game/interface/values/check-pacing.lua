-- Checks the pacing of the shipped interface values (guiActionValues.lua):
-- every shop price above 0; medal thresholds rising from bronze to gold
-- (falling for the "at most" criteria: complaints and dead plants); kinds
-- and shop counts within what the shop offers; percentages at most 100;
-- rewards above 0 and rising; the first free items are the bush seeds and
-- the lemonade kiosk; and the Gardening certificate within reach of a first
-- garden's starting money in a few minutes of planting.
--
--   lua5.1 check-pacing.lua <values folder>
--
-- Prints one line per problem and exits with 1 when there is any. Plain Lua 5.1.

local folder = arg[1]
if not folder then
    io.stderr:write("usage: lua5.1 check-pacing.lua <values folder>\n")
    os.exit(2)
end
local env = {}
local chunk, err = loadfile(folder .. "/guiActionValues.lua")
if not chunk then
    print("guiActionValues.lua does not run: " .. tostring(err))
    os.exit(1)
end
setfenv(chunk, env)
chunk()
local root = env.GUIActionManager or {}
local prices, certs, free = root.Prices or {}, root.Certificates or {}, root.FreeItems or {}

local problems = 0
local function report(text)
    print(text)
    problems = problems + 1
end
local function num(t, key)
    local v = t[key]
    if type(v) ~= "number" then
        report(key .. " is not a number")
        return 0
    end
    return v
end

for key, v in pairs(prices) do
    if string.find(key, "Price$") and not string.find(key, "^initPrice") and (type(v) ~= "number" or v <= 0) then
        report("price " .. key .. " is not above 0")
    end
end

-- The most of each kind the shop can offer.
local kindLimits = {
    FlowerTypes = 8, TreeTypes = 5, BushTypes = 3, StatueTypes = 3, FountainTypes = 2, PlantTypes = 16,
    DecoBuildingTypes = 7, FlowerSeedsShop = 9, TreeSproutsShop = 5, BushSeedsShop = 3, StatuesShop = 3,
    PlantsShop = 17, DecoBuildingShop = 7, WeekSatisfied = 100, WeekRecyclingRate = 100,
}
local atMost = {WeekTrashComplaints = true, WeekDeadPlantsComplaints = true, WeekNumDeadPlants = true}

for key, v in pairs(certs) do
    local stem, what = string.match(key, "^(%w+_(%w+))_Bronze$")
    if stem then
        local b, s, g = v, num(certs, stem .. "_Silver"), num(certs, stem .. "_Gold")
        if atMost[what] then
            if not (b >= s and s >= g and b > g) then report(stem .. ": medals do not fall " .. b .. " " .. s .. " " .. g) end
        elseif not (b <= s and s <= g and b < g) then
            report(stem .. ": medals do not rise " .. b .. " " .. s .. " " .. g)
        end
        local kind = string.gsub(what, "^Max", "")
        if kindLimits[kind] and g > kindLimits[kind] then
            report(stem .. "_Gold (" .. g .. ") is beyond the " .. kindLimits[kind] .. " the shop offers")
        end
        if b <= 0 and not atMost[what] then report(stem .. "_Bronze is not above 0") end
    end
    local ustem, uwhat = string.match(key, "^(%w+)_(%w+)_Un[Ll]ock$")
    local ukind = uwhat and string.gsub(uwhat, "^Max", "")
    if ustem and kindLimits[ukind] and v > kindLimits[ukind] then
        report(key .. " (" .. v .. ") is beyond the " .. kindLimits[ukind] .. " the shop offers")
    end
    local rstem = string.match(key, "^(%w+)_Reward_Unlock$")
    if rstem then
        local last = 0
        for _, medal in ipairs({"Unlock", "Bronze", "Silver", "Gold"}) do
            local r = num(certs, rstem .. "_Reward_" .. medal)
            if r <= last then report(rstem .. "_Reward_" .. medal .. " does not rise above " .. last) end
            last = r
        end
    end
end

local function first(keys, expected)
    local lowest = num(free, expected)
    for _, key in ipairs(keys) do
        if key ~= expected and num(free, key) <= lowest then
            report(expected .. " does not sort before " .. key)
        end
    end
end
first({"SeedBush_ID", "SeedNarcissus_ID", "StatueBear_ID", "TreePalm_ID", "SeedTulip_ID", "BigFountain_ID",
       "TreeJacaranda_ID", "SeedLupin_ID", "SmallFountain_ID", "SeedBushFern_ID", "TreeCedar_ID", "SeedLily_ID",
       "SeedBushHosta_ID", "StatueLion_ID", "SeedSunflower_ID", "TreeRed_ID", "SeedRose_ID", "Seedantedeschia_ID",
       "StatuePeasant_ID"}, "SeedBush_ID")
first({"Lemonade_ID", "HotDog_ID", "TShirt_ID", "Toy_ID", "Bench_ID"}, "Lemonade_ID")

-- A first garden plants daisies and elms with its starting money; each
-- planting takes the gardener about half a minute.
local flowers, trees = num(certs, "CertGarden_MaxFlowers_UnLock"), num(certs, "CertGarden_MaxTrees_UnLock")
local cost = flowers * num(prices, "seedDaisyPrice") + trees * num(prices, "treeElmPrice")
if cost > num(prices, "initMoney") / 2 then
    report("the Gardening certificate costs " .. cost .. ", more than half the starting money")
end
local minutes = (flowers + trees) * 30 / 60
if minutes < 4 or minutes > 12 then
    report("the Gardening certificate takes about " .. minutes .. " minutes of planting, not about 10")
end

if problems > 0 then os.exit(1) end
print("interface values: paced")
