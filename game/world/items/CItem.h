#pragma once
// CItem: the base of everything that lies on the garden grid: tools and goods
// on the ground (class code 1), plants (2), buildings and decorations (3),
// holes (4) and litter (5). The item factory (CGameLogic::CreateItem)
// constructs the concrete classes, puts them into a cell layer and registers
// them; the garden tick updates them and the draw pass draws them.
//
// Coordinates: every operation that takes a position takes (row y, column x,
// grid), row first; the grid is the garden's cell array (cell (x, y) at
// index x * 80 + y) and a footprint grows from its anchor cell towards
// larger x and y.
//
// Ownership: an item owns its three sprites (deleted by the base teardown,
// after the subclass's destructor); the cell layers own the items, the
// garden's lists only refer to them. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/grid/ItemClass.h"

class CMapCell;

namespace Quel {
class AnimatedSprite;
}

// What the save keeps of an item's look: the animation its main sprite
// plays and the frame it shows (empty and 0 without a sprite).
struct CItemLook {
    TString animation;
    int32_t frame = 0;
};

// The shape name and code an item last chose for itself (CItem::GetShapeInfo).
struct CShapeInfo {
    TString name;
    int32_t code = 70;
};

class CItem {
public:
    // Class codes.
    static constexpr int32_t kTool = itemclass::kTool;
    static constexpr int32_t kPlant = itemclass::kPlant;
    static constexpr int32_t kBuilding = itemclass::kBuilding;
    static constexpr int32_t kHole = itemclass::kHole;
    static constexpr int32_t kLitter = itemclass::kLitter;
    // Shape code of an item that takes no part in neighbour shapes.
    static constexpr int32_t kNoShape = 70;

    // Base construction: sprites null, strings empty, the shape codes kept
    // aside 70, class code, category and id 0, flags clear, use states 3,
    // zone and spare word -1. shapeCode, attractiveness, sizeValue and stage
    // are the subclass's to set.
    CItem();
    // Base teardown (after the subclass's own): a main sprite whose
    // catalogue item has a rest look is switched back to it, then the area
    // marker, the main sprite and the ghost are deleted.
    virtual ~CItem();
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Virtual operations, in their order.
    // Reads the class's section of "scripts/values/itemValues.lua".
    virtual void LoadValues() = 0;
    // Creates (first call) and positions the sprites for the item standing at
    // the cell, and registers its effects on statistics, paths and visitors.
    virtual void CreateSprites(CMapCell* cell) = 0;
    // Draws the area marker with its feedback, then the sprites; the base
    // draws nothing.
    virtual void Draw() {}
    // The per-tick update.
    virtual bool Update(int32_t row, int32_t column, CMapCell* grid) = 0;
    // Writes the occupant record into the footprint cells.
    virtual bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) = 0;
    // Whether the cell lies in the footprint anchored at (row, column).
    virtual bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) = 0;
    // Constant answers kept in their places of the order: A false, B true
    // for tools only, C true; HasUnderLayer false but for the classes that
    // keep an under-layer record. The garden never calls A, B and C.
    virtual bool CellQueryA(int32_t, int32_t, CMapCell*) { return false; }
    virtual bool HasUnderLayer(int32_t, int32_t, CMapCell*) { return false; }
    virtual bool CellQueryB(int32_t, int32_t, CMapCell*) { return false; }
    virtual bool CellQueryC(int32_t, int32_t, CMapCell*) { return true; }
    // The neighbour-shape link test towards a neighbour cell (direction 0 to 3).
    virtual bool ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) = 0;
    // The top items of the own cell and of the neighbour, for a link test;
    // false, with the join cleared, when either is missing.
    static bool JoinedPair(CMapCell* own, CMapCell* neighbour, int32_t direction, CItem** mine, CItem** other);

    // Neighbour shapes (CItemShapes.cpp). SetShape stores the code in the
    // target and plays the matching shape animation on its main sprite; this
    // item chooses (the target itself, or the item that started a refresh).
    void SetShape(CItem* target, int32_t code);
    // The shape code of a set of joined sides (bit 0 left, 1 right, 2 up,
    // 3 down) and back (70 and other codes: none); the middle part of a
    // shape's animation names ("Left", "ThreeUp"; "" for single); and the
    // animation a shape code plays in the target's column (hole, road,
    // hedge or sown hole; empty for a class without shapes).
    static int32_t ShapeOfSides(int32_t sides);
    static int32_t SidesOfShape(int32_t code);
    static const char* ShapeNamePart(int32_t code);
    static TString ShapeName(const CItem* target, int32_t code);
    // The cell that stands for a neighbour (grown flowers and bushes stand
    // one row lower than their tile) into resolvedNeighbour; always true.
    bool ResolveNeighbourCell(CMapCell* own, CMapCell* neighbour, CMapCell* grid);
    // The joins of the cell's layer-1 item and its shape code.
    int32_t ComputeShapeCode(int32_t row, int32_t column, CMapCell* grid);
    // Recomputes the shape at the cell and walks on to the linked neighbours
    // whose shape must follow; always true.
    bool RefreshNeighbourShapes(int32_t row, int32_t column, CMapCell* grid);
    // The walk with its calling protocol: marks the start cell, refreshes
    // from it, then gives every visited item back its refreshAllowed and
    // clears the marks. The caller clears its own request flag.
    void RefreshShapesFrom(int32_t row, int32_t column, CMapCell* grid);

    // Asked by the neighbour shapes: whether the item shows a broken road
    // (its shape names end in "Broken"), and whether it keeps the shape it
    // has at the cell (the fixed entrance road's pieces). No, for the base.
    virtual bool ShowsBrokenRoad() const { return false; }
    virtual bool KeepsShapeAt(const CMapCell*) const { return false; }

    // The look for the save, derived by each kind from its state; and a
    // saved look shown again by a loaded item. The base takes and gives the
    // main sprite's animation and frame.
    virtual CItemLook SavedLook() const;
    virtual void ShowSavedLook(const CItemLook& look);

    // What the rules show (CItemSprites.cpp), so that rule files never reach
    // a sprite: the main sprite plays the animation (nothing without one);
    // the ghost takes the main sprite's animation unless
    // that is "DoAnim"; a sprite (may be null) is shown or hidden; whether
    // the main sprite has played its animation to the end; where the main
    // sprite stands (the origin without one).
    void PlayLook(const TString& animation);
    void GhostFollowsLook();
    static void ShowSprite(Quel::AnimatedSprite* sprite, bool shown);
    bool LookFinished() const;
    TVec2 LookPosition() const;

    void SetAnimationName(TString name) { animationName = name; }
    TString GetAnimationName() const { return animationName; }
    CShapeInfo GetShapeInfo() const { return CShapeInfo{lastShapeName, lastShapeCode}; }

    Quel::AnimatedSprite* sprite = nullptr;
    Quel::AnimatedSprite* areaSprite = nullptr;
    Quel::AnimatedSprite* ghostSprite = nullptr;
    // Cells visited by the last neighbour-shape refresh started here.
    std::vector<CMapCell*> visitedCells;
    TString animationName;
    TString name;
    TString lastShapeName;
    int32_t lastShapeCode = kNoShape;
    TString spareShapeName;
    int32_t spareShapeCode = kNoShape;
    // 70 none, 71 single, 72 to 86 connected shapes.
    int32_t shapeCode = kNoShape;
    int32_t joinCount = 0;
    int32_t classCode = 0;
    int32_t category = 0;
    int32_t id = 0;
    int32_t attractiveness = 0;
    int32_t sizeValue = 0;
    int32_t stage = 0;
    bool refreshAllowed = false;
    bool placementBlocked = false;
    // Told as any item is destroyed, so that a list holding items it does not
    // own, and that may outlive them, lets go of it (the placement check's
    // marks: a marked plant may die or a hole close while an item is held).
    // Set by the garden state while it lives.
    static inline void (*forgetOnDestroy)(CItem* item) = nullptr;
    // Tool fill state (0 empty, 1 full, 2 one to add, 3 one to use) or plant
    // update mode.
    int32_t state = 0;
    // The tick updates a layer-1 or layer-2 item only while this is set.
    bool updatePending = false;
    bool closing = false;
    bool shapeRefreshRequest = false;
    CMapCell* resolvedNeighbour = nullptr;
    CMapCell* linkedCell = nullptr;
    bool reserved = false;
    int32_t reservations = 0;
    int32_t useStateA = 3;
    int32_t useStateB = 3;
    int32_t zoneRef = -1;
    int32_t spareWord = -1;

private:
    // The sprite half of the teardown (in the items' drawing file).
    void ReleaseSprites();
};

// An item that lies on one cell (a tool, a piece of litter): its footprint
// is that cell, an under-layer record there is its under-layer, and it takes
// no part in neighbour shapes.
class CCellItem : public CItem {
public:
    bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) override {
        return row == cellRow && column == cellColumn;
    }
    bool HasUnderLayer(int32_t row, int32_t column, CMapCell* grid) override;
    bool ConnectsTo(CMapCell*, CMapCell*, int32_t) override { return false; }
};
