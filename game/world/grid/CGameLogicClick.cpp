// CGameLogic: a click with the gardener's tool: the target cell the click
// works on. Its way into the tool commands (CanActOnCell, HandleToolClick)
// is defined with them, in game/world/commands/ToolCommandEntries.cpp.
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

bool IsHoleRoadOrGrass(int32_t klass, int32_t id) {
    return klass == CMapCell::kHole || id == CMapCell::kRoadId || id == CMapCell::kHighGrassId;
}

}  // namespace

CMapCell* CGameLogic::PeekTargetCell(const TVec2& point, CMapCell* cell) {
    CGameWindowState* garden = CGameWindowState::Instance();
    switch (cell->occSize) {
        case garden::kSizeWide:
            return garden->PeekCell(point, CGameWindowState::kSelectWide);
        case garden::kSizeSmallFountain:
            return garden->PeekCell(point, CGameWindowState::kSelectSmallFountain);
        case garden::kSizeBigFountain:
            return garden->PeekCell(point, CGameWindowState::kSelectBigFountain);
        case garden::kSizeTile:
            break;
        default:
            return cell;
    }
    CMapCell* selected = nullptr;
    if (cell->occClass == CMapCell::kPlant && cell->occCategory != 21) {
        selected = garden->PeekCell(point, CGameWindowState::kSelectTileBelow);
        if (!selected->GetItem(0)) selected = garden->PeekCell(point, CGameWindowState::kSelectTile);
    } else {
        selected = garden->PeekCell(point, CGameWindowState::kSelectTile);
    }
    CPointerLink* pointer = CPointerLink::Get();
    if (pointer && pointer->IsHoverMarkerVisible()) return selected;
    const CItem* layer1 = selected->GetItem(1);
    if (IsHoleRoadOrGrass(selected->occClass, selected->occId) ||
        (layer1 && IsHoleRoadOrGrass(layer1->classCode, layer1->id)))
        return cell;
    return selected;
}

CMapCell* CGameLogic::SelectTargetCell(const TVec2& point, CMapCell* cell) {
    CGameWindowState* garden = CGameWindowState::Instance();
    garden->grid.selectedCell = PeekTargetCell(point, cell);
    return garden->grid.selectedCell;
}
