// CPlayerActionManager::BuildCommand: one accepted click becomes one command
// record (the rules, the pre-writing, the effect on the predicted tool, the
// reservations and the start of the queue); FindWorkCells: whether the cells
// a command needs are free.
#include <initializer_list>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CState.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Tool categories.
constexpr int32_t kShovel = 11;
constexpr int32_t kSeeds = 12;
constexpr int32_t kSprout = 13;
constexpr int32_t kBricks = 14;
constexpr int32_t kSqueegee = 15;
constexpr int32_t kBag = 16;
constexpr int32_t kCan = 19;
// Target kinds.
constexpr int32_t kFlowers = 20;
constexpr int32_t kTrees = 21;
constexpr int32_t kBushes = 22;
constexpr int32_t kGrass = 23;
constexpr int32_t kBuilt = 31;
constexpr int32_t kStores = 33;
constexpr int32_t kRoad = 51;
constexpr int32_t kHighGrass = 111;

bool IsGood(int32_t category) { return category >= 21 && category <= 24; }
bool OneOf(int32_t v, std::initializer_list<int32_t> values) {
    for (int32_t value : values)
        if (v == value) return true;
    return false;
}

CMapCell* Select(CMapCell* cell, int32_t mode) {
    CGameWindowState* garden = CGameWindowState::Instance();
    garden->SelectCell(TVec2(float(cell->column), float(cell->row)), mode);
    return garden->grid.selectedCell;
}

CMapCell* CellAt(CMapCell* grid, int32_t x, int32_t y) {
    return garden::IsInGrid(x, y) ? &grid[garden::CellIndex(x, y)] : nullptr;
}

// Every cell of the rectangle passes the test (a cell outside the grid fails).
template <typename F>
bool AllPass(CMapCell* grid, int32_t x0, int32_t y0, int32_t columns, int32_t rows, F test) {
    for (int32_t x = x0; x < x0 + columns; ++x)
        for (int32_t y = y0; y < y0 + rows; ++y) {
            CMapCell* cell = CellAt(grid, x, y);
            if (!cell || !test(cell, x, y)) return false;
        }
    return true;
}

// A carried tool is put down in the cell instead of disappearing.
bool ExchangePasses(const CItemDesc& p) {
    if (p.classCode != CItem::kTool || IsGood(p.category)) return false;
    if (p.value2 == -1 || p.category == kCan) return true;
    if (p.category == kBag) return p.value1 != -1;
    return p.value1 >= 1;
}

// The target cell can take the carried tool.
bool DropCellPasses(const CItemDesc& p, const CItemDesc& t) {
    const bool freeGround = t.classCode == 0 || t.id == kRoad || t.id == kHighGrass;
    if (p.category == kSeeds || p.category == kSprout) return t.classCode != CItem::kHole && freeGround;
    if (p.category == kBricks) return freeGround;
    return freeGround || t.classCode == CItem::kHole;
}

// The dig gate of the tutorial and of the free game.
bool DigGateOpen(const CItemDesc& p, bool workCellsFound) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden->tutorial.on) return p.category == kShovel && workCellsFound;
    const TString step = garden->GetTutorialStep();
    const int32_t count = garden->tutorial.count;
    if (step == "HowToPlay") return p.category == kShovel && workCellsFound;
    if (step == "DigOneHole" || step == "DigThreeHoles") return true;
    if (step == "PlantTree") return count == 2;
    if (step == "BuildRoad") return count >= 2 && count <= 6;
    return false;
}

}  // namespace

bool FindWorkCells(CMapCell* grid, int32_t g, CMapCell* cell, bool storeMode) {
    if (!grid || !cell) return false;
    if (cell->occCategory == kStores && storeMode) {
        CMapCell* anchorCell = Select(cell, CGameWindowState::kSelectWide);
        const int32_t x0 = anchorCell->column, y0 = anchorCell->row;
        auto* store = dynamic_cast<CItemBuild*>(anchorCell->GetItem(0));
        // Left of the store, in front of it, right of it.
        const struct {
            int32_t x, y, columns, rows;
        } strips[3] = {{x0 - 1, y0, 1, 3}, {x0 - 1, y0 + 2, 5, 1}, {x0 + 4, y0, 1, 3}};
        for (const auto& strip : strips)
            for (int32_t x = strip.x; x < strip.x + strip.columns; ++x)
                for (int32_t y = strip.y; y < strip.y + strip.rows; ++y) {
                    CMapCell* c = CellAt(grid, x, y);
                    if (!c || c->visitor || c->reserved) continue;
                    if (c->occClass != CMapCell::kEmpty && c->occClass != CMapCell::kHole && c->occId != kRoad)
                        continue;
                    if (g != kStores)
                        if (CGardenerLink* link = CGardenerLink::Get()) link->AddPickSellTarget(c);
                    if (store) store->noFreePlace = false;
                    return true;
                }
        if (store) store->noFreePlace = true;
        return false;
    }
    CMapCell* anchorCell = Select(cell, CGameWindowState::kSelectTile);
    const int32_t x0 = anchorCell->column, y0 = anchorCell->row;
    switch (g) {
        case kShovel: {
            CPointerLink* pointer = CPointerLink::Get();
            const bool hover = pointer && pointer->IsHoverMarkerVisible();
            return AllPass(grid, x0, y0, 2, 2,
                           [hover](CMapCell* c, int32_t, int32_t) { return c->occClass == CMapCell::kEmpty && hover; });
        }
        case kSeeds:
            return AllPass(grid, x0, y0, 2, 2,
                           [](CMapCell* c, int32_t, int32_t) { return c->occClass == CMapCell::kHole; });
        case kBricks:
            return AllPass(grid, x0, y0, 2, 2, [](CMapCell* c, int32_t, int32_t) {
                return c->occClass == CMapCell::kHole || c->occId == kRoad;
            });
        case kSprout: {
            auto noTerrain = [](CMapCell* c, int32_t, int32_t) { return c->terrain == 0; };
            const bool anchorDead = CPlantHooks::IsDead(anchorCell->GetItem(0));
            auto centre = [anchorDead](CMapCell* c, int32_t, int32_t) {
                return c->occClass == CMapCell::kHole || (c->occCategory == kTrees && anchorDead);
            };
            auto ring = [](CMapCell* c, int32_t x, int32_t y) {
                return x >= 2 && x <= 73 && y >= 4 &&
                       !(c->occClass == CMapCell::kBuilding && c->occId != kRoad && c->occId != 55);
            };
            return AllPass(grid, x0, y0 - 2, 2, 2, noTerrain) && AllPass(grid, x0, y0, 2, 2, centre) &&
                   AllPass(grid, x0 - 2, y0, 6, 2, noTerrain) && AllPass(grid, x0, y0 + 2, 2, 2, noTerrain) &&
                   AllPass(grid, x0 - 1, y0 - 1, 4, 3, ring);
        }
        default:
            return true;
    }
}

bool CPlayerActionManager::BuildCommand(CMapCell* grid) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !grid || !targetCell) return false;
    CGardenerLink* link = CGardenerLink::Get();
    mPending.clear();
    ++clickCount;
    ++lastIndex;

    CItem* i0 = targetCell->GetItem(0);
    UpdateTargetDesc();
    UpdateCarriedItem(link && gardener ? link->GetCarriedItem(gardener) : nullptr);
    CItemDesc& p = carriedDesc;
    const CItemDesc t = targetDesc;

    if ((p.category == kShovel && t.category != kStores) ||
        (t.classCode == CItem::kHole && (p.category == kSeeds || p.category == kSprout)))
        workCellsFound = FindWorkCells(grid, p.category, targetCell, false);
    else if (p.category == kBricks && (t.classCode == CItem::kHole || t.id == kRoad || t.id == kHighGrass))
        workCellsFound = FindWorkCells(grid, kBricks, targetCell, false);
    else if (t.category == kStores)
        workCellsFound =
            p.classCode != 0 && !IsGood(p.category) ? FindWorkCells(grid, p.category, targetCell, true) : true;
    else
        workCellsFound = false;
    UpdateApproachMode();

    const bool dropCell = DropCellPasses(p, t);
    const bool canDropHere = p.classCode == CItem::kTool && p.category != kShovel && dropCell;
    auto* road = dynamic_cast<CItemBuild*>(i0);
    CVisitorLink* visitors = CVisitorLink::Get();
    const bool serving = targetCell->visitor && visitors && visitors->GetRecord(targetCell->visitor).awaitingService;
    const bool plantI0 = i0 && i0->classCode == CItem::kPlant;

    if (canDropHere && gardenstate::IsGardenerOnPointerCell()) {
        PutCarriedTool(targetCell);
        AddRecord(kActionDrop);
    } else if (t.classCode == CItem::kTool) {
        if (ExchangePasses(p)) {
            WriteOccupant(targetCell, CItem::kTool, p.category, p.id, targetCell->occSize);
            WriteTool(targetCell, p.value1, p.value2);
        } else {
            WriteOccupant(targetCell, targetCell->underClass, targetCell->underCategory, targetCell->underId,
                          targetCell->underSize);
            WriteTool(targetCell, -1, -1);
        }
        stashDesc = t;
        AddRecord(kActionPick);
    } else if (t.category == kStores && workCellsFound) {
        if (ExchangePasses(p) && link)
            if (CMapCell* w = link->GetPickSellTarget()) PutCarriedTool(w);
        stashDesc = t;
        AddRecord(kActionTakeGoods);
    } else if (canDropHere && lastRecord && lastRecord->cell == targetCell) {
        PutCarriedTool(targetCell);
        AddRecord(kActionDrop);
    } else if (DigGateOpen(p, workCellsFound)) {
        PrewriteOccupants(CItem::kHole, 200, 0, grid);
        AddRecord(kActionDig);
    } else if (p.category == kShovel && (t.category == kFlowers || t.category == kBushes || t.category == kTrees ||
                                         (t.category == kGrass && t.id == kHighGrass) ||
                                         (t.category == kBuilt && t.id == kRoad &&
                                          CItemBuild::IsFullRoadTile(targetCell->row, targetCell->column, grid)))) {
        PrewriteOccupants(CItem::kHole, t.id == kHighGrass ? 200 : 216, 0, grid);
        SaveCell(targetCell);
        targetCell->digOrdered = true;
        AddRecord(kActionDig);
        targetCell = Select(targetCell, CGameWindowState::kSelectTile);
        if (link) link->AddBuildTarget(targetCell);
    } else if (p.category == kSeeds && t.classCode == CItem::kHole && p.value1 >= 1 && workCellsFound) {
        if (const catalogue::Item* seed = catalogue::FindSeed(p.category, p.id))
            PrewriteOccupants(CItem::kPlant, seed->plantCategory, seed->plantId, grid);
        SaveCell(targetCell);
        targetCell->digOrdered = false;
        AddRecord(kActionSow);
    } else if (p.category == kBricks && t.classCode == CItem::kHole && p.value1 >= 1 && workCellsFound) {
        PrewriteOccupants(CItem::kBuilding, kBuilt, kRoad, grid);
        SaveCell(targetCell);
        targetCell->digOrdered = false;
        AddRecord(kActionPlant);
    } else if (p.category == kSprout && t.classCode == CItem::kHole && workCellsFound && p.value1 >= 1) {
        if (const catalogue::Item* sprout = catalogue::FindSeed(p.category, p.id))
            PrewriteOccupants(CItem::kPlant, sprout->plantCategory, sprout->plantId, grid);
        SaveCell(targetCell);
        targetCell->digOrdered = false;
        AddRecord(kActionPlant);
    } else if (p.category == kBricks && p.value1 >= 1 && t.category == kBuilt && t.id == kRoad && road &&
               road->awaitingRepair) {
        road->awaitingRepair = false;
        AddRecord(kActionRepairRoad);
    } else if (p.category == kCan && t.classCode == CItem::kPlant && p.value1 >= 1 &&
               ((!i0 && t.id != kHighGrass) || (plantI0 && i0->id != kHighGrass && !CPlantHooks::IsDead(i0)) ||
                (i0 && !plantI0))) {
        AddRecord(kActionWaterPlant);
    } else if (p.category == kCan && t.id == 56) {
        AddRecord(kActionRefill);
    } else if (p.category == kBag && t.classCode == CItem::kLitter && p.value1 != -1 && p.value1 < p.value2) {
        AddRecord(kActionPickLitter);
    } else if (p.category == kBag && p.value1 != -1 && (t.id == 53 || t.id == 54)) {
        AddRecord(kActionEmptyBag);
    } else if (p.category == kSqueegee && OneOf(t.id, {47, 48, 49, 40, 41})) {
        AddRecord(kActionClean);
    } else if (serving) {
        AddRecord(kActionServe);
    } else {
        garden->SelectCell(clickPos, CGameWindowState::kSelectWorld);
        targetCell = garden->grid.selectedCell;
        approachMode = 0;
        if (clickCount > 1 && lastRecord && lastRecord->code == kActionWalk) {
            // The click only moves the destination of the walk before it.
            MarkReservation(lastRecord, false);
            lastRecord->clickPos = clickPos;
            lastRecord->cell = targetCell;
            lastRecord->carriedDesc = p;
            lastRecord->targetDesc = t;
            --clickCount;
            --lastIndex;
            walkMerged = true;
            walkMergedMarker = true;
        } else {
            AddRecord(kActionWalk);
        }
    }
    mPending.clear();

    CActionRecord* record = GetCurrentAction();
    if (!record) return true;
    switch (record->code) {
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
            if (record->code != kActionWaterPlant && p.value1 < 1) {
                usedUpDesc = p;
                p.classCode = p.category = p.id = 0;
                p.value2 = -1;
            }
            break;
        case kActionPickLitter:
            ++p.value1;
            break;
        case kActionRefill:
            p.value1 = p.value2;
            break;
        default:
            break;
    }

    if (CItem* top = record->cell ? record->cell->GetItem(0) : nullptr) {
        ++top->reservations;
        top->reserved = true;
    }
    MarkReservation(record, true);
    if (garden->tutorial.on && garden->tutorial.cell) {
        if (CMarkerLink* markers = CMarkerLink::Get()) {
            if (markers->HasTutorialArrow()) markers->HideTutorialArrow();
            if (markers->HasPointEffect()) markers->HidePointEffect();
        }
    }
    if (!state && link) {
        currentRecord = NextAction();
        recordStarted = true;
        state = link->GetState(EGardenerState::kWait);
        if (state) state->Enter(gardener, currentRecord ? currentRecord->cell : nullptr);
    }
    return true;
}
