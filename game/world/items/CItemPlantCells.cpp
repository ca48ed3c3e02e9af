// CItemPlant on the grid: its 2 x 2 block, the point test, the joins of
// seeded holes and hedges, removal, the cover pass of trees, irrigation
// hooks, and the question a tree's and the lake's markers ask of the hand.
#include <algorithm>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemCells.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"

namespace {

// The class-code test comes before the dynamic_cast; the result is null for null and for
// non-plants.
const CItemPlant* AsPlant(const CItem* item) {
    return item && item->classCode == CItem::kPlant ? dynamic_cast<const CItemPlant*>(item) : nullptr;
}

// 20 and 22 are kFlower and kBush.
bool IsFlowerOrBush(const CItem* item) { return item->category == 20 || item->category == 22; }
// Only lawn (id 110) among grasses; high grass does not count.
bool IsLawn(const CItem* item) { return item->category == 23 && item->id == CItemPlant::kLawn; }
bool IsDead(const CItem* item) {
    const CItemPlant* plant = AsPlant(item);
    return plant && plant->dead;
}
bool IsLivingGrownBush(const CItem* item) {
    return item->classCode == CItem::kPlant && item->category == 22 && item->stage == 5 && !IsDead(item);
}
// What a seeded hole joins: an open hole, or a flower, bush or lawn still
// seeded.
bool JoinsSeededHole(const CItem* b) {
    // A hole joins unless it is closing.
    if (b->classCode == CItem::kHole) return !b->closing;
    return b->classCode == CItem::kPlant && b->stage == 1 && (IsFlowerOrBush(b) || IsLawn(b));
}

// The join rule of plants, A the item of the own cell and B of the neighbour.
bool PlantJoins(const CItem* a, const CItem* b) {
    // A seedling tree joins only while living; flower, bush and lawn seeds join at stage 1 even
    // dead, and at stage 2 only alive. A stage-5 bush, dead or not, joins only living stage-5
    // bushes, e.g. two adjacent living hedges join both ways.
    if (!a || !b || b->id == CMapCell::kRoadId || a->classCode != CItem::kPlant) return false;
    const bool seedKind = IsFlowerOrBush(a) || IsLawn(a);
    if (a->category == 21 && a->stage == 1 && !IsDead(a)) return JoinsSeededHole(b);
    if (seedKind && a->stage == 1) return JoinsSeededHole(b);
    if (seedKind && a->stage == 2 && !IsDead(a)) return JoinsSeededHole(b);
    if (a->category == 22 && a->stage == 5) return IsLivingGrownBush(b);
    return false;
}

// Cover pass bounds: columns 2 to 74, rows 4 to 76.
bool InCoverBounds(int32_t x, int32_t y) { return x >= 2 && x <= 74 && y >= 4 && y <= 76; }

}  // namespace

// Fills anchor rows row..row+1 (not TopRow), only cells with occSize 0, skipping off-grid cells;
// it always returns true.
bool CItemPlant::OccupyCells(int32_t row, int32_t column, CMapCell* grid) {
    for (int32_t y = row; y <= row + 1; ++y)
        for (int32_t x = column; x <= column + 1; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            CMapCell& cell = grid[garden::CellIndex(x, y)];
            if (cell.occSize == 0) items::WriteOccupant(cell, *this);
        }
    return true;
}

// For a stage-3 flower anchored at row 10, column 4, the hit block is rows 9-10, columns 4-5.
bool CItemPlant::ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) {
    const int32_t top = TopRow(row);
    return cellRow >= top && cellRow <= top + 1 && cellColumn >= column && cellColumn <= column + 1;
}

bool CItemPlant::ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) {
    const bool joined = PlantJoins(own ? own->item1 : nullptr, neighbour ? neighbour->item1 : nullptr);
    // The flag is written on the own cell only, and cleared when there is no join.
    if (own) own->joins[direction].flag = joined ? 1 : 0;
    return joined;
}

void CItemPlant::RemoveFromCells(int32_t row, int32_t column, CMapCell* grid, int32_t layer) {
    // The footprint stamps use the anchor cell, not TopRow.
    CPathManager::StampFootprint(column, row, &grid[garden::CellIndex(column, row)], CPathManager::kGround, 0);
    CPathManager::StampFootprint(column, row, &grid[garden::CellIndex(column, row)], CPathManager::kGround, 1);
    CPathManager::StampFootprint(column, row, &grid[garden::CellIndex(column, row)], CPathManager::kGroundFar, 2);
    // A grown flower or bush stands in the lower row of its block: clearing
    // rows row..row+1 would wipe the occupant of the block below.
    const int32_t top = TopRow(row);
    // Clearing the anchor's layer deletes this plant: nothing of it is used
    // after the loop starts.
    for (int32_t y = top; y <= top + 1; ++y)
        for (int32_t x = column; x <= column + 1; ++x) {
            if (!garden::IsInGrid(x, y)) continue;
            CMapCell& cell = grid[garden::CellIndex(x, y)];
            // A cell lying on high grass with no item2 passes false to ClearLayer; every other
            // cell passes true.
            const bool keepHighGrass = cell.underId == CMapCell::kHighGrassId && !cell.item2;
            items::ClearLayer(cell, layer, !keepHighGrass);
        }
}

// Does nothing unless removing and the garden exists. Five two-row bands, 2, 6, 10, 6 and 2
// columns wide, make a diamond around the tree.
void CItemPlant::UpdateTreeCover(int32_t row, int32_t column, bool removing) {
    if (!removing || !gardenstate::Exists()) return;
    struct Band {
        int32_t firstRow, firstColumn, lastColumn, crossFirst, crossLast;
    };
    const int32_t x = column, y = row;
    // Each band is two rows high; cross columns get their terrain cleared
    // (crossFirst > crossLast: none).
    const Band bands[] = {{y - 4, x, x + 1, 1, 0},
                          {y - 2, x - 2, x + 3, x, x + 1},
                          {y, x - 4, x + 5, x - 2, x + 3},
                          {y + 2, x - 2, x + 3, x, x + 1},
                          {y + 4, x, x + 1, 1, 0}};
    for (const Band& band : bands)
        for (int32_t cy = band.firstRow; cy <= band.firstRow + 1; ++cy)
            for (int32_t cx = band.firstColumn; cx <= band.lastColumn; ++cx) {
                if (!InCoverBounds(cx, cy)) continue;
                CMapCell* cell = gardenstate::Cell(cx, cy);
                // Cover never drops below 0, and tree cells keep theirs; cross cells lose their
                // terrain whatever they hold.
                if (cell->occCategory != kTree && cell->treeCover > 0) --cell->treeCover;
                if (cx >= band.crossFirst && cx <= band.crossLast) cell->terrain = 0;
            }
}

// A duplicate returns false and changes nothing; irrigationCount always mirrors the list size.
bool CItemPlant::AttachIrrigation(CItemBuild* irrigation) {
    if (std::find(irrigations.begin(), irrigations.end(), irrigation) != irrigations.end()) return false;
    irrigations.push_back(irrigation);
    irrigationCount = int32_t(irrigations.size());
    irrigated = true;
    return true;
}

bool CItemPlant::DetachIrrigation(CItemBuild* irrigation) {
    auto it = std::find(irrigations.begin(), irrigations.end(), irrigation);
    if (it == irrigations.end()) return false;
    irrigations.erase(it);
    irrigationCount = int32_t(irrigations.size());
    // irrigated is cleared only when the last irrigation goes.
    if (irrigationCount == 0) irrigated = false;
    return true;
}

void CItemPlant::HookToIrrigation(CMapCell* cell) {
    // Grass and orchids are never hooked.
    if (!cell || IsGrass() || IsOrchid()) return;
    // Each listed irrigation counts this plant once and starts when idle.
    for (CItemBuild* irrigation : cell->irrigators) {
        // Null and already hooked irrigations are skipped, so each counts this plant at most once.
        if (!irrigation || !AttachIrrigation(irrigation)) continue;
        ++irrigation->irrigatedPlants;
        if (!irrigation->irrigationRunning) {
            irrigation->StartIrrigationIfIdle();
            irrigation->irrigationRunning = true;
        }
    }
}

// Each irrigation's count is lowered but never below 0; the cell argument is ignored.
void CItemPlant::DetachFromIrrigation(CMapCell*) {
    for (CItemBuild* irrigation : irrigations)
        if (irrigation->irrigatedPlants > 0) --irrigation->irrigatedPlants;
    irrigations.clear();
    irrigationCount = 0;
    irrigated = false;
}

void CItemPlant::InstallHooks() {
    CPlantHooks& hooks = CPlantHooks::Get();
    // Through these hooks only the plant side changes; irrigatedPlants is left to the irrigation.
    hooks.attachIrrigation = [](CItem* item, CItemBuild* irrigation) {
        CItemPlant* plant = dynamic_cast<CItemPlant*>(item);
        return plant && plant->AttachIrrigation(irrigation);
    };
    hooks.detachIrrigation = [](CItem* item, CItemBuild* irrigation) {
        CItemPlant* plant = dynamic_cast<CItemPlant*>(item);
        return plant && plant->DetachIrrigation(irrigation);
    };
    // isDead is false for anything that is not a plant.
    hooks.isDead = [](const CItem* item) { return IsDead(item); };
    hooks.create = [](int32_t category, int32_t id) -> CItem* { return new CItemPlant(category, id); };
    // Gives a pointer into the plant's own zone list, or null for non-plants.
    hooks.zonesOf = [](CItem* item) -> std::vector<CZone*>* {
        CItemPlant* plant = dynamic_cast<CItemPlant*>(item);
        return plant ? &plant->zones : nullptr;
    };
    hooks.watcherCount = [](const CItem* item) {
        const CItemPlant* plant = AsPlant(item);
        return plant ? int32_t(plant->watchers.size()) : 0;
    };
    hooks.removeFromCells = [](CItem* item, int32_t row, int32_t column, CMapCell* grid, int32_t layer) {
        if (CItemPlant* plant = dynamic_cast<CItemPlant*>(item)) plant->RemoveFromCells(row, column, grid, layer);
    };
}

bool CItemPlant::HandShowsDragMarkers(const CHand& hand) {
    // An unknown kind finds no catalogue item, so neither test holds, and a one-cell hand still
    // shows the markers.
    const catalogue::Item* held = catalogue::Find(hand.kind.CStr());
    const bool trashCan = held && held->IsBuilding(CItemBuild::kTrashCan);
    const bool irrigation = held && held->IsBuilding(CItemBuild::kIrrigation);
    // An irrigation shows them at any footprint; a one-cell trash can does not.
    return (hand.footprint == garden::kSizeOneCell && !trashCan) || irrigation;
}
