#pragma once
// A headless garden for the gardener's queue: the shared state with its
// grid and path grid, the recording fakes of the gardener (with a gardener
// standing at a cell) and of the HUD and visitors, the tutorial off, and a
// click that goes the way the world controller sends an accepted click to
// the builder.
#include <gtest/gtest.h>

#include "../fakes/FakeLinks.h"
#include "../fakes/QueuedToolCommand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"

namespace worldtest {

struct TestGardener : CGardenerBase {};

class QueueFixture : public ::testing::Test {
public:
    QueueFixture() {
        grid = state.grid.cells;
        state.tutorial.on = false;
        state.gardener = &player;
        gardenerLink.player = &player;
        gardenerLink.Install();
        hud.Install();
        visitors.Install();
        hud.pointer.hoverMarkerVisible = true;
        CPathManager::Instance();
        queue = CPlayerActionManager::Instance();
        StandAt(40, 40);
    }
    ~QueueFixture() override {
        CPlayerActionManager::Release();
        CGameLogic::Release();
        CPathManager::Release();
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
        delete held;
        CPlantHooks::Get() = CPlantHooks();
    }

    CMapCell* Cell(int32_t x, int32_t y) { return state.grid.GetCell(x, y); }
    void StandAt(int32_t x, int32_t y) { gardenerLink.position = garden::CellCentre(x, y); }
    // The gardener holds a tool of the category and id with the quantity
    // and capacity (nothing for category 0).
    void Hold(int32_t category, int32_t id = 0, int32_t quantity = 1, int32_t capacity = 1) {
        delete held;
        held = nullptr;
        if (category != 0) {
            held = new CItemTool(category, id);
            held->classCode = CItem::kTool;
            held->category = category;
            held->id = id;
            held->quantity = quantity;
            held->capacity = capacity;
        }
        gardenerLink.carried = held;
    }
    // Writes an occupant record over the rectangle.
    void Occupy(int32_t x, int32_t y, int32_t w, int32_t h, int32_t klass, int32_t cat, int32_t kindId, int32_t size) {
        for (int32_t cx = x; cx < x + w; ++cx)
            for (int32_t cy = y; cy < y + h; ++cy) {
                CMapCell* c = Cell(cx, cy);
                c->occClass = klass;
                c->occCategory = cat;
                c->occId = kindId;
                c->occSize = size;
            }
    }
    // An accepted click on cell (x, y).
    void Click(int32_t x, int32_t y) {
        CGameLogic::Instance()->pointerPos = TVec2(float(x), float(y));
        if (!queue->records.empty()) queue->lastRecord = queue->GetCurrentAction();
        queue->clickPos = garden::CellCentre(x, y);
        queue->targetCell = Cell(x, y);
        QueueToolCommand(state, grid);
    }
    CActionRecord* Newest() { return queue->GetCurrentAction(); }

    CGameWindowState state;
    CMapCell* grid = nullptr;
    TestGardener player;
    FakeGardenerLink gardenerLink;
    FakeHudLink hud;
    FakeVisitorLink visitors;
    CPlayerActionManager* queue = nullptr;
    CItemTool* held = nullptr;
};

}  // namespace worldtest
