#pragma once
// CNPCActionValues: the visitor manager's numbers, read from the table
// "NPCActionManager" of "scripts/values/npcActionValues.lua" through the
// garden's values loader. Times are game-clock milliseconds, chances
// percents. Types: man, woman, old man, girl. Plain data. Main thread only.
#include <cstdint>

#include "game/world/values/CValuesFile.h"

inline constexpr const char kNpcActionValuesFile[] = "scripts/values/npcActionValues.lua";

struct CNPCActionValues {
    int32_t wishToEnter = 0;
    int32_t generateNpcTime = 0;
    // [group: Normal, Especial][type].
    int32_t creationTime[2][4] = {};
    int32_t creationTimeUnused = 0;  // "CreationTime", read and kept
    int32_t npcOutSideTime = 0;      // read and kept
    int32_t wishToBuy[5] = {};
    // Bands 1..10 at index 0..9.
    int32_t limitMinTotalWish[10] = {};
    int32_t limitMaxTotalWish[10] = {};
    float limitMaxVisitors[10] = {};
    // "WeightPlace": read and kept.
    int32_t condMinTotalWish[4] = {};
    int32_t condMaxTotalWish[4] = {};
    float condWeightPrice[4] = {};
    // [kind: Bush, Flower, Tree, Statue, Road, Garbage][type].
    int32_t attractive[6][4] = {};
    // [row 1..5 - 1][need: Hungry, Tired, Thirsty, TShirt, Toy][type].
    int32_t needsProb[5][5][4] = {};
    // Zone pick: [band 1..4 - 1].
    int32_t minNpcInPlace[4] = {};
    int32_t maxNpcInPlace[4] = {};
    int32_t chancePlace[4] = {};

    static CNPCActionValues Load(const char* fileName = kNpcActionValuesFile);
    static CNPCActionValues Read(const CValuesFile& file);
};
