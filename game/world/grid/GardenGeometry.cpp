// The footprints of the size values and the lake's cells.
#include "game/world/grid/GardenGeometry.h"

namespace garden {

namespace {

// The lake: inclusive column and row ranges.
struct LakeRect {
    int32_t x0, x1, y0, y1;
};
constexpr LakeRect kLake[] = {
    {34, 47, 22, 23}, {32, 47, 24, 25}, {28, 47, 26, 27}, {26, 45, 28, 29}, {26, 43, 30, 31},
    {26, 41, 32, 33}, {26, 39, 34, 37}, {30, 39, 38, 39}, {30, 55, 40, 41}, {30, 53, 42, 47},
    {32, 53, 48, 53}, {46, 53, 32, 33}, {44, 53, 34, 35}, {46, 55, 36, 39},
};

}  // namespace

bool IsLake(int32_t x, int32_t y) {
    for (const LakeRect& r : kLake)
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
    return false;
}

Footprint FootprintOfSize(int32_t sizeValue) {
    switch (sizeValue) {
        case kSizeTile:
            return {2, 2};
        case kSizeWide:
            return {4, 2};
        case kSizeSmallFountain:
            return {4, 4};
        case kSizeEntry:
            return {16, 2};
        case kSizeBigFountain:
            return {8, 8};
        default:
            return {1, 1};
    }
}

}  // namespace garden
