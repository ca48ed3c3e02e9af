#pragma once
// CGameWindowValues: the garden screen's numbers from
// "scripts/values/gameWindowValues.lua" (times in milliseconds of the game
// clock).
#include <cstdint>

#include "game/world/values/CCameraValues.h"
#include "game/world/values/CValuesFile.h"

struct CGameWindowValues {
    // Table "GameWindow", element 1.
    int32_t initShopTimeToClose = 0;
    int32_t musicTime = 0;
    int32_t timeEndWeek = 0;
    int32_t timeToSave = 0;
    // "GameWindow"."Camera".
    CCameraValues camera;
    // "GameWindow"."Cheat".
    int32_t maxMoney = 0;
    // "GameWindow"."Bird": "minBirdInterval" to "maxBirdInterval" between two
    // crossings, "birdSpeed" in pixels per update.
    CValuesRange birdInterval;
    int32_t birdSpeed = 0;

    static CGameWindowValues Read(const CValuesFile& file);
    // The shipped file's values, read once per process.
    static const CGameWindowValues& Get();
};
