// Cell selection: world points, the footprint clamps, the tile anchor and the
// snap to the anchor of a multi-cell item, with and without an item in hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using worldtest::FakeHudLink;
using worldtest::TestItem;

auto* const kMarker = reinterpret_cast<Quel::AnimatedSprite*>(0x1);

class SelectCellTest : public ::testing::Test {
protected:
    void SetUp() override { hud.Install(); }
    void TearDown() override {
        for (auto& item : placed) item->areaSprite = nullptr;  // not a real sprite
    }
    // An item of the kind anchored at (x, y): the anchor holds it, every
    // cell of its footprint carries its occupant record.
    TestItem* Place(int32_t category, int32_t id, int32_t x, int32_t y, int32_t columns, int32_t rows,
                    bool withMarker = true) {
        placed.push_back(std::make_unique<TestItem>(3, category, id));
        TestItem* item = placed.back().get();
        if (withMarker) item->areaSprite = kMarker;
        garden.grid.GetCell(x, y)->item1 = item;
        for (int32_t cx = x; cx < x + columns; ++cx)
            for (int32_t cy = y; cy < y + rows; ++cy) {
                garden.grid.GetCell(cx, cy)->occClass = 3;
                garden.grid.GetCell(cx, cy)->occCategory = category;
                garden.grid.GetCell(cx, cy)->occId = id;
            }
        return item;
    }
    void Hold(const char* name) {
        hud.hand.sprite = kMarker;
        CHand::Get().kind = name;
    }
    std::pair<int32_t, int32_t> Select(float x, float y, int32_t mode) {
        garden.grid.SelectCell(TVec2(x, y), mode);
        return {garden.grid.selectedCell->column, garden.grid.selectedCell->row};
    }

    FakeHudLink hud;
    CGameWindowState garden;
    std::vector<std::unique_ptr<TestItem>> placed;
};

using CellAt = std::pair<int32_t, int32_t>;

TEST_F(SelectCellTest, EmptyGroundClampsAndAnchors) {
    const struct {
        float x, y;
        int32_t mode;
        CellAt cell;
    } cases[] = {
        {250, 130, 0, {12, 6}},  {7, 9, 1, {6, 8}},       {7, 9, 2, {6, 9}},     {7.9f, 9.9f, 3, {7, 9}},
        {79, 79, 1, {74, 74}},   {79, 79, 2, {74, 75}},   {79, 79, 3, {73, 75}}, {79, 79, 4, {73, 73}},
        {79, 79, 5, {69, 69}},   {3.7f, 4.2f, 9, {3, 4}},  // an unknown mode neither clamps nor snaps
        {-30, 5000, 0, {0, 79}}, {-3, 200, 1, {0, 74}},    // points outside the world stay on the grid
        {79, 79, 7, {79, 79}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Select(c.x, c.y, c.mode), c.cell) << "(" << c.x << ", " << c.y << ") mode " << c.mode;
}

TEST_F(SelectCellTest, SnapsToTheAnchorOfAMultiCellItem) {
    Place(31, 56, 6, 8, 2, 2);    // a well
    Place(31, 52, 10, 10, 4, 2);  // a bench
    Place(30, 40, 20, 20, 4, 4);  // a small fountain
    Place(30, 41, 30, 10, 8, 8);  // a big fountain
    Place(33, 61, 50, 30, 4, 2);  // a lemonade store
    Place(30, 47, 0, 9, 2, 2);    // a statue against the left edge
    const struct {
        float x, y;
        int32_t mode;
        CellAt cell;
    } cases[] = {
        {7, 9, 1, {6, 8}},     {7, 9, 2, {6, 9}},     {6, 8, 1, {6, 8}},  // the well from any of its cells
        {12, 11, 3, {10, 10}}, {13, 10, 3, {10, 10}},                     // the bench, found with k = 2 and 3
        {23, 22, 4, {20, 20}}, {37, 17, 5, {30, 10}}, {52, 31, 3, {50, 30}},
        {1, 10, 1, {1, 10}},    // column 0 is never a candidate: no snap
        {11, 11, 1, {10, 10}},  // the bench is no tile kind: the tile anchor
    };
    for (const auto& c : cases)
        EXPECT_EQ(Select(c.x, c.y, c.mode), c.cell) << "(" << c.x << ", " << c.y << ") mode " << c.mode;
}

TEST_F(SelectCellTest, AnItemInHandTakesOnlyCandidatesWithAnAreaMarker) {
    // Holding a well over empty ground: no tile anchor, no candidate.
    Hold("well");
    EXPECT_EQ(Select(7, 9, 1), CellAt(7, 9));
    TestItem* well = Place(31, 56, 6, 8, 2, 2, false);
    EXPECT_EQ(Select(7, 9, 1), CellAt(7, 9)) << "a candidate without an area marker";
    well->areaSprite = kMarker;
    EXPECT_EQ(Select(7, 9, 1), CellAt(6, 8));
    // Holding a bench names the wide kind even over empty ground.
    Hold("bench");
    EXPECT_EQ(Select(41, 11, 3), CellAt(41, 11));
}

TEST_F(SelectCellTest, AnItemOnTheCellKeepsTheSelection) {
    Place(31, 52, 10, 10, 4, 2);
    // A tool lying on the bench's second cell is the cell's own top item.
    TestItem tool(1, 11, 20);
    garden.grid.GetCell(11, 10)->item1 = &tool;
    EXPECT_EQ(Select(11, 10, 3), CellAt(11, 10));
    // A road under the same cell does not stop the search.
    TestItem road(3, 31, 51);
    garden.grid.GetCell(11, 10)->item1 = &road;
    EXPECT_EQ(Select(11, 10, 3), CellAt(10, 10));
    garden.grid.GetCell(11, 10)->item1 = nullptr;
}

}  // namespace
