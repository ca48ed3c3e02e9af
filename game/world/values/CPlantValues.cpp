// Reads the plants' section of the items' values file.
#include "game/world/values/CPlantValues.h"

#include <string>

namespace {

// One prefix per kind index, in the order KindIndex maps ids: bushes 0-2, flowers 3-10, trees
// 11-15; the array size is kKinds.
const char* const kPrefixes[CPlantValues::kKinds] = {
    "Bush",       "BushFern",        "BushHosta",   "FlowerDaisy",        "FlowerLupin", "FlowerNarcissus",
    "FlowerRose", "FlowerSunflower", "FlowerTulip", "FlowerZantedeschia", "FlowerLily",  "TreeElm",
    "TreePalm",   "TreeJacaranda",   "TreeMaple",   "TreeCedar"};

// Joins the kind's prefix, a middle part and a suffix, e.g. kind 3, "_minTimeToGrowStage" and "2"
// give "FlowerDaisy_minTimeToGrowStage2"; kind must lie in 0..15, as nothing here checks it.
std::string Key(int32_t kind, const char* middle, const std::string& stage) {
    return std::string(kPrefixes[kind]) + middle + stage;
}

// The stage pairs of one section: "<prefix>_min<what>Stage<n>" and
// "<prefix>_max<what>Stage<n>" for stages 1 to 5, then "StageEx" when asked.
void ReadStages(const CValuesTable& table, const char* what, bool extraStage,
                CValuesRange (&out)[CPlantValues::kKinds][CPlantValues::kStages]) {
    // The middle parts are built once per section and reused for every kind and stage.
    const std::string min = std::string("_min") + what + "Stage";
    const std::string max = std::string("_max") + what + "Stage";
    for (int32_t k = 0; k < CPlantValues::kKinds; ++k) {
        for (int32_t s = 0; s < 5; ++s) {
            const std::string n = std::to_string(s + 1);
            out[k][s] = table.Range(Key(k, min.c_str(), n).c_str(), Key(k, max.c_str(), n).c_str());
        }
        // Bushes (kinds 0 to 2) never get an extra-stage entry, so their index 5 keeps the
        // record's initial 0.
        if (extraStage && k >= CPlantValues::kFirstFlower) {
            out[k][CPlantValues::kExtraStage] =
                table.Range(Key(k, min.c_str(), "Ex").c_str(), Key(k, max.c_str(), "Ex").c_str());
        }
    }
}

}  // namespace

// Each id block maps onto consecutive kind indices: id 83 gives 3 + 3 = 6 ("FlowerRose"), id 92
// gives 11 + 2 = 13 ("TreeJacaranda").
int32_t CPlantValues::KindIndex(int32_t id) {
    if (id >= 100 && id <= 102) return id - 100;
    if (id >= 80 && id <= 87) return kFirstFlower + (id - 80);
    if (id >= 90 && id <= 94) return kFirstTree + (id - 90);
    return -1;
}

// An index outside 0..15 answers an empty string instead of reading past the table.
const char* CPlantValues::KindPrefix(int32_t kindIndex) {
    return kindIndex >= 0 && kindIndex < kKinds ? kPrefixes[kindIndex] : "";
}

CPlantValues CPlantValues::Read(const CValuesFile& file) {
    CPlantValues v;
    const CValuesTable plants = file.Global("Items").Table("Plants");

    const CValuesTable attractive = plants.Table("Atractive");
    // The suffix is empty, so the key is just prefix and middle, e.g. "TreeElm_AtractiveWeight".
    for (int32_t k = 0; k < kKinds; ++k) v.attractiveWeight[k] = attractive.Int(Key(k, "_AtractiveWeight", "").c_str());
    for (int32_t t = 0; t < kTrees; ++t)
        v.extraAttractiveWeight[t] = attractive.Int(Key(kFirstTree + t, "_Extra_AtractiveWeight", "").c_str());

    const CValuesTable bonus = plants.Table("Bonus");
    v.flowerBonusChance = bonus.Int("ProbCreateFlowerBonus");
    // Bands 1 to 8 each read "Limit<n>_minFlowers" and "Limit<n>_maxFlowers" as one range and
    // "MaxFlowersBonus<n>" as the band's cap.
    for (int32_t b = 0; b < kBonusBands; ++b) {
        const std::string n = std::to_string(b + 1);
        v.flowerBands[b].flowers =
            bonus.Range(("Limit" + n + "_minFlowers").c_str(), ("Limit" + n + "_maxFlowers").c_str());
        v.flowerBands[b].bonusCap = bonus.Int(("MaxFlowersBonus" + n).c_str());
    }
    v.treeBonusChance = bonus.Int("ProbCreateTreeBonus");
    v.extraStageChance = bonus.Int("ProbCreateTreeBonusStage");
    for (int32_t b = 0; b < kBonusBands; ++b) {
        const std::string n = std::to_string(b + 1);
        v.treeBands[b].trees = bonus.Range(("Limit" + n + "_minTrees").c_str(), ("Limit" + n + "_maxTrees").c_str());
        v.treeBands[b].bonusCap = bonus.Int(("MaxTreesBonus" + n).c_str());
        // This key has an underscore before the band number ("MaxTreesBonusStage_3"), unlike the
        // other band keys.
        v.treeBands[b].extraStageCap = bonus.Int(("MaxTreesBonusStage_" + n).c_str());
    }

    const CValuesTable grow = plants.Table("Grow");
    // "Grow" is read without the extra stage, so index 5 stays 0 for every kind.
    ReadStages(grow, "TimeToGrow", false, v.grow);
    v.grassGrow = grow.Range("Grass_minTimeToGrow", "Grass_maxTimeToGrow");
    ReadStages(plants.Table("NeedWater"), "TimeNeedWater", true, v.needWater);
    ReadStages(plants.Table("Die"), "TimeToDie", true, v.die);

    const CValuesTable grass = plants.Table("Grass");
    // Keys "GrassHigh_ChoiceStage1" to "GrassHigh_ChoiceStage3" fill indices 0 to 2.
    for (int32_t s = 0; s < 3; ++s)
        v.highGrassChance[s] = grass.Int(("GrassHigh_ChoiceStage" + std::to_string(s + 1)).c_str());
    for (int32_t c = 0; c < 2; ++c)
        v.extraStageTreeChoice[c] = grass.Int(("ExtraStageTree_choice" + std::to_string(c + 1)).c_str());
    return v;
}

// Shares the cached snapshot of the items file with CToolValues, so that script runs at most once
// for both records.
const CPlantValues& CPlantValues::Get() { return SharedValues<CPlantValues>(kItemValuesFile); }
