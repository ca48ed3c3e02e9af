// CGameLogic::CreateItem: the item factory, with its layer choice and lists.
#include "engine/foundation/TLog.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/screen/CGameWindowState.h"

// A null cell is checked before anything is built, so nothing is allocated and no layer is
// touched. An unknown class code, or a plant whose hook returns null, falls through to the second
// log with nothing placed.
CItem* CGameLogic::CreateItem(int32_t classCode, int32_t category, CMapCell* cell, int32_t id) {
    if (!cell) {
        Log("CreateItem: no cell for class %d, category %d, id %d", classCode, category, id);
        return nullptr;
    }
    CItem* item = nullptr;
    switch (classCode) {
        case CItem::kTool:
            item = new CItemTool(category, id);
            break;
        case CItem::kPlant:
            item = CPlantHooks::Create(category, id);
            break;
        case CItem::kBuilding:
            item = new CItemBuild(category, id);
            break;
        case CItem::kHole:
            item = new CItemHole(category);
            break;
        case CItem::kLitter:
            item = new CItemGarbage(category);
            break;
        default:
            break;
    }
    if (!item) {
        Log("CreateItem: no item of class %d, category %d, id %d was made", classCode, category, id);
        return nullptr;
    }
    // Example: a tool dropped on a cell whose item1 holds a plant. GetItem(0) is non-null and
    // onTop is true, so the tool goes to layer 2. A road, a fixed building, a hole or a plant
    // takes layer 0, which SetItem maps to item1. That slot is overwritten without the old item
    // being deleted.
    const bool onTop = classCode == CItem::kTool || classCode == CItem::kLitter ||
                       (classCode == CItem::kBuilding && category != CItemBuild::kFixed && id != CItemBuild::kRoad);
    cell->SetItem(item, cell->GetItem(0) && onTop ? 2 : 0);
    // Only the new item takes the class code and loses its reservation: a
    // fixed structure that keeps the top of the cell stays what it is.
    if (cell->GetItem(0) == item) {
        // A new item put into item1 under an existing item2 is not stamped here either, since
        // GetItem(0) then answers item2.
        item->classCode = classCode;
        item->reserved = false;
    }
    CGameWindowState* garden = CGameWindowState::Instance();
    // Without the garden state the item is placed in the cell but kept in neither list.
    if (!garden) return item;
    if (classCode == CItem::kHole || id == CItemBuild::kRoad ||
        (classCode == CItem::kPlant && category != 21 && id != CMapCell::kHighGrassId))
        garden->grid.items.push_back(item);
    // Tool categories 21 to 24 stay out of the ground-tool list.
    if (classCode == CItem::kTool && !(category >= 21 && category <= 24)) garden->grid.AddGroundTool(item);
    return item;
}

void CGameLogic::ReplaceGrassWithHole(CMapCell* cell, GardenGrid& garden) {
    CItem* item = cell ? cell->GetItem(1) : nullptr;
    if (!item) return;
    // Only category 23, id 110, from stage 2 on is swapped. Any other plant is left as it is.
    if (item->classCode == CItem::kPlant && item->category == 23 && item->id == 110 && item->stage >= 2) {
        // Sown lawn that died back: a hole takes its place and its shape.
        garden.RemoveItem(item);
        auto* hole = new CItemHole(216);
        cell->SetItem(hole, 0);
        if (CItem* top = cell->GetItem(0)) {
            top->classCode = CItem::kHole;
            top->reserved = false;
        }
        garden.items.push_back(hole);
        hole->replacedClass = CItem::kHole;
        hole->OccupyCells(cell->row, cell->column, garden.cells);
        hole->updatePending = true;
        hole->closing = true;
        hole->big = true;
        hole->CreateSprites(cell);
        // The shape is copied from the old lawn, which must still be alive. That is why the delete
        // comes only after this line.
        hole->SetShape(hole, item->shapeCode);
        delete item;
    } else if (item->classCode == CItem::kHole) {
        // The pending update is dropped before the hole leaves the list. Its footprint is then
        // cleared starting from this cell's row and column.
        item->updatePending = false;
        garden.RemoveItem(item);
        CItemHole::ClearFootprint(cell->row, cell->column, garden.cells, 0);
    }
}
