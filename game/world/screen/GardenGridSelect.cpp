// GardenGrid::SelectCell: from a point to the selected cell, with the
// footprint clamps and the snap to a multi-cell item's anchor.
// AnchorHeldCell: the held kind's anchor under the pointer.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/screen/GardenGrid.h"

namespace {

// A coordinate truncated toward zero and kept inside the grid (a NaN reads
// 0), so that a pointer or save value outside the world still selects a cell.
int32_t GridCoordinate(float v) {
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -1.0f, float(garden::kGridSize));
    return std::clamp(int32_t(v), 0, garden::kGridSize - 1);
}

// Highest anchor column and row of each mode's footprint.
struct Clamp {
    int32_t maxX;
    int32_t maxY;
};
Clamp ClampOf(int32_t mode) {
    switch (mode) {
        case GardenGrid::kSelectWide:
            return {73, 75};
        case GardenGrid::kSelectSmallFountain:
            return {73, 73};
        case GardenGrid::kSelectBigFountain:
            return {69, 69};
        default:
            return {75, 75};
    }
}

// The kinds a tile selection snaps to (the statues and the well) and those a
// wide selection snaps to (the stores and the bench), on the grid or held.
bool TileSnapped(int32_t id) { return id == 47 || id == 48 || id == 49 || id == 56; }
bool WideSnapped(int32_t category, int32_t id) { return category == 33 || id == 52; }

}  // namespace

CMapCell* GardenGrid::PeekCell(const TVec2& point, int32_t mode) {
    CMapCell* kept = selectedCell;
    SelectCell(point, mode);
    CMapCell* cell = selectedCell;
    selectedCell = kept;
    return cell;
}

void GardenGrid::SelectCell(const TVec2& point, int32_t mode) {
    int32_t x, y;
    if (mode == kSelectWorld) {
        x = GridCoordinate(point.x / float(garden::kCellPixels));
        y = GridCoordinate(point.y / float(garden::kCellPixels));
        selectedCell = GetCell(x, y);
        return;
    }
    x = GridCoordinate(point.x);
    y = GridCoordinate(point.y);
    if (mode < kSelectTile || mode > kSelectBigFountain) {
        selectedCell = GetCell(x, y);
        return;
    }
    const Clamp clamp = ClampOf(mode);
    x = std::min(x, clamp.maxX);
    y = std::min(y, clamp.maxY);

    const CMapCell* cell = GetCell(x, y);
    const CHand& hand = CHand::Get();
    const bool handHeld = !hand.IsEmpty();
    const catalogue::Item* held = handHeld ? catalogue::Find(hand.kind.CStr()) : nullptr;

    bool snap = true;
    if (mode == kSelectTile || mode == kSelectTileBelow) {
        snap = TileSnapped(cell->occId) || (held && TileSnapped(held->id));
        if (!snap) {
            x = garden::TileAnchor(x);
            y = garden::TileAnchor(y);
        }
    } else if (mode == kSelectWide) {
        snap = WideSnapped(cell->occCategory, cell->occId) || (held && WideSnapped(held->category, held->id));
    }

    const CItem* top = cell->GetItem(0);
    if (snap && top && top->id != CMapCell::kRoadId && top->id != CMapCell::kHighGrassId &&
        top->classCode != CItem::kHole)
        snap = false;  // the cell is an anchor itself or holds something else

    if (snap) {
        const int32_t wanted = mode <= kSelectWide ? cell->occId : (mode == kSelectSmallFountain ? 40 : 41);
        auto matches = [&](int32_t cx, int32_t cy) {
            const CItem* item = GetCell(cx, cy)->GetItem(0);
            return item && item->id == wanted && (!handHeld || item->areaSprite);
        };
        auto tryCandidates = [&](std::initializer_list<std::pair<int32_t, int32_t>> candidates) {
            for (const auto& [cx, cy] : candidates) {
                if (matches(cx, cy)) {
                    x = cx;
                    y = cy;
                    return true;
                }
            }
            return false;
        };
        if (mode == kSelectTile || mode == kSelectTileBelow) {
            if (x - 1 > 0 && y - 1 > 2) tryCandidates({{x - 1, y - 1}, {x, y - 1}, {x - 1, y}});
        } else if (mode == kSelectWide) {
            for (int32_t k = 1; k <= 3; ++k) {
                if (x - k <= 0 || y - 1 <= 2) continue;
                if (tryCandidates({{x - k, y}, {x, y - 1}, {x - k, y - 1}})) break;
            }
        } else {
            const int32_t reach = mode == kSelectSmallFountain ? 4 : 8;
            bool found = false;
            for (int32_t i = 0; i < reach && !found; ++i)
                for (int32_t j = 0; j < reach && !found; ++j)
                    if (x - i > 0 && y - j > 2) found = tryCandidates({{x - i, y - j}});
        }
    }
    if (mode == kSelectTileBelow) y += 1;
    selectedCell = GetCell(x, y);
}

void GardenGrid::AnchorHeldCell(int32_t sizeValue, bool shift, int32_t* x, int32_t* y) {
    if (shift) {
        if (sizeValue == 80) {
            *x -= 1;
        } else if (sizeValue == 160) {
            *x -= 1;
            *y -= 1;
        } else if (sizeValue == 360) {
            *x -= 3;
            *y -= 3;
        }
    }
    int32_t maxX = -1, maxY = -1;
    switch (sizeValue) {
        case 40:
            maxX = maxY = 75;
            break;
        case 80:
            maxX = 73;
            maxY = 75;
            break;
        case 160:
            maxX = maxY = 73;
            break;
        case 360:
            maxX = maxY = 69;
            break;
        default:
            return;
    }
    *x = std::clamp(*x, 0, maxX);
    *y = std::clamp(*y, 0, maxY);
}
