// CItemGarbage: construction, footprint and update of a piece of litter.
#include "game/world/items/CItemGarbage.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/ItemCells.h"
#include "game/world/items/ItemKinds.h"

// The category is stored both in categoryCopy and in the base. When the kind table has no entry,
// animationName stays as the base left it.
CItemGarbage::CItemGarbage(int32_t category) : categoryCopy(category) {
    classCode = kLitter;
    this->category = category;
    if (const kinds::LitterKind* kind = kinds::FindLitterKind(category)) SetAnimationName(kind->animation);
    sizeValue = kinds::kLitterSize;
    updatePending = false;
    attractiveness = kinds::kLitterAttractiveness;
    // Litter takes no part in neighbour shapes.
    shapeCode = kNoShape;
}

CItemGarbage::~CItemGarbage() { ReleaseBalloon(); }

// Reads the layer 0 item of the litter's own cell. An empty layer gives false.
bool CItemGarbage::Update(int32_t row, int32_t column, CMapCell* grid) {
    const CItem* top = grid[garden::CellIndex(column, row)].GetItem(0);
    return top && top->LookFinished();
}

// On an occupied cell whose occupant may not lie under, the litter is not written but the result
// is still true. Otherwise the occupant is moved under first, so it is not overwritten.
bool CItemGarbage::OccupyCells(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell& cell = grid[garden::CellIndex(column, row)];
    if (cell.occSize != 0) {
        if (!items::OccupantCanLieUnder(cell)) return true;
        items::MoveOccupantUnder(cell);
    }
    items::WriteOccupant(cell, *this);
    return true;
}

// Passing true here, as opposed to the hole's false, is the only difference between the two
// clears.
void CItemGarbage::RemoveFromCell(CMapCell* cell, int32_t layer) { items::ClearLayer(*cell, layer, true); }
