// CPlayerActionManager: the steps every tool command's run shares (the
// click's preparation, the effect on the predicted tool, the reservations
// and the start of the queue) and the queue's own records (drop, pick up,
// take goods, walk); FindWorkCells: whether the cells a command needs are
// free.
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CState.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Tool categories.
constexpr int32_t kShovel = 11;
constexpr int32_t kSeeds = 12;
constexpr int32_t kSprout = 13;
constexpr int32_t kBricks = 14;
constexpr int32_t kBag = 16;
constexpr int32_t kCan = 19;
// Target kinds.
constexpr int32_t kTrees = 21;
constexpr int32_t kStores = 33;
constexpr int32_t kRoad = 51;
constexpr int32_t kHighGrass = 111;

// Categories 21 through 24 count as goods; goods are never exchanged and never start a store
// search.
bool IsGood(int32_t category) { return category >= 21 && category <= 24; }

TVec2 WorkCellPoint(const CMapCell* cell) { return TVec2(float(cell->column), float(cell->row)); }

CMapCell* PeekAnchor(CMapCell* cell, int32_t mode) {
    return CGameWindowState::Instance()->grid.PeekCell(WorkCellPoint(cell), mode);
}

// Null outside the grid, so callers treat an out-of-grid cell as failing or skip it.
CMapCell* CellAt(CMapCell* grid, int32_t x, int32_t y) {
    return garden::IsInGrid(x, y) ? &grid[garden::CellIndex(x, y)] : nullptr;
}

// Every cell of the rectangle passes the test (a cell outside the grid fails).
template <typename F>
bool AllPass(CMapCell* grid, int32_t x0, int32_t y0, int32_t columns, int32_t rows, F test) {
    // Columns are walked outside and rows inside, and the first failing cell ends the test; with 2
    // and 2 it checks (x0,y0), (x0,y0+1), (x0+1,y0) and (x0+1,y0+1).
    for (int32_t x = x0; x < x0 + columns; ++x)
        for (int32_t y = y0; y < y0 + rows; ++y) {
            CMapCell* cell = CellAt(grid, x, y);
            if (!cell || !test(cell, x, y)) return false;
        }
    return true;
}

// A carried tool is put down in the cell instead of disappearing.
bool ExchangePasses(const CItemDesc& p) {
    // Items that are not tools, and goods, are never left in the cell.
    if (p.classCode != CItem::kTool || IsGood(p.category)) return false;
    // A tool with no capacity (value2 -1) and a watering can are always left, even when empty.
    if (p.value2 == -1 || p.category == kCan) return true;
    // A bag is left unless its quantity is -1, so an empty bag at 0 is still left.
    if (p.category == kBag) return p.value1 != -1;
    // Other tools need one left: a seed packet at 0 disappears, at 1 it stays.
    return p.value1 >= 1;
}

// What a work-cell search found: the answer and, around a store, the
// store and the free cell beside it.
struct CWorkCells {
    bool found = false;
    bool aroundStore = false;
    CItemBuild* store = nullptr;
    CMapCell* freeCell = nullptr;
};

CWorkCells SearchWorkCells(CMapCell* grid, int32_t g, CMapCell* cell, bool storeMode) {
    CWorkCells result;
    // Store mode applies only when the clicked cell's occupant is a store; the carried category is
    // then not consulted.
    if (cell->occCategory == kStores && storeMode) {
        result.aroundStore = true;
        CMapCell* anchorCell = PeekAnchor(cell, GardenGrid::kSelectWide);
        const int32_t x0 = anchorCell->column, y0 = anchorCell->row;
        result.store = dynamic_cast<CItemBuild*>(anchorCell->GetItem(0));
        // Left of the store, in front of it, right of it.
        const struct {
            int32_t x, y, columns, rows;
        } strips[3] = {{x0 - 1, y0, 1, 3}, {x0 - 1, y0 + 2, 5, 1}, {x0 + 4, y0, 1, 3}};
        for (const auto& strip : strips)
            for (int32_t x = strip.x; x < strip.x + strip.columns; ++x)
                for (int32_t y = strip.y; y < strip.y + strip.rows; ++y) {
                    CMapCell* c = CellAt(grid, x, y);
                    // A cell counts as free when it is in the grid, has no visitor, is not
                    // reserved, and is empty, a hole or a road.
                    if (!c || c->visitor || c->reserved) continue;
                    if (c->occClass != CMapCell::kEmpty && c->occClass != CMapCell::kHole && c->occId != kRoad)
                        continue;
                    // The first free cell in strip order wins; with none, found stays false and
                    // freeCell null.
                    result.found = true;
                    result.freeCell = c;
                    return result;
                }
        return result;
    }
    CMapCell* anchorCell = PeekAnchor(cell, GardenGrid::kSelectTile);
    const int32_t x0 = anchorCell->column, y0 = anchorCell->row;
    switch (g) {
        case kShovel: {
            CPointerLink* pointer = CPointerLink::Get();
            // The shovel needs the pointer's hover marker visible as well as all four cells empty;
            // with no pointer link it always fails.
            const bool hover = pointer && pointer->IsHoverMarkerVisible();
            result.found = AllPass(grid, x0, y0, 2, 2, [hover](CMapCell* c, int32_t, int32_t) {
                return c->occClass == CMapCell::kEmpty && hover;
            });
            break;
        }
        case kSeeds:
            result.found = AllPass(grid, x0, y0, 2, 2,
                                   [](CMapCell* c, int32_t, int32_t) { return c->occClass == CMapCell::kHole; });
            break;
        case kBricks:
            result.found = AllPass(grid, x0, y0, 2, 2, [](CMapCell* c, int32_t, int32_t) {
                return c->occClass == CMapCell::kHole || c->occId == kRoad;
            });
            break;
        case kSprout: {
            auto noTerrain = [](CMapCell* c, int32_t, int32_t) { return c->terrain == 0; };
            // A tree may stand in the centre cells only when the item on the anchor is dead.
            const bool anchorDead = CPlantHooks::IsDead(anchorCell->GetItem(0));
            auto centre = [anchorDead](CMapCell* c, int32_t, int32_t) {
                return c->occClass == CMapCell::kHole || (c->occCategory == kTrees && anchorDead);
            };
            auto ring = [](CMapCell* c, int32_t x, int32_t y) {
                // The 4-by-3 ring around the 2-by-2 centre must lie within x 2..73 and y from 4,
                // and no cell in it may be a building unless its id is the road's or 55.
                return x >= 2 && x <= 73 && y >= 4 &&
                       !(c->occClass == CMapCell::kBuilding && c->occId != kRoad && c->occId != 55);
            };
            // No other tree's cross reaches the new one's, which lies wholly
            // in the grid.
            bool crossFree = true;
            // Each cross rectangle, offset from the anchor, must have terrain 0 everywhere; a
            // rectangle reaching outside the grid fails.
            for (const garden::CellRect& r : garden::kTreeCross)
                crossFree = crossFree && AllPass(grid, x0 + r.dx, y0 + r.dy, r.columns, r.rows, noTerrain);
            result.found =
                crossFree && AllPass(grid, x0, y0, 2, 2, centre) && AllPass(grid, x0 - 1, y0 - 1, 4, 3, ring);
            break;
        }
        default:
            // Other carried categories need no free cells.
            result.found = true;
            break;
    }
    return result;
}

}  // namespace

bool PeekWorkCells(CMapCell* grid, int32_t g, CMapCell* cell, bool storeMode) {
    // A null grid or cell is answered false without searching.
    if (!grid || !cell) return false;
    return SearchWorkCells(grid, g, cell, storeMode).found;
}

bool FindWorkCells(CMapCell* grid, int32_t g, CMapCell* cell, bool storeMode) {
    if (!grid || !cell) return false;
    const CWorkCells result = SearchWorkCells(grid, g, cell, storeMode);
    // The search leaves the selection on the anchor it searched from.
    CGameWindowState::Instance()->grid.SelectCell(
        WorkCellPoint(cell), result.aroundStore ? GardenGrid::kSelectWide : GardenGrid::kSelectTile);
    if (result.aroundStore) {
        // The free cell becomes the store state's target (the store's own
        // search wants none); the store remembers whether it had one.
        if (result.freeCell && g != kStores)
            if (CGardenerStateLink* link = CGardenerStateLink::Get()) link->AddPickSellTarget(result.freeCell);
        // The store's flag is set on every store search, true when no free cell was found.
        if (result.store) result.store->noFreePlace = !result.found;
    }
    return result.found;
}

bool WorkCellsFor(bool (*search)(CMapCell*, int32_t, CMapCell*, bool), CMapCell* grid, const CItemDesc& p,
                  const CItemDesc& t, CMapCell* cell) {
    // The cases are tried in order: a shovel on anything but a store, seeds or a sprout on a hole,
    // bricks on a hole, road or high grass, then a store.
    if ((p.category == kShovel && t.category != kStores) ||
        (t.classCode == CItem::kHole && (p.category == kSeeds || p.category == kSprout)))
        return search(grid, p.category, cell, false);
    if (p.category == kBricks && (t.classCode == CItem::kHole || t.id == kRoad || t.id == kHighGrass))
        return search(grid, kBricks, cell, false);
    if (t.category == kStores)
        return p.classCode != 0 && !IsGood(p.category) ? search(grid, p.category, cell, true) : true;
    return false;
}

// Each build starts with an empty list of kept cells, so SaveCell keeps each cell once for this
// click only. The click count and lastIndex go up before AddRecord, which expects lastIndex
// already raised. The target and predicted tool descriptors are set before the work-cell search,
// which reads both and targetCell; the approach comes last.
void CPlayerActionManager::BeginCommand(CMapCell* grid) {
    CGardenerLink* link = CGardenerLink::Get();
    mPending.clear();
    ++clickCount;
    ++lastIndex;
    UpdateTargetDesc();
    UpdateCarriedItem(link && gardener ? link->GetCarriedItem(gardener) : nullptr);
    workCellsFound = WorkCellsFor(FindWorkCells, grid, carriedDesc, targetDesc, targetCell);
    UpdateApproachMode();
}

void CPlayerActionManager::QueueDrop() {
    // The tool is written into the cell first, so AddRecord hands the kept cell to the drop
    // record.
    PutCarriedTool(targetCell);
    AddRecord(kActionDrop);
}

void CPlayerActionManager::QueuePickUp() {
    if (ExchangePasses(carriedDesc)) {
        // The carried tool takes the picked tool's place at the cell's occupant size; otherwise
        // the under layer comes back and the tool entry is cleared.
        WriteOccupant(targetCell, CItem::kTool, carriedDesc.category, carriedDesc.id, targetCell->occSize);
        WriteTool(targetCell, carriedDesc.value1, carriedDesc.value2);
    } else {
        WriteOccupant(targetCell, targetCell->underClass, targetCell->underCategory, targetCell->underId,
                      targetCell->underSize);
        WriteTool(targetCell, -1, -1);
    }
    stashDesc = targetDesc;
    AddRecord(kActionPick);
}

void CPlayerActionManager::QueueTakeGoods() {
    if (CGardenerStateLink* link = CGardenerStateLink::Get(); link && ExchangePasses(carriedDesc))
        if (CMapCell* w = link->GetPickSellTarget()) PutCarriedTool(w);
    stashDesc = targetDesc;
    AddRecord(kActionTakeGoods);
}

void CPlayerActionManager::QueueWalk() {
    CGameWindowState* garden = CGameWindowState::Instance();
    garden->grid.SelectCell(clickPos, GardenGrid::kSelectWorld);
    targetCell = garden->grid.selectedCell;
    approachMode = 0;
    // A walk straight after a walk only retargets the older one: its reservation is released, and
    // lowering clickCount and lastIndex undoes BeginCommand's increments, so no new record is
    // added.
    if (clickCount > 1 && lastRecord && lastRecord->code == kActionWalk) {
        // The click only moves the destination of the walk before it.
        MarkReservation(lastRecord, false);
        lastRecord->clickPos = clickPos;
        lastRecord->cell = targetCell;
        lastRecord->carriedDesc = carriedDesc;
        lastRecord->targetDesc = targetDesc;
        --clickCount;
        --lastIndex;
        walkMerged = true;
        walkMergedMarker = true;
    } else {
        AddRecord(kActionWalk);
    }
}

void CPlayerActionManager::PredictAfter(const CActionRecord& record) {
    // The prediction is changed in place in carriedDesc.
    CItemDesc& p = carriedDesc;
    switch (record.code) {
        case kActionDrop:
        case kActionEmptyBag:
            p = CItemDesc();
            usedUpDesc = CItemDesc();
            break;
        case kActionSow:
        case kActionWaterPlant:
        case kActionPlant:
        case kActionRepairRoad:
        case kActionServe:
            --p.value1;
            // A watering can stays in hand when it runs dry.
            if (record.code != kActionWaterPlant && p.value1 < 1) {
                usedUpDesc = p;
                p.classCode = p.category = p.id = 0;
                p.value2 = -1;
            }
            break;
        case kActionPickLitter:
            // Picking litter raises the bag's count with no limit checked here.
            ++p.value1;
            break;
        case kActionRefill:
            // A refill fills the tool to its capacity.
            p.value1 = p.value2;
            break;
        default:
            break;
    }
}

void CPlayerActionManager::FinishCommand() {
    mPending.clear();
    CActionRecord* record = GetCurrentAction();
    if (!record) return;
    PredictAfter(*record);
    // The top item's reservations are counted, so several records on one item each hold one.
    if (CItem* top = record->cell ? record->cell->GetItem(0) : nullptr) {
        ++top->reservations;
        top->reserved = true;
    }
    MarkReservation(record, true);
    CGameWindowState* garden = CGameWindowState::Instance();
    if (garden && garden->tutorial.on && garden->tutorial.cell) {
        if (CMarkerLink* markers = CMarkerLink::Get()) {
            if (markers->HasTutorialArrow()) markers->HideTutorialArrow();
            if (markers->HasPointEffect()) markers->HidePointEffect();
        }
    }
    CGardenerStateLink* link = CGardenerStateLink::Get();
    // The queue starts only when no state runs: the next record becomes current and the wait state
    // is entered on its cell, or on none.
    if (!state && link) {
        currentRecord = NextAction();
        recordStarted = true;
        state = link->GetState(EGardenerState::kWait);
        if (state) state->Enter(gardener, currentRecord ? currentRecord->cell : nullptr);
    }
}
