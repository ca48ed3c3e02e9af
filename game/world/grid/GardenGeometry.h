#pragma once
// Geometry of the garden: 80 x 80 cells of 20 x 20 world pixels, cell (x, y)
// with x the column and y the row, stored column by column (index x * 80 +
// y); logical tiles of 2 x 2 cells anchored at even x and even y; the
// footprints that the size values of the items stand for; a tree's
// keep-clear cross; the lake's cells.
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

// A rectangle of cells given from an anchor: its first column and row as
// offsets from the anchor, and its extent.
struct CellRect {
    int32_t dx, dy;
    int32_t columns, rows;
};

// A tree's keep-clear cross around its tile anchor: two cells above the
// centre columns, the band of the tree's two rows from two columns left of
// the tree to two right of it, and two cells below. Its cells take no other
// tree; an ordered tree marks them in the cells' terrain.
inline constexpr CellRect kTreeCross[] = {{0, -2, 2, 2}, {-2, 0, 6, 2}, {0, 2, 2, 2}};

// Calls f(x, y) once for every cell of the tree's cross around the anchor
// (x0, y0) that lies in the grid.
template <typename F>
void ForEachTreeCrossCell(int32_t x0, int32_t y0, F f) {
    for (const CellRect& r : kTreeCross)
        for (int32_t x = x0 + r.dx; x < x0 + r.dx + r.columns; ++x)
            for (int32_t y = y0 + r.dy; y < y0 + r.dy + r.rows; ++y)
                if (IsInGrid(x, y)) f(x, y);
}

// Whether cell (x, y) lies in the lake, whose cells the path grid blocks
// from the start and where no plant grows.
bool IsLake(int32_t x, int32_t y);

}  // namespace garden
