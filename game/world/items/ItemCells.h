#pragma once
// Cell writes the item classes share: the occupant record an item writes
// into its footprint, the under-layer record that keeps a hole, road or
// high grass beneath a tool, litter or building, and a path cost over an
// exact block of cells (whatever the occupant records say). Main thread only.
#include <cstdint>

class CItem;
class CMapCell;

namespace items {

// The item's class code, category, id and size value as the cell's occupant.
void WriteOccupant(CMapCell& cell, const CItem& item);
// Whether the cell's occupant is one that can lie under another item: a
// hole, a road or high grass.
bool OccupantCanLieUnder(const CMapCell& cell);
// The occupant record copied into the under-layer record.
void MoveOccupantUnder(CMapCell& cell);
// Writes the cost on one path layer over columns x rows cells from (x, y),
// clipped to the grid.
void StampCells(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t value, int32_t layer);

}  // namespace items
