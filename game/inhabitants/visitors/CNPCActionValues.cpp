// The visitor manager's values reader.
#include "game/inhabitants/visitors/CNPCActionValues.h"

#include <cstddef>
#include <string>

#include "game/inhabitants/visitors/CNpcValues.h"

namespace {

// Fills a CNPCActionValues from the global table "NPCActionManager" of a values file, one
// sub-table at a time: the street settings, the buy wishes, the visitor-limit and weight bands,
// the attractiveness and need tables, and the zone bands. Each key is built by joining fixed words
// with 1-based row numbers. Each value is stored at a fixed array index, so the struct's layout
// follows the loop indices, not the order in which the keys are read.
const char* const kCreationTypeWords[4] = {"Man", "WoMan", "OldMan", "Girl"};
const char* const kKindWords[6] = {"Bush", "Flower", "Tree", "Statue", "Road", "Garbage"};
// Need words in the file's order, with the need code each stands for.
struct NeedWord {
    const char* word;
    int32_t need;
};
// Need codes are not in word order: "Thirsty" is stored under code 2 and "Tired" under code 1,
// matching CNpc's Need numbering.
const NeedWord kNeedWords[5] = {{"Hungry", 0}, {"Thirsty", 2}, {"Tired", 1}, {"Buy_TShirt", 3}, {"Buy_Toy", 4}};

// Joins prefix, number and suffix: Key("Limit", 3, "_maxVisitors") gives "Limit3_maxVisitors", and
// an empty suffix leaves just the numbered prefix, as in "WishToBuy_1".
std::string Key(const std::string& a, int32_t n, const std::string& b) { return a + std::to_string(n) + b; }

// Rows 1 to N of a table of total-wish bands, each with one number:
// "<row><n>_minTotalWish" and "<row><n>_maxTotalWish" into mins and maxs,
// "<row><n><valueKey>" into values.
template <size_t N>
void ReadWishBands(const CValuesTable& table, const char* row, const char* valueKey, int32_t (&mins)[N],
                   int32_t (&maxs)[N], float (&values)[N]) {
    for (int32_t i = 0; i < static_cast<int32_t>(N); ++i) {
        const CValuesRange band =
            table.Range(Key(row, i + 1, "_minTotalWish").c_str(), Key(row, i + 1, "_maxTotalWish").c_str());
        mins[i] = band.min;
        maxs[i] = band.max;
        values[i] = table.Float(Key(row, i + 1, valueKey).c_str());
    }
}

}  // namespace

CNPCActionValues CNPCActionValues::Load(const char* fileName) {
    CValuesFile file(fileName);
    return Read(file);
}

CNPCActionValues CNPCActionValues::Read(const CValuesFile& file) {
    CNPCActionValues v;
    const CValuesTable root = file.Global("NPCActionManager");
    const CValuesTable outside = root.Table("OutSideNpc");
    outside.Read({{"WishToEnter", &v.wishToEnter}, {"GenerateNpcTime", &v.generateNpcTime}});
    for (int32_t g = 0; g < 2; ++g)
        for (int32_t t = 0; t < 4; ++t) {
            // For g = 1 and t = 2 the key is "NpcTypeCreationTime_Especial_OldMan", and its value
            // goes to creationTime[1][2].
            const std::string key =
                std::string("NpcTypeCreationTime_") + (g == 0 ? "Normal_" : "Especial_") + kCreationTypeWords[t];
            v.creationTime[g][t] = outside.Int(key.c_str());
        }
    outside.Read({{"CreationTime", &v.creationTimeUnused}, {"NpcOutSideTime", &v.npcOutSideTime}});
    const CValuesTable buy = root.Table("WishToBuy");
    for (int32_t i = 0; i < 5; ++i) v.wishToBuy[i] = buy.Int(Key("WishToBuy_", i + 1, "").c_str());
    const CValuesTable limit = root.Table("VisitorsLimit");
    ReadWishBands(limit, "Limit", "_maxVisitors", v.limitMinTotalWish, v.limitMaxTotalWish, v.limitMaxVisitors);
    const CValuesTable weight = root.Table("WeightPlace");
    ReadWishBands(weight, "Cond", "_weightPrice", v.condMinTotalWish, v.condMaxTotalWish, v.condWeightPrice);
    const CValuesTable attractive = root.Table("AtractiveProb");
    for (int32_t k = 0; k < 6; ++k)
        for (int32_t t : {0, 1, 3, 2}) {
            const std::string key = std::string(kKindWords[k]) + "Atractive_" + kVisitorTypeWords[t];
            v.attractive[k][t] = attractive.Int(key.c_str());
        }
    const CValuesTable needs = root.Table("NeedsProb");
    for (int32_t row = 0; row < 5; ++row)
        for (const NeedWord& need : kNeedWords)
            for (int32_t t : {0, 1, 3, 2}) {
                const std::string key = Key("Cond", row + 1, "_") + need.word + "_" + kVisitorTypeWords[t];
                // Values are indexed by the need's code, not by its position in kNeedWords, so row
                // 0's "Tired" key goes to needsProb[0][1].
                v.needsProb[row][need.need][t] = needs.Int(key.c_str());
            }
    const CValuesTable place = root.Table("SelectPlace");
    for (int32_t i = 0; i < 4; ++i) {
        const CValuesRange band =
            place.Range(Key("minNpcInPlace", i + 1, "").c_str(), Key("maxNpcInPlace", i + 1, "").c_str());
        v.minNpcInPlace[i] = band.min;
        v.maxNpcInPlace[i] = band.max;
        v.chancePlace[i] = place.Int(Key("chancePlace", i + 1, "").c_str());
    }
    return v;
}
