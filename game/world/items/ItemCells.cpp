// Cell writes the item classes share.
#include "game/world/items/ItemCells.h"

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"

namespace items {

// Layer 0 empties the cell outright. It is the only branch that returns before the under-layer
// record is restored.
void ClearLayer(CMapCell& cell, int32_t layer, bool deleteItem) {
    if (layer == 0) {
        delete cell.item1;
        // Both layers can point at the same item, so the second delete is skipped in that case to
        // avoid freeing it twice. item3 is only unlinked, never deleted.
        if (cell.item2 != cell.item1) delete cell.item2;
        cell.item1 = cell.item2 = cell.item3 = nullptr;
        cell.ClearUnder();
        cell.ClearOccupant();
        return;
    }
    if (layer == 1) {
        // item1 is touched only when the occupant record still describes it. Otherwise it stays
        // linked, whatever deleteItem says.
        if (cell.item1 && cell.occClass == cell.item1->classCode && cell.occCategory == cell.item1->category &&
            cell.occId == cell.item1->id) {
            if (deleteItem) {
                delete cell.item1;
                cell.item1 = nullptr;
            } else if (cell.underId == CMapCell::kHighGrassId && !cell.item2) {
                // High grass stays under an item that is only lifted, unless
                // the HUD has that very item in its hand.
                if (CHand::Get().item == cell.item1) cell.item1 = nullptr;
            } else {
                cell.item1 = nullptr;
            }
        }
        // With high grass beneath, the layer-2 item drops into layer 1 and the occupant record is
        // kept. With anything else beneath, the record is emptied.
        if (cell.underId == CMapCell::kHighGrassId) {
            if (cell.item2) {
                cell.item1 = cell.item2;
                cell.item2 = nullptr;
            }
        } else {
            cell.ClearOccupant();
        }
    } else if (layer == 2) {
        if (cell.item2) {
            if (deleteItem) delete cell.item2;
            cell.item2 = nullptr;
        }
        // The occupant is kept when an under-layer record exists, because that record overwrites
        // it just below.
        if (!cell.HasUnder()) cell.ClearOccupant();
    }
    // After layer 1 or layer 2 is cleared, the thing lying beneath becomes the occupant again. For
    // example, a tool lifted off a road leaves occupant = road, and the under-layer record is
    // cleared.
    if (cell.HasUnder()) {
        cell.occClass = cell.underClass;
        cell.occCategory = cell.underCategory;
        cell.occId = cell.underId;
        cell.occSize = cell.underSize;
        cell.ClearUnder();
    }
}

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
