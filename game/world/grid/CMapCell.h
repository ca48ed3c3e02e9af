#pragma once
// CMapCell: the record of one of the garden's 6,400 cells. The garden state
// (CGameWindowState) owns all of them in one array, cell (x, y) at index
// x * 80 + y, for as long as it lives. A cell stores what it is told: which
// items stand in its layers, the occupant record that rules, paths and
// clicks read, the record of what lies under a top occupant, reservations of
// the gardener's queue, tree cover and the lake mark. Which cells an item
// covers is the item's decision (CItem::OccupyCells). Main thread only.
//
// Ownership: the items of layers 1 and 2 are deleted by items::ClearLayer
// (game/world/items/ItemCells.h) when asked; the destructor deletes none of
// them. The marker sprite is owned.
// The visitor, the irrigators and the cover trees are only referred to.
#include <cstdint>
#include <vector>

#include "game/world/grid/ItemClass.h"

class CItem;
class CItemBuild;
class CItemPlant;
class CVisitorBase;
class CZone;

namespace Quel {
class Sprite;
}

class CMapCell {
public:
    // Class codes of the occupant and under-layer records.
    static constexpr int32_t kEmpty = itemclass::kEmpty;
    static constexpr int32_t kTool = itemclass::kTool;
    static constexpr int32_t kPlant = itemclass::kPlant;
    static constexpr int32_t kBuilding = itemclass::kBuilding;
    static constexpr int32_t kHole = itemclass::kHole;
    static constexpr int32_t kLitter = itemclass::kLitter;
    // Ids that the cell rules name: the road, high grass, and the fixed
    // structures (turnstile, walls, entry) that keep the top of their cells.
    static constexpr int32_t kRoadId = 51;
    static constexpr int32_t kHighGrassId = 111;
    static constexpr int32_t kFirstFixedId = 70;
    static constexpr int32_t kLastFixedId = 75;

    // One neighbour-join entry (written by CItem::ConnectsTo, read by the
    // neighbour-shape computation).
    struct Join {
        uint8_t flag = 0;
        int32_t word = 0;
    };

    CMapCell();
    // Clears the visitor, deletes the marker, empties the two vectors; the
    // items of the layers are left alone.
    ~CMapCell();
    CMapCell(const CMapCell&) = delete;
    CMapCell& operator=(const CMapCell&) = delete;

    // Layer 0 or 1 -> item1, 3 -> item3, any other value -> item2.
    void SetItem(CItem* item, int32_t layer);
    // Layer 1, 2, 3 -> that slot; any other layer (0: the top item) -> item2
    // when present unless the occupant is a fixed structure (ids 70 to 75),
    // else item1.
    CItem* GetItem(int32_t layer) const;
    // The plant standing in the cell (its ground layer), null when none: a
    // tool or litter lying on it does not hide it.
    CItem* GetPlant() const;
    // The litter lying on top of the cell, null when none. On a plant's
    // cell the occupant record keeps naming the plant under it.
    CItem* GetLitter() const;
    // Whether the cover-tree list of this cell's tile anchor holds the tree;
    // `grid` is the cell array this cell belongs to.
    bool IsCoveredBy(const CMapCell* grid, const CItemPlant* tree) const;
    // Removes the first occurrence; nothing when absent.
    void RemoveIrrigator(const CItemBuild* building);
    // Removes the first occurrence, then empties the list when treeCover is 0.
    void RemoveCoverTree(const CItemPlant* tree);

    void ClearOccupant() { occClass = occCategory = occId = occSize = 0; }
    void ClearUnder() { underClass = underCategory = underId = underSize = 0; }
    bool HasUnder() const { return underClass != 0 || underCategory != 0 || underId != 0 || underSize != 0; }
    bool HasOccupant() const { return occClass != kEmpty; }
    // The occupant and under-layer records as four values (class, category,
    // id, size), the form the save's item records and the queue's kept cells
    // store them in.
    void GetOccupant(int32_t out[4]) const {
        out[0] = occClass;
        out[1] = occCategory;
        out[2] = occId;
        out[3] = occSize;
    }
    void SetOccupant(const int32_t in[4]) {
        occClass = in[0];
        occCategory = in[1];
        occId = in[2];
        occSize = in[3];
    }
    void GetUnder(int32_t out[4]) const {
        out[0] = underClass;
        out[1] = underCategory;
        out[2] = underId;
        out[3] = underSize;
    }
    void SetUnder(const int32_t in[4]) {
        underClass = in[0];
        underCategory = in[1];
        underId = in[2];
        underSize = in[3];
    }
    // Deletes the marker sprite when there is one.
    void DeleteMarker();

    Join joins[4];
    Quel::Sprite* marker = nullptr;
    CItem* item1 = nullptr;
    CItem* item2 = nullptr;
    CItem* item3 = nullptr;
    std::vector<CItemBuild*> irrigators;
    CVisitorBase* visitor = nullptr;
    bool refreshMark = false;
    bool digOrdered = false;
    bool reserved = false;
    // Occupant record: what stands on the cell for rules, paths and clicks.
    int32_t occClass = 0;
    int32_t occCategory = 0;
    int32_t occId = 0;
    int32_t occSize = 0;
    // Queued gardener commands that reserved the cell; never below 0.
    int32_t reservations = 0;
    // What lay there before a tool, litter or building was put on top of a
    // hole, a road or high grass.
    int32_t underClass = 0;
    int32_t underCategory = 0;
    int32_t underId = 0;
    int32_t underSize = 0;
    int32_t treeCover = 0;
    // 3 on the lake, 21 on the cross of an ordered tree, 0 elsewhere.
    int32_t terrain = 0;
    std::vector<CItemPlant*> coverTrees;
    int32_t row = 0;
    int32_t column = 0;
    // The garden zone the cell belongs to (not owned), and whether that zone
    // has put a rabbit here.
    CZone* zone = nullptr;
    bool rabbitPlaced = false;
};
