#pragma once
// A garden for the item tests: the shared state with its grid, the path
// grid, fresh statistics and placement counters; items are put into cell
// layers and written into their footprints as the factory does, and every
// item left in a cell is deleted at the end.
#include <gtest/gtest.h>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace worldtest {

class ItemsFixture : public ::testing::Test {
protected:
    ItemsFixture() {
        grid = state.grid.cells;
        CPathManager::Instance();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
    }
    ~ItemsFixture() override {
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(grid[i], 0, true);
        CPathManager::Release();
        CStatistics::Instance().Reset();
        CItemBuild::ResetPlacementCounters();
        CPlantHooks::Get() = CPlantHooks();
    }

    CMapCell* Cell(int32_t x, int32_t y) { return state.grid.GetCell(x, y); }
    // Puts the item into the layer of cell (x, y) and writes its footprint.
    template <typename T>
    T* Put(T* item, int32_t x, int32_t y, int32_t layer = 1) {
        Cell(x, y)->SetItem(item, layer);
        item->OccupyCells(y, x, grid);
        return item;
    }
    // As Put, then the item's sprites.
    template <typename T>
    T* Place(T* item, int32_t x, int32_t y, int32_t layer = 1) {
        Put(item, x, y, layer);
        item->CreateSprites(Cell(x, y));
        return item;
    }
    static int32_t Cost(int32_t x, int32_t y, int32_t layer) { return CPathManager::GetGridValue(x, y, layer); }

    CGameWindowState state;
    CMapCell* grid = nullptr;
};

}  // namespace worldtest
