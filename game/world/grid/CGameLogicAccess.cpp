// The world controller's answers to the garden's lower classes
// (GardenAccess.h): the blocked goal, the item factory and the gardener on
// the pointer cell.
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"

namespace gardenstate {

void ReportGoalBlocked() {
    CGameLogic::Instance()->undoCurrentRequested = true;
    CPlayerActionManager::Instance()->goalBlocked = true;
}

CItem* CreateItem(int32_t classCode, int32_t category, CMapCell* cell, int32_t id) {
    return CGameLogic::Instance()->CreateItem(classCode, category, cell, id);
}

bool IsGardenerOnPointerCell() { return CGameLogic::Instance()->IsGardenerOnPointerCell(); }

}  // namespace gardenstate
