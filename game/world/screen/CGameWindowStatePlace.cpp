// CGameWindowState::PlaceItem and CreateFixedScenery: where an item stands
// when it is put into the garden, and the park's fixed structures.
#include "engine/foundation/TLog.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The selection mode of an item's anchor by its kind (-1: the cell itself).
int32_t AnchorMode(int32_t category, int32_t id) {
    if (category == 30 || category == 31) {
        switch (id) {
            case 52:
                return CGameWindowState::kSelectWide;
            case 40:
                return CGameWindowState::kSelectSmallFountain;
            case 41:
                return CGameWindowState::kSelectBigFountain;
            case 53:
            case 54:
                return -1;
            default:
                return CGameWindowState::kSelectTile;
        }
    }
    if (category == 33) return CGameWindowState::kSelectWide;
    if (category == 32) return id == 70 || id == CMapCell::kRoadId ? CGameWindowState::kSelectTile : -1;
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

void CGameWindowState::PlaceItem(int32_t row, int32_t column, int32_t classCode, int32_t category, int32_t id,
                                 int32_t mode) {
    const TVec2 point{float(column), float(row)};
    const int32_t anchorMode = mode == 2 ? (id == 55 ? kSelectTile : -1) : AnchorMode(category, id);
    if (anchorMode < 0)
        SelectCell(point, 99);  // the cell itself, without clamp or snapping
    else
        SelectCell(point, anchorMode);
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
