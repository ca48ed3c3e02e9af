#pragma once
// CBuildValues: the buildings' numbers from "scripts/values/itemValues.lua",
// table "Items"."Builds" (times in milliseconds of the game clock, chances in
// percent).
#include <cstdint>

#include "game/world/values/CValuesFile.h"

struct CBuildValues {
    // The kinds that wear, in the order of their keys and of the arrays below.
    enum WearKind : int32_t { kRoad, kBearStatue, kLionStatue, kPeasantStatue, kSmallFountain, kBigFountain };
    static constexpr int32_t kWearKinds = 6;
    // Interaction weights 1 to 5 (an interaction class 0 to 4 picks weight class + 1).
    static constexpr int32_t kWeights = 5;
    static constexpr int32_t kBands = 5;

    // The index of a wear kind for a building id (51 road, 47-49 statues,
    // 40-41 fountains); -1 for a building that does not wear.
    static int32_t WearKindOf(int32_t id);

    // "Atractive": bear, lion and peasant statue, small and big fountain.
    int32_t attractiveWeight[5] = {};
    // "Broke": the chance (0 to 100) of a wear step when it is due, per kind.
    int32_t breakChance[kWearKinds] = {};
    // "Broke": the break timer per kind and weight (the file gives max first).
    CValuesRange breakTime[kWearKinds][kWeights] = {};
    // "WithoutVisitors": the quiet timer per kind.
    CValuesRange quietTime[kWearKinds] = {};
    // "Irrigation": the three phases of the spray.
    CValuesRange irrigationWait, irrigationDrop, irrigationPlay;
    // "WeightInteraction": a band holds visitor counts above its lower bound
    // up to its upper bound and gives its weight.
    struct Band {
        CValuesRange visitors;
        int32_t weight = 0;
    };
    Band bands[kBands] = {};

    static CBuildValues Read(const CValuesFile& file);
    // The shipped file's values, read once per process.
    static const CBuildValues& Get();
};
