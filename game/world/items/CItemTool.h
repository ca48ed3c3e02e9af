#pragma once
// CItemTool: an object the gardener can carry (item class code 1): the
// shovel, seed packets, tree sprouts, bricks, the squeegee, garbage bags,
// watering cans, and four goods (t-shirt, toy, hot dog, lemonade). A tool
// lies on one cell, is carried by the gardener and holds a quantity that
// his actions use up or fill through its fill state (`state`): 0 empty,
// 1 full, 2 one unit to add, 3 one unit to use; whoever sets 2 or 3 also
// sets updatePending, and the next tick moves the quantity by one unit.
//
// Files: CItemTool.cpp construction, values, quantity step, occupancy;
// CItemToolSprites.cpp sprites, drawing, sparkles and the sprite half of
// the teardown. The tool owns its glow sprite and its three sparkle
// effects. Main thread only.
#include <cstdint>

#include "game/world/items/CItem.h"
#include "game/world/values/CToolValues.h"

class TLuaParticleSystem;

// The tool's own state that the save keeps and a load gives back (a tool
// starts kept: the constructor says so).
struct CToolSavedState {
    bool kept = false;
    int32_t quantity = 0;
    // -1: unlimited (never used up).
    int32_t capacity = 0;
    int32_t initialCount = 0;
};

class CItemTool : public CCellItem, public CToolSavedState {
public:
    // Fill states.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kFull = 1;
    static constexpr int32_t kAddOne = 2;
    static constexpr int32_t kUseOne = 3;
    // Categories the rules name.
    static constexpr int32_t kShovel = 11;
    static constexpr int32_t kSeeds = 12;
    static constexpr int32_t kSprouts = 13;
    static constexpr int32_t kBricks = 14;
    static constexpr int32_t kGarbageBag = 16;
    static constexpr int32_t kWateringCan = 19;
    static constexpr int32_t kFirstGood = 21;
    static constexpr int32_t kLastGood = 24;
    // The uses a bought seed packet or pile of bricks holds (a seed or a
    // brick each); 0 for the other tools.
    static int32_t BoughtSupply(const CToolValues& values, int32_t category, int32_t id);
    static constexpr int32_t kSparkles = 3;

    // The kind's row of the tool table (stored category and id, name,
    // animations, fill state and quantities); a kind no constructor knows
    // keeps the requested id with category 0 and nothing else.
    CItemTool(int32_t category, int32_t id);
    ~CItemTool() override;

    // The capacities of "Items"."Tools".
    void LoadValues() override;
    // First call: the sprite, the area marker, the ghost and the glow (not
    // for goods); every call: placed at the cell's centre; a garbage bag
    // shows "Full" or "Empty". The sparkles come at the first DrawSparkles.
    void CreateSprites(CMapCell* cell) override;
    // Area marker with its feedback while something is in hand, the tool,
    // its ghost while it is dragged.
    void Draw() override;
    // The quantity step; clears updatePending; true.
    bool Update(int32_t row, int32_t column, CMapCell* grid) override;
    // Writes the tool into its cell: a free cell, or over a hole, road or
    // high grass (kept in the under-layer once). True.
    bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) override;
    bool CellQueryB(int32_t, int32_t, CMapCell*) override { return true; }

    // The three sparkle effects, advanced and drawn at the tool's screen
    // position, 10 pixels up.
    void DrawSparkles();
    // Empties the cell's layer (the tool it is called on is not used).
    static void RemoveFromCell(CMapCell* cell, int32_t layer, bool deleteItem);
    // Goods (21 to 24) have no glow and stay out of the ground-tool list.
    bool IsGood() const { return category >= kFirstGood && category <= kLastGood; }

    Quel::AnimatedSprite* glowSprite = nullptr;
    TLuaParticleSystem* sparkles[kSparkles] = {nullptr, nullptr, nullptr};
    TString glowAnimation;
    int32_t requestedCategory = 0;
    int32_t requestedId = 0;
    bool dragged = false;
    CToolValues capacities;

private:
    // A garbage bag shows "Full" when full, else "Empty".
    void PlayBagLook();
    void ReleaseToolSprites();
};
