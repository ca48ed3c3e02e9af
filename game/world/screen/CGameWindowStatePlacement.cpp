// CGameWindowState::CheckPlacement: the placement check of the item in the
// HUD's hand, with its footprint table, ring and obstacle marks.
#include <algorithm>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The held item's own cells and the area checked, both from the anchor.
struct PlacementArea {
    int32_t innerColumns = 1, innerRows = 1;
    int32_t left = 0, top = 0, columns = 1, rows = 1;  // the area: anchor + left, anchor + top
};

constexpr int32_t kIrrigationId = 55;

bool IsIrrigation(const catalogue::Item* held) {
    return held && held->classCode == CItem::kBuilding && held->id == kIrrigationId;
}

// The held item's area by its size value; `held` is the catalogue's item of
// the hand sprite (a wide item: a store or the bench; a one-cell building:
// the two trash cans).
PlacementArea AreaOf(int32_t size, bool handSprite, const catalogue::Item* held, bool placingBench) {
    if ((size == garden::kSizeWide || placingBench) && held && held->footprint == garden::kSizeWide)
        return {4, 2, -1, -1, 6, 4};
    switch (size) {
        case garden::kSizeOneCell:
            if (held && held->classCode == CItem::kBuilding) return {1, 1, -1, -1, 3, 3};
            return {};
        case garden::kSizeTile:
            if (!handSprite || IsIrrigation(held)) return {2, 2, 0, 0, 2, 2};
            return {2, 2, -1, -1, 4, 4};
        case garden::kSizeSmallFountain:
            return {4, 4, -1, -1, 6, 6};
        case garden::kSizeBigFountain:
            return {8, 8, -1, -1, 10, 10};
        default:
            return {};
    }
}

// The selection mode that finds the anchor of an occupant of the size
// value (-1: the cell itself).
int32_t ModeOfSize(int32_t size) {
    switch (size) {
        case garden::kSizeTile:
            return CGameWindowState::kSelectTile;
        case garden::kSizeWide:
            return CGameWindowState::kSelectWide;
        case garden::kSizeSmallFountain:
            return CGameWindowState::kSelectSmallFountain;
        case garden::kSizeBigFountain:
            return CGameWindowState::kSelectBigFountain;
        default:
            return -1;
    }
}

// The warnings of a refused place.
constexpr const char* kRefusedGround = "PlaceGround";
constexpr const char* kRefusedGardener = "PlaceGardener";
constexpr const char* kRefusedOccupied = "PlaceTaken";
constexpr const char* kRefusedRing = "PlaceNoRoom";

}  // namespace

bool CGameWindowState::CheckPlacement(int32_t column, int32_t row) {
    CHand& hand = CHand::Get();
    const catalogue::Item* held = hand.IsEmpty() ? nullptr : catalogue::Find(hand.kind.CStr());
    const PlacementArea area = AreaOf(hand.footprint, !hand.IsEmpty(), held, hand.placingBench);

    column = std::clamp(column, 0, garden::kGridSize - 1);
    row = std::clamp(row, 0, garden::kGridSize - 1);
    if (IsIrrigation(held))
        SelectCell(TVec2(float(column), float(row)), kSelectTile);
    else
        grid.selectedCell = grid.GetCell(column, row);
    const int32_t ax = grid.selectedCell->column, ay = grid.selectedCell->row;

    grid.ResetPlacementMarks();
    bool ok = true;
    grid.placementRefusal = nullptr;
    // The first reason met is the one the player is told.
    auto refuse = [&](const char* key) {
        ok = false;
        if (!grid.placementRefusal) grid.placementRefusal = key;
    };
    // Blocked path ground under an item is that item's (a building stamps
    // its cells); elsewhere it is ground nothing may stand on.
    auto blockedReason = [this](int32_t x, int32_t y, bool inner) {
        if (!garden::IsInGrid(x, y) || grid.GetCell(x, y)->occClass == CMapCell::kEmpty) return kRefusedGround;
        return inner ? kRefusedOccupied : kRefusedRing;
    };
    int32_t gardenerX = -1, gardenerY = -1;
    if (CGardenerLink* link = CGardenerLink::Get(); link && gardener) {
        const TVec2 position = link->GetPosition(gardener);
        gardenerX = int32_t(position.x / float(garden::kCellPixels));
        gardenerY = int32_t(position.y / float(garden::kCellPixels));
    }

    // Selects the anchor of what occupies (x, y) by its size value.
    auto snapBySize = [this](int32_t x, int32_t y, int32_t size) {
        const int32_t mode = ModeOfSize(size);
        if (mode < 0)
            grid.selectedCell = grid.GetCell(x, y);
        else
            SelectCell(TVec2(float(x), float(y)), mode);
    };
    // Selects a building's or tree's anchor.
    auto snapToObstacle = [&](const CMapCell* cell, int32_t x, int32_t y) {
        if (cell->occClass == CMapCell::kBuilding) {
            if (cell->occId == 53 || cell->occId == 54)
                grid.selectedCell = grid.GetCell(x, y);
            else
                snapBySize(x, y, cell->occSize);
        }
        if (cell->occCategory == 21) SelectCell(TVec2(float(x), float(y)), kSelectTile);
        if (cell->occSize == garden::kSizeOneCell) grid.selectedCell = grid.GetCell(x, y);
    };
    auto flagSelected = [this]() {
        CItem* item = grid.selectedCell->GetItem(0);
        if (item && !item->placementBlocked) {
            item->placementBlocked = true;
            grid.placementMarks.push_back(item);
        }
    };

    for (int32_t x = ax + area.left; x < ax + area.left + area.columns; ++x) {
        for (int32_t y = ay + area.top; y < ay + area.top + area.rows; ++y) {
            if (CPathManager::IsBlocked(0, ax, ay, true)) refuse(blockedReason(ax, ay, true));
            const bool blocked = CPathManager::IsBlocked(0, x, y, true);
            const bool inner = x >= ax && x < ax + area.innerColumns && y >= ay && y < ay + area.innerRows;
            if (blocked) refuse(blockedReason(x, y, inner));
            // Cells beyond the grid hold no record to look at.
            if (!garden::IsInGrid(x, y)) continue;
            const CMapCell* cell = grid.GetCell(x, y);
            if (inner) {
                snapBySize(x, y, cell->occSize);
                if (grid.selectedCell->reserved) refuse(kRefusedOccupied);
                if (x <= 76) {
                    if (x == gardenerX && y == gardenerY) {
                        refuse(kRefusedGardener);
                    } else {
                        const bool free = cell->occClass == CMapCell::kEmpty ||
                                          (cell->occClass == CMapCell::kHole && cell->occCategory != 216);
                        if (free) {
                            if (cell->underClass != 0) refuse(kRefusedOccupied);
                        } else {
                            const bool entranceRoad = y == 6 && x >= 22 && x <= 35;
                            const bool passes = cell->occId == CMapCell::kHighGrassId ||
                                                (cell->occId == CMapCell::kRoadId && !entranceRoad);
                            if (!passes) refuse(kRefusedOccupied);
                        }
                    }
                }
                if (cell->occClass == CMapCell::kBuilding || cell->occCategory == 21 ||
                    cell->occSize == garden::kSizeOneCell)
                    snapToObstacle(cell, x, y);
                if (!ok) flagSelected();
                continue;
            }
            if (x > 76) continue;
            const bool harmless = cell->underClass == 0 &&
                                  (cell->occCategory == 20 || cell->occCategory == 22 ||
                                   cell->occId == CMapCell::kHighGrassId || cell->occClass == CMapCell::kEmpty ||
                                   cell->occClass == CMapCell::kTool || cell->occClass == CMapCell::kLitter ||
                                   (cell->occClass == CMapCell::kHole && cell->occCategory != 216) ||
                                   cell->occId == CMapCell::kRoadId || cell->occId == 55 || cell->occCategory == 32);
            if (harmless) continue;
            refuse(kRefusedRing);
            if (cell->occClass == CMapCell::kBuilding || cell->occCategory == 21) {
                snapToObstacle(cell, x, y);
                flagSelected();
            }
        }
    }
    grid.RemoveUnmarkedPlacement();
    hand.placementOk = ok;
    return ok;
}
