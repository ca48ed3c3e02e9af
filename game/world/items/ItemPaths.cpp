// Path-grid writes over exact blocks of cells.
#include "game/world/items/ItemPaths.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"

namespace items {

void StampCells(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t value, int32_t layer) {
    // The path manager stamps one cell for an occupant of size 20.
    static CMapCell oneCell;
    oneCell.occSize = garden::kSizeOneCell;
    for (int32_t cx = x; cx < x + columns; ++cx)
        for (int32_t cy = y; cy < y + rows; ++cy)
            if (garden::IsInGrid(cx, cy)) CPathManager::StampFootprint(cx, cy, &oneCell, value, layer);
}

}  // namespace items
