// CGameLogic: the controller's tick, the pointer test and the teardown of
// the garden's singletons.
#include <algorithm>

#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/items/CZone.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorLink.h"

// Requests run before anything moves: first cancel, then undo, then zones, the queue, visitors and
// the HUD. The cancel flag is cleared before CancelQueued, so a cancel raised during it waits for
// the next tick. The undo flag is cleared after UndoCurrentAction, so an undo raised during the
// undo is dropped.
void CGameLogic::Update(CMapCell* grid) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (cancelQueueRequested) {
        cancelQueueRequested = false;
        queue->CancelQueued(grid, cancelAllRequested);
    }
    if (undoCurrentRequested) {
        queue->UndoCurrentAction(grid);
        undoCurrentRequested = false;
    }
    // Null entries in the zone list are skipped.
    for (CZone* zone : zones)
        if (zone) zone->Update(grid);
    queue->Update(grid);
    if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->Update(grid);
    if (CHudLink* hud = CHudLink::Get()) {
        hud->Update(grid, pointerOverTarget, pointerPos, gardenstate::Gardener());
    }
}

bool CGameLogic::IsPointerOverTarget(const TVec2& point, CMapCell* grid) const {
    // The point is clamped into the grid, so a point left of or beyond the garden tests the edge
    // cell. A negative x truncates toward 0 and lands in column 0.
    const int32_t x = std::clamp(int32_t(point.x / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    const int32_t y = std::clamp(int32_t(point.y / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    const CMapCell* cell = &grid[garden::CellIndex(x, y)];
    // The pointer checks come first: a visible hover marker, or the cell being part of the
    // gardener's action (code 11), counts even on an empty cell.
    if (CPointerLink* pointer = CPointerLink::Get()) {
        if (pointer->IsHoverMarkerVisible()) return true;
        CItem* held = nullptr;
        if (CGardenerLink* link = CGardenerLink::Get(); link && gardenstate::Gardener())
            held = link->GetCarriedItem(gardenstate::Gardener());
        if (pointer->IsCellInGardenerAction(held, 11)) return true;
    }
    if (cell->occClass == CMapCell::kEmpty) return false;
    // Category 32 counts only when it is the road.
    if (cell->occCategory == 32 && cell->occId != CMapCell::kRoadId) return false;
    if (cell->occClass == CMapCell::kPlant && cell->occCategory == 24) return false;
    return true;
}

void CGameLogic::ReleaseAll() {
    // Nothing is torn down unless the controller exists. The controller itself goes last, after
    // the managers, visitors and HUD.
    if (!Exists()) return;
    CLakeManager::Instance();
    CLakeManager::Release();
    CPathManager::Instance();
    CPathManager::Release();
    CPlayerActionManager::Instance();
    CPlayerActionManager::Release();
    // Visitors and HUD are reached only through their links, so they are never created just to be
    // released.
    if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->Release();
    if (CHudLink* hud = CHudLink::Get()) hud->Shutdown();
    Release();
}
