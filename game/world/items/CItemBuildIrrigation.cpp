// CItemBuild's irrigation: its range, hooking and unhooking the plants in
// it, its phase timer and its wait, drop and play cycle.
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Cells the irrigation may touch: columns 2 to 74, rows 4 to 76.
bool InWateredBounds(int32_t x, int32_t y) { return x >= 2 && x <= 74 && y >= 4 && y <= 76; }

bool IsIrrigablePlant(const CItem* item) {
    return item && item->classCode == CItem::kPlant && item->category != 23 && item->category != 24;
}

// The plant a range cell stands for: its top item, or the top item of the
// cell below it (grown flowers and bushes stand one row lower); grass and
// orchids take no part.
CItem* PlantOf(CMapCell* grid, int32_t x, int32_t y) {
    if (CItem* top = grid[garden::CellIndex(x, y)].GetItem(0); IsIrrigablePlant(top)) return top;
    if (garden::IsInGrid(x, y + 1))
        if (CItem* below = grid[garden::CellIndex(x, y + 1)].GetItem(0); IsIrrigablePlant(below)) return below;
    return nullptr;
}

// The range: one cell per tile of the 5 x 5 tiles around the irrigation,
// column by column, rows inner.
template <typename Visit>
void ForEachRangeCell(const CMapCell* cell, Visit visit) {
    for (int32_t dx = -4; dx <= 4; dx += 2)
        for (int32_t dy = -4; dy <= 4; dy += 2) visit(cell->column + dx, cell->row + dy);
}

}  // namespace

void CItemBuild::SetIrrigationArea(CMapCell* cell) {
    CGameWindowState* state = CGameWindowState::Instance();
    if (!state) return;
    CMapCell* grid = state->grid.cells;
    ForEachRangeCell(cell, [&](int32_t x, int32_t y) {
        if (!InWateredBounds(x, y)) return;
        CMapCell& rangeCell = grid[garden::CellIndex(x, y)];
        if (rangeCell.occId == kIrrigation) return;
        rangeCell.irrigators.push_back(this);
        CItem* plant = PlantOf(grid, x, y);
        const auto attach = CPlantHooks::Get().attachIrrigation;
        // A plant already hooked to this irrigation is not counted again.
        if (plant && (!attach || attach(plant, this))) {
            if (!irrigationRunning) ArmIrrigationTimer();
            ++irrigatedPlants;
            irrigationRunning = true;
        }
    });
}

bool CItemBuild::ClearIrrigationArea(CMapCell* cell, CMapCell* grid, bool stop) {
    ForEachRangeCell(cell, [&](int32_t x, int32_t y) {
        if (InWateredBounds(x, y)) grid[garden::CellIndex(x, y)].RemoveIrrigator(this);
    });
    bool unhooked = false;
    ForEachRangeCell(cell, [&](int32_t x, int32_t y) {
        // Trees are unhooked too, though their cells are blocked ground.
        if (!InWateredBounds(x, y)) return;
        CItem* plant = PlantOf(grid, x, y);
        const auto detach = CPlantHooks::Get().detachIrrigation;
        // Only a plant this irrigation counted gives its count back.
        if (plant && (!detach || detach(plant, this))) {
            // Never below none: a negative count would keep it running.
            if (irrigatedPlants > 0) --irrigatedPlants;
            unhooked = true;
        }
    });
    irrigationIdle = false;
    if (stop) irrigationRunning = false;
    return unhooked;
}

void CItemBuild::ArmIrrigationTimer() {
    const CValuesRange* range = &values.irrigationPlay;
    if (irrigationFirstArm) {
        range = &values.irrigationWait;
        irrigationFirstArm = false;
    } else if (irrigationPhase == IrrigationPhase::kDrop) {
        range = &values.irrigationDrop;
    }
    irrigationDeadline = gardenstate::FromNow(gardenstate::RandomInt(range->min, range->max));
}

void CItemBuild::StartIrrigationIfIdle() {
    if (!irrigationRunning) ArmIrrigationTimer();
}

void CItemBuild::EnterIrrigationPhase(IrrigationPhase phase) {
    irrigationPhase = phase;
    irrigationSpraying = phase == IrrigationPhase::kPlay;
    ShowIrrigationPhase();
    if (CMarkerLink* markers = CMarkerLink::Get()) {
        // The interface draws the spray of every irrigation registered.
        if (irrigationSpraying)
            markers->AddItem(this);
        else
            markers->RemoveItem(this);
    }
}

void CItemBuild::IrrigationStep() {
    if (!irrigationRunning) return;
    const bool playing = irrigationPhase == IrrigationPhase::kPlay;
    const bool due = gardenstate::Clock() > irrigationDeadline;
    if (irrigatedPlants == 0) {
        // Without plants a play phase runs out, then the irrigation rests.
        if (playing && !due) return;
        irrigationIdle = true;
        irrigationRunning = false;
        if (playing) EnterIrrigationPhase(IrrigationPhase::kDrop);
        return;
    }
    if (!due) return;
    EnterIrrigationPhase(playing ? IrrigationPhase::kDrop : IrrigationPhase::kPlay);
    ArmIrrigationTimer();
}
