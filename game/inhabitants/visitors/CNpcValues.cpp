// The visitors' values reader.
#include "game/inhabitants/visitors/CNpcValues.h"

// Load runs the named file into a CValuesFile that lives only for this call, then hands it to
// Read. The result is a plain struct returned by value.
CNpcValues CNpcValues::Load(const char* fileName) {
    CValuesFile file(fileName);
    return Read(file);
}

// Read fills a default-built struct one sub-table of "Npcs" at a time: Speed, TotalTime, Needs,
// Expression, Wish, WishProb. An entry with two keys fills a CValuesRange from its min and max
// keys; an entry with one key fills an int32_t.
CNpcValues CNpcValues::Read(const CValuesFile& file) {
    CNpcValues v;
    const CValuesTable npcs = file.Global("Npcs");
    const CValuesTable speed = npcs.Table("Speed");
    // The twelve speed keys are built from the class and the type word. For example, c = 0 and t =
    // 3 give "speed1_boy", which is stored in speed[0][3]. The array's second index therefore
    // follows the order of kVisitorTypeWords.
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t t = 0; t < 4; ++t) {
            const std::string key = "speed" + std::to_string(c + 1) + "_" + kVisitorTypeWords[t];
            v.speed[c][t] = speed.Float(key.c_str());
        }
    // The keys here are not listed in index order, so each key names its target slot directly.
    // Nervous goes to totalTime[0], Calm to [1], Lazy to [2], Hurried to [3] and Normal to [4],
    // matching the field's comment. Changing one of these indices moves that temperament's stay
    // time.
    npcs.Table("TotalTime")
        .Read({
            {"totalTime_Hurried", &v.totalTime[3]},
            {"totalTime_Lazy", &v.totalTime[2]},
            {"totalTime_Nervous", &v.totalTime[0]},
            {"totalTime_Calm", &v.totalTime[1]},
            {"totalTime_Normal", &v.totalTime[4]},
            {"reduceNoSearchNeedsTime", &v.reduceNoSearchNeedsTime},
            {"initNeedsStopTime", &v.initNeedsStopTime},
            {"initDropGarbageTime", &v.initDropGarbageTime},
            {"initMinBuyTime", "initMaxBuyTime", &v.initBuyTime},
            {"initContemplateTime", &v.initContemplateTime},
            {"initComplaintTime", &v.initComplaintTime},
            {"initShowMoneyTime", &v.initShowMoneyTime},
        });
    npcs.Table("Needs").Read({
        {"minNeedsTime_searchWithoutPlace", "maxNeedsTime_searchWithoutPlace", &v.needsTimeSearchWithoutPlace},
        {"minNeedsTime_searchAgain", "maxNeedsTime_searchAgain", &v.needsTimeSearchAgain},
        {"needsTime_searchTrashCan", &v.needsTimeSearchTrashCan},
        {"needsTime_searchNeeds", &v.needsTimeSearchNeeds},
    });
    // Buying and needing expressions come as min/max ranges; the curious and anger/happy
    // expressions are single times.
    npcs.Table("Expression")
        .Read({
            {"minExprTime_Buying", "maxExprTime_Buying", &v.exprTimeBuying},
            {"exprTime_Curious", &v.exprTimeCurious},
            {"exprTime_Anger_Happy", &v.exprTimeAngerHappy},
            {"minExprTime_needing", "maxExprTime_needing", &v.exprTimeNeeding},
        });
    npcs.Table("Wish").Read({
        {"minWishTime_Enter", "mmaxWishTime_Enter", &v.wishTimeEnter},
        {"minWishTime_Contemple", "mmaxWishTime_Contemple", &v.wishTimeContemple},
        {"minWishTime_NotContemple", "mmaxWishTime_NotContemple", &v.wishTimeNotContemple},
        {"minWishTime_Claim", "maxWishTime_Claim", &v.wishTimeClaim},
        {"minWishTime_NotClaim", "maxWishTime_NotClaim", &v.wishTimeNotClaim},
        {"wishTime_SpendMoneyCurious", &v.wishTimeSpendMoneyCurious},
        {"wishTime_SpendMoneyNotCurious", &v.wishTimeSpendMoneyNotCurious},
        {"wishTime_DecreaseInGarden", &v.wishTimeDecreaseInGarden},
        {"wishTime_TiredCurious1", &v.wishTimeTiredCurious1},
        {"wishTime_TiredCurious2", &v.wishTimeTiredCurious2},
        {"wishTime_TiredNotCurious", &v.wishTimeTiredNotCurious},
        {"wishTime_NotTiredCurious", &v.wishTimeNotTiredCurious},
        {"wishTime_NotTiredNotCurious", &v.wishTimeNotTiredNotCurious},
        {"minWishTime_UseItemNotTired", "maxWishTime_UseItemNotTired", &v.wishTimeUseItemNotTired},
        {"minWishTime_UseItemTired", "maxWishTime_UseItemTired", &v.wishTimeUseItemTired},
    });
    // These are the wish chances, kept as whole percents in int32_t fields.
    npcs.Table("WishProb")
        .Read({
            {"wishComplaint", &v.wishComplaint},
            {"wishContemplate", &v.wishContemplate},
            {"WishToBuy", &v.wishToBuy},
            {"wishDropGarbage", &v.wishDropGarbage},
            {"wishNeeds", &v.wishNeeds},
        });
    return v;
}
