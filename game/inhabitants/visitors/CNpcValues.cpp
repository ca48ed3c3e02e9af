// The visitors' values reader.
#include "game/inhabitants/visitors/CNpcValues.h"

namespace {

// Type words of the speed keys, in type order man, woman, old man, girl.
const char* const kTypeWords[4] = {"man", "woman", "oldman", "boy"};

}  // namespace

CNpcValues CNpcValues::Load(const char* fileName) {
    CValuesFile file(fileName);
    return Read(file);
}

CNpcValues CNpcValues::Read(const CValuesFile& file) {
    CNpcValues v;
    const CValuesTable npcs = file.Global("Npcs");
    const CValuesTable speed = npcs.Table("Speed");
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t t = 0; t < 4; ++t) {
            const std::string key = "speed" + std::to_string(c + 1) + "_" + kTypeWords[t];
            v.speed[c][t] = speed.Float(key.c_str());
        }
    const CValuesTable total = npcs.Table("TotalTime");
    v.totalTime[3] = total.Int("totalTime_Hurried");
    v.totalTime[2] = total.Int("totalTime_Lazy");
    v.totalTime[0] = total.Int("totalTime_Nervous");
    v.totalTime[1] = total.Int("totalTime_Calm");
    v.totalTime[4] = total.Int("totalTime_Normal");
    v.reduceNoSearchNeedsTime = total.Int("reduceNoSearchNeedsTime");
    v.initNeedsStopTime = total.Int("initNeedsStopTime");
    v.initDropGarbageTime = total.Int("initDropGarbageTime");
    v.initBuyTime = total.Range("initMinBuyTime", "initMaxBuyTime");
    v.initContemplateTime = total.Int("initContemplateTime");
    v.initComplaintTime = total.Int("initComplaintTime");
    v.initShowMoneyTime = total.Int("initShowMoneyTime");
    const CValuesTable needs = npcs.Table("Needs");
    v.needsTimeSearchWithoutPlace = needs.Range("minNeedsTime_searchWithoutPlace", "maxNeedsTime_searchWithoutPlace");
    v.needsTimeSearchAgain = needs.Range("minNeedsTime_searchAgain", "maxNeedsTime_searchAgain");
    v.needsTimeSearchTrashCan = needs.Int("needsTime_searchTrashCan");
    v.needsTimeSearchNeeds = needs.Int("needsTime_searchNeeds");
    const CValuesTable expression = npcs.Table("Expression");
    v.exprTimeBuying = expression.Range("minExprTime_Buying", "maxExprTime_Buying");
    v.exprTimeCurious = expression.Int("exprTime_Curious");
    v.exprTimeAngerHappy = expression.Int("exprTime_Anger_Happy");
    v.exprTimeNeeding = expression.Range("minExprTime_needing", "maxExprTime_needing");
    const CValuesTable wish = npcs.Table("Wish");
    v.wishTimeEnter = wish.Range("minWishTime_Enter", "mmaxWishTime_Enter");
    v.wishTimeContemple = wish.Range("minWishTime_Contemple", "mmaxWishTime_Contemple");
    v.wishTimeNotContemple = wish.Range("minWishTime_NotContemple", "mmaxWishTime_NotContemple");
    v.wishTimeClaim = wish.Range("minWishTime_Claim", "maxWishTime_Claim");
    v.wishTimeNotClaim = wish.Range("minWishTime_NotClaim", "maxWishTime_NotClaim");
    v.wishTimeSpendMoneyCurious = wish.Int("wishTime_SpendMoneyCurious");
    v.wishTimeSpendMoneyNotCurious = wish.Int("wishTime_SpendMoneyNotCurious");
    v.wishTimeDecreaseInGarden = wish.Int("wishTime_DecreaseInGarden");
    v.wishTimeTiredCurious1 = wish.Int("wishTime_TiredCurious1");
    v.wishTimeTiredCurious2 = wish.Int("wishTime_TiredCurious2");
    v.wishTimeTiredNotCurious = wish.Int("wishTime_TiredNotCurious");
    v.wishTimeNotTiredCurious = wish.Int("wishTime_NotTiredCurious");
    v.wishTimeNotTiredNotCurious = wish.Int("wishTime_NotTiredNotCurious");
    v.wishTimeUseItemNotTired = wish.Range("minWishTime_UseItemNotTired", "maxWishTime_UseItemNotTired");
    v.wishTimeUseItemTired = wish.Range("minWishTime_UseItemTired", "maxWishTime_UseItemTired");
    const CValuesTable prob = npcs.Table("WishProb");
    v.wishComplaint = prob.Int("wishComplaint");
    v.wishContemplate = prob.Int("wishContemplate");
    v.wishToBuy = prob.Int("WishToBuy");
    v.wishDropGarbage = prob.Int("wishDropGarbage");
    v.wishNeeds = prob.Int("wishNeeds");
    return v;
}
