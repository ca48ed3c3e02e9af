// Cell writes the item classes share.
#include "game/world/items/ItemCells.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"

namespace items {

void WriteOccupant(CMapCell& cell, const CItem& item) {
    cell.occClass = item.classCode;
    cell.occCategory = item.category;
    cell.occId = item.id;
    cell.occSize = item.sizeValue;
}

bool OccupantCanLieUnder(const CMapCell& cell) {
    return cell.occClass == CMapCell::kHole || cell.occId == CMapCell::kRoadId || cell.occId == CMapCell::kHighGrassId;
}

void MoveOccupantUnder(CMapCell& cell) {
    cell.underClass = cell.occClass;
    cell.underCategory = cell.occCategory;
    cell.underId = cell.occId;
    cell.underSize = cell.occSize;
}

void StampCells(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t value, int32_t layer) {
    // The path manager stamps one cell for an occupant of size 20.
    static CMapCell oneCell;
    oneCell.occSize = garden::kSizeOneCell;
    for (int32_t cx = x; cx < x + columns; ++cx)
        for (int32_t cy = y; cy < y + rows; ++cy)
            if (garden::IsInGrid(cx, cy)) CPathManager::StampFootprint(cx, cy, &oneCell, value, layer);
}

}  // namespace items
