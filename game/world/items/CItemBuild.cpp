// CItemBuild: construction by kind, values, footprint, the road link rule,
// clearing the cells, statistics and the full-road-tile test.
#include "game/world/items/CItemBuild.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/ItemCells.h"
#include "game/world/items/ItemKinds.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace {

// The index of a decoration's weight in the values' "Atractive" table.
int32_t AttractiveIndex(int32_t id) {
    // Maps the five decoration ids to rows 0 to 4; the constructor's weight lookup and the
    // StageAnimation table share this order. Any other id gives -1, which both callers check
    // before indexing.
    switch (id) {
        case CItemBuild::kBearStatue:
            return 0;
        case CItemBuild::kLionStatue:
            return 1;
        case CItemBuild::kPeasantStatue:
            return 2;
        case CItemBuild::kSmallFountain:
            return 3;
        case CItemBuild::kBigFountain:
            return 4;
        default:
            return -1;
    }
}

// The path costs of a road piece (layers 1 and 2; layer 0 is plain ground).
constexpr int32_t kRoadCost = 1;
// ClearFootprint restamps these on layers 1 and 2 of a cell whose road comes back from under a
// building; a broken road piece gets the higher cost.
constexpr int32_t kBrokenRoadCost = 2;

}  // namespace

// The base-class initializer sets only the three recorded fields named in it; every other field
// keeps its in-class default.
CItemBuild::CItemBuild(int32_t category, int32_t id)
    : CBuildingRecordedState{.irrigationIdle = true, .reserved5 = 80, .firstRefreshPending = true} {
    classCode = kBuilding;
    // Runs before the kind lookup because the attractiveness below may read
    // values.attractiveWeight.
    LoadValues();
    // kNoShape stays when the catalogue has no kind for (category, id) or the kind has no look;
    // then the name, size value and attractiveness also keep their defaults.
    shapeCode = kNoShape;
    const kinds::BuildKind* kind = kinds::FindBuildKind(category, id);
    if (kind && kind->hasLook) {
        SetAnimationName(kind->animation);
        name = kind->name;
        sizeValue = kind->sizeValue;
        shapeCode = kind->shapeCode;
        // Worked case: a lion statue (48) gives index 1, so a kind with a valueKey takes
        // values.attractiveWeight[1]. A non-decoration gets -1 and takes the catalogue value
        // instead.
        const int32_t weight = AttractiveIndex(id);
        attractiveness = kind->valueKey && weight >= 0 ? values.attractiveWeight[weight] : kind->value;
        refreshAllowed = kind->shapeAware;
        // Stage 0 marks a decoration not yet placed; CreateSprites turns it into stage 1 and arms
        // its quiet timer there.
        if (id == kSmallFountain || id == kBigFountain || (id >= kBearStatue && id <= kPeasantStatue)) stage = 0;
        // The flag routes the extra animation: for the irrigation it becomes the spray, for any
        // other kind the water sprite.
        if (kind->extraAnimation) CreateExtraSprite(kind->extraAnimation, id == kIrrigation);
    }
    // Assigned after the lookup, so they are stored even when FindBuildKind returns null.
    this->category = category;
    this->id = id;
}

void CItemBuild::LoadValues() { values = CBuildValues::Get(); }

// The two fountains and the three consecutive statue ids 47 to 49, the same test the constructor
// uses for stage 0.
bool CItemBuild::IsStatueOrFountain() const {
    return id == kSmallFountain || id == kBigFountain || (id >= kBearStatue && id <= kPeasantStatue);
}

// The kind is looked up on each call. An unknown (category, id) yields 0 x 0, so OccupyCells
// writes no cell and ContainsCell matches none.
void CItemBuild::GetFootprint(int32_t* columns, int32_t* rows) const {
    const kinds::BuildKind* kind = kinds::FindBuildKind(category, id);
    *columns = kind ? kind->footprintColumns : 0;
    *rows = kind ? kind->footprintRows : 0;
}

const char* CItemBuild::StageAnimation(int32_t id, int32_t stage) {
    static const char* const kStages[5][4] = {
        {"Statue_Bear_FirstStage", "Statue_Bear_SecondStage", "Statue_Bear_ThirdStage", "Statue_Bear_ForthStage"},
        {"Statue_Lion_FirstStage", "Statue_Lion_SecondStage", "Statue_Lion_ThirdStage", "Statue_Lion_ForthStage"},
        {"Statue_Peasant_FirstStage", "Statue_Peasant_SecondStage", "Statue_Peasant_ThirdStage",
         "Statue_Peasant_ForthStage"},
        {"Statue_Fountain_Small_FirstStage", "Statue_Fountain_Small_SecondStage", "Statue_Fountain_Small_ThirdStage",
         "Statue_Fountain_Small_ForthStage"},
        {"Statue_Fountain_Dolphin_FirstStage", "Statue_Fountain_Dolphin_SecondStage",
         "Statue_Fountain_Dolphin_ThirdStage", "Statue_Fountain_Dolphin_ForthStage"},
    };
    const int32_t kind = AttractiveIndex(id);
    // Stages are 1-based: stage 3 of the small fountain (40) reads kStages[3][2]. Stage 0, stages
    // above 4 and non-decoration ids give the empty string.
    if (kind < 0 || stage < 1 || stage > 4) return "";
    return kStages[kind][stage - 1];
}

// Walks the footprint column by column from the anchor. Cells off the grid are skipped, so a
// building at the edge writes only its in-grid part.
bool CItemBuild::OccupyCells(int32_t row, int32_t column, CMapCell* grid) {
    int32_t columns, rows;
    GetFootprint(&columns, &rows);
    for (int32_t x = column; x < column + columns; ++x) {
        for (int32_t y = row; y < row + rows; ++y) {
            if (!garden::IsInGrid(x, y)) continue;
            CMapCell& cell = grid[garden::CellIndex(x, y)];
            // A free cell has its under-layer cleared, so no stale record stays beneath the new
            // occupant.
            if (cell.occSize == 0) {
                cell.ClearUnder();
            } else if (items::OccupantCanLieUnder(cell)) {
                // The current occupant is moved under before being overwritten, which lets
                // ClearFootprint uncover it later.
                items::MoveOccupantUnder(cell);
            } else {
                // Any other occupant keeps this cell; only this cell is skipped, and the rest of
                // the footprint is still written.
                continue;
            }
            items::WriteOccupant(cell, *this);
        }
    }
    return true;
}

// Half-open bounds: with anchor column 10 and 4 columns, cell columns 10 to 13 match and 14 does
// not.
bool CItemBuild::ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) {
    int32_t columns, rows;
    GetFootprint(&columns, &rows);
    return cellColumn >= column && cellColumn < column + columns && cellRow >= row && cellRow < row + rows;
}

bool CItemBuild::HasUnderLayer(int32_t row, int32_t column, CMapCell* grid) {
    int32_t columns = 1, rows = 1;
    // The block size is chosen by kind here, not read from the catalogue footprint: tile-sized
    // kinds check 2 x 2, stores and the bench 4 x 2, all others only the anchor cell.
    if (sizeValue == garden::kSizeTile) {
        columns = rows = 2;
    } else if (IsStore() || id == kBench) {
        columns = 4;
        rows = 2;
    }
    for (int32_t x = column; x < column + columns; ++x)
        for (int32_t y = row; y < row + rows; ++y)
            if (garden::IsInGrid(x, y) && grid[garden::CellIndex(x, y)].underClass != 0) return true;
    return false;
}

bool CItemBuild::IsFixedEntranceRoad(const CItem* item, const CMapCell* cell) {
    static const int32_t kCells[][2] = {{22, 4}, {24, 6}, {26, 4}, {27, 4}, {28, 4},
                                        {29, 4}, {30, 4}, {32, 6}, {34, 4}};
    // Only the fixed-category road qualifies; a player-built road with the same id never matches.
    // Cells are compared as (column, row) pairs.
    if (!item || !cell || item->category != kFixed || item->id != kRoad) return false;
    for (const auto& fixed : kCells)
        if (fixed[0] == cell->column && fixed[1] == cell->row) return true;
    return false;
}

bool CItemBuild::ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) {
    CItem *mine, *other;
    // Without a joined pair the join flag is left as it was and there is no link.
    if (!JoinedPair(own, neighbour, direction, &mine, &other)) return false;
    CMapCell::Join& join = own->joins[direction];
    if (mine->id == other->id) {
        // The fixed entrance road does not join its same-id neighbours on these cells;
        // KeepsShapeAt uses the same test.
        if (IsFixedEntranceRoad(mine, own)) {
            join.flag = 0;
            return false;
        }
        join.flag = 1;
        return true;
    }
    join.flag = 0;
    // A hole links while it is not closing, whatever its stage.
    if (other->classCode == kHole) return !other->closing;
    // Any other item links only at stage 1, and then only for the three category and id pairs
    // below.
    if (other->stage != 1) return false;
    return other->category == 20 || (other->category == 23 && other->id == 110) || other->category == 22;
}

// Plain ground is stamped on all three path layers first (the far value on layer 2). The road
// restamp below then overrides it cell by cell.
void CItemBuild::ClearFootprint(int32_t row, int32_t column, CMapCell* grid, int32_t layer, bool deleteItem) {
    CMapCell* anchor = &grid[garden::CellIndex(column, row)];
    CPathManager::StampFootprint(column, row, anchor, CPathManager::kGround, 0);
    CPathManager::StampFootprint(column, row, anchor, CPathManager::kGround, 1);
    CPathManager::StampFootprint(column, row, anchor, CPathManager::kGroundFar, 2);

    // The area comes from the anchor's occupant record, except for the cans, which use this
    // building's own id; everything else clears 2 x 2.
    int32_t columns = 2, rows = 2;
    if (anchor->occCategory == kStores || anchor->occId == kBench) {
        columns = 4;
    } else if (anchor->occId == kSmallFountain) {
        columns = rows = 4;
    } else if (anchor->occId == kBigFountain) {
        columns = rows = 8;
    } else if (id == kTrashCan || id == kRecyclingCan) {
        columns = rows = 1;
    }
    for (int32_t x = column; x < column + columns; ++x) {
        for (int32_t y = row; y < row + rows; ++y) {
            if (!garden::IsInGrid(x, y)) continue;
            CMapCell& cell = grid[garden::CellIndex(x, y)];
            items::ClearLayer(cell, layer, deleteItem);
            // A road that comes back from under the building is a road for
            // the visitors again, not plain ground.
            if (cell.occId == kRoad) {
                // The road item stands in the anchor cell of its tile.
                const CMapCell& tile = grid[garden::CellIndex(garden::TileAnchor(x), garden::TileAnchor(y))];
                // If neither the cell nor its tile anchor holds a CItemBuild, the intact road cost
                // is used.
                const CItemBuild* road = dynamic_cast<const CItemBuild*>(cell.item1 ? cell.item1 : tile.item1);
                const int32_t cost = road && road->broken ? kBrokenRoadCost : kRoadCost;
                items::StampCells(x, y, 1, 1, cost, 1);
                items::StampCells(x, y, 1, 1, cost, 2);
            }
        }
    }
}

// Pairs with the OnBuildingPlaced call that CreateSprites makes only when it first creates the
// sprites.
void CItemBuild::RemoveFromStatistics() { CStatistics::Instance().OnBuildingRemoved(id); }

bool CItemBuild::IsFullRoadTile(int32_t row, int32_t column, CMapCell* grid) {
    // The tile anchor is used when there is no window state or the selection finds no cell;
    // otherwise the cell the grid selects for the tile replaces it, and it stays selected
    // afterwards.
    int32_t x = garden::TileAnchor(column), y = garden::TileAnchor(row);
    if (CGameWindowState* state = CGameWindowState::Instance()) {
        state->grid.SelectCell(TVec2(float(column), float(row)), GardenGrid::kSelectTile);
        if (state->grid.selectedCell) {
            x = state->grid.selectedCell->column;
            y = state->grid.selectedCell->row;
        }
    }
    // Any cell of the 2 x 2 block that is off the grid or not occupied by a road makes the result
    // false.
    for (int32_t cx = x; cx <= x + 1; ++cx)
        for (int32_t cy = y; cy <= y + 1; ++cy)
            if (!garden::IsInGrid(cx, cy) || grid[garden::CellIndex(cx, cy)].occId != kRoad) return false;
    return true;
}
