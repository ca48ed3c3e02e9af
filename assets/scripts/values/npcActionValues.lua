-- The visitor manager's numbers. Times are milliseconds of the game clock,
-- chances percents (0 to 100). Types: "man", "woman", "oldman" and "boy" (the
-- girls); in "OutSideNpc" "Man", "WoMan", "OldMan" and "Girl".
NPCActionManager = {
    OutSideNpc = {
        -- Each tick a visitor walks past the gate (one column of the top
        -- street) it may come in with this chance, while the garden has room.
        WishToEnter = 12,
        GenerateNpcTime = 5000, -- between two visitors let out onto the streets
        -- The pause before each group sets out, counted from the last visitor
        -- of the group before: the first man is on the street 7 s into a new
        -- garden, and all 48 visitors are out after about ten minutes.
        NpcTypeCreationTime_Normal_Man = 2000,
        NpcTypeCreationTime_Normal_WoMan = 20000,
        NpcTypeCreationTime_Normal_OldMan = 40000,
        NpcTypeCreationTime_Normal_Girl = 40000,
        NpcTypeCreationTime_Especial_Man = 60000,
        NpcTypeCreationTime_Especial_WoMan = 60000,
        NpcTypeCreationTime_Especial_OldMan = 60000,
        NpcTypeCreationTime_Especial_Girl = 60000,
        CreationTime = 5000,
        NpcOutSideTime = 60000,
    },
    -- The chance that a visitor buys at a kiosk, by how attractive the garden
    -- is (the bands of "VisitorsLimit": up to 3, 4-5, 6-7, 8-9, 10), at a
    -- price of 16 to 30 % of the top price of 20. A cheaper good sells half as
    -- much again, a dearer one a third, a half or five sixths less: a lemonade
    -- at its starting 3 sells to nearly every thirsty visitor, at 12 to about
    -- a third of them (a visitor who finds it too dear may feel thirsty again
    -- a little later, so sales fall to less than half), and a first lemonade
    -- kiosk (60) earns its price back within four minutes of a small
    -- furnished garden (six or seven visitors at once).
    WishToBuy = {
        WishToBuy_1 = 65,
        WishToBuy_2 = 70,
        WishToBuy_3 = 75,
        WishToBuy_4 = 80,
        WishToBuy_5 = 85,
    },
    -- How many visitors the garden holds at once, by its total wish (the sum
    -- of its items' values), at a ticket of 4 to 6: a cheaper ticket lets in
    -- half as many again, a dearer one fewer. A bare garden holds 3; a garden
    -- after ten minutes' work (some twenty flowers and bushes, a few trees, a
    -- statue, paths: about 250) about a dozen. Each band starts where the one
    -- before ends.
    VisitorsLimit = {
        Limit1_minTotalWish = 0, Limit1_maxTotalWish = 20, Limit1_maxVisitors = 3,
        Limit2_minTotalWish = 20, Limit2_maxTotalWish = 50, Limit2_maxVisitors = 4,
        Limit3_minTotalWish = 50, Limit3_maxTotalWish = 90, Limit3_maxVisitors = 5,
        Limit4_minTotalWish = 90, Limit4_maxTotalWish = 140, Limit4_maxVisitors = 7,
        Limit5_minTotalWish = 140, Limit5_maxTotalWish = 200, Limit5_maxVisitors = 9,
        Limit6_minTotalWish = 200, Limit6_maxTotalWish = 270, Limit6_maxVisitors = 11,
        Limit7_minTotalWish = 270, Limit7_maxTotalWish = 350, Limit7_maxVisitors = 13,
        Limit8_minTotalWish = 350, Limit8_maxTotalWish = 450, Limit8_maxVisitors = 15,
        Limit9_minTotalWish = 450, Limit9_maxTotalWish = 600, Limit9_maxVisitors = 18,
        Limit10_minTotalWish = 600, Limit10_maxTotalWish = 100000, Limit10_maxVisitors = 22,
    },
    WeightPlace = {
        Cond1_minTotalWish = 0, Cond1_maxTotalWish = 50, Cond1_weightPrice = 1.0,
        Cond2_minTotalWish = 50, Cond2_maxTotalWish = 200, Cond2_weightPrice = 1.2,
        Cond3_minTotalWish = 200, Cond3_maxTotalWish = 450, Cond3_weightPrice = 1.4,
        Cond4_minTotalWish = 450, Cond4_maxTotalWish = 100000, Cond4_weightPrice = 1.6,
    },
    -- The share (percent) of an item's value that each type of visitor feels
    -- (a path stone is worth 1, so a path counts only from 100 up):
    -- women love flowers, men trees and statues, old men bushes and paths,
    -- girls flowers and statues.
    AtractiveProb = {
        BushAtractive_man = 80, BushAtractive_woman = 90, BushAtractive_boy = 60, BushAtractive_oldman = 100,
        FlowerAtractive_man = 70, FlowerAtractive_woman = 100, FlowerAtractive_boy = 90, FlowerAtractive_oldman = 80,
        TreeAtractive_man = 100, TreeAtractive_woman = 90, TreeAtractive_boy = 70, TreeAtractive_oldman = 100,
        StatueAtractive_man = 100, StatueAtractive_woman = 80, StatueAtractive_boy = 100, StatueAtractive_oldman = 90,
        RoadAtractive_man = 100, RoadAtractive_woman = 100, RoadAtractive_boy = 100, RoadAtractive_oldman = 200,
        GarbageAtractive_man = 100, GarbageAtractive_woman = 100, GarbageAtractive_boy = 60, GarbageAtractive_oldman = 100,
    },
    -- Which need a visitor feels, by what the shop offers (row 1 lemonade; 2
    -- and the bench; 3 and hot dogs; 4 and t-shirts; 5 and toys). A need not
    -- on offer is 0. The roll tries the needs from the smallest number up and
    -- takes the first whose number reaches it, the largest taking the rest:
    -- so the smallest number is that need's share, each next number adds its
    -- own share to it, and the largest is 100.
    -- With the lemonade kiosk and the bench (row 2) most needs are thirst:
    -- a tenth to a fifth of the visitors (a third of the old men) look for
    -- the bench instead.
    NeedsProb = {
        -- row 1
        Cond1_Hungry_man = 0, Cond1_Hungry_woman = 0, Cond1_Hungry_boy = 0, Cond1_Hungry_oldman = 0,
        Cond1_Thirsty_man = 100, Cond1_Thirsty_woman = 100, Cond1_Thirsty_boy = 100, Cond1_Thirsty_oldman = 100,
        Cond1_Tired_man = 0, Cond1_Tired_woman = 0, Cond1_Tired_boy = 0, Cond1_Tired_oldman = 0,
        Cond1_Buy_TShirt_man = 0, Cond1_Buy_TShirt_woman = 0, Cond1_Buy_TShirt_boy = 0, Cond1_Buy_TShirt_oldman = 0,
        Cond1_Buy_Toy_man = 0, Cond1_Buy_Toy_woman = 0, Cond1_Buy_Toy_boy = 0, Cond1_Buy_Toy_oldman = 0,
        -- row 2
        Cond2_Hungry_man = 0, Cond2_Hungry_woman = 0, Cond2_Hungry_boy = 0, Cond2_Hungry_oldman = 0,
        Cond2_Thirsty_man = 100, Cond2_Thirsty_woman = 100, Cond2_Thirsty_boy = 100, Cond2_Thirsty_oldman = 100,
        Cond2_Tired_man = 15, Cond2_Tired_woman = 20, Cond2_Tired_boy = 10, Cond2_Tired_oldman = 35,
        Cond2_Buy_TShirt_man = 0, Cond2_Buy_TShirt_woman = 0, Cond2_Buy_TShirt_boy = 0, Cond2_Buy_TShirt_oldman = 0,
        Cond2_Buy_Toy_man = 0, Cond2_Buy_Toy_woman = 0, Cond2_Buy_Toy_boy = 0, Cond2_Buy_Toy_oldman = 0,
        -- row 3
        Cond3_Hungry_man = 100, Cond3_Hungry_woman = 60, Cond3_Hungry_boy = 55, Cond3_Hungry_oldman = 50,
        Cond3_Thirsty_man = 55, Cond3_Thirsty_woman = 100, Cond3_Thirsty_boy = 100, Cond3_Thirsty_oldman = 25,
        Cond3_Tired_man = 20, Cond3_Tired_woman = 30, Cond3_Tired_boy = 15, Cond3_Tired_oldman = 100,
        Cond3_Buy_TShirt_man = 0, Cond3_Buy_TShirt_woman = 0, Cond3_Buy_TShirt_boy = 0, Cond3_Buy_TShirt_oldman = 0,
        Cond3_Buy_Toy_man = 0, Cond3_Buy_Toy_woman = 0, Cond3_Buy_Toy_boy = 0, Cond3_Buy_Toy_oldman = 0,
        -- row 4
        Cond4_Hungry_man = 100, Cond4_Hungry_woman = 70, Cond4_Hungry_boy = 65, Cond4_Hungry_oldman = 55,
        Cond4_Thirsty_man = 65, Cond4_Thirsty_woman = 100, Cond4_Thirsty_boy = 100, Cond4_Thirsty_oldman = 35,
        Cond4_Tired_man = 15, Cond4_Tired_woman = 20, Cond4_Tired_boy = 10, Cond4_Tired_oldman = 100,
        Cond4_Buy_TShirt_man = 35, Cond4_Buy_TShirt_woman = 45, Cond4_Buy_TShirt_boy = 35, Cond4_Buy_TShirt_oldman = 15,
        Cond4_Buy_Toy_man = 0, Cond4_Buy_Toy_woman = 0, Cond4_Buy_Toy_boy = 0, Cond4_Buy_Toy_oldman = 0,
        -- row 5
        Cond5_Hungry_man = 100, Cond5_Hungry_woman = 50, Cond5_Hungry_boy = 40, Cond5_Hungry_oldman = 60,
        Cond5_Thirsty_man = 70, Cond5_Thirsty_woman = 100, Cond5_Thirsty_boy = 65, Cond5_Thirsty_oldman = 40,
        Cond5_Tired_man = 25, Cond5_Tired_woman = 30, Cond5_Tired_boy = 5, Cond5_Tired_oldman = 100,
        Cond5_Buy_TShirt_man = 45, Cond5_Buy_TShirt_woman = 75, Cond5_Buy_TShirt_boy = 20, Cond5_Buy_TShirt_oldman = 20,
        Cond5_Buy_Toy_man = 10, Cond5_Buy_Toy_woman = 10, Cond5_Buy_Toy_boy = 100, Cond5_Buy_Toy_oldman = 10,
    },
    -- Where visitors wander: a zone with up to 1 visitor sent to it is taken
    -- at 70 % (when it attracts at all), 2-3 at 50 %, 4-6 at 30 %, 7 and more
    -- at 15 %; the most attractive zone when none is taken.
    SelectPlace = {
        minNpcInPlace1 = 0, maxNpcInPlace1 = 1, chancePlace1 = 70,
        minNpcInPlace2 = 2, maxNpcInPlace2 = 3, chancePlace2 = 50,
        minNpcInPlace3 = 4, maxNpcInPlace3 = 6, chancePlace3 = 30,
        minNpcInPlace4 = 7, maxNpcInPlace4 = 100, chancePlace4 = 15,
    },
}
