// CGameLogic: the controller's life and the gardener's pointer cell.
#include "game/world/grid/CGameLogic.h"

#include <algorithm>

#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/links/CGardenerLink.h"

namespace {
CGameLogic* gLogic = nullptr;
}

CGameLogic* CGameLogic::Instance() {
    if (!gLogic) gLogic = new CGameLogic();
    return gLogic;
}

bool CGameLogic::Exists() { return gLogic != nullptr; }

void CGameLogic::Release() {
    delete gLogic;
    gLogic = nullptr;
}

bool CGameLogic::IsGardenerOnPointerCell() const { return IsGardenerOnCell(pointerPos.x, pointerPos.y); }

bool CGameLogic::IsGardenerOnCell(float column, float row) const {
    CGardenerBase* gardener = gardenstate::Gardener();
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !gardener) return false;
    // The cell under the gardener's position, as a world-pixel selection
    // finds it (without moving the garden's selected cell).
    const TVec2 position = link->GetPosition(gardener);
    const int32_t x = std::clamp(int32_t(position.x / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    const int32_t y = std::clamp(int32_t(position.y / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    return float(x) == column && float(y) == row;
}
