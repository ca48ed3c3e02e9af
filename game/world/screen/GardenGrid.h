#pragma once
// GardenGrid: the garden's 80 x 80 cells and what lies on them as the world
// tick walks it: the selected cell and the selection from a point, the item
// lists, the item the drag and delete tools act on, the placement check's
// marks and refusal, and the visitor the gardener can serve now.
//
// Ownership: the grid's cells are owned by the garden state that holds the
// grid (cells points into its store). The lists and vectors hold items they
// do not own (the cell layers own them): removals only unlink.
#include <cstdint>
#include <list>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"

class CItem;
class CVisitorBase;

struct GardenGrid {
    // The cell-selection modes: 0 world pixels, else cell coordinates and the
    // footprint class of the item concerned.
    enum SelectMode : int32_t {
        kSelectWorld = 0,
        kSelectTile = 1,       // 2 x 2
        kSelectTileBelow = 2,  // 2 x 2, then one row lower
        kSelectWide = 3,       // 4 x 2
        kSelectSmallFountain = 4,
        kSelectBigFountain = 5,
    };

    // Cell (x, y); the caller keeps x and y inside the grid.
    CMapCell* GetCell(int32_t x, int32_t y) const { return &cells[garden::CellIndex(x, y)]; }

    // Sets selectedCell from a point (GardenGridSelect.cpp): mode 0 takes
    // world pixels, modes 1 to 5 cell coordinates with the footprint clamp
    // and the snap to the anchor of a multi-cell item (the hand's held kind
    // counts as well). selectedCell always ends on a cell of the grid.
    void SelectCell(const TVec2& point, int32_t mode);
    // The cell SelectCell would select, with selectedCell left as it was:
    // for the inhabitants and the queue, whose look-ups must not move the
    // player's selection.
    CMapCell* PeekCell(const TVec2& point, int32_t mode);
    // The pointer's cell moved to the anchor of the held kind (when an item
    // is held) and clamped by its size value so its footprint stays inside.
    static void AnchorHeldCell(int32_t sizeValue, bool held, int32_t* x, int32_t* y);

    // Item lists: every operation only unlinks (no item is deleted) and is a
    // no-op for an item that is not listed. The vector removals keep the
    // order of the rest.
    void RemoveItem(CItem* item);
    void AddGroundTool(CItem* item) { groundTools.push_back(item); }
    void RemoveGroundTool(CItem* item);
    void RemoveFromSpareList(CItem* item);
    void RemoveBonusFlower(CItem* item);
    void RemoveBonusTree(CItem* item);
    void RemoveExtraStageTree(CItem* item);
    void ClearItems() { items.clear(); }
    void ClearGroundTools() { groundTools.clear(); }
    void ClearPlacementMarks() { placementMarks.clear(); }
    void ClearBonusFlowers() { bonusFlowers.clear(); }
    void ClearGrownTrees() { grownTrees.clear(); }
    void ClearExtraStageTrees() { extraStageTrees.clear(); }
    // Clears placementBlocked on every listed item that has it set.
    void ResetPlacementMarks();
    // Unlinks the first listed item whose placementBlocked is clear.
    void RemoveUnmarkedPlacement();
    // Unlinks every entry of an item that is being destroyed.
    void ForgetPlacementMark(CItem* item) { placementMarks.remove(item); }

    // The grid: cell (x, y) at index x * 80 + y.
    CMapCell* cells = nullptr;
    CMapCell* selectedCell = nullptr;
    // The visitor the gardener can serve now: the waiting visitor under the
    // mouse whose need his goods meet, kept by the visitor manager (drawn
    // highlighted, it stands still); a click on the garden then sends him to
    // it. Null when there is none.
    CVisitorBase* visitorTarget = nullptr;
    // Why the last placement check refused, as the key of the warning that
    // tells the player (null when it allowed the place): the first reason
    // met, in the order ground, gardener, own cells, ring.
    const char* placementRefusal = nullptr;
    // The item picked under the pointer, on which the drag and delete tools
    // act, and its cell; draggedToolPicked: it is a tool.
    CItem* draggedItem = nullptr;
    int32_t draggedCellX = 0;
    int32_t draggedCellY = 0;
    bool draggedToolPicked = false;
    // Every item the factory made; a list the HUD's clicks unlink from; the
    // items flagged by the placement check; the tools lying in the garden.
    std::list<CItem*> items;
    std::list<CItem*> spareList;
    std::list<CItem*> placementMarks;
    std::list<CItem*> groundTools;
    // Full-grown flowers that may get the bonus, trees at stage 5 and up,
    // and stage-5 trees that may still get the extra stage.
    std::vector<CItem*> bonusFlowers;
    std::vector<CItem*> grownTrees;
    std::vector<CItem*> extraStageTrees;
};
