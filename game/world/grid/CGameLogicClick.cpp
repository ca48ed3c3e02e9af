// CGameLogic: a click with the gardener's tool: the target cell the click
// works on.
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/GardenGrid.h"

namespace {

bool IsHoleRoadOrGrass(int32_t klass, int32_t id) {
    return klass == CMapCell::kHole || id == CMapCell::kRoadId || id == CMapCell::kHighGrassId;
}

}  // namespace

CMapCell* CGameLogic::PeekTargetCell(GardenGrid& grid, const TVec2& point, CMapCell* cell) {
    switch (cell->occSize) {
        case garden::kSizeWide:
            return grid.PeekCell(point, GardenGrid::kSelectWide);
        case garden::kSizeSmallFountain:
            return grid.PeekCell(point, GardenGrid::kSelectSmallFountain);
        case garden::kSizeBigFountain:
            return grid.PeekCell(point, GardenGrid::kSelectBigFountain);
        case garden::kSizeTile:
            break;
        default:
            return cell;
    }
    CMapCell* selected = nullptr;
    if (cell->occClass == CMapCell::kPlant && cell->occCategory != 21) {
        // A grown flower or bush stands in the lower row of its tile, a young
        // one in the upper (what lies on either row does not count).
        selected = grid.PeekCell(point, GardenGrid::kSelectTileBelow);
        if (!selected->GetPlant()) selected = grid.PeekCell(point, GardenGrid::kSelectTile);
    } else {
        selected = grid.PeekCell(point, GardenGrid::kSelectTile);
    }
    CPointerLink* pointer = CPointerLink::Get();
    if (pointer && pointer->IsHoverMarkerVisible()) return selected;
    const CItem* layer1 = selected->GetItem(1);
    if (IsHoleRoadOrGrass(selected->occClass, selected->occId) ||
        (layer1 && IsHoleRoadOrGrass(layer1->classCode, layer1->id)))
        return cell;
    return selected;
}

CMapCell* CGameLogic::SelectTargetCell(GardenGrid& grid, const TVec2& point, CMapCell* cell) {
    grid.selectedCell = PeekTargetCell(grid, point, cell);
    return grid.selectedCell;
}
