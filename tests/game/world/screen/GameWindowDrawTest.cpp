// The garden screen's draw pass (its order among the items, the gardener
// and the visitors), the dragged item under the pointer with its tint, and
// the item tooltip under a pointer that jumps between items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "game/shell/QuelGardenView.h"
#include "game/shell/QuelSprite.h"
#include "game/world/aim/DrawOrder.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCells.h"
#include "platform/directx/DxTest.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/fakes/GrownElm.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

using worldtest::CallLog;
using worldtest::GameWindowFixture;
using worldtest::TestItem;

// An item of a real kind that logs its draw under its name.
template <class Kind>
class Drawn : public Kind {
public:
    template <class... A>
    Drawn(const char* label, CallLog* log, A... kind) : Kind(kind...), mLabel(label), mLog(log) {}
    void Draw() override { mLog->Note(mLabel + ".Draw"); }

private:
    std::string mLabel;
    CallLog* mLog;
};

class GameWindowDrawTest : public GameWindowFixture {
protected:
    void TearDown() override {
        for (auto [x, y] : used) items::ClearLayer(*window->grid.GetCell(x, y), 0, true);
        GameWindowFixture::TearDown();
    }
    // Puts the item into the cell's layer and writes the cell's occupant.
    CItem* Put(CItem* item, int32_t x, int32_t y, int32_t layer) {
        CMapCell* cell = window->grid.GetCell(x, y);
        cell->SetItem(item, layer);
        cell->occClass = item->classCode;
        cell->occCategory = item->category;
        cell->occId = item->id;
        used.emplace_back(x, y);
        return item;
    }
    // Where the first call of `a` and of `b` stand in the log.
    std::ptrdiff_t At(const std::string& call) {
        return std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin();
    }
    std::vector<std::pair<int32_t, int32_t>> used;
};

TEST_F(GameWindowDrawTest, TheRowPassDrawsBackToFront) {
    // A tree on the gardener's cell, high grass under a piece of litter, a
    // statue in row 1 (the row pass starts at row 2), a statue lower down.
    Put(new Drawn<CItemPlant>("tree", &log, 21, 90), 10, 10, 1);
    gardenerLink.position = TVec2(10 * 20 + 5, 10 * 20 + 5);
    Put(new Drawn<CItemPlant>("grass", &log, 23, 111), 20, 20, 1);
    Put(new Drawn<CItemGarbage>("litter", &log, 1), 20, 20, 2);
    Put(new Drawn<CItemBuild>("row1", &log, 30, 47), 30, 1, 1);
    Put(new Drawn<CItemBuild>("statue", &log, 30, 47), 30, 12, 1);
    log.calls.clear();
    window->Draw();

    EXPECT_LT(At("UpdatePlayer"), At("tree.Draw")) << "the gardener walks behind the tree on his cell";
    EXPECT_LT(At("DrawVisitorsOnRow(9)"), At("UpdatePlayer"));
    EXPECT_LT(At("tree.Draw"), At("DrawVisitorsOnRow(10)"));
    EXPECT_LT(At("grass.Draw"), At("litter.Draw")) << "high grass under the item on it";
    EXPECT_LT(At("DrawVisitorsOnRow(11)"), At("statue.Draw"));
    EXPECT_EQ(At("row1.Draw"), std::ptrdiff_t(log.calls.size())) << "rows 0 and 1 are not drawn by the row pass";
    EXPECT_EQ(At("DrawVisitorsOnRow(1)"), std::ptrdiff_t(log.calls.size()));
    EXPECT_EQ(log.calls.back(), "Draw") << "the HUD last";
}

TEST_F(GameWindowDrawTest, AToolUnderTheGardenerWaitsForHim) {
    Put(new Drawn<CItemGarbage>("litter", &log, 1), 0, 10, 1);
    gardenerLink.position = TVec2(5, 10 * 20 + 5);
    // A deferred cell in column 0 is not drawn after the gardener; litter
    // is not deferred at all, so it draws in the sweep.
    log.calls.clear();
    window->Draw();
    EXPECT_LT(At("litter.Draw"), At("UpdatePlayer"));
}

// A balloon that logs its draw.
class DrawnBalloon : public Quel::AnimatedSprite {
public:
    explicit DrawnBalloon(CallLog* log) : AnimatedSprite(TAnimatedSprite::Create(0)), mLog(log) { SetVisible(true); }
    void Draw() override { mLog->Note("balloon.Draw"); }

private:
    CallLog* mLog;
};

TEST_F(GameWindowDrawTest, APlantsBalloonKeepsThePlantsPlaceAroundTheGardener) {
    const struct {
        const char* what;
        int32_t category, id, stage;
        int32_t column, row;           // the plant's cell
        int32_t gardenerX, gardenerY;  // the gardener's cell
        bool gardenerFirst;            // the plant and its balloon cover him
    } cases[] = {
        {"grown flower, the gardener in its row", 20, 80, 5, 10, 11, 11, 11, false},
        {"grown flower, the gardener a row behind it", 20, 80, 5, 10, 11, 11, 10, true},
        {"seedling, the gardener in its row", 20, 80, 1, 10, 10, 11, 10, false},
        {"seedling, the gardener a row behind it", 20, 80, 1, 10, 10, 11, 9, true},
        {"tree, the gardener on its top row", 21, 90, 1, 10, 10, 11, 10, true},
        {"tree, the gardener on its lower row", 21, 90, 1, 10, 10, 11, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* plant = new Drawn<CItemPlant>("plant", &log, c.category, c.id);
        plant->stage = c.stage;
        Put(plant, c.column, c.row, 1);
        plant->OccupyCells(c.row, c.column, window->grid.GetCell(0, 0));
        plant->waterBalloon = new DrawnBalloon(&log);
        gardenerLink.position = TVec2(c.gardenerX * 20 + 5, c.gardenerY * 20 + 5);
        log.calls.clear();
        window->Draw();

        const std::ptrdiff_t gardener = At("UpdatePlayer"), balloon = At("balloon.Draw");
        ASSERT_LT(balloon, std::ptrdiff_t(log.calls.size()));
        EXPECT_EQ(gardener < balloon, c.gardenerFirst);
        if (c.stage >= 3 || c.category == 21) {
            ASSERT_LT(At("plant.Draw"), std::ptrdiff_t(log.calls.size())) << "the plant is drawn";
            EXPECT_EQ(gardener < At("plant.Draw"), c.gardenerFirst);
        }
        for (int32_t x = c.column; x <= c.column + 1; ++x)
            for (int32_t y = c.row; y <= c.row + 1; ++y) window->grid.GetCell(x, y)->ClearOccupant();
        items::ClearLayer(*window->grid.GetCell(c.column, c.row), 0, true);
    }
}

TEST_F(GameWindowDrawTest, TheNearTreeTrunkBand) {
    const struct {
        int32_t pointerRow, pointerColumn;
        bool near;
    } cases[] = {{10, 10, true}, {11, 8, true},  {11, 13, true}, {12, 10, false},
                 {9, 10, false}, {10, 7, false}, {10, 14, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CGameWindow::IsNearTreeTrunk(10, 10, c.pointerRow, c.pointerColumn), c.near)
            << c.pointerRow << ", " << c.pointerColumn;
}

// ---------------------------------------------------------------- the dragged item

const TVec4 kRed(1, 0.6f, 0.6f, 1);
const TVec4 kWhite(1, 1, 1, 1);

class HighlightTest : public GameWindowDrawTest {
protected:
    // An item with a sprite (any picture with a size) at world point
    // (200, 200) of cell (10, 10).
    CItem* Item(int32_t klass, int32_t cat, int32_t kindId) {
        CItem* item = Put(new TestItem(klass, cat, kindId), 10, 10, 1);
        item->sprite = Quel::AnimatedSprite::Create("anim/bench", 0);
        item->sprite->SetPositionXY(200, 200);
        item->ghostSprite = Quel::AnimatedSprite::Create("anim/bench", 0);
        return item;
    }
    // A living elm with a sprite at world point (200, 200) of cell (10, 10).
    CItem* Tree() {
        CItem* tree = Put(new CItemPlant(21, 90), 10, 10, 1);
        tree->sprite = Quel::AnimatedSprite::Create("anim/bench", 0);
        tree->sprite->SetPositionXY(200, 200);
        return tree;
    }
    // The pointer over the item's sprite, or far from it.
    void Pointer(const CItem* item, bool over) {
        const TRect b = item->sprite->GetBounds(nullptr);
        const int32_t x = over ? b.left : b.right + 200, y = over ? b.top : b.bottom + 200;
        window->pointer.worldRect = TRect(x, y, x, y);
        window->pointer.world = TVec2(float(x), float(y));
    }
};

TEST_F(HighlightTest, WhatThePointerPicks) {
    const struct {
        const char* what;
        int32_t klass, cat, id;
        bool drag, del, marked, handFull, over;
        bool picked;
    } cases[] = {
        {"tool under the trash tool", 1, 11, 0, false, true, false, false, true, true},
        {"statue in drag mode", 3, 30, 47, true, false, false, false, true, true},
        {"litter in drag mode", 5, 0, 1, true, false, false, false, true, false},
        {"litter the HUD points at", 5, 0, 1, false, false, true, false, false, true},
        {"road", 3, 31, 51, true, false, false, false, true, false},
        {"statue while the hand is full", 3, 30, 47, true, false, false, true, true, false},
        {"statue, no mode, not pointed at", 3, 30, 47, false, false, false, false, true, false},
        {"statue in drag mode, pointer away", 3, 30, 47, true, false, false, false, false, false},
    };
    Quel::AnimatedSprite* handSprite = Quel::AnimatedSprite::Create("anim/bench", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItem* item = Item(c.klass, c.cat, c.id);
        item->ghostSprite->SetHighlight(c.marked);
        item->sprite->SetColor(kRed);
        window->pointer.dragMode = c.drag;
        window->pointer.deleteMode = c.del;
        hud.hand.sprite = c.handFull ? handSprite : nullptr;
        CHand::Get().kind = c.handFull ? "bench" : "";
        Pointer(item, c.over);
        window->HighlightItem(item, 10, 10);
        EXPECT_EQ(window->grid.draggedItem == item, c.picked);
        if (c.picked) {
            EXPECT_EQ(window->grid.draggedCellX, 10);
            EXPECT_EQ(window->grid.draggedCellY, 10);
            EXPECT_EQ(item->sprite->GetColor(), kWhite) << "a free item turns white";
        }
        window->ReleaseDraggedItem();
        items::ClearLayer(*window->grid.GetCell(10, 10), 0, true);
    }
    hud.hand.sprite = nullptr;
    CHand::Get().Reset();
    delete handSprite;
}

TEST_F(HighlightTest, ABenchTurnsRedWhileAVisitorSitsAndBack) {
    auto* bench = static_cast<CItemBuild*>(Put(new CItemBuild(31, 52), 10, 10, 1));
    bench->CreateSprites(window->grid.GetCell(10, 10));
    ASSERT_NE(bench->sprite, nullptr);
    window->pointer.deleteMode = true;
    Pointer(bench, true);
    bench->occupied = true;
    window->HighlightItem(bench, 10, 10);
    ASSERT_EQ(window->grid.draggedItem, bench);
    EXPECT_EQ(bench->sprite->GetColor(), kRed) << "busy under the trash tool";
    bench->occupied = false;
    window->HighlightItem(bench, 10, 10);
    EXPECT_EQ(bench->sprite->GetColor(), kWhite);
    bench->occupied = true;
    window->HighlightItem(bench, 10, 10);
    EXPECT_EQ(bench->sprite->GetColor(), kRed);
    // The visitor leaves and the pointer moves off: white first, then
    // released.
    bench->occupied = false;
    Pointer(bench, false);
    window->HighlightItem(bench, 10, 10);
    EXPECT_EQ(bench->sprite->GetColor(), kWhite);
    EXPECT_EQ(window->grid.draggedItem, bench);
    window->HighlightItem(bench, 10, 10);
    EXPECT_EQ(window->grid.draggedItem, nullptr);
    EXPECT_EQ(bench->sprite->GetColor(), kWhite);
}

TEST_F(HighlightTest, TheTreeCrownTurnsSeeThrough) {
    CItem* tree = Tree();
    const TRect b = tree->sprite->GetBounds(nullptr);
    // Over the crown, far above the trunk's rows (screen and world points
    // are the same with the camera at its start).
    window->pointer.event[0] = b.left;
    window->pointer.event[1] = b.top;
    window->pointer.worldRect = TRect(b.left, b.top, b.left, b.top);
    window->pointer.world = TVec2(float(b.left), float(b.top));
    const int32_t row = int32_t(b.top / 20) + 5;
    window->HighlightItem(tree, row, int32_t(b.left / 20));
    EXPECT_TRUE(window->pointer.treeCrownHovered);
    // At the trunk: solid again.
    window->HighlightItem(tree, int32_t(b.top / 20), int32_t(b.left / 20));
    EXPECT_FALSE(window->pointer.treeCrownHovered);
}

// The garden's own pointer point stays where the garden last had the
// pointer: a move onto a HUD button, or a window over the garden closed
// under a resting pointer, reaches only the main loop's pointer. The crown
// follows where the pointer really is, so the trees do not stay faint.
TEST_F(HighlightTest, TheCrownFollowsThePointerTheGardenDidNotSee) {
    CItem* tree = Tree();
    const TRect b = tree->sprite->GetBounds(nullptr);
    TWindow* button = Add(window, static_cast<TWindow*>(TButton::Create()), "OverviewButton");
    button->MoveTo(b.left - 5, b.top - 5);
    button->SetSize(20, 20);
    const int32_t row = int32_t(b.top / 20) + 5, column = int32_t(b.left / 20);
    const struct {
        TPoint pointer;
        bool crown;
    } cases[] = {
        {{b.left + 30, b.top + 20}, true},                         // over the crown
        {{b.left, b.top}, false},                                  // on the button over it
        {{b.right + 200, b.bottom + 100}, false},                  // far away
        {{(b.left + b.right) / 2, (b.top + b.bottom) / 2}, true},  // back over the crown
    };
    for (const auto& c : cases) {
        // The garden saw the pointer last over the crown.
        window->pointer.worldRect = TRect(b.left + 30, b.top + 20, b.left + 30, b.top + 20);
        window->pointer.world = TVec2(float(b.left + 30), float(b.top + 20));
        window->pointer.event[0] = c.pointer.x;
        window->pointer.event[1] = c.pointer.y;
        window->HighlightItem(tree, row, column);
        EXPECT_EQ(window->pointer.treeCrownHovered, c.crown) << c.pointer.x << ", " << c.pointer.y;
    }
}

// The see-through spot follows the pointer over the garden; over a HUD
// widget there is none, and none over the tree the pointer aims at (its
// cell selected, whether or not the held tool's hover mark shows there: a
// tree already being watered shows none), which stays plain all over.
TEST_F(HighlightTest, TheSeeThroughSpotFollowsThePointerButSparesTheAimedTree) {
    CItem* tree = Tree();
    const TRect b = tree->sprite->GetBounds(nullptr);
    TWindow* button = Add(window, static_cast<TWindow*>(TButton::Create()), "OverviewButton");
    button->MoveTo(600, 500);
    button->SetSize(20, 20);
    const int32_t reach = PointerInput::kSeeThroughReach;
    const TPoint crown{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const struct {
        TPoint pointer;
        bool treeCell, hoverMark, spot;
    } cases[] = {
        {crown, false, false, true},       {{300, 400}, false, false, true},  // over the lawn
        {{605, 505}, false, false, false},                                    // on a HUD button
        {crown, true, true, false},                                           // on the tree the tool is aimed at
        {crown, true, false, false},                                          // on the tree, no mark shown
        {{300, 400}, true, true, true},                                       // the aimed tree elsewhere
    };
    Quel::GardenView* view = Quel::GetGardenView();
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y) +
                     (c.treeCell ? " tree cell" : "") + (c.hoverMark ? " mark" : ""));
        window->pointer.event[0] = c.pointer.x;
        window->pointer.event[1] = c.pointer.y;
        hud.pointer.hoverMarkerVisible = c.hoverMark;
        window->grid.selectedCell = c.treeCell ? window->grid.GetCell(10, 10) : window->grid.GetCell(30, 30);
        window->Draw();
        TRect spot;
        EXPECT_EQ(view->GetSeeThroughSpot(&spot), c.spot);
        if (c.spot) {
            EXPECT_EQ(spot, TRect(c.pointer.x - reach, c.pointer.y - reach, c.pointer.x + reach, c.pointer.y + reach));
        }
        EXPECT_EQ(view->GetAimedTree(), c.treeCell ? tree->sprite : nullptr);
    }
    hud.pointer.hoverMarkerVisible = false;
    window->grid.selectedCell = nullptr;
}

// The see-through spot drawn by the renderer with the build's own elm, full
// grown in the block of cell (20, 20): its trunk rises over the lawn cells
// above the block and its crown over the rows above them. The camera shows
// world (400, 300) at the screen's centre, so screen and world points are
// the same.
class TreePictureTest : public HighlightTest {
protected:
    using Rgba = worldtest::Rgb;
    void SetUp() override {
        HighlightTest::SetUp();
        if (!worldtest::UseBuiltArt(
                mAssets, {"tree_field_elm.xml", "tree_field_elm.png", "balloon_water.xml", "balloon_water.png"}))
            GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
        worldtest::OpenDrawnDisplay(platform);
        elm = worldtest::GrownElm(*window);
        used.emplace_back(20, 20);
        elm->PlaceWaterBalloon();  // at the trunk's foot
    }
    void TearDown() override {
        for (int32_t x = 20; x <= 21; ++x)
            for (int32_t y = 20; y <= 21; ++y) window->grid.GetCell(x, y)->ClearOccupant();
        HighlightTest::TearDown();
    }
    // The pixel at `probe` of one presented frame of the garden, after a
    // tick, with the pointer at `pointer`. The cell the test selected stands
    // for the hover's aim (the hover of the interface is not here).
    Rgba Frame(const TPoint& pointer, const TPoint& probe) {
        window->pointer.event[0] = pointer.x;
        window->pointer.event[1] = pointer.y;
        window->pointer.screen = TVec2(float(pointer.x), float(pointer.y));
        CMapCell* aim = window->grid.selectedCell;
        Tick();
        window->grid.selectedCell = aim;
        return worldtest::DrawnPixel(*window, probe);
    }
    // Whether what is drawn at `probe` is faint with the pointer at
    // `pointer`: its pixel differs from the one drawn with the pointer far away.
    // How far the pixel at the probe moves (summed over its channels) when
    // the pointer comes to the point from far away.
    int ChangeAt(const TPoint& pointer, const TPoint& probe) {
        const Rgba plain = Frame(TPoint{700, 80}, probe);
        const Rgba shown = Frame(pointer, probe);
        EXPECT_GE(plain.r, 0) << "a frame was presented";
        return std::abs(plain.r - shown.r) + std::abs(plain.g - shown.g) + std::abs(plain.b - shown.b);
    }
    bool FaintAt(const TPoint& pointer, const TPoint& probe) { return ChangeAt(pointer, probe) > 40; }
    CItemPlant* elm = nullptr;
};

// The tree the pointer is on stays plain with its balloon; over its crown,
// and over its trunk where that stands in front of something else, what
// stands behind shows through at the pointer. With the can, a click on the
// trunk waters the tree.
TEST_F(TreePictureTest, TheTreeThePointerIsOnStaysPlain) {
    const TVec2 at = elm->sprite->GetPosition();  // the block's centre, (420, 420)
    // Two rows above the block, clear of the balloon at the trunk's foot
    // as it bobs.
    const TPoint trunk{int32_t(at.x), int32_t(at.y) - 56};
    const TPoint crown{int32_t(at.x), int32_t(at.y) - 150};
    ASSERT_EQ(trunk.y / 20, 18) << "a lawn cell above the tree's block";
    ASSERT_TRUE(elm->WaterBalloonShown());
    const TRect b = elm->waterBalloon->GetBounds(nullptr);
    const TPoint balloon{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    ASSERT_LT(std::abs(balloon.y - trunk.y), PointerInput::kSeeThroughReach) << "in the spot round the pointer";
    const struct {
        const char* what;
        TPoint pointer;
        bool litterBehind;
        bool faint;
    } cases[] = {
        {"trunk over open lawn", trunk, false, false},
        {"trunk in front of litter", trunk, true, true},
        {"crown", crown, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItem* litter = c.litterBehind ? Put(new CItemGarbage(1), c.pointer.x / 20, c.pointer.y / 20, 1) : nullptr;
        // Where the pointer is, as the hover selects it.
        window->grid.selectedCell = window->grid.GetCell(c.pointer.x / 20, c.pointer.y / 20);
        EXPECT_EQ(FaintAt(c.pointer, c.pointer), c.faint);
        if (c.pointer.y == trunk.y) {
            // A balloon gives way only in part: what it covers shows, and it
            // stays readable.
            const int change = ChangeAt(c.pointer, balloon);
            if (c.faint) {
                EXPECT_GT(change, 10) << "the balloon";
            } else {
                EXPECT_LE(change, 10) << "the balloon";
            }
        }
        EXPECT_EQ(Quel::GetGardenView()->GetAimedTree(), c.faint ? nullptr : elm->sprite);
        if (litter) items::ClearLayer(*window->grid.GetCell(c.pointer.x / 20, c.pointer.y / 20), 0, true);
    }
    // The can's aim, away from the balloon: the trunk and the crown (its
    // head) are the tree's, living or dead (a dead tree's click says why
    // water cannot save it); the lawn beside the trunk is no one's.
    elm->HideWaterBalloon();
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "living");
        elm->dead = dead;
        EXPECT_EQ(window->WaterTargetAt(trunk.x, trunk.y), window->grid.GetCell(20, 20));
        EXPECT_EQ(window->WaterTargetAt(crown.x, crown.y), window->grid.GetCell(20, 20));
        EXPECT_EQ(window->WaterTargetAt(trunk.x + 30, trunk.y), nullptr) << "the lawn beside the trunk";
    }
    elm->dead = false;
    window->grid.selectedCell = nullptr;
}

// A thirsty daisy standing behind the elm: its balloon hangs where the
// elm's crown is drawn in front of the daisy, yet shows over the crown (a
// plant that asks for water unseen dies).
TEST_F(TreePictureTest, ATreeInFrontHidesNoThirstBalloon) {
    elm->HideWaterBalloon();
    CItemPlant* daisy = worldtest::GrownDaisy(*window, 20, 14);
    daisy->PlaceWaterBalloon();
    const TRect b = daisy->waterBalloon->GetBounds(nullptr);
    TPoint on{-1, -1};
    for (int32_t y = b.top; y <= b.bottom && on.x < 0; ++y)
        for (int32_t x = b.left; x <= b.right && on.x < 0; ++x)
            if (daisy->waterBalloon->IsOpaqueAt(x, y) && elm->sprite->IsOpaqueAt(x, y)) on = TPoint{x, y};
    ASSERT_GE(on.x, 0) << "the balloon hangs over the crown";
    const TPoint away{700, 80};
    const Rgba shown = Frame(away, on);
    daisy->HideWaterBalloon();
    const Rgba hidden = Frame(away, on);
    ASSERT_GE(shown.r, 0) << "a frame was presented";
    EXPECT_GT(std::abs(shown.r - hidden.r) + std::abs(shown.g - hidden.g) + std::abs(shown.b - hidden.b), 40)
        << "the balloon is drawn over the crown";
}

// That balloon stays whole as the pointer comes to it, on the balloon or on
// the crown beside it, where the crown turns see-through round the pointer;
// with the can aimed at the elm, the elm stays plain with the balloon on it.
TEST_F(TreePictureTest, ABalloonOverACrownStaysWholeUnderThePointer) {
    elm->HideWaterBalloon();
    CItemPlant* daisy = worldtest::GrownDaisy(*window, 20, 14);
    daisy->PlaceWaterBalloon();
    const TRect b = daisy->waterBalloon->GetBounds(nullptr);
    const TPoint centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    ASSERT_TRUE(daisy->waterBalloon->IsOpaqueAt(centre.x, centre.y));
    ASSERT_TRUE(elm->sprite->IsOpaqueAt(centre.x, centre.y)) << "the balloon hangs over the crown";
    // The crown just below the balloon, in the spot round a pointer there.
    TPoint crown{-1, -1};
    for (int32_t y = b.bottom + 2; y < b.bottom + 20 && crown.x < 0; ++y)
        if (elm->sprite->IsOpaqueAt(centre.x, y) && !daisy->waterBalloon->IsOpaqueAt(centre.x, y) &&
            !window->aim.TreeTrunkAt(centre.x, y))
            crown = TPoint{centre.x, y};
    ASSERT_GE(crown.x, 0) << "crown below the balloon";
    CMapCell* atDaisy = window->grid.GetCell(20, 14);
    CMapCell* atElm = window->grid.GetCell(20, 20);
    const struct {
        const char* what;
        TPoint pointer;
        CMapCell* aim;    // the held tool's aim
        bool crownFaint;  // at the pointer
    } cases[] = {
        {"on the balloon", centre, atDaisy, false},
        {"on the crown below it", crown, atDaisy, true},
        {"on the crown, the can aimed at the elm", crown, atElm, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->grid.selectedCell = c.aim;
        EXPECT_FALSE(FaintAt(c.pointer, centre)) << "the balloon";
        if (c.pointer.y == crown.y) {
            EXPECT_EQ(FaintAt(c.pointer, crown), c.crownFaint) << "the crown";
        }
    }
    window->grid.selectedCell = nullptr;
}

// The elm's crown is all the player sees of it (its block lies behind
// another tree or under the top of the screen): with the can, a click on
// the crown waters it, also with litter lying in its block; once it has
// died, the click says so, litter or not.
TEST_F(TreePictureTest, TheCanWatersATreeByItsCrown) {
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    CItemTool* can = GiveFullCan();
    elm->HideWaterBalloon();
    elm->thirsty = true;
    const TVec2 at = elm->sprite->GetPosition();
    const TPoint crown{int32_t(at.x), int32_t(at.y) - 150};
    ASSERT_LT(crown.y / 20, 16) << "well above the tree's block";
    const struct {
        const char* what;
        bool litter, dead;
        const char* warning;  // null: the gardener goes to water the elm
    } cases[] = {
        {"living", false, false, nullptr},
        {"living, litter in its block", true, false, nullptr},
        {"dead", false, true, "PlantDead"},
        {"dead, litter in its block", true, true, "PlantDead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        elm->dead = c.dead;
        // The HUD marks a living plant the can aims at, not a dead one.
        hud.pointer.hoverMarkerVisible = !c.dead;
        CMapCell* block = window->grid.GetCell(20, 20);
        CItem* litter = nullptr;
        if (c.litter) {
            litter = new CItemGarbage(50);
            block->SetItem(litter, 2);
            litter->CreateSprites(block);
            items::WriteOccupant(*block, *litter);
        }
        hud.calls.clear();
        hud.messages.warningShown = false;
        window->OnClick(crown);
        if (c.warning) {
            EXPECT_EQ(CPlayerActionManager::Instance()->GetActionCount(), 0);
            EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), std::string("SetWarningKey(") + c.warning + ")"),
                      1);
        } else {
            ASSERT_EQ(CPlayerActionManager::Instance()->GetActionCount(), 1) << ::testing::PrintToString(hud.calls);
            EXPECT_EQ(CPlayerActionManager::Instance()->records.back()->code, kActionWaterPlant);
            EXPECT_EQ(CPlayerActionManager::Instance()->records.back()->cell, block);
        }
        CPlayerActionManager::Release();
        if (litter) {
            items::ClearLayer(*block, 2, true);
            items::WriteOccupant(*block, *elm);
        }
    }
    elm->dead = false;
    gardenerLink.carried = nullptr;
    delete can;
}

// What the held tool aims at behind a crown, or a tool lying under it, shows
// through the crown at the pointer: the tree in front is not the tree aimed
// at. The can on a trunk aims at its tree, which stays plain.
TEST_F(TreePictureTest, WhatTheToolAimsAtBehindACrownShowsThrough) {
    const TVec2 at = elm->sprite->GetPosition();
    const TPoint crown{int32_t(at.x) + 10, int32_t(at.y) - 150};
    const TPoint trunk{int32_t(at.x), int32_t(at.y) - 50};  // two rows above the block
    ASSERT_EQ(window->aim.TreeTrunkAt(trunk.x, trunk.y), window->grid.GetCell(20, 20));
    auto flower = [] { return static_cast<CItem*>(new CItemPlant(CItemPlant::kFlower, 80)); };
    auto tool = [] { return static_cast<CItem*>(new CItemTool(11, 0)); };
    const struct {
        const char* what;
        TPoint pointer;
        CItem* (*make)();
        bool can;  // the selection is the can's aim, else the pointer's cell
        bool faint;
    } cases[] = {
        {"a flower behind the crown, the can aimed at it", crown, flower, true, true},
        {"a flower behind the trunk, the can aimed at the tree", trunk, flower, true, false},
        {"a flower behind the trunk, another tool aimed at it", trunk, flower, false, true},
        {"a tool lying behind the crown", crown, tool, false, true},
        {"a tool lying behind the trunk", trunk, tool, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The item stands on its tile's corner, beside the pointer's cell.
        const int32_t x = garden::TileAnchor(c.pointer.x / 20), y = garden::TileAnchor(c.pointer.y / 20);
        CItem* behind = Put(c.make(), x, y, 1);
        if (auto* plant = dynamic_cast<CItemPlant*>(behind)) plant->stage = 5;
        CMapCell* aim = c.can ? window->WaterTargetAt(c.pointer.x, c.pointer.y) : window->grid.GetCell(x, y);
        ASSERT_NE(aim, nullptr);
        EXPECT_EQ(aim->GetItem(0) == behind, c.faint) << "what the tool aims at";
        window->grid.selectedCell = aim;
        EXPECT_EQ(FaintAt(c.pointer, c.pointer), c.faint);
        EXPECT_EQ(Quel::GetGardenView()->GetAimedTree(), c.faint ? nullptr : elm->sprite);
        items::ClearLayer(*window->grid.GetCell(x, y), 0, true);
    }
    window->grid.selectedCell = nullptr;
}

// A tool or litter lying behind a tree, where the tree's crown or trunk is
// drawn, shows over the tree with the pointer far away: the player must
// find it to pick it up. With the can in hand, a click on a tool drawn over
// a trunk is the tool's, not the tree's.
TEST_F(TreePictureTest, WhatLiesBehindATreeShowsOverIt) {
    if (!worldtest::UseBuiltArt(
            mAssets, {"tree_date_palm.xml", "tree_date_palm.png", "watering.xml", "watering.png", "trash_paper.xml",
                      "trash_paper.png", "balloon_trash.xml", "balloon_trash.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    elm->HideWaterBalloon();
    CItemPlant* palm = worldtest::GrownTree(*window, CItemPlant::kPalm, 30, 20);
    used.emplace_back(30, 20);
    auto can = [] { return static_cast<CItem*>(new CItemTool(CItemTool::kWateringCan, 0)); };
    auto litter = [] { return static_cast<CItem*>(new CItemGarbage(50)); };
    // Cells relative to the tree's block.
    const struct {
        const char* what;
        CItemPlant* tree;
        int32_t dx, dy;
        CItem* (*make)();
        bool onTrunk;
    } cases[] = {
        {"a can under the elm's crown", elm, 0, -7, can, false},
        {"a can behind the elm's trunk", elm, 0, -2, can, true},
        {"litter under the elm's crown", elm, 1, -6, litter, false},
        {"a can under the palm's crown", palm, 0, -7, can, false},
        {"a can behind the palm's trunk", palm, 0, -3, can, true},
    };
    const TPoint away{700, 80};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TVec2 block = c.tree->sprite->GetPosition();
        const int32_t x = int32_t(block.x) / 20 - 1 + c.dx, y = int32_t(block.y) / 20 - 1 + c.dy;
        CMapCell* cell = window->grid.GetCell(x, y);
        CItem* item = Put(c.make(), x, y, 1);
        item->CreateSprites(cell);
        // A point where both pictures are drawn, the tree's in front.
        const TRect b = item->sprite->GetBounds(nullptr);
        TPoint on{-1, -1};
        for (int32_t py = b.top; py <= b.bottom && on.x < 0; ++py)
            for (int32_t px = b.left; px <= b.right && on.x < 0; ++px)
                if (item->sprite->IsOpaqueAt(px, py) && c.tree->sprite->IsOpaqueAt(px, py) &&
                    (window->aim.TreeTrunkAt(px, py) != nullptr) == c.onTrunk)
                    on = TPoint{px, py};
        ASSERT_GE(on.x, 0) << "the tree is drawn over the item's cell " << x << ", " << y;
        const Rgba shown = Frame(away, on);
        if (c.onTrunk && item->classCode == CItem::kTool) {
            CItemTool* held = GiveFullCan();
            CMapCell* keeper = nullptr;
            EXPECT_EQ(window->aim.WaterTargetAt(on.x, on.y, &keeper), nullptr);
            EXPECT_EQ(keeper, cell) << "the can's click is the tool's";
            gardenerLink.carried = nullptr;
            hud.pointer.hoverMarkerVisible = false;
            delete held;
        }
        items::ClearLayer(*cell, 0, true);
        cell->ClearOccupant();
        const Rgba hidden = Frame(away, on);
        ASSERT_GE(shown.r, 0) << "a frame was presented";
        EXPECT_GT(std::abs(shown.r - hidden.r) + std::abs(shown.g - hidden.g) + std::abs(shown.b - hidden.b), 40)
            << "the item is drawn over the tree at " << on.x << ", " << on.y;
    }
    for (int32_t x = 30; x <= 31; ++x)
        for (int32_t y = 20; y <= 21; ++y) window->grid.GetCell(x, y)->ClearOccupant();
}

// A tool lying under the elm's crown is drawn over the leaves: with the can
// in hand, a click anywhere in its picture's rectangle over the crown (its
// thin handle, whose soft pixels are not opaque, and the clear parts
// between) picks the tool up rather than watering the elm, and the hover
// mark shows that on the tool's cell. The crown beside it stays the elm's.
TEST_F(TreePictureTest, TheCansClickOnAToolOverACrownIsTheTools) {
    if (!worldtest::UseBuiltArt(mAssets, {"shovel.xml", "shovel.png", "watering.xml", "watering.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    elm->HideWaterBalloon();
    elm->thirsty = true;
    CItemTool* held = GiveFullCan();
    CMapCell* block = window->grid.GetCell(20, 20);
    const TVec2 foot = elm->sprite->GetPosition();
    for (const int32_t category : {int32_t(CItemTool::kShovel), int32_t(CItemTool::kWateringCan)}) {
        SCOPED_TRACE(category);
        const int32_t x = int32_t(foot.x) / 20 - 1, y = int32_t(foot.y) / 20 - 8;
        CMapCell* cell = window->grid.GetCell(x, y);
        CItem* tool = Put(new CItemTool(category, 0), x, y, 1);
        tool->CreateSprites(cell);
        const TRect b = tool->sprite->GetBounds(nullptr);
        TPoint handle{-1, -1};  // the first such point, clicked below
        for (int32_t py = b.top; py <= b.bottom; py += 2)
            for (int32_t px = b.left; px <= b.right; px += 2) {
                if (window->aim.TreePictureAt(px, py) != block || window->aim.TreeTrunkAt(px, py)) continue;
                if (tool->sprite->IsOpaqueAt(px, py)) continue;  // the tool's own pixel, kept before
                if (handle.x < 0) handle = TPoint{px, py};
                SCOPED_TRACE(::testing::Message() << "at " << px << ", " << py);
                CMapCell* keeper = nullptr;
                EXPECT_EQ(window->aim.WaterTargetAt(px, py, &keeper), nullptr);
                EXPECT_EQ(keeper, cell);
                const TVec2 aim = window->aim.AimedPoint(TVec2(float(px), float(py)));
                EXPECT_EQ(window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20), cell);
            }
        ASSERT_GE(handle.x, 0) << "the crown shows in the tool's rectangle";
        // A click there is an order for the tool, none for the elm; the crown
        // beyond the tool's rectangle waters the elm.
        const TPoint beside{b.right + 12, (b.top + b.bottom) / 2};
        ASSERT_EQ(window->aim.TreePictureAt(beside.x, beside.y), block);
        hud.pointer.hoverMarkerVisible = true;  // the HUD marks the can's aim
        for (const auto& [at, waters] : {std::pair{handle, false}, std::pair{beside, true}}) {
            CPlayerActionManager::Release();
            window->OnClick(at);
            const auto& records = CPlayerActionManager::Instance()->records;
            ASSERT_FALSE(records.empty()) << "click at " << at.x << ", " << at.y;
            EXPECT_EQ(records.back()->code == kActionWaterPlant, waters);
            EXPECT_EQ(records.back()->cell, waters ? block : cell);
        }
        hud.pointer.hoverMarkerVisible = false;
        CPlayerActionManager::Release();
        items::ClearLayer(*cell, 0, true);
        cell->ClearOccupant();
    }
    gardenerLink.carried = nullptr;
    delete held;
}

// A tree's balloon hangs at its trunk's foot, where a tool lying behind the
// trunk is drawn over the tree: the balloon stays over the tool, and the
// can's click there waters the tree.
TEST_F(TreePictureTest, ATreesBalloonShowsOverAToolLyingBehindIt) {
    if (!worldtest::UseBuiltArt(mAssets, {"watering.xml", "watering.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    ASSERT_TRUE(elm->WaterBalloonShown());
    const TRect b = elm->waterBalloon->GetBounds(nullptr);
    const TPoint away{700, 80};
    // A cell behind the trunk where a lying can's picture meets the balloon's.
    CItem* can = nullptr;
    CMapCell* cell = nullptr;
    TPoint on{-1, -1};
    for (int32_t y = b.top / 20; y <= b.bottom / 20 + 1 && on.x < 0; ++y)
        for (int32_t x = b.left / 20 - 1; x <= b.right / 20 + 1 && on.x < 0; ++x) {
            if (window->grid.GetCell(x, y)->GetItem(0)) continue;
            cell = window->grid.GetCell(x, y);
            can = Put(new CItemTool(CItemTool::kWateringCan, 0), x, y, 1);
            can->CreateSprites(cell);
            if (DrawOrder(*window).LyingCoverRow(can, x, y) >= 0) {
                const TRect c = can->sprite->GetBounds(nullptr);
                for (int32_t py = std::max(b.top, c.top); py <= std::min(b.bottom, c.bottom) && on.x < 0; ++py)
                    for (int32_t px = std::max(b.left, c.left); px <= std::min(b.right, c.right) && on.x < 0; ++px)
                        if (elm->waterBalloon->IsOpaqueAt(px, py) && can->sprite->IsOpaqueAt(px, py))
                            on = TPoint{px, py};
            }
            if (on.x < 0) {
                items::ClearLayer(*cell, 0, true);
                cell->ClearOccupant();
            }
        }
    ASSERT_GE(on.x, 0) << "a can lying behind the trunk under the balloon";
    const Rgba withCan = Frame(away, on);
    CItemTool* held = GiveFullCan();
    CMapCell* keeper = nullptr;
    EXPECT_EQ(window->aim.WaterTargetAt(on.x, on.y, &keeper), window->grid.GetCell(20, 20))
        << "the click waters the elm";
    gardenerLink.carried = nullptr;
    hud.pointer.hoverMarkerVisible = false;
    delete held;
    items::ClearLayer(*cell, 0, true);
    cell->ClearOccupant();
    const Rgba without = Frame(away, on);
    ASSERT_GE(withCan.r, 0) << "a frame was presented";
    EXPECT_LE(std::abs(withCan.r - without.r) + std::abs(withCan.g - without.g) + std::abs(withCan.b - without.b), 40)
        << "the balloon is drawn over the can at " << on.x << ", " << on.y;
}

// The see-through spot is round and soft: faint at the pointer, between
// faint and plain toward its rim, plain outside it (its square's corner
// too).
TEST_F(TreePictureTest, TheSpotFadesToPlainAtItsRim) {
    const TVec2 at = elm->sprite->GetPosition();
    const TPoint crown{int32_t(at.x), int32_t(at.y) - 160};
    const int32_t reach = PointerInput::kSeeThroughReach;
    const TPoint rim{crown.x + reach * 3 / 4, crown.y};
    const TPoint corner{crown.x + reach - 3, crown.y - reach + 3};
    auto distance = [](const Rgba& a, const Rgba& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (const TPoint& probe : {rim, corner}) {
        const Rgba plain = Frame(TPoint{700, 80}, probe);
        const Rgba faint = Frame(probe, probe);
        ASSERT_GT(distance(plain, faint), 40) << "the crown covers the probe";
        const Rgba shown = Frame(crown, probe);
        if (probe.x == rim.x && probe.y == rim.y) {
            EXPECT_GT(distance(shown, plain), 10) << "the rim is on its way to faint";
            EXPECT_GT(distance(shown, faint), 10) << "the rim is not faint yet";
        } else {
            EXPECT_LE(distance(shown, plain), 2) << "outside the round spot the crown is plain";
        }
    }
}

// A broken path beside the elm's trunk, or a dirty statue behind it: the
// balloon asking the player to mend or clean it hangs in the crown, which is
// drawn after the building's row, yet shows over the crown.
TEST_F(TreePictureTest, ABuildingsBalloonShowsOverACrownDrawnAfterIt) {
    if (!worldtest::UseBuiltArt(mAssets,
                                {"road.xml", "road.png", "balloon_road.xml", "balloon_road.png", "statue_bear.xml",
                                 "statue_bear.png", "balloon_dirdy_monument.xml", "balloon_dirdy_monument.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    elm->HideWaterBalloon();
    const struct {
        const char* what;
        int32_t category, id, x, y;  // the building's top left cell, above and left of the elm's block
    } cases[] = {
        {"a broken path beside the trunk", CItemBuild::kPlayerBuilt, CItemBuild::kRoad, 18, 16},
        {"a dirty statue behind the crown", CItemBuild::kDecorations, CItemBuild::kBearStatue, 22, 14},
    };
    const TPoint away{700, 80};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t x = c.x; x <= c.x + 1; ++x)
            for (int32_t y = c.y; y <= c.y + 1; ++y) ASSERT_FALSE(window->grid.GetCell(x, y)->HasOccupant());
        auto* building = new CItemBuild(c.category, c.id);
        CMapCell* anchor = window->grid.GetCell(c.x, c.y);
        anchor->SetItem(building, 1);
        building->OccupyCells(c.y, c.x, window->grid.cells);
        building->CreateSprites(anchor);
        building->ShowBrokenLook();
        Quel::AnimatedSprite* balloon = c.id == CItemBuild::kRoad ? building->roadBalloon : building->dirtBalloon;
        ASSERT_TRUE(balloon && balloon->IsVisible());
        const TRect b = balloon->GetBounds(nullptr);
        TPoint on{-1, -1};
        for (int32_t y = b.top; y <= b.bottom && on.x < 0; ++y)
            for (int32_t x = b.left; x <= b.right && on.x < 0; ++x)
                if (balloon->IsOpaqueAt(x, y) && elm->sprite->IsOpaqueAt(x, y)) on = TPoint{x, y};
        ASSERT_GE(on.x, 0) << "the balloon hangs in the crown";
        const Rgba shown = Frame(away, on);
        balloon->SetVisible(false);
        const Rgba hidden = Frame(away, on);
        for (int32_t x = c.x; x <= c.x + 1; ++x)
            for (int32_t y = c.y; y <= c.y + 1; ++y) {
                items::ClearLayer(*window->grid.GetCell(x, y), 0, true);
                window->grid.GetCell(x, y)->ClearOccupant();
            }
        ASSERT_GE(shown.r, 0) << "a frame was presented";
        EXPECT_GT(std::abs(shown.r - hidden.r) + std::abs(shown.g - hidden.g) + std::abs(shown.b - hidden.b), 40)
            << "the balloon is drawn over the crown at " << on.x << ", " << on.y;
    }
}

// ---------------------------------------------------------------- the item tooltip

// The item tooltip as the game drives it: each pointer move reaches the
// screen, then a tick, then a draw. Two tools lie apart on the grass; the
// pointer jumps between them in single moves, as a fast hand or a pen does.
class ItemTooltipTest : public GameWindowDrawTest {
protected:
    void SetUp() override {
        GameWindowDrawTest::SetUp();
        shovel = Tool(11, 10);
        can = Tool(19, 20);
        gardenerLink.position = TVec2(60 * 20, 60 * 20);  // far from both
        // The text widget as the window script makes it, so it keeps a text.
        static_cast<TText*>(window->FindChild("ToolTipText", -1))
            ->CreateLayout(TString("# "), 184, 32, 0, TString("__DEFAULT"), 16, TVec4(0, 0, 0, 1));
    }
    CItem* Tool(int32_t category, int32_t column, int32_t row = 10) {
        CItem* tool = Put(new CItemTool(category, 0), column, row, 1);
        tool->sprite = Quel::AnimatedSprite::Create("anim/bench", 0);
        tool->sprite->SetPositionXY(float(column * 20), float(row * 20));
        return tool;
    }
    // The camera shows world (400, 300) at the screen's centre: screen and
    // world points are the same.
    TPoint Over(const CItem* item) {
        const TRect b = item->sprite->GetBounds(nullptr);
        return TPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    void Frame(int32_t clock) {
        Clock(clock);
        Tick();
        window->Draw();
    }
    void MoveTo(const TPoint& point, int32_t clock) {
        window->pointer.event[0] = point.x;
        window->pointer.event[1] = point.y;
        window->OnMouseMove(point);
        Frame(clock);
    }
    std::string Shown() {
        TWindow* panel = window->FindChild("ToolTip", -1);
        auto* text = static_cast<TText*>(window->FindChild("ToolTipText", -1));
        return panel->HasFlag(0x100) ? text->GetText().CStr() : "(hidden)";
    }
    std::string Name(const CItem* item) {
        return window->GetLocalizedText(TString(CGameWindowState::TooltipLabel(1, item->category, item->id))).CStr();
    }
    CItem* shovel = nullptr;
    CItem* can = nullptr;
};

TEST_F(ItemTooltipTest, TheTooltipNamesTheItemUnderThePointerNotThePreviousOne) {
    ASSERT_NE(Name(shovel), Name(can));
    MoveTo(Over(shovel), 1000);
    Frame(3000);
    EXPECT_EQ(Name(shovel), Shown());
    MoveTo(Over(can), 3100);
    EXPECT_EQ("(hidden)", Shown()) << "the shovel's name over the can";
    Frame(5100);
    EXPECT_EQ(Name(can), Shown());
}

TEST_F(ItemTooltipTest, TheTooltipGoesWhenThePointerLeavesTheItem) {
    // Onto the can and a pixel further on it, then one jump off it.
    MoveTo(Over(can), 1000);
    MoveTo(TPoint{Over(can).x + 1, Over(can).y}, 1016);
    Frame(3100);
    ASSERT_EQ(Name(can), Shown());
    const TPoint grass{Over(can).x + 150, Over(can).y + 150};
    MoveTo(grass, 3200);
    EXPECT_EQ("(hidden)", Shown()) << "the can's name stays beside the pointer on bare grass";
    Frame(6000);
    EXPECT_EQ("(hidden)", Shown());
}

TEST_F(ItemTooltipTest, TheTooltipStaysWholeOnThePictureNearItsEdges) {
    TWindow* panel = window->FindChild("ToolTip", -1);
    panel->SetSize(200, 34);  // as the window script makes it
    const struct {
        const char* what;
        int32_t column, row;
    } cases[] = {{"right edge", 39, 10}, {"bottom edge", 20, 29}, {"bottom right corner", 39, 29}};
    int32_t clock = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItem* tool = Tool(11, c.column, c.row);
        const TPoint pointer = Over(tool);
        MoveTo(pointer, clock);
        Frame(clock += 2100);
        ASSERT_EQ(Name(tool), Shown());
        const TRect r = panel->GetRect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 800 && r.bottom <= 600)
            << r.left << ", " << r.top << " - " << r.right << ", " << r.bottom;
        EXPECT_FALSE(pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom)
            << "the panel covers the pointer";
        clock += 100;
    }
}

}  // namespace

namespace {

// A cup dropped at the elm's foot, its balloon hanging over the trunk: with
// the can, a click on the balloon's own pixel is for the litter (it says how
// litter is picked up), not a watering of the elm behind it; the trunk beside
// the balloon still waters the elm.
TEST_F(TreePictureTest, TheCansClickOnALitterBalloonOverATrunkIsTheLitters) {
    CItemTool* can = GiveFullCan();
    CMapCell* block = window->grid.GetCell(20, 20);
    const TVec2 foot = elm->sprite->GetPosition();
    const int32_t x = int32_t(foot.x) / 20 - 1, y = int32_t(foot.y) / 20 + 1;
    CMapCell* cell = window->grid.GetCell(x, y);
    ASSERT_EQ(cell->GetItem(0), nullptr);
    auto* cup = static_cast<CItemGarbage*>(Put(new CItemGarbage(51), x, y, 0));
    cup->CreateSprites(cell);
    ASSERT_TRUE(cup->balloon && cup->balloon->IsVisible());
    const TRect b = cup->balloon->GetBounds(nullptr);
    TPoint onBalloon{-1, -1}, onTrunk{-1, -1};
    for (int32_t py = b.top - 30; py <= b.bottom; ++py)
        for (int32_t px = b.left - 10; px <= b.right + 10; ++px) {
            if (window->aim.TreeTrunkAt(px, py) != block) continue;
            const bool balloon =
                px >= b.left && px <= b.right && py >= b.top && py <= b.bottom && cup->balloon->IsOpaqueAt(px, py);
            if (balloon && onBalloon.x < 0) onBalloon = TPoint{px, py};
            if (!(px >= b.left && px <= b.right && py >= b.top && py <= b.bottom) && onTrunk.x < 0)
                onTrunk = TPoint{px, py};
        }
    ASSERT_GE(onBalloon.x, 0) << "the balloon hangs over the trunk";
    ASSERT_GE(onTrunk.x, 0) << "the trunk shows beside the balloon";
    CMapCell* keeper = nullptr;
    EXPECT_EQ(window->aim.WaterTargetAt(onBalloon.x, onBalloon.y, &keeper), nullptr);
    EXPECT_EQ(keeper, cell);
    EXPECT_EQ(window->aim.WaterTargetAt(onTrunk.x, onTrunk.y, &keeper), block);
    gardenerLink.carried = nullptr;
    delete can;
}

// Empty hands clicked on a litter balloon, which floats over the lawn above
// the piece: the click is the litter's, and says how litter is picked up
// (it walked the gardener to the lawn under the balloon without a word).
// Beside the balloon the click is where it is made.
TEST_F(TreePictureTest, EmptyHandsOnALitterBalloonAreToldHowLitterIsPickedUp) {
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    gardenerLink.carried = nullptr;
    const int32_t x = 8, y = 30;
    CMapCell* cell = window->grid.GetCell(x, y);
    auto* cup = static_cast<CItemGarbage*>(Put(new CItemGarbage(51), x, y, 0));
    cup->CreateSprites(cell);
    ASSERT_TRUE(cup->balloon && cup->balloon->IsVisible());
    const TRect b = cup->balloon->GetBounds(nullptr);
    const TRect piece = window->ItemBounds(cup);
    TPoint onBalloon{-1, -1};
    for (int32_t py = b.top; py <= b.bottom && onBalloon.x < 0; ++py)
        for (int32_t px = b.left; px <= b.right && onBalloon.x < 0; ++px)
            if (py < piece.top && py / 20 < y && cup->balloon->IsOpaqueAt(px, py)) onBalloon = TPoint{px, py};
    ASSERT_GE(onBalloon.x, 0) << "the balloon floats over the lawn above the piece";
    const auto cellOf = [&](const TVec2& p) { return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20); };
    EXPECT_EQ(cellOf(window->aim.AimedPoint(TVec2(float(onBalloon.x), float(onBalloon.y)))), cell);
    const TPoint beside{b.right + 40, onBalloon.y};
    EXPECT_EQ(cellOf(window->aim.AimedPoint(TVec2(float(beside.x), float(beside.y)))),
              window->grid.GetCell(beside.x / 20, beside.y / 20));
    CPlayerActionManager::Release();
    hud.pointer.hoverMarkerVisible = false;
    hud.calls.clear();
    window->OnClick(onBalloon);
    EXPECT_TRUE(CPlayerActionManager::Instance()->records.empty());
    const bool told = std::any_of(hud.calls.begin(), hud.calls.end(), [](const std::string& call) {
        return call.rfind("SetWarningKey(Litter", 0) == 0 && call != "SetWarningKey(LitterTaken)";
    });
    EXPECT_TRUE(told) << ::testing::PrintToString(hud.calls);
    CPlayerActionManager::Release();
}

}  // namespace

namespace {

// A broken path whose 2 x 2 tile's top left cell is (x, y), waiting to be
// mended, with its "mend me" balloon shown; the point of the balloon's own
// picture that lies over the cells above the path.
CItemBuild* BrokenPath(CGameWindow& window, int32_t x, int32_t y, TPoint* balloonPoint) {
    auto* road = new CItemBuild(CItemBuild::kPlayerBuilt, CItemBuild::kRoad);
    CMapCell* anchor = window.grid.GetCell(x, y);
    anchor->SetItem(road, 1);
    road->OccupyCells(y, x, window.grid.cells);
    road->CreateSprites(anchor);
    road->broken = road->awaitingRepair = true;
    road->ShowBrokenLook();
    *balloonPoint = TPoint{-1, -1};
    if (!road->roadBalloon || !road->roadBalloon->IsVisible()) return road;
    const TRect b = road->roadBalloon->GetBounds(nullptr);
    for (int32_t py = b.top; py <= b.bottom && balloonPoint->x < 0; ++py)
        for (int32_t px = b.left; px <= b.right && balloonPoint->x < 0; ++px)
            if (py < y * 20 && road->roadBalloon->IsOpaqueAt(px, py)) *balloonPoint = TPoint{px, py};
    return road;
}

void ClearPath(CGameWindow& window, int32_t x, int32_t y) {
    for (int32_t cx = x; cx <= x + 1; ++cx)
        for (int32_t cy = y; cy <= y + 1; ++cy) {
            items::ClearLayer(*window.grid.GetCell(cx, cy), 0, true);
            window.grid.GetCell(cx, cy)->ClearOccupant();
        }
}

// A broken path below the elm asks to be mended with its balloon, which
// hangs over the sound path above it: bricks clicked on the balloon aim at
// the broken path (they said the sound path needed no mending); beside the
// balloon they aim where they are clicked.
TEST_F(TreePictureTest, BricksOnABrokenPathsBalloonAimAtThatPath) {
    if (!worldtest::UseBuiltArt(mAssets, {"road.xml", "road.png", "balloon_road.xml", "balloon_road.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    auto* bricks = new CItemTool(14, 0);
    bricks->quantity = bricks->capacity = 5;
    gardenerLink.carried = bricks;
    TPoint on;
    const CItemBuild* road = BrokenPath(*window, 10, 12, &on);
    CMapCell* anchor = window->grid.GetCell(10, 12);
    ASSERT_GE(on.x, 0) << "the balloon hangs over the cells above the path";
    const TRect b = road->roadBalloon->GetBounds(nullptr);
    const auto cellOf = [&](const TVec2& p) { return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20); };
    EXPECT_EQ(cellOf(window->aim.AimedPoint(TVec2(float(on.x), float(on.y)))), anchor);
    hud.pointer.hoverMarkerVisible = true;
    CPlayerActionManager::Release();
    hud.calls.clear();
    window->OnClick(on);
    const auto& records = CPlayerActionManager::Instance()->records;
    ASSERT_FALSE(records.empty()) << ::testing::PrintToString(hud.calls);
    EXPECT_EQ(records.back()->code, kActionRepairRoad);
    CPlayerActionManager::Release();
    const TPoint beside{b.right + 30, on.y};
    EXPECT_EQ(cellOf(window->aim.AimedPoint(TVec2(float(beside.x), float(beside.y)))),
              window->grid.GetCell(beside.x / 20, beside.y / 20));
    ClearPath(*window, 10, 12);
    gardenerLink.carried = nullptr;
    delete bricks;
}

// One brick left and two broken paths: the first balloon clicked queues its
// mending with that brick; a click on the second balloon, while the mending
// waits or once it is done and the pile gone with it, aims at that path and
// is refused with the pile's word (it walked the gardener onto the sound
// path under the balloon, with empty hands and no word).
TEST_F(TreePictureTest, BricksOnABrokenPathsBalloonPastTheLastBrickAreRefusedWithTheirWord) {
    if (!worldtest::UseBuiltArt(mAssets, {"road.xml", "road.png", "balloon_road.xml", "balloon_road.png"}))
        GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
    window->tutorial.on = false;
    window->SetTutorialStep("HowToPlay");
    hud.pointer.hoverMarkerVisible = true;
    for (const bool mendedFirst : {false, true}) {
        SCOPED_TRACE(mendedFirst ? "the first path mended, the pile gone" : "the first mending queued");
        auto* bricks = new CItemTool(14, 0);
        bricks->quantity = 1;
        bricks->capacity = 6;
        gardenerLink.carried = bricks;
        TPoint first, second;
        BrokenPath(*window, 4, 12, &first);
        CItemBuild* secondPath = BrokenPath(*window, 30, 12, &second);
        ASSERT_GE(first.x, 0);
        ASSERT_GE(second.x, 0);
        CPlayerActionManager::Release();
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        window->OnClick(first);
        ASSERT_EQ(queue->GetActionCount(), 1);
        ASSERT_EQ(queue->records.back()->code, kActionRepairRoad);
        if (mendedFirst) {
            gardenerLink.carried = nullptr;
            while (queue->NextAction()) {
            }
        }
        hud.calls.clear();
        hud.messages.warningShown = false;
        window->OnClick(second);
        EXPECT_EQ(queue->GetActionCount(), mendedFirst ? 0 : 1);
        EXPECT_TRUE(secondPath->awaitingRepair);
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(BricksUsedUp)"), 1)
            << ::testing::PrintToString(hud.calls);
        CPlayerActionManager::Release();
        ClearPath(*window, 4, 12);
        ClearPath(*window, 30, 12);
        gardenerLink.carried = nullptr;
        delete bricks;
    }
}

}  // namespace
