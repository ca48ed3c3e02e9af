// CGameWindowState::CheckPlacement, PlaceItem and CreateFixedScenery: the
// placement check of the item in the HUD's hand, with its footprint table,
// ring and obstacle marks; where an item stands when it is put into the
// garden; and the park's fixed structures.
#include <algorithm>

#include "engine/foundation/TLog.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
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
            return GardenGrid::kSelectTile;
        case garden::kSizeWide:
            return GardenGrid::kSelectWide;
        case garden::kSizeSmallFountain:
            return GardenGrid::kSelectSmallFountain;
        case garden::kSizeBigFountain:
            return GardenGrid::kSelectBigFountain;
        default:
            return -1;
    }
}

// The warnings of a refused place.
constexpr const char* kRefusedGround = "PlaceGround";
constexpr const char* kRefusedGardener = "PlaceGardener";
constexpr const char* kRefusedOccupied = "PlaceTaken";
constexpr const char* kRefusedRing = "PlaceNoRoom";

// Something lying in the cell's layers that the ground under a new item
// cannot share (a tool, litter, a plant, a building other than a road):
// the layers count even where the cell's occupant record no longer names
// it, so a put-down never lays a second item over the first.
bool HoldsLyingItem(const CMapCell& cell) {
    if (cell.item2) return true;
    const CItem* ground = cell.item1;
    return ground && ground->classCode != CItem::kHole && ground->id != CMapCell::kRoadId &&
           ground->id != CMapCell::kHighGrassId;
}

// The selection mode of an item's anchor by its kind (-1: the cell itself).
int32_t AnchorMode(int32_t category, int32_t id) {
    if (category == 30 || category == 31) {
        switch (id) {
            case 52:
                return GardenGrid::kSelectWide;
            case 40:
                return GardenGrid::kSelectSmallFountain;
            case 41:
                return GardenGrid::kSelectBigFountain;
            case 53:
            case 54:
                return -1;
            default:
                return GardenGrid::kSelectTile;
        }
    }
    if (category == 33) return GardenGrid::kSelectWide;
    if (category == 32) return id == 70 || id == CMapCell::kRoadId ? GardenGrid::kSelectTile : -1;
    return -1;
}

// The fixed structures in the order they are made: id, column, row.
struct FixedPiece {
    int32_t id, column, row;
};
constexpr FixedPiece kFixedPieces[] = {
    {70, 25, 5},  {70, 32, 5}, {75, 21, 4}, {71, 0, 3},  {71, 20, 3}, {71, 40, 3},  {72, 1, 77},  {72, 20, 77},
    {72, 40, 77}, {73, 1, 3},  {73, 0, 20}, {73, 0, 40}, {74, 78, 3}, {74, 78, 20}, {74, 78, 40},
};

// The shape of an entrance road by its place.
int32_t EntranceRoadShape(int32_t x, int32_t y) {
    if (y == 8) return x == 22 ? 79 : x == 34 ? 78 : 83;
    return x == 22 ? 81 : x == 34 ? 80 : 86;
}

}  // namespace

bool CGameWindowState::CheckPlacement(int32_t column, int32_t row) {
    CHand& hand = CHand::Get();
    const catalogue::Item* held = hand.IsEmpty() ? nullptr : catalogue::Find(hand.kind.CStr());
    const PlacementArea area = AreaOf(hand.footprint, !hand.IsEmpty(), held, hand.placingBench);

    column = std::clamp(column, 0, garden::kGridSize - 1);
    row = std::clamp(row, 0, garden::kGridSize - 1);
    if (IsIrrigation(held))
        grid.SelectCell(TVec2(float(column), float(row)), GardenGrid::kSelectTile);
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
            grid.SelectCell(TVec2(float(x), float(y)), mode);
    };
    // Selects a building's or tree's anchor.
    auto snapToObstacle = [&](const CMapCell* cell, int32_t x, int32_t y) {
        if (cell->occClass == CMapCell::kBuilding) {
            if (cell->occId == 53 || cell->occId == 54)
                grid.selectedCell = grid.GetCell(x, y);
            else
                snapBySize(x, y, cell->occSize);
        }
        if (cell->occCategory == 21) grid.SelectCell(TVec2(float(x), float(y)), GardenGrid::kSelectTile);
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
                            if (cell->underClass != 0 || HoldsLyingItem(*cell)) refuse(kRefusedOccupied);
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

void CGameWindowState::PlaceItem(int32_t row, int32_t column, int32_t classCode, int32_t category, int32_t id,
                                 int32_t mode) {
    const TVec2 point{float(column), float(row)};
    const int32_t anchorMode = mode == 2 ? (id == 55 ? GardenGrid::kSelectTile : -1) : AnchorMode(category, id);
    if (anchorMode < 0)
        grid.SelectCell(point, 99);  // the cell itself, without clamp or snapping
    else
        grid.SelectCell(point, anchorMode);
    CMapCell* anchor = grid.selectedCell;
    int32_t r = anchor->row;
    const int32_t c = anchor->column;

    CItem* item = nullptr;
    if (mode == 2) {
        item = CHand::Get().item;
        if (item) anchor->SetItem(item, anchor->GetItem(0) ? 2 : 0);
    } else {
        // The item the factory has just made, whatever the cell held before.
        item = gardenstate::CreateItem(classCode, category, anchor, id);
    }
    if (!item) {
        Log("PlaceItem: nothing to place at column %d, row %d (class %d, category %d, id %d, mode %d)", c, r, classCode,
            category, id, mode);
        return;
    }
    // A flower or bush outside its tile's anchor writes its footprint from
    // the row above.
    if (item->id != 75 && (item->category == 20 || item->category == 22) && (c % 2 != 0 || r % 2 != 0)) --r;
    item->OccupyCells(r, c, grid.cells);
    if (item->classCode == CItem::kPlant) item->updatePending = true;
    item->CreateSprites(grid.selectedCell);
    if (item->classCode == CItem::kTool)
        if (const auto* tool = dynamic_cast<const CItemTool*>(item))
            gardenstate::MarkToolCell(c, r, tool->quantity, tool->capacity);
}

void CGameWindowState::CreateFixedScenery() {
    for (const FixedPiece& piece : kFixedPieces) PlaceItem(piece.row, piece.column, CItem::kBuilding, 32, piece.id, 0);
    for (int32_t y = 4; y <= 8; y += 2) {
        for (int32_t x = 22; x <= 34; x += 2) {
            if (grid.GetCell(x, y)->GetItem(0)) continue;  // a turnstile's anchor
            PlaceItem(y, x, CItem::kBuilding, 32, CMapCell::kRoadId, 0);
            CItem* road = grid.GetCell(x, y)->GetItem(0);
            if (!road) continue;
            road->SetShape(road, EntranceRoadShape(x, y));
            if (y == 4) continue;
            CMapCell* anchor = grid.GetCell(x, y);
            CPathManager::StampFootprint(x, y, anchor, CPathManager::kGround, 0);
            CPathManager::StampFootprint(x, y, anchor, 1, 1);
            CPathManager::StampFootprint(x, y, anchor, 1, 2);
        }
    }
}
