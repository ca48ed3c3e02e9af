// Shovel clicks round an elm beside the entrance's paving: every click is
// refused with a word, or digs a hole in the tile clicked (or is called off
// with a word); a click on the lawn never becomes a bare walk.
#include <memory>
#include <string>

#include "game/world/commands/ToolCommands.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

// One garden per click: the entrance with its paving, a laid brick path
// along row 20 when asked for, an elm, the gardener a few rows below it with
// the shovel.
class ElmGarden : public GardenerFixture {
public:
    ElmGarden(int32_t ex, int32_t ey, int32_t stage, bool brickPath = false) {
        state.CreateFixedScenery();
        if (brickPath) {
            for (int32_t x = 24; x <= 34; x += 2)
                state.PlaceItem(20, x, CItem::kBuilding, CItemBuild::kPlayerBuilt, CItemBuild::kRoad, 0);
            EXPECT_EQ(Cell(35, 21)->occId, CItemBuild::kRoad);
        }
        CItemPlant* elm = Plant(CItemPlant::kTree, 90, ex, ey, stage);
        elm->CreateSprites(Cell(ex, ey));
        elm->RestoreTreeGround(ey, ex, grid);
        StandAt(ex, ey + 5);
        Hold(CItemTool::kShovel);
    }
    void TestBody() override {}

    // The click as the garden window gives it, with the mark's dig mode;
    // then the world runs until the gardener is idle, answering the
    // dig-or-drop question with "dig".
    bool ClickAndRun(int32_t x, int32_t y, int32_t digMode) {
        queue->digMode = digMode;
        state.grid.selectedCell = Cell(x, y);
        const bool accepted = commands::ToolClick(state, Cell(x, y), grid, 20 * x + 10, 20 * y + 10);
        firstCode = queue->records.empty() ? -1 : queue->records.front()->code;
        for (int32_t i = 0; i < 4000 && queue->state; ++i) {
            time.Advance(time.frame);
            CGameLogic::Instance()->Update(grid);
            if (CChooseDigDrop::Existing() && CChooseDigDrop::Instance()->open) CGardenerStatesLink::Get().StateDig();
        }
        return accepted;
    }
    bool HoleInTile(int32_t x, int32_t y) {
        const int32_t ax = garden::TileAnchor(x), ay = garden::TileAnchor(y);
        for (int32_t cx = ax; cx <= ax + 1; ++cx)
            for (int32_t cy = ay; cy <= ay + 1; ++cy) {
                const CItem* item = Cell(cx, cy)->GetItem(0);
                if (item && item->classCode == CItem::kHole) return true;
            }
        return false;
    }
    bool Warned() const { return LoggedPrefix("SetWarningKey("); }

    int32_t firstCode = -1;
};

TEST(DigBesideElm, EveryClickDigsItsTileOrIsAnsweredWithAWord) {
    // Elms flanking the entrance and below a brick path, young and grown;
    // the tiles round each, the lawn at the entrance's ends and the edges
    // of the paving and of the path among them. One click a tile: on its
    // first lawn cell, else on its anchor.
    struct Elm {
        int32_t x, y;
        bool brickPath;
        int32_t firstColumn, lastColumn, firstRow, lastRow;  // of the tiles clicked
    } elms[] = {{18, 6, false, 16, 22, 4, 10}, {38, 6, false, 34, 40, 4, 10}, {30, 22, true, 28, 34, 18, 24}};
    for (const Elm& e : elms)
        for (const int32_t stage : {1, 5})
            for (int32_t ty = e.firstRow; ty <= e.lastRow; ty += 2)
                for (int32_t tx = e.firstColumn; tx <= e.lastColumn; tx += 2) {
                    ElmGarden g(e.x, e.y, stage, e.brickPath);
                    int32_t cx = tx, cy = ty;
                    for (int32_t i = 3; i >= 0; --i)
                        if (g.Cell(tx + i / 2, ty + i % 2)->occClass == CMapCell::kEmpty)
                            cx = tx + i / 2, cy = ty + i % 2;
                    const bool lawn = g.Cell(cx, cy)->occClass == CMapCell::kEmpty;
                    // Young: the dig-or-drop question; grown: at once.
                    const bool accepted = g.ClickAndRun(cx, cy, stage == 1 ? 4 : 3);
                    const std::string where = "elm (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") stage " +
                                              std::to_string(stage) + ", click on (" + std::to_string(cx) + ", " +
                                              std::to_string(cy) + ")";
                    if (!accepted) {
                        EXPECT_TRUE(g.Warned()) << where << ": refused without a word";
                    } else if (g.firstCode == kActionDig) {
                        EXPECT_TRUE(g.HoleInTile(cx, cy) || g.Warned()) << where << ": dug nothing, said nothing";
                    } else {
                        EXPECT_FALSE(lawn) << where << ": the lawn click became order " << g.firstCode;
                    }
                }
}

TEST(DigBesideElm, LawnBesideTheEntrancesEndIsRefusedWithTheReason) {
    // The entrance's end cells take half of these lawn tiles: no hole fits.
    for (auto [x, y] : {std::pair{20, 4}, {20, 5}, {37, 4}, {37, 5}}) {
        ElmGarden g(18, 6, 5);
        EXPECT_FALSE(g.ClickAndRun(x, y, 3)) << x << ", " << y;
        EXPECT_TRUE(g.queue->records.empty());
        EXPECT_TRUE(g.Logged("SetWarningKey(PlaceNoRoom)")) << x << ", " << y;
    }
}

}  // namespace
}  // namespace gardenertest
