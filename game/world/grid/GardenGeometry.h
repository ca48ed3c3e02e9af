#pragma once
// Geometry of the garden: 80 x 80 cells of 20 x 20 world pixels, cell (x, y)
// with x the column and y the row, stored column by column (index x * 80 +
// y); logical tiles of 2 x 2 cells anchored at even x and even y; the
// footprints that the size values of the items stand for; the lake's cells.
// Plain constants and arithmetic, usable from any thread.
#include <cstdint>

#include "engine/foundation/TVec.h"

namespace garden {

constexpr int32_t kGridSize = 80;
constexpr int32_t kCellCount = kGridSize * kGridSize;
constexpr int32_t kCellPixels = 20;
constexpr int32_t kWorldPixels = kGridSize * kCellPixels;
// The view onto the world and its centre, where the camera's point shows.
constexpr int32_t kViewWidth = 800;
constexpr int32_t kViewHeight = 600;
constexpr float kViewCentreX = 400.0f;
constexpr float kViewCentreY = 300.0f;

inline bool IsInGrid(int32_t x, int32_t y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }
// The array index of cell (x, y); the caller keeps x and y inside the grid.
inline int32_t CellIndex(int32_t x, int32_t y) { return x * kGridSize + y; }
// The centre of cell (x, y) in world pixels.
inline TVec2 CellCentre(int32_t x, int32_t y) {
    return TVec2(float(x * kCellPixels + kCellPixels / 2), float(y * kCellPixels + kCellPixels / 2));
}
// The anchor of the logical tile holding cell (x, y): ((x / 2) * 2, (y / 2) * 2).
inline int32_t TileAnchor(int32_t v) { return (v / 2) * 2; }

// Size values of the item kinds.
enum SizeValue : int32_t {
    kSizeOneCell = 20,
    kSizeTile = 40,
    kSizeWide = 80,
    kSizeSmallFountain = 160,
    kSizeEntry = 210,
    kSizeBigFountain = 360,
    kSizeWall = 400,
};

// A footprint in cells: columns (x extent) by rows (y extent).
struct Footprint {
    int32_t columns;
    int32_t rows;
};

// The footprint the path grid and the gardener's queue assume for a size
// value: 20 -> 1 x 1, 40 -> 2 x 2, 80 -> 4 x 2, 160 -> 4 x 4, 210 -> 16 x 2,
// 360 -> 8 x 8. Walls (400) and unknown values count as one cell here; a
// wall's real extent is set by its kind.
Footprint FootprintOfSize(int32_t sizeValue);

// Whether cell (x, y) lies in the lake, whose cells the path grid blocks
// from the start and where no plant grows.
bool IsLake(int32_t x, int32_t y);

}  // namespace garden
