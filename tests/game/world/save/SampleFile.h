/*
 * Builds one filled save record in memory for the save tests. Record makes a base item record
 * whose first four ints repeat its class code, category, id and size. SampleFile appends five such
 * records, gives each its kind's tail, then fills the player, visitors, statistics and HUD. Each
 * call returns a new value, so a test may change its copy freely.
 */
#pragma once
// A save file with something in every section: one record of each item
// kind with its tail, a carrying gardener, two visitors, queued messages,
// free items, medals and prices. The damaged-file cases change one thing
// of it at a time.
#include "game/world/save/CSaveFile.h"

namespace savetest {

// The kind's tail is left default here; callers set it on the returned record.
inline save::CItemRecord Record(int32_t classCode, int32_t category, int32_t id, int32_t x, int32_t y,
                                const char* asset, int32_t size) {
    save::CItemRecord r;
    r.classCode = classCode;
    r.category = category;
    r.id = id;
    r.x = x;
    r.y = y;
    r.animationName = asset;
    r.currentAnimation = "DoAnim";
    r.first[0] = classCode;
    r.first[1] = category;
    r.first[2] = id;
    r.first[3] = size;
    // Only class code 2, the plant record in SampleFile, starts at stage 1; every other record
    // starts at 0.
    r.stage = classCode == 2 ? 1 : 0;
    r.shapeCode = 70;
    r.lastShapeCode = 70;
    return r;
}

inline save::CSaveFile SampleFile() {
    save::CSaveFile f;
    f.scene = save::CSceneValues{false, 312, 208, 800, 640, 123456, 300000};
    f.items.push_back(Record(4, 200, 0, 22, 16, "anim/hole", 40));
    f.items.back().hole = save::CHoleTail{true, 0, 0, 2, 20, 80, 3};
    f.items.push_back(Record(2, 20, 80, 10, 10, "anim/hole_seed", 40));
    f.items.back().plant.guestKind = 5;
    f.items.back().plant.waterBalloonAnimation = "Thirsty";
    f.items.push_back(Record(1, 19, 0, 16, 18, "anim/watering_big", 20));
    f.items.back().tool = save::CToolTail{true, 3, 5, 5};
    f.items.push_back(Record(5, 50, 0, 30, 30, "anim/trash_paper", 20));
    f.items.back().garbageAnimation = "Trash";
    f.items.push_back(Record(3, 31, 56, 8, 20, "anim/well", 40));
    f.items.back().building.broken = true;
    // The well is the last record and lies in the upper layer; SaveFileTest reads this back from
    // items[4].
    f.items.back().upperLayer = true;
    f.player = save::CPlayerRecord{true, 1, 11, 20, 0, {true, 1, -1, 1}, "Idle", 400, 300};
    f.visitors = save::CVisitorValues{120, 1, 2, 30};
    f.npcs.push_back(save::CNpcRecord{{3, 2, 1, 200000, 4, 2, 10}, 500, 420});
    f.npcs.push_back(save::CNpcRecord{{17, 4, 3, 210000, -1, 0, -5}, 610, 90});
    f.newWeek = true;
    // The values run from -20 at index 0, rising by 3 each step; they stay small enough that
    // ClampValues leaves the sample without notes.
    for (int32_t i = 0; i < save::kStatisticsInts; ++i) f.statistics[i] = i * 3 - 20;
    CHudSaveValues& h = f.hud;
    h.congratulationsPending = true;
    h.bronzeAwards = 4;
    h.money = 2500;
    h.moneyShown = 2400;
    h.newItemMessagesRegistered = true;
    h.shopSlots[0][0] = true;
    h.shopSlots[42][1] = true;
    h.stores[0] = true;
    h.messages.push_back(CHudSavedMessage{1, 12, 2, 3, 0});
    h.messages.push_back(CHudSavedMessage{0, 5, 1, 4, 7});
    for (int32_t i = 0; i < 19; ++i) h.freeItems.push_back(CHudFreeItem{i + 20, i * 10});
    // Five is the most the parser takes, since six are refused in SaveFileTest.
    for (int32_t i = 0; i < 5; ++i) h.freeVisitorItems.push_back(CHudFreeItem{60 + i, 100 + i});
    h.certificates[0][0] = 2;
    h.certificates[11][9] = 1;
    h.salePrices[0] = 5;
    h.salePrices[4] = 12;
    return f;
}

}  // namespace savetest
