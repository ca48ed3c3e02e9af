#pragma once
// Cell writes the item classes share: emptying a cell's layer, the occupant
// record an item writes
// into its footprint, the under-layer record that keeps a hole, road or
// high grass beneath a tool, litter or building, and a path cost over an
// exact block of cells (whatever the occupant records say). Main thread only.
#include <cstdint>

class CItem;
class CMapCell;

namespace items {

// Empties a layer of the cell (0: the whole cell, deleting both items) and
// restores the occupant record from the under-layer record. Layer 1 deletes
// (or only unlinks) the item when it is the cell's occupant; high grass
// under it stays and the layer-2 item comes down into layer 1, and an item
// only lifted off high grass stays linked unless the hand holds that very
// item. Layer 2 deletes (or unlinks) its item. The cell's items are its own
// only through this: the cell's destructor deletes none.
void ClearLayer(CMapCell& cell, int32_t layer, bool deleteItem);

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
