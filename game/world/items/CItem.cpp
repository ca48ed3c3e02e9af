// CItem: base construction and teardown; the one-cell items' answers.
#include "game/world/items/CItem.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"

CItem::CItem() = default;

CItem::~CItem() {
    // Called before the sprites are released.
    if (forgetOnDestroy) forgetOnDestroy(this);
    ReleaseSprites();
    visitedCells.clear();
    visitedCells.shrink_to_fit();
}

bool CCellItem::HasUnderLayer(int32_t row, int32_t column, CMapCell* grid) {
    // Arguments come row first but CellIndex takes column then row, hence the swap; any nonzero
    // under-layer class counts as having one.
    return grid[garden::CellIndex(column, row)].underClass != 0;
}
