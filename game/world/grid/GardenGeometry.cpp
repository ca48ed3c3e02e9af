// The footprints of the size values.
#include "game/world/grid/GardenGeometry.h"

namespace garden {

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
