#pragma once
// CItemHole: a dug hole (item class code 4), 2 x 2, into which seeds and
// sprouts are planted; also the closing hole left for two to three seconds
// where something was dug up. Category 200: a plain hole; 216: a hole where
// an item was dug up or seeded grass died back. Open holes side by side join
// into one dug patch (neighbour shapes).
//
// Files: CItemHole.cpp rules (footprint, link table, update, clearing);
// CItemHoleSprites.cpp the sprite and its drawing. Main thread only.
#include <cstdint>

#include "game/world/items/CItem.h"

// The hole's own state that the save keeps and a load gives back.
struct CHoleSavedState {
    // false: the open hole shows "holeSmall"; true: "hole".
    bool big = false;
    int32_t spare = 0;
    // Game-clock ms at which a closing hole vanishes.
    int32_t closeDeadline = 0;
    // The item the hole replaced (class code 0: none).
    int32_t replacedClass = 0;
    int32_t replacedCategory = 0;
    int32_t replacedId = 0;
    int32_t replacedStage = 0;
};

class CItemHole : public CItem, public CHoleSavedState {
public:
    static constexpr int32_t kCloseMin = 2000;
    static constexpr int32_t kCloseMax = 3000;
    // How long the dig of a small open hole lasts ("holeSmall": four frames
    // of 90 ms); its shape is refreshed once the dig is over.
    static constexpr int32_t kDigTime = 360;

    explicit CItemHole(int32_t category);
    ~CItemHole() override = default;

    void LoadValues() override {}
    // The sprite at the centre of the hole's tile: a closing hole
    // "anim/hole_closing_up" with its close deadline, an open one "anim/hole"
    // playing "hole" (big) or "holeSmall", its dig ending kDigTime after the
    // sprite is made.
    void CreateSprites(CMapCell* cell) override;
    void Draw() override;
    // A loaded hole shows its saved look; one saved in the middle of its dig
    // digs again from the start, any other has its dig behind it.
    void ShowSavedLook(const CItemLook& look) override;
    // Refreshes the neighbour shapes from the hole's cell once its dig is
    // over (or at once when big, closing or asked to); a closing hole stays
    // pending until its deadline. False when it waited.
    bool Update(int32_t row, int32_t column, CMapCell* grid) override;
    bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) override;
    bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) override;
    // The hole's link table (see the .cpp).
    bool ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) override;

    // Plain ground on the path grid over the 2 x 2 block at (row, column),
    // then the layer cleared in its four cells (layer 0 deletes the items,
    // this hole included). Does not use the hole it is called on.
    static void ClearFootprint(int32_t row, int32_t column, CMapCell* grid, int32_t layer);

    int32_t categoryCopy = 0;
    // Game-clock ms at which the dig of an open hole is over (the dig is
    // over from the start for a hole whose sprite was never made).
    int32_t digDeadline = 0;
};
