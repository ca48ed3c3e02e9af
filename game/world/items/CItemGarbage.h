#pragma once
// CItemGarbage: a piece of litter a visitor dropped (item class code 5), one
// cell, category 50 paper or 51 cup; the gardener collects it into his
// garbage bag. It shows a balloon above it while it lies there.
//
// Files: CItemGarbage.cpp rules; CItemGarbageSprites.cpp sprites and
// drawing. The litter owns its balloon. Main thread only.
#include <cstdint>

#include "game/world/items/CItem.h"

class CItemGarbage : public CCellItem {
public:
    explicit CItemGarbage(int32_t category);
    // Deletes the balloon, then the base teardown.
    ~CItemGarbage() override;

    void LoadValues() override {}
    // The litter playing "Trash" (named "trash"), its area marker and ghost,
    // its balloon shown above it.
    void CreateSprites(CMapCell* cell) override;
    void Draw() override;
    // Whether the main sprite of the top item of its cell has finished its
    // animation; changes nothing.
    bool Update(int32_t row, int32_t column, CMapCell* grid) override;
    // A free cell, or over a hole, road or high grass (whose record replaces
    // the under-layer). True.
    bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) override;

    // Empties and deletes the cell's layer (picked up, or the garden ends).
    static void RemoveFromCell(CMapCell* cell, int32_t layer);

    Quel::AnimatedSprite* balloon = nullptr;
    int32_t categoryCopy = 0;

private:
    void ReleaseBalloon();
};
