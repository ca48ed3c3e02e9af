#pragma once
// Path-grid writes the items share that the footprint stamp of the path
// manager does not cover: a cost over an exact block of cells, whatever the
// occupant records say. Main thread only.
#include <cstdint>

namespace items {

// Writes the cost on one path layer over columns x rows cells from (x, y),
// clipped to the grid.
void StampCells(int32_t x, int32_t y, int32_t columns, int32_t rows, int32_t value, int32_t layer);

}  // namespace items
