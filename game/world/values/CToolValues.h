#pragma once
// CToolValues: the tools' capacities from "scripts/values/itemValues.lua",
// table "Items"."Tools" (units a full tool holds).
#include <cstdint>

#include "game/world/values/CValuesFile.h"

struct CToolValues {
    int32_t watering = 0;
    int32_t brick = 0;
    int32_t seedGrass = 0;
    int32_t seedBush = 0;
    int32_t seedBushFern = 0;
    int32_t seedBushHosta = 0;
    // Flower seeds by seed id 25 to 32: daisy, lupin, narcissus, rose,
    // sunflower, tulip, zantedeschia, lily.
    int32_t seedFlower[8] = {};
    int32_t garbageBag = 0;

    static CToolValues Read(const CValuesFile& file);
    // The shipped file's values, read once per process.
    static const CToolValues& Get();
};
