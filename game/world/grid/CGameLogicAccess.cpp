// The world controller's answers to the garden's lower classes
// (GardenAccess.h): the blocked goal, the item factory and the gardener on
// the pointer cell.
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// What stands on cell (x, y): its top item, else the tree whose tile holds
// it (a tree stands in the top-left cell of its tile).
const CItem* StandingOn(const GardenGrid& grid, int32_t x, int32_t y) {
    if (!garden::IsInGrid(x, y)) return nullptr;
    if (const CItem* item = grid.GetCell(x, y)->GetItem(0)) return item;
    return grid.GetCell(garden::TileAnchor(x), garden::TileAnchor(y))->GetItem(0);
}

// Whether what stands on the order's work point is the very item the order
// works on.
bool TargetOnWorkPoint(const CActionRecord& record) {
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !record.cell) return false;
    const int32_t x = int32_t(record.workPos.x) / garden::kCellPixels;
    const int32_t y = int32_t(record.workPos.y) / garden::kCellPixels;
    const CItem* there = StandingOn(garden->grid, x, y);
    return there && there == StandingOn(garden->grid, record.cell->column, record.cell->row);
}

}  // namespace

namespace gardenstate {

bool ReportGoalBlocked() {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (queue->currentRecord && TargetOnWorkPoint(*queue->currentRecord)) return false;
    CGameLogic::Instance()->undoCurrentRequested = true;
    queue->goalBlocked = true;
    return true;
}

CItem* CreateItem(int32_t classCode, int32_t category, CMapCell* cell, int32_t id) {
    return CGameLogic::Instance()->CreateItem(classCode, category, cell, id);
}

bool IsGardenerOnPointerCell() { return CGameLogic::Instance()->IsGardenerOnPointerCell(); }

}  // namespace gardenstate
