// The garden's shared state: construction and the singleton, the random
// integer, the item lists, the pause, the camera and the small comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "engine/foundation/TRect.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using worldtest::FakeHudLink;
using worldtest::TestItem;

// Instance() is null on entry only if no earlier test left a CGameWindowState alive, so this test
// depends on every other test destroying its state.
TEST(GardenStateTest, ConstructionAndTheSingleton) {
    EXPECT_EQ(CGameWindowState::Instance(), nullptr);
    {
        CGameWindowState first;
        EXPECT_EQ(CGameWindowState::Instance(), &first);
        EXPECT_TRUE(first.tutorial.on);
        EXPECT_TRUE(first.clock.autosaveOn);
        EXPECT_EQ(first.GetTutorialStep(), TString("Welcome"));
        EXPECT_EQ(first.tutorial.count, 1);
        EXPECT_EQ(first.tutorial.required, 1);
        EXPECT_EQ(first.tutorial.cell, nullptr);
        for (int32_t x : {0, 37, 79})
            for (int32_t y : {0, 41, 79}) {
                // Cells are stored column by column, 80 to a column, at index x * 80 + y; for x =
                // 37 and y = 41 that is 2961, and that cell must report column 37 and row 41.
                EXPECT_EQ(first.grid.cells[x * 80 + y].column, x);
                EXPECT_EQ(first.grid.cells[x * 80 + y].row, y);
            }
        // Constructing a second state while one is registered does not take over Instance(), so
        // the first one stays the one that all the singleton lookups reach.
        CGameWindowState second;
        EXPECT_EQ(CGameWindowState::Instance(), &first) << "a second state leaves the first registered";
    }
    // Once both states have left the scope the registration is gone again, so later tests start
    // from a null Instance().
    EXPECT_EQ(CGameWindowState::Instance(), nullptr);
}

// The draw written out from the generator's own definition: two 32-bit
// outputs a, b of MT19937 seeded with the seed give a 53-bit fraction.
int32_t ReferenceDraw(uint32_t seed, int32_t lo, int32_t hi) {
    std::mt19937 generator(seed);
    // a keeps the top 27 bits of the first output and b keeps the top 26 bits of the second.
    const uint64_t a = generator() >> 5, b = generator() >> 6;
    // a * 2^26 + b fills exactly 53 bits, and dividing by 2^53 gives u in [0, 1) with double
    // precision.
    const double u = double(a * 67108864ull + b) / 9007199254740992.0;
    // The width is computed in double and the offset in int64 so that wide ranges do not overflow;
    // for the full int32 range the width is 2^32, the offset stays below 2^32, and lo + offset
    // lands back inside int32.
    return int32_t(int64_t(lo) + int64_t(std::trunc(u * (double(hi) - double(lo) + 1.0))));
}

TEST(GardenStateTest, RandomIntIsTheMersenneTwistersDraw) {
    const struct {
        int32_t lo, hi;
    } ranges[] = {{0, 100}, {1, 2}, {-50, 50}, {2000, 3000}, {0, 2147483647}, {-2147483647 - 1, 2147483647}};
    // Each of the six ranges is checked against each of the five seeds, which covers single-step,
    // negative, and full-width intervals.
    for (const auto& r : ranges)
        for (uint32_t seed : {0u, 1u, 5489u, 123456789u, 4294967295u})
            EXPECT_EQ(CGameWindowState::RandomIntFromSeed(seed, r.lo, r.hi), ReferenceDraw(seed, r.lo, r.hi))
                << "seed " << seed << " in " << r.lo << ".." << r.hi;
    // Reversed bounds are swapped.
    EXPECT_EQ(CGameWindowState::RandomIntFromSeed(77, 10, 3), ReferenceDraw(77, 3, 10));
}

TEST(GardenStateTest, RandomIntStaysInItsBoundsAndVaries) {
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(CGameWindowState::RandomInt(5, 5), 5);
        const int32_t v = CGameWindowState::RandomInt(1, 2);
        EXPECT_TRUE(v == 1 || v == 2) << v;
        // Bounds given in reverse are swapped, so every draw lies in 0..9.
        const int32_t w = CGameWindowState::RandomInt(9, 0);
        EXPECT_TRUE(w >= 0 && w <= 9) << w;
        seen.insert(CGameWindowState::RandomInt(0, 1000));
    }
    // Back-to-back calls are independent draws, not one clock reading.
    EXPECT_GT(seen.size(), 150u);
}

TEST(GardenStateTest, ItemListsOnlyUnlink) {
    CGameWindowState garden;
    int deletions = 0;
    TestItem a(2, 20, 80, &deletions), b(2, 20, 81, &deletions), c(2, 21, 90, &deletions);
    garden.grid.items = {&a, &b, &a};
    // Only the first of the two entries for a is removed, as the message says.
    garden.grid.RemoveItem(&a);
    EXPECT_EQ(garden.grid.items, (std::list<CItem*>{&b, &a})) << "the first one goes";
    // Removing an item that is not in the list changes nothing.
    garden.grid.RemoveItem(&c);
    EXPECT_EQ(garden.grid.items.size(), 2u);

    garden.grid.AddGroundTool(&a);
    garden.grid.AddGroundTool(&b);
    garden.grid.RemoveGroundTool(&a);
    EXPECT_EQ(garden.grid.groundTools, (std::list<CItem*>{&b}));
    garden.grid.spareList = {&c};
    garden.grid.RemoveFromSpareList(&c);
    EXPECT_TRUE(garden.grid.spareList.empty());

    garden.grid.bonusFlowers = {&a, &b, &c};
    garden.grid.RemoveBonusFlower(&b);
    EXPECT_EQ(garden.grid.bonusFlowers, (std::vector<CItem*>{&a, &c})) << "the order of the rest is kept";
    garden.grid.grownTrees = {&c};
    garden.grid.RemoveBonusTree(&a);
    garden.grid.RemoveBonusTree(&c);
    EXPECT_TRUE(garden.grid.grownTrees.empty());
    garden.grid.extraStageTrees = {&c, &c};
    // Of the two entries for c, only one is removed.
    garden.grid.RemoveExtraStageTree(&c);
    EXPECT_EQ(garden.grid.extraStageTrees.size(), 1u);

    a.placementBlocked = true;
    c.placementBlocked = true;
    garden.grid.placementMarks = {&a, &b, &c};
    // b is the one entry whose placementBlocked is false, and it is the entry that goes; a and c
    // stay in their original order.
    garden.grid.RemoveUnmarkedPlacement();
    EXPECT_EQ(garden.grid.placementMarks, (std::list<CItem*>{&a, &c}));
    garden.grid.RemoveUnmarkedPlacement();
    EXPECT_EQ(garden.grid.placementMarks.size(), 2u) << "no unmarked one left";
    garden.grid.ResetPlacementMarks();
    // ResetPlacementMarks clears the flag on the items themselves, whatever the list holds.
    EXPECT_FALSE(a.placementBlocked || c.placementBlocked);

    garden.grid.ClearItems();
    garden.grid.ClearGroundTools();
    garden.grid.ClearPlacementMarks();
    garden.grid.ClearBonusFlowers();
    garden.grid.ClearExtraStageTrees();
    EXPECT_TRUE(garden.grid.items.empty() && garden.grid.groundTools.empty() && garden.grid.placementMarks.empty() &&
                garden.grid.bonusFlowers.empty() && garden.grid.extraStageTrees.empty());
    // The counter handed to every TestItem is still zero, so none of the removals or clears above
    // destroyed an item; they only dropped pointers to stack objects.
    EXPECT_EQ(deletions, 0);
}

TEST(GardenStateTest, PauseTellsTheHud) {
    CGameWindowState garden;
    garden.SetPause(true);  // no HUD: only the flag
    EXPECT_TRUE(garden.clock.paused);
    FakeHudLink hud;
    hud.Install();
    // Pausing again while already paused still sends the full set of four HUD calls, and unpausing
    // sends only PauseCoinSound(false).
    garden.SetPause(true);
    garden.SetPause(false);
    EXPECT_FALSE(garden.clock.paused);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"ClearPendingPointerActions", "UpdateCursor(0)",
                                                   "PauseCoinSound(true)", "HideToolTips", "PauseCoinSound(false)"}));
    garden.clock.gameClock = 1000;
    garden.clock.initShopTimeToClose = 250;
    garden.clock.RestartShopCloseTimer();
    // The close time is the current game clock plus the initial time to close: 1000 + 250 = 1250.
    EXPECT_EQ(garden.clock.shopCloseTime, 1250);
}

TEST(GardenStateTest, Camera) {
    EXPECT_EQ(CCamera::Instance(), nullptr);
    CCamera::Destroy();  // nothing to destroy
    TVec2* camera = CCamera::Create();
    EXPECT_EQ(*camera, TVec2(400, 300));
    // The camera starts at (400, 300), so that world point maps to itself on screen.
    EXPECT_EQ(CCamera::WorldToScreen(*camera), TVec2(400, 300));
    *camera = TVec2(700, 900);
    // WorldToScreen subtracts the camera and adds (400, 300): 710 - 700 + 400 = 410 and 880 - 900
    // + 300 = 280.
    EXPECT_EQ(CCamera::WorldToScreen(TVec2(710, 880)), TVec2(410, 280));
    CCamera::Destroy();
    EXPECT_EQ(CCamera::Instance(), nullptr);
}

TEST(GardenStateTest, RectanglesAndColours) {
    const TRect a(0, 0, 10, 10);
    // Overlaps treats the edges as inside, so rectangles that touch only at x = 10 already
    // overlap.
    EXPECT_TRUE(TRect::Overlaps(a, TRect(10, 0, 20, 10))) << "a shared edge";
    EXPECT_TRUE(TRect::Overlaps(a, TRect(10, 10, 20, 20))) << "a shared corner";
    EXPECT_TRUE(TRect::Overlaps(a, TRect(2, 2, 3, 3)));
    EXPECT_FALSE(TRect::Overlaps(a, TRect(11, 0, 20, 10)));
    // The rectangle's bottom is -1, which lies above a's top of 0, so they do not meet.
    EXPECT_FALSE(TRect::Overlaps(a, TRect(0, -5, 10, -1)));

    EXPECT_TRUE(TVec4(1, 0.6f, 0.6f, 1) == TVec4(1, 0.6f, 0.6f, 1));
    EXPECT_TRUE(TVec4(1, 1, 1, 1) != TVec4(1, 1, 1, 0.5f));
    const TVec4 odd(NAN, 1, 1, 1);
    // Equality compares the float components, and NaN never equals itself, so a vector holding NaN
    // is not equal to itself.
    EXPECT_FALSE(odd == odd);
}

}  // namespace
