// CPlayerActionManager: the queue's life, update and state, the target
// descriptor, pre-writing and restoring cells, reservations, cancel and
// undo.
#include "game/world/grid/CPlayerActionManager.h"

#include <algorithm>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CState.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {
CPlayerActionManager* gQueue = nullptr;

constexpr int32_t kTrees = 21;
constexpr int32_t kFlowers = 20;
constexpr int32_t kBushes = 22;
constexpr int32_t kGrass = 23;

// The cell selected at (x, y) in cell coordinates with the mode.
CMapCell* Select(CMapCell* cell, int32_t mode) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !cell) return cell;
    garden->grid.SelectCell(TVec2(float(cell->column), float(cell->row)), mode);
    return garden->grid.selectedCell;
}

// The commands whose cells are given back when they are cancelled or undone.
bool RestoresCells(int32_t code) {
    return code == kActionPick || code == kActionTakeGoods || code == kActionServe || code == kActionDrop ||
           code == kActionDig || code == kActionSow || code == kActionPlant;
}

// Calls the action on every cell of the rectangle that lies in the grid.
template <typename F>
void ForRect(CMapCell* grid, int32_t x0, int32_t y0, int32_t columns, int32_t rows, F f) {
    for (int32_t x = x0; x < x0 + columns; ++x)
        for (int32_t y = y0; y < y0 + rows; ++y)
            if (garden::IsInGrid(x, y)) f(&grid[garden::CellIndex(x, y)]);
}

// The cells of a tree's cross around the anchor (x0, y0), each once.
template <typename F>
void ForCross(CMapCell* grid, int32_t x0, int32_t y0, F f) {
    garden::ForEachTreeCrossCell(x0, y0, [&](int32_t x, int32_t y) { f(&grid[garden::CellIndex(x, y)]); });
}

}  // namespace

CPlayerActionManager::CPlayerActionManager() {
    if (CGameWindowState* garden = CGameWindowState::Instance()) gardener = garden->gardener;
    for (auto& entry : toolTable) entry[0] = entry[1] = -1;
}

CPlayerActionManager::~CPlayerActionManager() {
    for (CActionRecord* record : records) delete record;
}

CPlayerActionManager* CPlayerActionManager::Instance() {
    if (!gQueue) gQueue = new CPlayerActionManager();
    return gQueue;
}

void CPlayerActionManager::Release() {
    if (!gQueue) return;
    // One call releases all of the gardener's states, the serving state
    // among them, so that the next garden starts with none of them.
    if (CGardenerStateLink* link = CGardenerStateLink::Get()) link->ReleaseStates();
    for (CActionRecord* record : gQueue->records) delete record;
    gQueue->records.clear();
    gQueue->gardener = nullptr;
    gQueue->state = nullptr;
    gQueue->targetCell = nullptr;
    gQueue->carriedItem = nullptr;
    gQueue->currentRecord = nullptr;
    gQueue->lastRecord = nullptr;
    delete gQueue;
    gQueue = nullptr;
}

CActionRecord* CPlayerActionManager::GetCurrentAction() const {
    if (lastIndex < 0 || lastIndex >= int32_t(records.size())) return nullptr;
    return records[size_t(lastIndex)];
}

void CPlayerActionManager::MarkCell(int32_t x, int32_t y, int32_t quantity, int32_t capacity) {
    if (!garden::IsInGrid(x, y)) return;
    toolTable[garden::CellIndex(x, y)][0] = quantity;
    toolTable[garden::CellIndex(x, y)][1] = capacity;
}

void CPlayerActionManager::ClearCell(int32_t x, int32_t y) { MarkCell(x, y, -1, -1); }

bool CPlayerActionManager::StateIs(int32_t which) const {
    CGardenerStateLink* link = CGardenerStateLink::Get();
    return state && link && state == link->GetState(EGardenerState(which));
}

bool CPlayerActionManager::AwaitsAnswer() const { return StateIs(int32_t(EGardenerState::kChooseDigDrop)); }

// ---------------------------------------------------------------- update

void CPlayerActionManager::Update(CMapCell* grid) {
    if (state) {
        UpdateTreeTile(grid);
        CActionRecord* record = currentRecord;
        const bool fills = record && (record->code == kActionSow || record->code == kActionPlant);
        if (record && record->index != -1 && record->cell &&
            (((record->code == kActionDig || fills) && StateIs(int32_t(EGardenerState::kBuild))) ||
             (record->code == kActionWaterPlant && StateIs(int32_t(EGardenerState::kPreserve))))) {
            record->index = -1;
            // A grown flower or bush stands one row lower than its tile; the
            // hole a dig-up leaves under one, which a filling queued on the
            // plant's row waits for, lies in the tile's upper row.
            if (record->targetDesc.category == kFlowers || record->targetDesc.category == kBushes || fills) {
                const int32_t ax = garden::TileAnchor(record->cell->column);
                const int32_t ay = garden::TileAnchor(record->cell->row);
                CMapCell* a = &grid[garden::CellIndex(ax, ay)];
                CMapCell* b = &grid[garden::CellIndex(ax, ay + 1)];
                if (!a->GetItem(0) && b->GetItem(0))
                    record->cell = b;
                else if (a->GetItem(0) && !b->GetItem(0))
                    record->cell = a;
            }
        }
        state->Execute(gardener, currentRecord ? currentRecord->cell : nullptr);
    }
    if (CGardenerLink* link = CGardenerLink::Get(); link && gardener) link->PlayActionAnimation(gardener);
}

void CPlayerActionManager::ChangeState(CState* next) {
    CMapCell* cell = currentRecord ? currentRecord->cell : nullptr;
    if (state) state->Exit(gardener);
    state = next;
    if (state) state->Enter(gardener, cell);
}

void CPlayerActionManager::ResetQueue() {
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->ForgetChoiceButtons();
    currentIndex = -1;
    lastIndex = -1;
    clickCount = 0;
    ClearRecords();
    stopRequested = false;
    lastRecord = nullptr;
    state = nullptr;
}

CActionRecord* CPlayerActionManager::NextAction() {
    ++currentIndex;
    if (records.empty() || currentIndex >= int32_t(records.size()) || stopRequested) {
        ResetQueue();
        return nullptr;
    }
    if (currentIndex > 0) {
        --lastIndex;
        --currentIndex;
        EraseRecord(currentIndex);
        return records[size_t(currentIndex)];
    }
    CActionRecord* first = records.front();
    const CItem* top = first->cell ? first->cell->GetItem(0) : nullptr;
    if (first->code == kActionWaterPlant && top && top->classCode == CItem::kPlant && CPlantHooks::IsDead(top)) {
        // The plant died meanwhile: the watering is dropped, and with it
        // its reservations, which nothing would release any more; the
        // player is told why.
        CMessageLink::WarnOrder("PlantDead");
        MarkReservation(first, false);
        ReleaseTopItem(first, false);
        EraseRecord(0);
        ResetQueue();
        return nullptr;
    }
    return first;
}

void CPlayerActionManager::AddRecord(int32_t code) {
    auto* record = new CActionRecord();
    records.push_back(record);
    record->code = code;
    record->clickPos = clickPos;
    record->cell = targetCell;
    record->approachMode = approachMode;
    record->carriedDesc = carriedDesc;
    record->targetDesc = targetDesc;
    record->index = lastIndex;
    record->digMode = digMode;
    record->saved = std::move(mPending);
    mPending.clear();
}

void CPlayerActionManager::EraseRecord(int32_t i) {
    if (i < 0 || i >= int32_t(records.size())) return;
    auto found = std::find(records.begin(), records.end(), records[size_t(i)]);
    CActionRecord* record = *found;
    if (currentRecord == record) currentRecord = nullptr;
    if (lastRecord == record) lastRecord = nullptr;
    record->cell = nullptr;
    delete record;
    records.erase(found);
}

void CPlayerActionManager::ClearRecords() {
    while (!records.empty()) EraseRecord(0);
}

// ------------------------------------------------------------ prediction

CItemDesc CPlayerActionManager::DescribeCell(const CMapCell* cell) const {
    CItemDesc desc;
    if (!cell || cell->occClass == CMapCell::kEmpty) return desc;
    desc.classCode = cell->occClass;
    desc.category = cell->occCategory;
    desc.id = cell->occId;
    if (cell->occClass == CMapCell::kTool) {
        const int32_t index = garden::CellIndex(cell->column, cell->row);
        desc.value1 = toolTable[index][0];
        desc.value2 = toolTable[index][1];
    }
    // Only a tool has a quantity and a capacity; a value kept from an
    // earlier target would be written back into the tool table when the
    // command is undone.
    return desc;
}

void CPlayerActionManager::UpdateTargetDesc() { targetDesc = DescribeCell(targetCell); }

// ----------------------------------------------------- writing the cells

CCellSnapshot CPlayerActionManager::SnapshotOf(CMapCell* cell) const {
    CCellSnapshot kept;
    kept.cell = cell;
    cell->GetOccupant(kept.occupant);
    cell->GetUnder(kept.under);
    kept.terrain = cell->terrain;
    kept.digOrdered = cell->digOrdered;
    const int32_t index = garden::CellIndex(cell->column, cell->row);
    kept.tool[0] = toolTable[index][0];
    kept.tool[1] = toolTable[index][1];
    return kept;
}

void CPlayerActionManager::SaveCell(CMapCell* cell) {
    if (!cell) return;
    for (const CCellSnapshot& kept : mPending)
        if (kept.cell == cell) return;
    mPending.push_back(SnapshotOf(cell));
}

void CPlayerActionManager::PutBack(CActionRecord* record) {
    // Newest change first within the record, so a cell kept twice ends as
    // it was first.
    for (auto kept = record->saved.rbegin(); kept != record->saved.rend(); ++kept) {
        CMapCell* cell = kept->cell;
        cell->SetOccupant(kept->occupant);
        cell->SetUnder(kept->under);
        cell->terrain = kept->terrain;
        cell->digOrdered = kept->digOrdered;
        MarkCell(cell->column, cell->row, kept->tool[0], kept->tool[1]);
    }
    // A later record that kept one of these cells kept this record's
    // planned result; what it must give back is now the cell as it was.
    auto at = std::find(records.begin(), records.end(), record);
    if (at != records.end())
        for (auto later = at + 1; later != records.end(); ++later)
            for (CCellSnapshot& theirs : (*later)->saved)
                for (const CCellSnapshot& mine : record->saved)
                    if (theirs.cell == mine.cell) theirs = mine;
    record->saved.clear();
}

void CPlayerActionManager::WriteKeepingLaterPlans(const std::function<void()>& write) {
    // Each cell a later record planned: its plan as it stands, and the
    // snapshot the first of those records kept (the cell as the orders up
    // to the running one leave it).
    struct Plan {
        CCellSnapshot planned;
        CCellSnapshot* left;
    };
    std::vector<Plan> plans;
    auto running = std::find(records.begin(), records.end(), currentRecord);
    if (running != records.end())
        for (auto later = running + 1; later != records.end(); ++later)
            for (CCellSnapshot& kept : (*later)->saved) {
                const bool known =
                    std::any_of(plans.begin(), plans.end(), [&](const Plan& p) { return p.planned.cell == kept.cell; });
                if (!known) plans.push_back(Plan{SnapshotOf(kept.cell), &kept});
            }
    // The running command finds the cells as it planned them (a tool it
    // puts down where a later order takes it again finds its own plan, not
    // that order's)...
    auto restore = [this](CMapCell* cell, const CCellSnapshot& from) {
        cell->SetOccupant(from.occupant);
        cell->SetUnder(from.under);
        MarkCell(cell->column, cell->row, from.tool[0], from.tool[1]);
    };
    for (const Plan& plan : plans) restore(plan.planned.cell, *plan.left);
    write();
    // ... what it wrote is what those orders give back when they are called
    // off, and their plans stand again.
    for (const Plan& plan : plans) {
        const CCellSnapshot made = SnapshotOf(plan.planned.cell);
        std::copy(std::begin(made.occupant), std::end(made.occupant), plan.left->occupant);
        std::copy(std::begin(made.under), std::end(made.under), plan.left->under);
        std::copy(std::begin(made.tool), std::end(made.tool), plan.left->tool);
        restore(plan.planned.cell, plan.planned);
    }
}

void CPlayerActionManager::WriteOccupant(CMapCell* cell, int32_t classCode, int32_t category, int32_t id,
                                         int32_t size) {
    SaveCell(cell);
    cell->occClass = classCode;
    cell->occCategory = category;
    cell->occId = id;
    cell->occSize = size;
}

void CPlayerActionManager::WriteTool(CMapCell* cell, int32_t quantity, int32_t capacity) {
    SaveCell(cell);
    MarkCell(cell->column, cell->row, quantity, capacity);
}

void CPlayerActionManager::PutCarriedTool(CMapCell* cell) {
    SaveCell(cell);
    if (cell->HasOccupant() || cell->occCategory || cell->occId || cell->occSize) {
        cell->underClass = cell->occClass;
        cell->underCategory = cell->occCategory;
        cell->underId = cell->occId;
        cell->underSize = cell->occSize;
    }
    WriteOccupant(cell, carriedDesc.classCode, carriedDesc.category, carriedDesc.id, garden::kSizeOneCell);
    WriteTool(cell, carriedDesc.value1, carriedDesc.value2);
}

void CPlayerActionManager::PrewriteOccupants(int32_t classCode, int32_t category, int32_t id, CMapCell* grid) {
    if (!targetCell) return;
    const int32_t pc = carriedDesc.category;
    int32_t size = garden::kSizeOneCell;
    int32_t x0 = targetCell->column, y0 = targetCell->row;
    if (pc >= 11 && pc <= 14) {
        size = garden::kSizeTile;
        CMapCell* origin = targetCell;
        CMapCell* a = Select(origin, GardenGrid::kSelectTile);
        CMapCell* b = Select(origin, GardenGrid::kSelectTileBelow);
        const CItem* bTop = b ? b->GetItem(0) : nullptr;
        const bool grownBelow = bTop && bTop->classCode == CItem::kPlant && bTop->stage >= 3;
        targetCell = (a && !a->GetItem(0) && grownBelow) ? b : a;
        CMapCell* anchor = Select(origin, GardenGrid::kSelectTile);
        x0 = anchor->column;
        y0 = anchor->row;
    }
    if (pc == 13) {
        ForCross(grid, x0, y0, [&](CMapCell* cell) {
            const bool centre = cell->column >= x0 && cell->column <= x0 + 1 && cell->row >= y0 && cell->row <= y0 + 1;
            if (centre) WriteOccupant(cell, classCode, category, id, size);
            if (cell->terrain == 0) {
                SaveCell(cell);
                cell->terrain = category;
            }
        });
        return;
    }
    ForRect(grid, x0, y0, 2, 2, [&](CMapCell* cell) { WriteOccupant(cell, classCode, category, id, size); });
}

void CPlayerActionManager::RestoreOccupants(CActionRecord* record, CMapCell* grid) {
    (void)grid;
    if (!record) return;
    const int32_t code = record->code;
    if (code != kActionPick && code != kActionTakeGoods && code != kActionDrop && code != kActionServe)
        targetCell = Select(record->cell, GardenGrid::kSelectTile);
    const CItemDesc& target = record->targetDesc;
    if (code == kActionDig && record->cell &&
        (target.category == kFlowers || target.category == kBushes || target.category == kTrees ||
         target.category == kGrass || target.id == 51 ||
         (target.classCode == 0 && StateIs(int32_t(EGardenerState::kChooseDigDrop))))) {
        record->cell->digOrdered = false;
        if (CGardenerStateLink* link = CGardenerStateLink::Get()) link->RemoveBuildTarget(targetCell);
    }
    if (code == kActionTakeGoods) {
        if (CGardenerStateLink* link = CGardenerStateLink::Get()) {
            link->ClearPickSellTargets();
            link->ResetPickSellIndex();
        }
    }
    if (code == kActionServe) {
        if (record->cell && record->cell->visitor)
            if (CVisitorRecordLink* visitors = CVisitorRecordLink::Get())
                visitors->ClearServeMarks(record->cell->visitor);
        if (CGameWindowState* garden = CGameWindowState::Instance()) garden->grid.visitorTarget = nullptr;
    }
    // The cells, their tool-table entries, terrain and dig marks as they
    // were before the command wrote into them.
    PutBack(record);
}

// ---------------------------------------------------------- reservations

void CPlayerActionManager::MarkReservation(CActionRecord* record, bool reserve) {
    if (!record || !record->cell) return;
    CMapCell* grid = nullptr;
    if (CGameWindowState* garden = CGameWindowState::Instance()) grid = garden->grid.cells;
    if (!grid) return;
    CReservedArea& area = record->reservedArea;
    if (!reserve) {
        // The cells this record reserved, released once.
        ForRect(grid, area.x, area.y, area.columns, area.rows, [](CMapCell* cell) {
            cell->reservations = std::max(0, cell->reservations - 1);
            if (cell->reservations == 0) cell->reserved = false;
        });
        area = CReservedArea();
        return;
    }
    if (area.columns > 0) MarkReservation(record, false);  // reserved twice: the old area goes first
    int32_t mode = -1, columns = 1, rows = 1;
    const int32_t ti = record->targetDesc.id;
    switch (record->code) {
        case kActionDig:
        case kActionPlant:
        case kActionSow:
        case kActionWaterPlant:
        case kActionRepairRoad:
        case kActionRefill:
            mode = GardenGrid::kSelectTile, columns = rows = 2;
            break;
        case kActionClean:
            if (ti == 47 || ti == 48 || ti == 49)
                mode = GardenGrid::kSelectTile, columns = rows = 2;
            else if (ti == 40)
                mode = GardenGrid::kSelectSmallFountain, columns = rows = 4;
            else if (ti == 41)
                mode = GardenGrid::kSelectBigFountain, columns = rows = 8;
            break;
        case kActionTakeGoods:
            mode = GardenGrid::kSelectWide, columns = 4, rows = 2;
            break;
        default:
            break;
    }
    CMapCell* anchor = mode < 0 ? record->cell : Select(record->cell, mode);
    area = CReservedArea{anchor->column, anchor->row, columns, rows};
    ForRect(grid, area.x, area.y, columns, rows, [](CMapCell* cell) {
        ++cell->reservations;
        cell->reserved = true;
    });
}

void CPlayerActionManager::ReleaseTopItem(CActionRecord* record, bool clearAll) {
    CItem* top = record && record->cell ? record->cell->GetItem(0) : nullptr;
    if (!top) return;
    if (clearAll)
        top->reservations = 0;
    else if (top->reservations > 0)
        --top->reservations;
    if (top->reservations == 0) top->reserved = false;
}

void CPlayerActionManager::ReleaseTargetItem() {
    MarkReservation(currentRecord, false);
    ReleaseTopItem(currentRecord, false);
}

void CPlayerActionManager::UndoCurrentAction(CMapCell* grid) {
    CActionRecord* record = currentRecord;
    if (!record) return;
    if (RestoresCells(record->code)) RestoreOccupants(record, grid);
    MarkReservation(record, false);
    ReleaseTopItem(record, true);
}

void CPlayerActionManager::CancelQueued(CMapCell* grid, bool cancelAll) {
    if (records.empty()) return;
    CPointerLink* pointer = CPointerLink::Get();
    const bool dropChoice = pointer && pointer->IsDropChoiceShowing();
    CMarkerLink* markers = CMarkerLink::Get();
    const bool keepFirst = (records.size() > 1 || stopRequested || !dropChoice) && !cancelAll;
    const size_t start = keepFirst ? 1 : 0;
    const size_t count = records.size();
    if (start >= count) {
        lastRecord = GetCurrentAction();
        return;
    }
    const bool walking = StateIs(int32_t(EGardenerState::kWait)) || StateIs(int32_t(EGardenerState::kMove));
    for (size_t i = start; i < count; ++i) {
        CActionRecord* record = records[i];
        if (markers) {
            const int32_t position = stopRequested && markers->GetActionMarkerCount() >= 2 && walking ? 1 : 0;
            if (position == 0 && i == count - 1) markers->RemoveActionMarker(0);
            markers->RemoveActionMarker(position);
        }
        if (RestoresCells(record->code) &&
            std::find(undoneCells.begin(), undoneCells.end(), record->cell) == undoneCells.end())
            undoneCells.push_back(record->cell);
    }
    // What the cancelled commands wrote goes back newest first, so that
    // every cell ends as it was before the first of them; the side effects
    // of each (dig marks, store targets, visitor marks) follow the record.
    for (size_t i = count; i-- > start;)
        if (RestoresCells(records[i]->code)) RestoreOccupants(records[i], grid);
    for (size_t i = start; i < count; ++i) {
        MarkReservation(records[i], false);
        ReleaseTopItem(records[i], true);
    }
    for (size_t i = count; i-- > std::max<size_t>(start, 1);) {
        CActionRecord* record = records[i];
        if (currentRecord == record) currentRecord = nullptr;
        delete record;
        records.erase(records.begin() + std::ptrdiff_t(i));
        --lastIndex;
    }
    undoneCells.clear();
    lastRecord = GetCurrentAction();
    if (start == 1) {
        // The tool is predicted again from the running order alone: the
        // orders given next work with what it leaves, not with what the
        // called-off waterings, refills or sowings would have left.
        const CActionRecord& running = *records.front();
        carriedDesc = running.carriedDesc;
        if (carriedDesc.classCode != 0) usedUpDesc = CItemDesc();
        PredictAfter(running);
        const bool takes = running.code == kActionPick || running.code == kActionTakeGoods;
        stashDesc = takes ? running.targetDesc : CItemDesc();
    }
}
