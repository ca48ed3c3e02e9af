// A flower bed stays soil under what grows in it: the garden lays the bed's
// soil under a grown flower, joined to the holes and sown holes beside it,
// and draws those joined towards the plant, with the shipped art.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/screen/GameWindowFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

// The camera shows world (400, 300) at the screen's centre: screen and world
// points are the same. No lawn is loaded: what is not drawn stays black.
class BedSoilTest : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        if (!UseBuiltArt({"Flower_Daisy", "hole", "hole_seed", "bed_soil"}))
            GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
        window->tutorial.on = false;
    }
    void TearDown() override {
        window->grid.items.clear();
        for (auto [x, y] : used) items::ClearLayer(*window->grid.GetCell(x, y), 0, true);
        GameWindowFixture::TearDown();
    }
    // An open hole dug in the tile anchored at (x, y), standing alone.
    CItemHole* Hole(int32_t x, int32_t y, bool dug = true) {
        auto* hole = new CItemHole(200);
        CMapCell* cell = Put(hole, x, y);
        hole->big = dug;
        hole->CreateSprites(cell);
        if (dug) hole->SetShape(hole, 71);
        window->grid.items.push_back(hole);
        return hole;
    }
    // A daisy just sown in the tile anchored at (x, y).
    CItemPlant* Sown(int32_t x, int32_t y) {
        auto* plant = new CItemPlant(CItemPlant::kFlower, 80);
        plant->CreateSprites(Put(plant, x, y));
        window->grid.items.push_back(plant);
        return plant;
    }
    // A grown daisy of the tile anchored at (x, y), with its own picture
    // (the shared fake keeps the sown hole's), standing where the garden puts
    // it: its tile's centre.
    CItemPlant* Daisy(int32_t x, int32_t y) {
        CItemPlant* plant = worldtest::GrownDaisy(*window, x, y);
        plant->SwitchToOwnAsset(y, x);
        plant->SetAnimation(plant->StageAnimationName(5));
        used.emplace_back(x, y + 1);
        return plant;
    }
    CMapCell* Put(CItem* item, int32_t x, int32_t y) {
        CMapCell* cell = window->grid.GetCell(x, y);
        cell->SetItem(item, 1);
        item->OccupyCells(y, x, window->grid.cells);
        used.emplace_back(x, y);
        return cell;
    }
    // Whether the next frame shows soil (brown: far more red than green)
    // at the world point.
    bool SoilAt(int32_t x, int32_t y) {
        uint32_t rgb = 0;
        EXPECT_TRUE(DrawnPixel(TPoint{x, y}, &rgb));
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF);
        return r > g + 20;
    }
    static bool Shows(Quel::AnimatedSprite* sprite, int32_t x, int32_t y) {
        const TRect b = sprite->GetBounds(nullptr);
        return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom && sprite->IsOpaqueAt(x, y);
    }
    std::vector<std::pair<int32_t, int32_t>> used;
};

// A bed row: hole, grown daisy, hole (tiles x 5, 6, 7 of row 5, world y 200
// to 240); the daisy's tile is soil up to both holes, which reach out to it,
// and the daisy stands on it.
TEST_F(BedSoilTest, AGrownFlowerStandsInTheBedsSoil) {
    Hole(10, 10);
    CItemPlant* daisy = Daisy(12, 10);
    Hole(14, 10);
    // Where the daisy's picture leaves its tile bare, down its left and right
    // sides, and across the joins to the holes.
    int32_t checked = 0;
    for (int32_t y = 206; y <= 234; y += 4)
        for (int32_t x : {237, 239, 243, 247, 273, 277, 281, 283})
            if (!Shows(daisy->sprite, x, y)) {
                EXPECT_TRUE(SoilAt(x, y)) << "soil at (" << x << ", " << y << ")";
                ++checked;
            }
    EXPECT_GT(checked, 20);

    // The daisy is drawn over its soil.
    TPoint leaf{-1, -1};
    for (int32_t y = 230; y > 200 && leaf.x < 0; --y)
        for (int32_t x = 250; x < 270 && leaf.x < 0; ++x)
            if (Shows(daisy->sprite, x, y)) leaf = TPoint{x, y};
    ASSERT_GE(leaf.x, 0);
    uint32_t shown = 0, hidden = 0;
    ASSERT_TRUE(DrawnPixel(leaf, &shown));
    daisy->sprite->SetVisible(false);
    ASSERT_TRUE(DrawnPixel(leaf, &hidden));
    daisy->sprite->SetVisible(true);
    EXPECT_NE(shown, hidden);
}

// What the bed tiles are drawn as round grown plants: each grown plant's
// soil joins the open bed and the grown plants beside it, and the holes and
// sown holes reach out to grown plants only; a hole still being dug, a lone
// plant and lawn take no part.
TEST_F(BedSoilTest, TheSoilJoinsTheOpenBedAroundIt) {
    CItemHole* left = Hole(10, 10);
    Daisy(12, 10);
    Daisy(12, 12);
    CItemPlant* sown = Sown(12, 8);
    CItemHole* digging = Hole(14, 12, false);
    CItemHole* apart = Hole(20, 10);
    Daisy(30, 30);
    window->Draw();

    const BedSoil& bed = window->bed;
    struct Soil {
        int32_t tileX, tileY;
        const char* look;
    } soils[] = {
        {6, 5, "bedSoilThreeLeft"},  // the hole left, the sown daisy up, the daisy down
        {6, 6, "bedSoilUp"},         // not towards the hole being dug
        {15, 15, "bedSoil"},         // alone
        {5, 5, ""},                  // a hole's tile
        {8, 8, ""},                  // lawn
    };
    for (const Soil& s : soils) EXPECT_EQ(bed.SoilAt(s.tileX, s.tileY), TString(s.look)) << s.tileX << ", " << s.tileY;
    struct Look {
        CItem* item;
        const char* look;
    } looks[] = {{left, "holeRight"}, {sown, "holeDownSeed"}, {digging, "holeSmall"}, {apart, "hole"}};
    for (const Look& l : looks) EXPECT_EQ(bed.LookOf(l.item), TString(l.look)) << l.look;
}

}  // namespace
