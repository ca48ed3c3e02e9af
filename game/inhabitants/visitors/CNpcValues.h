#pragma once
// CNpcValues: the visitors' own numbers, read from the table "Npcs" of
// "scripts/values/npcValues.lua" through the garden's values loader (its one
// rule for bad numbers and reversed min/max pairs). Times are game-clock
// milliseconds, speeds pixels per millisecond, chances percents. Plain data;
// every visitor keeps a copy. Main thread only.
#include <cstdint>

#include "game/world/values/CValuesFile.h"

inline constexpr const char kNpcValuesFile[] = "scripts/values/npcValues.lua";

// The words that name the visitor types in the keys of both visitor values
// files, in type order man, woman, old man, girl.
inline constexpr const char* kVisitorTypeWords[4] = {"man", "woman", "oldman", "boy"};

struct CNpcValues {
    // [speed class 1..3 - 1][visitor type: man, woman, old man, girl].
    float speed[3][4] = {};
    // Stay time by temperament: Nervous, Calm, Lazy, Hurried, Normal.
    int32_t totalTime[5] = {};
    int32_t reduceNoSearchNeedsTime = 0;
    int32_t initNeedsStopTime = 0;
    int32_t initDropGarbageTime = 0;
    CValuesRange initBuyTime;  // read and kept
    int32_t initContemplateTime = 0;
    int32_t initComplaintTime = 0;
    int32_t initShowMoneyTime = 0;
    CValuesRange needsTimeSearchWithoutPlace;
    CValuesRange needsTimeSearchAgain;
    int32_t needsTimeSearchTrashCan = 0;  // read and kept
    int32_t needsTimeSearchNeeds = 0;     // read and kept
    CValuesRange exprTimeBuying;
    int32_t exprTimeCurious = 0;
    int32_t exprTimeAngerHappy = 0;
    CValuesRange exprTimeNeeding;
    CValuesRange wishTimeEnter;
    CValuesRange wishTimeContemple;
    CValuesRange wishTimeNotContemple;
    CValuesRange wishTimeClaim;
    CValuesRange wishTimeNotClaim;
    int32_t wishTimeSpendMoneyCurious = 0;
    int32_t wishTimeSpendMoneyNotCurious = 0;
    int32_t wishTimeDecreaseInGarden = 0;
    int32_t wishTimeTiredCurious1 = 0;    // read and kept
    int32_t wishTimeTiredCurious2 = 0;    // read and kept
    int32_t wishTimeTiredNotCurious = 0;  // read and kept
    int32_t wishTimeNotTiredCurious = 0;
    int32_t wishTimeNotTiredNotCurious = 0;
    CValuesRange wishTimeUseItemNotTired;
    CValuesRange wishTimeUseItemTired;
    int32_t wishComplaint = 0;
    int32_t wishContemplate = 0;
    int32_t wishToBuy = 0;  // read and kept: purchases use the manager's table
    int32_t wishDropGarbage = 0;
    int32_t wishNeeds = 0;

    // Reads the file (an engine file name); a missing file or table reads 0
    // everywhere, logged by the loader.
    static CNpcValues Load(const char* fileName = kNpcValuesFile);
    // The same from a file already run.
    static CNpcValues Read(const CValuesFile& file);
};
