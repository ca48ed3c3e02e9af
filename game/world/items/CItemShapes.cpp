// Neighbour shapes: the shape codes and their animation names, the link
// computation of one cell and the refresh walk over linked neighbours.
#include <string>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"

namespace {

enum Direction : int32_t { kLeft, kRight, kUp, kDown };
constexpr int32_t kSingle = 71;
constexpr int32_t kFirstJoined = 72;
constexpr int32_t kLastJoined = 86;

// Name parts of the codes 71 to 86.
const char* const kShapeSuffix[] = {"",          "Left",   "Right",   "Down",      "Up",         "DownLeft",
                                    "DownRight", "UpLeft", "UpRight", "ThreeLeft", "ThreeRight", "ThreeDown",
                                    "ThreeUp",   "Hor",    "Vert",    "Four"};

// The code for the set of joined sides (bit 0 left, 1 right, 2 up, 3 down).
const int32_t kCodeOfSides[16] = {
    71,  // none
    72,  // left
    73,  // right
    84,  // left, right
    75,  // up
    78,  // left, up
    79,  // right, up
    83,  // left, right, up
    74,  // down
    76,  // left, down
    77,  // right, down
    82,  // left, right, down
    85,  // up, down
    80,  // left, up, down
    81,  // right, up, down
    86,  // all four
};

CMapCell* CellAt(CMapCell* grid, int32_t x, int32_t y) {
    return garden::IsInGrid(x, y) ? &grid[garden::CellIndex(x, y)] : nullptr;
}

// The raw neighbour of a cell in a direction, two cells away; null outside.
CMapCell* Neighbour(CMapCell* grid, const CMapCell* cell, int32_t direction) {
    static const int32_t dx[4] = {-2, 2, 0, 0};
    static const int32_t dy[4] = {0, 0, -2, 2};
    return CellAt(grid, cell->column + dx[direction], cell->row + dy[direction]);
}

// A grown flower or bush stands one row lower than the tiles of roads and
// holes.
bool HoldsGrownFlowerOrBush(const CMapCell* cell) {
    const CItem* item = cell ? cell->item1 : nullptr;
    return item && item->classCode == CItem::kPlant && (item->category == 20 || item->category == 22) &&
           item->stage > 2;
}

}  // namespace

int32_t CItem::ShapeOfSides(int32_t sides) { return kCodeOfSides[sides & 15]; }

int32_t CItem::SidesOfShape(int32_t code) {
    for (int32_t sides = 0; sides < 16; ++sides)
        if (kCodeOfSides[sides] == code) return sides;
    return 0;  // 70 and anything else: no joined side
}

const char* CItem::ShapeNamePart(int32_t code) {
    return code >= kFirstJoined && code <= kLastJoined ? kShapeSuffix[code - kSingle] : kShapeSuffix[0];
}

// The animation name of a shape code (71 to 86) in the target's column;
// empty for a class without one.
TString CItem::ShapeName(const CItem* target, int32_t code) {
    const char* suffix = ShapeNamePart(code);
    switch (target->classCode) {
        case CItem::kHole:
            return TString(("hole" + std::string(suffix)).c_str());
        case CItem::kBuilding: {
            const bool broken = target->ShowsBrokenRoad();
            return TString(("Road" + std::string(suffix) + (broken ? "Broken" : "")).c_str());
        }
        case CItem::kPlant:
            if (target->category == 22 && target->stage == 5) return TString(("Bush" + std::string(suffix)).c_str());
            return TString(("hole" + std::string(suffix) + "Seed").c_str());
        default:
            return TString();
    }
}

void CItem::SetShape(CItem* target, int32_t code) {
    lastShapeCode = code;
    const bool shaped = target->classCode == kPlant || target->classCode == kBuilding || target->classCode == kHole;
    if (code >= kFirstJoined && code <= kLastJoined) {
        if (shaped) lastShapeName = ShapeName(target, code);
    } else {
        if (shaped) lastShapeName = ShapeName(target, kSingle);
        lastShapeCode = kSingle;
    }
    target->shapeCode = lastShapeCode;
    if (lastShapeName.Length() > 0) target->PlayLook(lastShapeName);
}

bool CItem::JoinedPair(CMapCell* own, CMapCell* neighbour, int32_t direction, CItem** mine, CItem** other) {
    *mine = own->item1;
    *other = neighbour ? neighbour->item1 : nullptr;
    if (*mine && *other) return true;
    own->joins[direction].flag = 0;
    return false;
}

bool CItem::ResolveNeighbourCell(CMapCell* own, CMapCell* neighbour, CMapCell* grid) {
    if (HoldsGrownFlowerOrBush(own)) {
        if (!neighbour)
            resolvedNeighbour = nullptr;
        else if (HoldsGrownFlowerOrBush(neighbour))
            resolvedNeighbour = neighbour;
        else
            resolvedNeighbour = CellAt(grid, neighbour->column, neighbour->row - 1);
        return true;
    }
    if (!neighbour) {
        resolvedNeighbour = nullptr;
        return true;
    }
    CMapCell* below = CellAt(grid, neighbour->column, neighbour->row + 1);
    resolvedNeighbour = HoldsGrownFlowerOrBush(below) ? below : neighbour;
    return true;
}

int32_t CItem::ComputeShapeCode(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell* cell = &grid[garden::CellIndex(column, row)];
    CItem* item = cell->item1;
    for (int32_t d = kLeft; d <= kDown; ++d) {
        ResolveNeighbourCell(cell, Neighbour(grid, cell, d), grid);
        CMapCell* resolved = resolvedNeighbour;
        if (!resolved) continue;  // absent: the join stays as it was
        if (resolved->item1 && resolved->item1->shapeCode != kNoShape && item->ConnectsTo(cell, resolved, d)) {
            cell->joins[d].word = 1;
        } else {
            cell->joins[d].flag = 0;
            cell->joins[d].word = 0;
        }
    }

    if (item && item->KeepsShapeAt(cell)) return item->shapeCode;

    if (!cell->refreshMark) {
        // A cell that is neither the start of the refresh nor next to it
        // keeps its code and forgets its links: this ends the walk.
        bool allPresentAndUnmarked = true;
        for (int32_t d = kLeft; d <= kDown; ++d) {
            ResolveNeighbourCell(cell, Neighbour(grid, cell, d), grid);
            if (!resolvedNeighbour || resolvedNeighbour->refreshMark) allPresentAndUnmarked = false;
        }
        if (allPresentAndUnmarked) {
            for (CMapCell::Join& join : cell->joins) join.word = 0;
            cell->joins[kLeft].flag = 0;
            return item->shapeCode;
        }
    }

    if (item->shapeCode == kNoShape) return kNoShape;

    int32_t sides = 0;
    for (int32_t d = kLeft; d <= kDown; ++d)
        if (cell->joins[d].flag) sides |= 1 << d;
    return kCodeOfSides[sides];
}

bool CItem::RefreshNeighbourShapes(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell* cell = &grid[garden::CellIndex(column, row)];
    CItem* item = cell->item1;
    if (!item) return true;

    lastShapeCode = item->shapeCode;
    const int32_t oldCode = lastShapeCode;
    const int32_t newCode = ComputeShapeCode(row, column, grid);
    joinCount = 0;
    for (const CMapCell::Join& join : cell->joins)
        if (join.flag) ++joinCount;

    if (newCode != oldCode || joinCount != 0) {
        if (newCode != oldCode) SetShape(item, newCode);
        // No item is entered twice while it is being refreshed, changed or
        // not: two linked pieces whose codes stay the same would otherwise
        // send the walk back and forth between them without end.
        item->refreshAllowed = false;
        for (int32_t d = kLeft; d <= kDown; ++d) {
            ResolveNeighbourCell(cell, Neighbour(grid, cell, d), grid);
            CMapCell* resolved = resolvedNeighbour;
            if (cell->joins[d].word != 0 && resolved && resolved->item1 && resolved->item1->refreshAllowed) {
                visitedCells.push_back(resolved);
                RefreshNeighbourShapes(resolved->row, resolved->column, grid);
            }
        }
    }

    item->refreshAllowed = true;
    joinCount = 0;
    resolvedNeighbour = nullptr;
    return true;
}

void CItem::RefreshShapesFrom(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell* start = &grid[garden::CellIndex(column, row)];
    start->refreshMark = true;
    RefreshNeighbourShapes(row, column, grid);
    for (CMapCell* visited : visitedCells) {
        if (CItem* top = visited->GetItem(0)) top->refreshAllowed = true;
        visited->refreshMark = false;
    }
    visitedCells.clear();
    refreshAllowed = true;
    start->refreshMark = false;
}
