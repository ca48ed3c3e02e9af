-- The visitors' own numbers. Times are milliseconds of the game clock,
-- speeds pixels per millisecond, chances percents (0 to 100). Types: "man",
-- "woman", "oldman" and "boy" (the girls).
Npcs = {
    -- Walking speed by class: half the visitors walk at class 1, a fifth at
    -- class 2 (a little slower), the rest at class 3 (a little quicker). The
    -- walk animations keep pace with class 1.
    Speed = {
        speed1_man = 0.055,
        speed1_woman = 0.052,
        speed1_boy = 0.06,
        speed1_oldman = 0.036,
        speed2_man = 0.048,
        speed2_woman = 0.046,
        speed2_boy = 0.054,
        speed2_oldman = 0.032,
        speed3_man = 0.062,
        speed3_woman = 0.058,
        speed3_boy = 0.068,
        speed3_oldman = 0.04,
    },
    TotalTime = {
        -- How long a visitor stays, by temperament: 1.5 to 4 minutes.
        totalTime_Hurried = 90000,
        totalTime_Lazy = 240000,
        totalTime_Nervous = 120000,
        totalTime_Calm = 200000,
        totalTime_Normal = 160000,
        -- Each wait of a need search that finds nothing moves the leaving
        -- time this much (earlier: an unmet need makes a visitor impatient).
        reduceNoSearchNeedsTime = -5000,
        initNeedsStopTime = 40000,   -- a need search or a wait for service gives up
        initDropGarbageTime = 12000, -- between two chances to drop litter
        initMinBuyTime = 5000,
        initMaxBuyTime = 10000,
        initContemplateTime = 10000, -- at least this long between two admirations
        initComplaintTime = 15000,   -- and between two complaints
        initShowMoneyTime = 600,     -- the ticket's coin rises this long after the turnstile
    },
    Needs = {
        -- How often a walking visitor may feel a need: while it idles in a
        -- need search, and otherwise (every 8 to 16 s of its walk, at
        -- "wishNeeds"): a visitor feels a need about every 20 s it walks
        -- free of needs and litter, so a kiosk sells a few drinks a minute.
        minNeedsTime_searchWithoutPlace = 4000,
        maxNeedsTime_searchWithoutPlace = 8000,
        minNeedsTime_searchAgain = 8000,
        maxNeedsTime_searchAgain = 16000,
        needsTime_searchTrashCan = 20000,
        needsTime_searchNeeds = 30000,
    },
    -- How long each balloon shows.
    Expression = {
        minExprTime_Buying = 2000,
        maxExprTime_Buying = 3000,
        exprTime_Curious = 1500,
        exprTime_Anger_Happy = 2500,
        minExprTime_needing = 3000,
        maxExprTime_needing = 5000,
    },
    Wish = {
        minWishTime_Enter = 3000,
        mmaxWishTime_Enter = 8000,
        minWishTime_Contemple = 3000,   -- admiring
        mmaxWishTime_Contemple = 6000,
        minWishTime_NotContemple = 500, -- the pause before it starts
        mmaxWishTime_NotContemple = 1500,
        minWishTime_Claim = 2500,       -- complaining
        maxWishTime_Claim = 4500,
        minWishTime_NotClaim = 500,
        maxWishTime_NotClaim = 1500,
        wishTime_SpendMoneyCurious = 2000,
        wishTime_SpendMoneyNotCurious = 1000,
        wishTime_DecreaseInGarden = 8000,
        wishTime_TiredCurious1 = 3000,
        wishTime_TiredCurious2 = 5000,
        wishTime_TiredNotCurious = 2000,
        wishTime_NotTiredCurious = 1500,
        wishTime_NotTiredNotCurious = 800,
        minWishTime_UseItemNotTired = 2500, -- buying at a kiosk
        maxWishTime_UseItemNotTired = 4000,
        minWishTime_UseItemTired = 8000,    -- resting on a bench (and its heart)
        maxWishTime_UseItemTired = 15000,
    },
    WishProb = {
        wishComplaint = 35,
        wishContemplate = 45,
        WishToBuy = 50,
        wishDropGarbage = 30,
        wishNeeds = 60, -- the chance of a need each time one may come
    },
}
