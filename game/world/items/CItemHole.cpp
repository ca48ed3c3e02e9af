// CItemHole: construction, footprint, the link table, the update and the
// clearing of a hole's cells.
#include "game/world/items/CItemHole.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/items/ItemKinds.h"

namespace {

// A hole that replaced a hole, or a flower or bush still at stage 1.
bool ReplacedHoleOrSeedling(const CItemHole* hole) {
    // A null hole gives false. Categories 20 and 22 count only at stage 1.
    return hole && (hole->replacedClass == CItem::kHole ||
                    ((hole->replacedCategory == 20 || hole->replacedCategory == 22) && hole->replacedStage == 1));
}

bool IsDead(const CItem* plant) {
    const CPlantHooks& hooks = CPlantHooks::Get();
    // An unset hook counts as not dead.
    return hooks.isDead && hooks.isDead(plant);
}

}  // namespace

CItemHole::CItemHole(int32_t category) : categoryCopy(category) {
    classCode = kHole;
    this->category = category;
    shapeCode = 0;
    attractiveness = 0;
    updatePending = false;
    // Reads closing as the base left it at construction time.
    refreshAllowed = !closing;
    sizeValue = kinds::kHoleSize;
}

bool CItemHole::Update(int32_t row, int32_t column, CMapCell* grid) {
    // The dig counts as over only once a sprite exists and the clock reaches digDeadline.
    const bool dug = sprite && gardenstate::Clock() >= digDeadline;
    if (!dug && !big && !closing && !shapeRefreshRequest) return false;
    // A closing hole keeps updatePending, so it stays on the update list.
    if (!closing) updatePending = false;
    RefreshShapesFrom(row, column, grid);
    shapeRefreshRequest = false;
    return true;
}

bool CItemHole::OccupyCells(int32_t row, int32_t column, CMapCell* grid) {
    // Covers the 2 x 2 block from (column, row). Cells outside the grid are skipped, so a hole on
    // the edge writes fewer than four cells.
    for (int32_t x = column; x <= column + 1; ++x) {
        for (int32_t y = row; y <= row + 1; ++y) {
            if (!garden::IsInGrid(x, y)) continue;
            items::WriteOccupant(grid[garden::CellIndex(x, y)], *this);
        }
    }
    return true;
}

bool CItemHole::ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) {
    // For a hole at row 4, column 6, the cells at rows 4 to 5 and columns 6 to 7 belong to it, so
    // (5, 7) is inside and (6, 7) is not.
    return cellRow >= row && cellRow <= row + 1 && cellColumn >= column && cellColumn <= column + 1;
}

// The checks run in order and the first match decides. Each branch sets the join flag, whether it
// connects or not.
bool CItemHole::ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) {
    CItem *a, *b;
    if (!JoinedPair(own, neighbour, direction, &a, &b)) return false;
    CMapCell::Join& join = own->joins[direction];
    // Either cast is null when its item is not a hole. Every rule that needs one then returns
    // false.
    const CItemHole* holeA = dynamic_cast<const CItemHole*>(a);
    const CItemHole* holeB = dynamic_cast<const CItemHole*>(b);
    // A road neighbour joins only a closing hole that replaced a road.
    if (b->id == CMapCell::kRoadId) {
        join.flag = 0;
        return a->closing && holeA && holeA->replacedId == CMapCell::kRoadId;
    }
    // A category 22 item at stage 5 joins only a closing hole that replaced the same kind and
    // stage, and only while that neighbour is not dead.
    if (b->category == 22 && b->stage == 5) {
        join.flag = 1;
        return a->closing && !IsDead(b) && holeA && holeA->replacedCategory == 22 && holeA->replacedStage == 5;
    }
    // Two open holes join. Two closing holes do not. A closing hole joins an open one only when it
    // replaced a hole or a seedling.
    if (a->classCode == b->classCode) {
        if (!a->closing && !b->closing) {
            join.flag = 1;
            return true;
        }
        if (a->closing && b->closing) {
            join.flag = 0;
            return false;
        }
        if (a->closing) {
            join.flag = 0;
            return ReplacedHoleOrSeedling(holeA);
        }
        join.flag = ReplacedHoleOrSeedling(holeB) ? 1 : 0;
        return false;
    }
    // Stage 1 of category 20 or 22, or of category 23 with id 110, always connects. The flag is 0
    // when the hole is closing and 1 when it is open.
    const bool seedling =
        b->stage == 1 && (b->category == 20 || (b->category == 23 && b->id == 110) || b->category == 22);
    if (seedling) {
        join.flag = a->closing ? 0 : 1;
        return true;
    }
    join.flag = 0;
    return false;
}

void CItemHole::ClearFootprint(int32_t row, int32_t column, CMapCell* grid, int32_t layer) {
    // The path grid gets kGround for the first two stamps and kGroundFar for the third, over the
    // same 2 x 2 block, before any cell is cleared.
    items::StampCells(column, row, 2, 2, CPathManager::kGround, 0);
    items::StampCells(column, row, 2, 2, CPathManager::kGround, 1);
    items::StampCells(column, row, 2, 2, CPathManager::kGroundFar, 2);
    for (int32_t y = row; y <= row + 1; ++y)
        for (int32_t x = column; x <= column + 1; ++x)
            if (garden::IsInGrid(x, y)) items::ClearLayer(grid[garden::CellIndex(x, y)], layer, false);
}
