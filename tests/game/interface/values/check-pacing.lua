-- Checks the pacing of the shipped interface values (guiActionValues.lua):
-- every shop price above 0; medal thresholds rising from bronze to gold
-- (falling for the "at most" criteria: complaints and dead plants); kinds
-- and shop counts within what the shop offers; percentages at most 100;
-- rewards above 0 and rising; the first free items are the bush seeds and
-- the lemonade kiosk; and the Gardening certificate within reach of a first
-- garden's starting money in a few minutes of planting. With the plant,
-- visitor and garden screen values beside it (itemValues.lua, npcValues.lua,
-- npcActionValues.lua, gameWindowValues.lua) also a gentle first hour: a
-- plant asks for water every 4 to 8 minutes and lives 8 minutes after
-- asking; the music pauses at most 3 s between tracks; and an ordinary
-- player (modelled below) earns the Gardening certificate 8 to 12 minutes
-- in, finds the bench and the small fountain in the shop within 30 minutes
-- and something new at least every 10 minutes of the first hour
-- (PACING_TIMELINE=1 prints the model's timeline); so do a player who
-- skipped the tutorial and one who waters a grown bed with a dead daisy in
-- it (its dead flower never counts). Visitors wish only
-- for goods and seats the shop already offers.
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

-- The first hour of a new garden, when the folder also holds the plant,
-- visitor and garden screen values (the rules that need them are skipped
-- otherwise).
local function loadValues(name)
    local f = loadfile(folder .. "/" .. name)
    if not f then return nil end
    local e = {}
    setfenv(f, e)
    if not pcall(f) then
        report(name .. " does not run")
        return nil
    end
    return e
end
local items, npcs, npcActions, screen = loadValues("itemValues.lua"), loadValues("npcValues.lua"),
    loadValues("npcActionValues.lua"), loadValues("gameWindowValues.lua")
local function section(env, ...)
    local t = env
    for _, key in ipairs(arg) do t = type(t) == "table" and t[key] or nil end
    return type(t) == "table" and t or {}
end

-- Thirst: a plant asks for water every 4 to 8 minutes after its last drink
-- and lives at least 8 minutes after asking (six balloon steps), so one
-- gardener keeps a young garden watered, and one who shops or reads a
-- diploma between two rounds with the can loses nothing.
if items then
    local need = section(items, "Items", "Plants", "NeedWater")
    for key, v in pairs(need) do
        if string.find(key, "_minTimeNeedWater") and v < 240000 then
            report(key .. " (" .. v .. ") asks for water sooner than 4 minutes")
        elseif string.find(key, "_maxTimeNeedWater") and v > 480000 then
            report(key .. " (" .. v .. ") asks for water later than 8 minutes")
        end
    end
    for key, v in pairs(section(items, "Items", "Plants", "Die")) do
        if string.find(key, "_minTimeToDie") and 6 * v < 480000 then
            report(key .. " (" .. v .. ") lets a thirsty plant die within 8 minutes")
        end
    end
end
if screen then
    local music = section(screen, "GameWindow", 1).musicTime
    if type(music) ~= "number" or music > 3000 then
        report("musicTime (" .. tostring(music) .. ") leaves the garden silent between two tracks")
    end
end

-- A visitor wishes only for what the player can give: each row of the
-- needs answers what the shop offers (1 the lemonade kiosk, 2 and the
-- bench, 3 and hot dogs, 4 and t-shirts, 5 and toys), so a need whose
-- kiosk or bench the row does not offer yet has no chance.
if npcActions then
    local needs = section(npcActions, "NPCActionManager", "NeedsProb")
    local offeredFrom = {Thirsty = 1, Tired = 2, Hungry = 3, Buy_TShirt = 4, Buy_Toy = 5}
    for row = 1, 5 do
        for need, first in pairs(offeredFrom) do
            for _, kind in ipairs({"man", "woman", "boy", "oldman"}) do
                local key = "Cond" .. row .. "_" .. need .. "_" .. kind
                local v = needs[key]
                if row < first and v ~= nil and v ~= 0 then
                    report(key .. " (" .. tostring(v) .. ") wishes for what the shop does not offer yet")
                end
            end
        end
    end
end

if items and npcs and npcActions then
    -- An ordinary player: the tutorial sows four daisies 1.5 minutes in
    -- and plants an elm at 3; from a minute after the tutorial's end at 5
    -- minutes the gardener digs, sows and waters one flower every 45
    -- seconds and plants a tree every 5 minutes; every plant is watered in
    -- time. The kiosks and
    -- the bench are placed a minute after they reach the shop. Visitors fill
    -- the garden up to its limit at a ticket of 5 and stay as long as their
    -- temperaments say on average, plus half a minute at the gate.
    local grow, weight = section(items, "Items", "Plants", "Grow"), section(items, "Items", "Plants", "Atractive")
    local function growMinutes(stem)
        local total = 0
        for stage = 1, 4 do
            total = total + ((grow[stem .. "_minTimeToGrowStage" .. stage] or 0) +
                             (grow[stem .. "_maxTimeToGrowStage" .. stage] or 0)) / 2
        end
        return total / 60000
    end
    local flowerGrows, treeGrows = growMinutes("FlowerDaisy"), growMinutes("TreeElm")
    local flowerWeight, treeWeight = weight.FlowerDaisy_AtractiveWeight or 0, weight.TreeElm_AtractiveWeight or 0
    -- The minutes at which a flower (false) or a tree (true) went in: the
    -- tutorial's four daisies and elm (when played), then the player's own
    -- flowers from `from` on, one every 45 seconds (a hole dug, sown and
    -- watered, the tools changed in between), and a tree every 5 minutes;
    -- `lost` flowers of the first bed die before the first certificate (a
    -- player who waters a grown bed with a dead plant in it).
    local function planting(tutorial, from, lost)
        local sown = {}
        if tutorial then
            for i = 1, 4 - lost do table.insert(sown, {1.5, false}) end
            table.insert(sown, {3, true})
        end
        for m = from, 70, 0.75 do table.insert(sown, {m, false}) end
        for m = 10, 70, 5 do table.insert(sown, {m, true}) end
        return sown
    end
    local function grownOf(sown, t)
        local flowers, trees = 0, 0
        for _, s in ipairs(sown) do
            if s[2] and s[1] + treeGrows <= t then trees = trees + 1 end
            if not s[2] and s[1] + flowerGrows <= t then flowers = flowers + 1 end
        end
        return flowers, trees
    end
    -- The Gardening certificate of the other scripted players: one who
    -- skipped the tutorial and sows from the first minute on, and one whose
    -- tutorial bed keeps a dead daisy among the grown ones he waters.
    for _, other in ipairs({{"a player who skipped the tutorial", false, 2, 0},
                            {"a player with a dead daisy in the grown bed", true, 6, 1}}) do
        local sown, when = planting(other[2], other[3], other[4]), nil
        for t = (other[2] and 5 or 0), 70, 1 / 60 do
            if grownOf(sown, t) >= num(certs, "CertGarden_MaxFlowers_UnLock") then
                when = t
                break
            end
        end
        if not when or when < 8 or when > 12 then
            report(string.format("for %s the Gardening certificate comes after %s, not 8 to 12", other[1],
                                 when and string.format("%.1f minutes", when) or "never in 70 minutes"))
        elseif os.getenv("PACING_TIMELINE") then
            print(string.format("%5.1f  the Gardening certificate, for %s", when, other[1]))
        end
    end
    local sown = planting(true, 6, 0)
    local function grown(t) return grownOf(sown, t) end
    local function attraction(t)
        local flowers, trees = grown(t)
        return flowers * flowerWeight + trees * treeWeight
    end
    local limits = section(npcActions, "NPCActionManager", "VisitorsLimit")
    local function roomFor(wish)
        local band = 1
        if wish > (limits.Limit1_maxTotalWish or 0) then
            band = 10
            if wish <= (limits.Limit10_minTotalWish or 0) then
                for b = 2, 9 do
                    if (limits["Limit" .. b .. "_minTotalWish"] or 0) < wish and
                        wish <= (limits["Limit" .. b .. "_maxTotalWish"] or 0) then
                        band = b
                    end
                end
            end
        end
        return limits["Limit" .. band .. "_maxVisitors"] or 0
    end
    local stays = section(npcs, "Npcs", "TotalTime")
    local stay = ((stays.totalTime_Hurried or 0) + (stays.totalTime_Lazy or 0) + (stays.totalTime_Nervous or 0) +
                  (stays.totalTime_Calm or 0) + (stays.totalTime_Normal or 0)) / 5 / 60000 + 0.5

    local step = 1 / 60  -- a second
    local events = {}
    local function event(name, t) table.insert(events, {t, name}) end
    local visitors, t, visitorsAt30 = 0, 0, 0
    -- Message 13's items one after another, message 16's likewise; each is
    -- shown the moment it is due and closes after its message time.
    local order = {}
    for key, v in pairs(free) do
        local stem = string.match(key, "^(%w+)_ID$")
        if stem == "Seedantedeschia" then stem = "SeedZantedeschia" end  -- the key's old spelling
        if stem and free[stem .. "_maxAtract"] then table.insert(order, {v, stem}) end
    end
    table.sort(order, function(a, b) return a[1] < b[1] end)
    local visitorOrder = {}
    for key, v in pairs(free) do
        local stem = string.match(key, "^(%w+)_ID$")
        if stem and free[stem .. "_maxVisitors"] then table.insert(visitorOrder, {v, stem}) end
    end
    table.sort(visitorOrder, function(a, b) return a[1] < b[1] end)
    local msgs = root.Messages or {}
    local shown = ((msgs.InitFreeItemMsgTime or 0) + (msgs.InitMsgOpenTime or 0)) / 60000
    local itemAt, itemMet, itemReady, visitorAt, visitorReady = 1, nil, 5, 1, 5
    local certGarden, certTourism = nil, nil
    local placed = {}
    while t < 70 do
        t = t + step
        visitors = visitors + roomFor(attraction(t)) / stay * step
        if t <= 30 then visitorsAt30 = visitors end
        local flowers = grown(t)
        if t >= 5 then  -- nothing is evaluated during the tutorial
            if not certGarden and flowers >= num(certs, "CertGarden_MaxFlowers_UnLock") then
                certGarden = t
                event("the Gardening certificate", t)
            end
            if not certTourism and visitors >= num(certs, "CertTourism_VisitorsTotal_UnLock") then
                certTourism = t
                event("the Tourism certificate", t)
            end
            local item = order[itemAt]
            if item and t >= itemReady then
                if not itemMet and attraction(t) >= free[item[2] .. "_maxAtract"] then itemMet = t end
                if itemMet and t > itemMet + (free[item[2] .. "_maxTime"] or 0) / 60000 then
                    event(item[2], t)
                    itemAt, itemMet, itemReady = itemAt + 1, nil, t + shown
                end
            end
            local visitorItem = visitorOrder[visitorAt]
            if visitorItem and t >= visitorReady and visitors >= free[visitorItem[2] .. "_maxVisitors"] then
                event(visitorItem[2], t)
                placed[visitorItem[2]] = t + 1
                visitorAt, visitorReady = visitorAt + 1, t + shown
            end
        end
    end
    table.sort(events, function(a, b) return a[1] < b[1] end)
    local function at(name)
        for _, e in ipairs(events) do
            if e[2] == name then return e[1] end
        end
        return nil
    end
    local function say(t) return t and string.format("%.1f minutes", t) or "never in 70 minutes" end
    if not certGarden or certGarden < 8 or certGarden > 12 then
        report("the Gardening certificate comes after " .. say(certGarden) .. ", not 8 to 12")
    end
    for _, name in ipairs({"Bench", "SmallFountain"}) do
        local when = at(name)
        if not when or when > 30 then report(name .. " reaches the shop after " .. say(when) .. ", not within 30") end
    end
    local last = 0
    for _, e in ipairs(events) do
        if e[1] > 60 then break end
        if e[1] - last > 10 then
            report(string.format("nothing new from %.1f to %.1f minutes (%s)", last, e[1], e[2]))
        end
        last = e[1]
    end
    if last < 50 then report(string.format("nothing new after %.1f minutes of the first hour", last)) end
    if os.getenv("PACING_TIMELINE") then
        for _, e in ipairs(events) do print(string.format("%5.1f  %s", e[1], e[2])) end
        print(string.format("visitors after 30 minutes: %d", visitorsAt30))
    end
end

if problems > 0 then os.exit(1) end
print("interface values: paced")
