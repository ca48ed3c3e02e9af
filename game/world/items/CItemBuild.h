#pragma once
// CItemBuild: every building and decoration of the park (item class code
// 3): the fountains and statues, the road, the bench, trash and recycling
// cans, the irrigation and the well, the fixed park structures (entrance
// road, turnstile, walls, entry) and the four vendor stores. The kinds
// (name, animation, size value, footprint, starting shape code and value)
// are the catalogue's (ItemKinds.h).
//
// Files: CItemBuild.cpp construction, values, footprint, link rule,
// statistics; CItemBuildWear.cpp the update dispatch and the wear of roads,
// statues and fountains; CItemBuildIrrigation.cpp the irrigation;
// CItemBuildSprites.cpp sprites, drawing, the turnstile and the sprite half
// of the teardown.
//
// Ownership: the building owns its extra sprites (water, smoke, vendor,
// balloons, spray) besides the base's three. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/foundation/TVec.h"
#include "game/world/items/CItem.h"
#include "game/world/values/CBuildValues.h"

class TSound;

// The building's own state that the save keeps and a load gives back: the
// counters and deadlines of wear and use, and the plants an irrigation
// waters.
struct CBuildingSavedState {
    bool broken = false;
    bool awaitingRepair = false;
    int32_t reserved1 = 0;
    int32_t breakDeadline = 0;
    int32_t interactions = 0;
    int32_t interactionsAtCheck = 0;
    int32_t interactionClass = 0;
    int32_t quietDeadline = 0;
    int32_t irrigatedPlants = 0;
};

// The building's state that the save records but a load starts afresh (a
// building starts idle, with its first refresh pending and reserved5 80:
// the constructor says so).
struct CBuildingRecordedState {
    int32_t reserved2 = 0;
    int32_t irrigationDeadline = 0;
    bool irrigationIdle = false;
    bool irrigationRunning = false;
    bool irrigationFirstArm = false;
    bool reserved4 = false;
    bool occupied = false;
    int32_t reserved5 = 0;
    bool firstRefreshPending = false;
    bool inUse = false;
};

class CItemBuild : public CItem, public CBuildingSavedState, public CBuildingRecordedState {
public:
    // Ids and categories the rules name.
    static constexpr int32_t kSmallFountain = 40;
    static constexpr int32_t kBigFountain = 41;
    static constexpr int32_t kBearStatue = 47;
    static constexpr int32_t kLionStatue = 48;
    static constexpr int32_t kPeasantStatue = 49;
    static constexpr int32_t kRoad = 51;
    static constexpr int32_t kBench = 52;
    static constexpr int32_t kTrashCan = 53;
    static constexpr int32_t kRecyclingCan = 54;
    static constexpr int32_t kIrrigation = 55;
    static constexpr int32_t kWell = 56;
    static constexpr int32_t kTurnstile = 70;
    static constexpr int32_t kFrontWall = 71;
    static constexpr int32_t kBackWall = 72;
    static constexpr int32_t kLeftWall = 73;
    static constexpr int32_t kRightWall = 74;
    static constexpr int32_t kEntry = 75;
    static constexpr int32_t kHotDogStore = 60;
    static constexpr int32_t kLemonadeStore = 61;
    static constexpr int32_t kDecorations = 30;
    static constexpr int32_t kPlayerBuilt = 31;
    static constexpr int32_t kFixed = 32;
    static constexpr int32_t kStores = 33;

    // Base construction, own fields, values, then the kind's settings
    // (animation, name, size value, shape code, attractiveness,
    // refreshAllowed, stage 0 for statues and fountains, the fountain's water
    // or the irrigation's spray); category and id last, also for a kind no
    // constructor knows (which gets no name, size value or look and shape
    // code 70).
    CItemBuild(int32_t category, int32_t id);
    // Stops the spray and the water, puts cans back to "Stand", deletes the
    // vendor and smoke, the balloons, and drops the turnstile sound; then the
    // base teardown.
    ~CItemBuild() override;

    void LoadValues() override;
    // Makes (first call) and places the sprites, stamps the path grid,
    // counts the building and registers its attraction (see the .cpp).
    void CreateSprites(CMapCell* cell) override;
    void Draw() override;
    // Turnstile, road, statues and fountains, irrigation; always true.
    bool Update(int32_t row, int32_t column, CMapCell* grid) override;
    // Writes the building into its footprint: free cells, and cells of a
    // hole, road or high grass (whose record moves to the under-layer);
    // cells of anything else stay as they are. Always true.
    bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) override;
    bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) override;
    bool HasUnderLayer(int32_t row, int32_t column, CMapCell* grid) override;
    // The road link: same id (not from the fixed entrance road) joins;
    // otherwise an open hole, or a flower, seeded grass or bush at stage 1
    // links without a join flag.
    bool ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) override;

    // Frees the building's cells when it is removed or moved: plain ground
    // on the path grid, the layer cleared in every footprint cell (the
    // footprint read from the anchor's occupant record). A road that comes
    // back from under the building gets its road costs back.
    void ClearFootprint(int32_t row, int32_t column, CMapCell* grid, int32_t layer, bool deleteItem);
    // Undoes the statistics the building counted when it was placed.
    void RemoveFromStatistics();
    // Whether the 2 x 2 block at the selected tile of (column, row) is all
    // road; selects that cell as the garden's selected cell.
    static bool IsFullRoadTile(int32_t row, int32_t column, CMapCell* grid);
    // Whether the item is the fixed entrance road (32, 51) on one of the
    // park entrance's cells, whose pieces keep the shape the scenery gave
    // them.
    static bool IsFixedEntranceRoad(const CItem* item, const CMapCell* cell);
    // A store's picture plays its sale ("Play") and has not finished it.
    bool IsSelling() const;

    // Wear (CItemBuildWear.cpp).
    // After a visitor interaction: picks the interaction class from the bands
    // and re-arms the break timer when needed.
    void UpdateInteractionClass();
    void ArmBreakTimer();
    void ArmQuietTimer();
    void QuietCheck();
    // One due wear step (road breaks on a full tile, statue or fountain one
    // stage dirtier).
    void WearStep(int32_t row, int32_t column, CMapCell* grid);
    // Cleaning or repair: back to the first look, counters cleared.
    void ResetWear();
    // Whether the kind wears (road, statues, fountains).
    bool Wears() const { return CBuildValues::WearKindOf(id) >= 0; }

    // Irrigation (CItemBuildIrrigation.cpp).
    void SetIrrigationArea(CMapCell* cell);
    bool ClearIrrigationArea(CMapCell* cell, CMapCell* grid, bool stop);
    void ArmIrrigationTimer();
    void StartIrrigationIfIdle();
    void StopIrrigationWater();
    void IrrigationStep();
    // The irrigation's phase as its sprites show it (sprites file): the main
    // sprite plays "Irrigation_Play" or "Irrigation_Drop"; the spray, while
    // on, stands at the main sprite and plays "Irrigation_Play", else
    // "DoAnim".
    void ShowIrrigationPhase();
    // The spray's animation for the save: from the spray state, empty
    // without a spray.
    TString SavedSprayLook() const;

    // A broken road; the fixed entrance road on its own cells.
    bool ShowsBrokenRoad() const override { return broken; }
    bool KeepsShapeAt(const CMapCell* cell) const override { return IsFixedEntranceRoad(this, cell); }

    // The look for the save: an irrigation is saved in its drop look, which
    // it shows again when loaded; the others as the base.
    CItemLook SavedLook() const override;
    void ShowSavedLook(const CItemLook& look) override;
    // The stores' vendor and smoke animations for the save (empty without
    // them); the broken look of a loaded road, statue or fountain.
    TString VendorLook() const;
    TString SmokeLook() const;
    void ShowBrokenLook();

    // The stage animation of a statue or fountain (stages 1 to 4); empty for
    // other kinds and stages.
    static const char* StageAnimation(int32_t id, int32_t stage);
    // The area marker asset of a building by size value (none for roads, the
    // turnstile, the entry and the walls).
    static const char* AreaMarkerOf(int32_t sizeValue, int32_t id);
    // The building's cells: columns x rows from the anchor (none for a kind
    // no constructor knows).
    void GetFootprint(int32_t* columns, int32_t* rows) const;

    // The program's wall counters and turnstile offset belong to one garden:
    // the reset list puts them back for the next garden (front and side wall
    // counters 1, turnstile offset +5).
    static void ResetPlacementCounters();
    static float GetTurnstileOffset();

    Quel::AnimatedSprite* waterSprite = nullptr;
    Quel::AnimatedSprite* smokeSprite = nullptr;
    Quel::AnimatedSprite* vendorSprite = nullptr;
    Quel::AnimatedSprite* roadBalloon = nullptr;
    Quel::AnimatedSprite* dirtBalloon = nullptr;
    // The values file's numbers.
    CBuildValues values;
    int32_t previousClass = 0;
    Quel::AnimatedSprite* irrigationWater = nullptr;
    bool reserved3 = true;
    // The irrigation's phase: dropping (and resting) or playing; the phase
    // ends after irrigationDeadline. The spray is on from a play phase to the
    // drop after it.
    enum class IrrigationPhase : uint8_t { kDrop, kPlay };
    IrrigationPhase irrigationPhase = IrrigationPhase::kDrop;
    bool irrigationSpraying = false;
    // The turnstile is turning until turnDeadline (game-clock ms); a turn
    // lasts kTurnTime ("Turn": six frames of 70 ms).
    static constexpr int32_t kTurnTime = 420;
    bool turning = false;
    int32_t turnDeadline = 0;
    bool noFreePlace = false;
    uint8_t reserved6 = 0;
    std::shared_ptr<TSound> turnstileSound;

private:
    // Kinds.
    bool IsStatueOrFountain() const;
    bool IsStore() const { return category == kStores; }
    // The constructor's extra sprite: the irrigation's spray or a fountain's
    // water (sprites file).
    void CreateExtraSprite(const char* animation, bool spray);
    // The main sprite's position for the cell (advances the wall counters).
    TVec2 PlaceMainSprite(int32_t x, int32_t y);
    // The turnstile's turn: it starts at the first update after a visitor
    // stepped on it and is over kTurnTime later, when it stands again and
    // stops updating.
    void UpdateTurnstile();
    // The turnstile shows its turn ("Turn", with its sound when it stood) or
    // stands ("Stand") (sprites file).
    void ShowTurn();
    // Starts a phase of the irrigation: the spray on with a play phase, off
    // with a drop; the sprites show it and the interface is told.
    void EnterIrrigationPhase(IrrigationPhase phase);
    // Sprite half of the teardown.
    void ReleaseBuildSprites();
};
