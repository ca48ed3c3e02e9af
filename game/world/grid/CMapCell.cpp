// CMapCell: the cell record and its layer operations.
#include "game/world/grid/CMapCell.h"

#include <algorithm>

#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"

CMapCell::CMapCell() = default;

CMapCell::~CMapCell() {
    visitor = nullptr;
    DeleteMarker();
    coverTrees.clear();
    coverTrees.shrink_to_fit();
    irrigators.clear();
    irrigators.shrink_to_fit();
}

// The slot is overwritten without the previous item being deleted, so the caller keeps ownership
// of whatever was there. Layers 0 and 1 both write item1, the ground slot, not the top.
void CMapCell::SetItem(CItem* item, int32_t layer) {
    if (layer == 0 || layer == 1)
        item1 = item;
    else if (layer == 3)
        item3 = item;
    else
        item2 = item;
}

// This reads item1 directly, so litter or a tool in item2 does not hide the plant.
CItem* CMapCell::GetPlant() const { return item1 && item1->classCode == kPlant ? item1 : nullptr; }

CItem* CMapCell::GetLitter() const {
    CItem* top = GetItem(0);
    return top && top->classCode == kLitter ? top : nullptr;
}

CItem* CMapCell::GetItem(int32_t layer) const {
    switch (layer) {
        case 1:
            return item1;
        case 2:
            return item2;
        case 3:
            return item3;
        default:
            // Example: a tool in item2 on a cell whose occId is 72 answers item1, the fixed
            // structure. The test reads the occupant record, not item2.
            if (item2 && !(occId >= kFirstFixedId && occId <= kLastFixedId)) return item2;
            return item1;
    }
}

bool CMapCell::IsCoveredBy(const CMapCell* grid, const CItemPlant* tree) const {
    // Tree cover is kept only on the tile's anchor cell, so every cell of a tile answers from the
    // same list.
    const CMapCell& anchor = grid[garden::CellIndex(garden::TileAnchor(column), garden::TileAnchor(row))];
    return std::find(anchor.coverTrees.begin(), anchor.coverTrees.end(), tree) != anchor.coverTrees.end();
}

void CMapCell::RemoveIrrigator(const CItemBuild* building) {
    auto it = std::find(irrigators.begin(), irrigators.end(), building);
    if (it != irrigators.end()) irrigators.erase(it);
}

void CMapCell::RemoveCoverTree(const CItemPlant* tree) {
    auto it = std::find(coverTrees.begin(), coverTrees.end(), tree);
    if (it != coverTrees.end()) coverTrees.erase(it);
    // Once treeCover is 0, the whole list is emptied, even entries for other trees.
    if (treeCover == 0) coverTrees.clear();
}
