#pragma once
// CPlantValues: the plants' numbers from "scripts/values/itemValues.lua",
// table "Items"."Plants" (times in milliseconds of the game clock, chances in
// percent).
#include <cstdint>

#include "game/world/values/CValuesFile.h"

struct CPlantValues {
    // Kinds that have their own keys, by kind index: 0-2 the bushes (ids 100
    // to 102), 3-10 the flowers (ids 80 to 87), 11-15 the trees (ids 90 to 94).
    static constexpr int32_t kKinds = 16;
    static constexpr int32_t kTrees = 5;
    static constexpr int32_t kFirstFlower = 3;
    static constexpr int32_t kFirstTree = 11;
    // Stage pairs per kind: stages 1 to 5, and the extra stage ("StageEx",
    // flowers and trees only) at index 5.
    static constexpr int32_t kStages = 6;
    static constexpr int32_t kExtraStage = 5;
    static constexpr int32_t kBonusBands = 8;

    // The kind index of a plant id; -1 for grass, orchids and unknown ids.
    static int32_t KindIndex(int32_t id);
    // The word that begins a kind's keys ("FlowerDaisy"); empty outside 0..15.
    static const char* KindPrefix(int32_t kindIndex);

    // "Atractive": per kind; the trees' extra-stage weights by tree (0 = elm).
    int32_t attractiveWeight[kKinds] = {};
    int32_t extraAttractiveWeight[kTrees] = {};
    // "Bonus": a flower band holds flower counts above its lower bound up to
    // its upper bound (the file gives max first); band 8 has no upper bound.
    struct FlowerBand {
        CValuesRange flowers;
        int32_t bonusCap = 0;
    };
    struct TreeBand {
        CValuesRange trees;
        int32_t bonusCap = 0;
        int32_t extraStageCap = 0;
    };
    FlowerBand flowerBands[kBonusBands] = {};
    TreeBand treeBands[kBonusBands] = {};
    int32_t flowerBonusChance = 0;
    int32_t treeBonusChance = 0;
    int32_t extraStageChance = 0;
    // "Grow", "NeedWater", "Die": per kind and stage. Bushes have no extra
    // stage and "Grow" none for anyone: those entries stay 0.
    CValuesRange grow[kKinds][kStages] = {};
    CValuesRange grassGrow;
    CValuesRange needWater[kKinds][kStages] = {};
    CValuesRange die[kKinds][kStages] = {};
    // "Grass": the chances that high grass grows on past stages 1, 2 and 3,
    // and two extra-stage choices that nothing consults.
    int32_t highGrassChance[3] = {};
    int32_t extraStageTreeChoice[2] = {};

    static CPlantValues Read(const CValuesFile& file);
    // The shipped file's values, read once per process.
    static const CPlantValues& Get();
};
