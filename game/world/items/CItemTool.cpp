// CItemTool: construction by kind, the capacities, the quantity step and
// the cell occupancy.
#include "game/world/items/CItemTool.h"

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/ItemCells.h"
#include "game/world/items/ItemKinds.h"

namespace {

// The capacity a seed packet takes from the values, by seed id 21 to 32.
int32_t SeedCapacity(const CToolValues& v, int32_t seedId) {
    // Ids 21 to 24 have fields of their own; ids 25 to 32 index seedFlower from 0, so id 27 reads
    // seedFlower[2].
    switch (seedId) {
        case 21:
            return v.seedGrass;
        case 22:
            return v.seedBush;
        case 23:
            return v.seedBushFern;
        case 24:
            return v.seedBushHosta;
        default:
            return v.seedFlower[seedId - 25];
    }
}

}  // namespace

// Seeds and bricks take their capacity from the values and every other category gets 0; the
// constructor uses this one number as quantity, capacity and initial count alike.
int32_t CItemTool::BoughtSupply(const CToolValues& values, int32_t category, int32_t id) {
    if (category == kSeeds) return SeedCapacity(values, id);
    return category == kBricks ? values.brick : 0;
}

CItemTool::CItemTool(int32_t category, int32_t id)
    : CToolSavedState{.kept = true}, requestedCategory(category), requestedId(id) {
    classCode = kTool;
    // The values must be loaded before the switch below, which reads capacities through
    // BoughtSupply and for the garbage bag and the watering can.
    LoadValues();

    this->category = 0;
    // The switch goes on the requested category, the parameter, while the member keeps the kind's
    // stored category; an unknown kind skips all of this and keeps category 0.
    if (const kinds::ToolKind* kind = kinds::FindToolKind(category, id)) {
        SetAnimationName(kind->animation);
        name = kind->name;
        glowAnimation = kind->glowAnimation ? TString(kind->glowAnimation) : TString();
        this->category = kind->storedCategory;
        requestedId = kind->storedId;
        // Fill state, quantity, capacity, initial count; V is the capacity
        // from the values.
        auto set = [this](int32_t fill, int32_t qty, int32_t cap, int32_t initial) {
            state = fill;
            quantity = qty;
            capacity = cap;
            initialCount = initial;
        };
        switch (category) {
            // With capacity -1 and quantity 0 the step below can never reach the capacity or
            // return to 0, so the shovel and the squeegee never change fill state through Update.
            case kShovel:
                set(kEmpty, 0, -1, 0);
                break;
            case kSeeds:
            case kBricks: {
                const int32_t v = BoughtSupply(capacities, category, id);
                set(kFull, v, v, v);
                break;
            }
            case kSprouts:
                set(kFull, 1, 1, 1);
                break;
            case 15:  // squeegee
                set(kFull, 0, -1, 0);
                break;
            case 16:  // garbage bag
                set(kEmpty, 0, capacities.garbageBag, 0);
                break;
            case 17:  // big garbage bag
                set(kEmpty, 0, 25, 0);
                break;
            case 19:  // watering can
                set(kEmpty, 0, capacities.watering, 0);
                break;
            case 20:  // big watering can
                set(kFull, 30, 30, 30);
                break;
            case 24:  // lemonade
                set(kFull, 1, 1, 1);
                break;
            // Other goods start full with one unit but an initial count of 0, unlike lemonade's 1.
            default:  // the other goods
                set(kFull, 1, 1, 0);
                break;
        }
    }
    // For a known kind this is the kind's stored id, otherwise the requested one.
    this->id = requestedId;
    sizeValue = kinds::kToolSize;
    shapeCode = kNoShape;
    updatePending = false;
    attractiveness = 0;
}

CItemTool::~CItemTool() { ReleaseToolSprites(); }

void CItemTool::LoadValues() { capacities = CToolValues::Get(); }

bool CItemTool::Update(int32_t, int32_t, CMapCell*) {
    // Each call moves the quantity one unit; for example, a garbage bag with capacity 5 at
    // quantity 4 and state 2 reaches 5, turns full and shows its Full look.
    if (state == kAddOne) {
        ++quantity;
        if (quantity == capacity) {
            state = kFull;
            if (category == kGarbageBag && sprite) PlayBagLook();
        }
    } else if (state == kUseOne) {
        --quantity;
        if (quantity == 0) state = kEmpty;
    }
    updatePending = false;
    return true;
}

bool CItemTool::OccupyCells(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell& cell = grid[garden::CellIndex(column, row)];
    // A free cell first drops any stale under-layer; an occupied cell is written over only when
    // its occupant may lie under the tool.
    if (cell.occSize == 0) {
        cell.ClearUnder();
    } else if (items::OccupantCanLieUnder(cell)) {
        // A second item on the cell does not overwrite what lies under it.
        if (cell.underClass == 0) items::MoveOccupantUnder(cell);
    } else {
        // Any other occupant keeps the cell: the tool is not written, yet the call still reports
        // true.
        return true;
    }
    items::WriteOccupant(cell, *this);
    return true;
}

void CItemTool::RemoveFromCell(CMapCell* cell, int32_t layer, bool deleteItem) {
    items::ClearLayer(*cell, layer, deleteItem);
}
