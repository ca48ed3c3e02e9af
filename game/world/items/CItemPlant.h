#pragma once
// CItemPlant: every living thing of the garden (item class code 2): flowers
// (category 20), trees (21), bushes (22), lawn and high grass (23) and the
// orchids that grow on trees (24). A plant grows through numbered stages on
// three deadlines of the game clock (growth, thirst, death), asks for water,
// dies of thirst, attracts visitors once full-grown, and a grown flower or
// tree may win a bonus: a butterfly, a monkey, a rabbit or an orchid, and
// for trees an extra stage.
//
// Files: CItemPlant.cpp construction, values and teardown;
// CItemPlantGrowth.cpp the state machine, timers, stage effects, thirst,
// death, statistics and a loaded tree's marks on the ground;
// CItemPlantCells.cpp occupancy, joins, removal, tree
// cover and irrigation; CItemPlantBonus.cpp the class-wide bonus state,
// offers, guests and orchids; CItemPlantNames.cpp the animation names;
// CItemPlantSprites.cpp sprites, balloons, the leaf effect, the grow sound
// and drawing. Only the last includes engine/media.
//
// Ownership: the plant owns its balloons, its tree area marker, its leaf
// effect, its guest animals and its orchids; the zones and watchers it only
// lists. Irrigations are only referred to: each one the plant is hooked to
// counts the plant once, and the plant unhooks itself from every one of
// them (DetachFromIrrigation), so the counts on both sides stay equal.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/items/CItem.h"
#include "game/world/values/CPlantValues.h"

class CAnimalBase;
class CItemBuild;
class CZone;
class TLuaParticleSystem;
class TSound;
class CHand;
namespace Quel {
class Sprite;
}

// The plant's own state that the save keeps and a load gives back: its
// growth, its three deadlines, water and death, and its bonuses.
struct CPlantSavedState {
    bool bonusOffered = false;
    bool flowerBonus = false;
    bool treeBonus = false;
    bool extraStage = false;
    int32_t previousStage = 0;
    int32_t savedCounters[3] = {0, 0, 0};
    int32_t savedCounter = 0;
    int32_t growDeadline = 0;
    int32_t waterDeadline = 0;
    int32_t dieDeadline = 0;
    int32_t irrigationCount = 0;
    bool dead = false;
    bool irrigated = false;
    bool thirsty = false;
    bool watered = false;
    bool grown = false;
    bool thirstHeld = false;
};

class CItemPlant : public CItem, public CPlantSavedState {
public:
    // Categories.
    static constexpr int32_t kFlower = 20;
    static constexpr int32_t kTree = 21;
    static constexpr int32_t kBush = 22;
    static constexpr int32_t kGrass = 23;
    static constexpr int32_t kOrchid = 24;
    // Ids the rules name.
    static constexpr int32_t kPalm = 91;
    static constexpr int32_t kMaple = 93;
    static constexpr int32_t kHedgeBush = 100;
    static constexpr int32_t kLawn = 110;
    static constexpr int32_t kHighGrass = 111;
    // States.
    static constexpr int32_t kGrowing = 0;
    static constexpr int32_t kWaterCheck = 1;
    static constexpr int32_t kThirsty = 3;
    // The grown-hedge shape code of the Bush.
    static constexpr int32_t kHedgeShape = 71;
    // A gate opened or a failed offer puts the next offer this far ahead.
    static constexpr int32_t kOfferDelay = 40000;

    // Which timer ArmTimer arms.
    enum Timer : int32_t { kGrowTimer = 0, kThirstTimer = 1, kDeathTimer = 2 };

    // The plant of the kind, stage 1, state 0, no sprites (CreateSprites
    // makes them once the plant has a cell). Reads the plants' values.
    CItemPlant(int32_t category, int32_t id);
    // Deletes balloons, area marker, leaf effect, guests and orchids; leaves
    // the grid, the lists and the statistics to the caller.
    ~CItemPlant() override;

    void LoadValues() override;
    void CreateSprites(CMapCell* cell) override;
    void Draw() override;
    // One step of the state machine at the anchor (row, column); true.
    bool Update(int32_t row, int32_t column, CMapCell* grid) override;
    bool OccupyCells(int32_t row, int32_t column, CMapCell* grid) override;
    bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) override;
    bool ConnectsTo(CMapCell* own, CMapCell* neighbour, int32_t direction) override;

    // Kinds.
    bool IsFlower() const { return category == kFlower; }
    bool IsTree() const { return category == kTree; }
    bool IsBush() const { return category == kBush; }
    bool IsGrass() const { return category == kGrass; }
    bool IsOrchid() const { return category == kOrchid; }
    // Flowers and bushes stand one row lower from stage 3 on.
    bool StandsLower() const { return (IsFlower() || IsBush()) && stage >= 3; }
    // The top row of the plant's block, anchored at `anchorRow`: the row it
    // was sown in, the one that names it all its life (the log's lines on
    // its watering and its death name the same cell before and after it
    // moved down).
    int32_t TopRow(int32_t anchorRow) const { return StandsLower() ? anchorRow - 1 : anchorRow; }

    // Lists kept by others.
    void RemoveZone(CZone* zone);
    void RemoveWatcher(void* watcher);

    // Deadlines: game clock + an integer from [min, max].
    void SetGrowDeadline(int32_t min, int32_t max);
    void SetWaterDeadline(int32_t min, int32_t max);
    void SetDieDeadline(int32_t min, int32_t max);
    // The bounds of a timer for this plant now; false when nothing is armed.
    bool TimerRange(int32_t which, CValuesRange* range) const;
    void ArmTimer(int32_t which);
    // Whether thirst may count down: the tutorial is off or at "HowToPlay".
    static bool ThirstGateOpen();

    // Growth, water and death (CItemPlantGrowth.cpp).
    void GrowStep(int32_t row, int32_t column, CMapCell* grid);
    void SetStageAnimation(int32_t row, int32_t column, CMapCell* grid);
    void UpdateWater(int32_t row, int32_t column, CMapCell* grid);
    void UpdateThirst(int32_t row, int32_t column, CMapCell* grid);
    // Counts the death and shows the dead look.
    void SetDeadAnimation();
    // A loaded tree anchored at (row, column) marks the ground as its life
    // had marked it: a living tree its keep-clear cross in the cells'
    // terrain (its order marked it; a cell that holds a mark keeps it), a
    // dead one its tile opened to the walkers (its death opened it). Its
    // sprites closed the tile when they were made. Nothing for other plants.
    void RestoreTreeGround(int32_t row, int32_t column, CMapCell* grid);
    // Undoes what maturity added to the statistics and gives back bonus slots.
    void RemoveFromStatistics();
    // Deletes the guest animals and forgets them.
    void DeleteGuests();

    // Names (CItemPlantNames.cpp). The animation of a stage (1 to 6) for
    // this kind, empty where the kind has none; the dead look of the
    // current stage; the asset a flower or bush takes at stage 2 (empty
    // for other kinds); the leaf script of a tree at a stage (empty: none).
    TString StageAnimationName(int32_t forStage) const;
    TString DeadAnimationName() const;
    // The string-table label of the kind's name with its article
    // ("PlantName_Daisy": "A daisy") for the plants a player sows or plants;
    // empty for high grass and orchids, which grow by themselves.
    TString NameLabel() const;
    TString OwnAsset() const;
    static TString OwnAssetOf(int32_t category, int32_t id);
    TString LeafScript(int32_t forStage) const;
    // The centre of the 2 x 2 block holding cell (column, row), world pixels.
    static TVec2 BlockCentre(int32_t column, int32_t row);
    // The offset of an orchid on a tree of the id (none off a tree).
    static TVec2 OrchidOffset(int32_t treeId);
    // How high a tree's bare trunk stands above its sprite's position (the
    // centre of its block) before the lowest leaves of its crown: each
    // kind's picture full grown, scaled down as a young tree's picture is;
    // 0 for a sprout and for other plants.
    int32_t TrunkHeight() const;

    // Sprites and effects (CItemPlantSprites.cpp).
    void SetAnimation(const TString& animation);
    // The current animation of the main sprite (empty without one).
    TString GetAnimation() const;
    void PlaceWaterBalloon();
    void PlaceDeadBalloon();
    void StartLeafEffect();
    void DeleteLeafEffect();
    void PlayGrowSound();
    // A flower or bush at stage 2: the kind's own asset, a new main sprite
    // at the block centre of (column, row).
    void SwitchToOwnAsset(int32_t row, int32_t column);
    // The water balloon's animation for the save: its countdown step's,
    // else what it plays (empty without one); the balloon showing its
    // countdown step (the burst after the last); hiding it.
    TString WaterBalloonAnimation() const;
    void ShowBalloonStep();
    void HideWaterBalloon();
    // For the save: whether the water balloon is shown, its frame, and the
    // animation of a tree's shown area marker (empty when hidden); a loaded
    // balloon shown again at the plant with its animation and frame, its
    // countdown step taken from the animation (a burst starts again); a
    // flower, grass or bush past stage 1 given a new main sprite of the
    // saved asset at the block centre of (column, row), keeping its name.
    bool WaterBalloonShown() const;
    int32_t WaterBalloonFrame() const;
    TString TreeAreaLook() const;
    void ShowLoadedWaterBalloon(const TString& animation, int32_t frame);
    void ReplaceMainSprite(const TString& asset, int32_t column, int32_t row);
    // Steps the leaf effect by ms and draws it at the tree (each frame).
    void DrawLeafEffect(int32_t ms);
    // Whether Draw draws a guest of the kind over the plant's own picture:
    // a squirrel (on any tree but a palm, whose squirrel sits behind its
    // leaves) or a butterfly.
    bool DrawsGuestOver(int32_t kind) const;
    // Adds the sprites Draw draws over the plant's own picture: those
    // guests' and the orchids'.
    void AddSpritesDrawnOver(std::vector<const Quel::Sprite*>* sprites) const;

    // Placement, cover, irrigation (CItemPlantCells.cpp).
    void RemoveFromCells(int32_t row, int32_t column, CMapCell* grid, int32_t layer);
    // The cover pass around a tree anchored at (row, column).
    static void UpdateTreeCover(int32_t row, int32_t column, bool removing);
    // Hooks to every irrigation listed in the cell (each counts it once).
    void HookToIrrigation(CMapCell* cell);
    // One irrigation more / less for this plant; false when it already was
    // (was not) hooked to it. The irrigation adjusts its own plant count.
    bool AttachIrrigation(CItemBuild* irrigation);
    bool DetachIrrigation(CItemBuild* irrigation);
    // Unhooks the plant from every irrigation it is hooked to: each loses
    // one plant; count 0, irrigated cleared. The cell is not needed.
    void DetachFromIrrigation(CMapCell* cell = nullptr);
    // Installs the plant side of the irrigation and the holes' questions.
    static void InstallHooks();
    // The held item shows the drag markers: one on one cell other than the
    // trash can, or an irrigation.
    static bool HandShowsDragMarkers(const CHand& hand);

    // Bonuses (CItemPlantBonus.cpp).
    struct BonusState {
        int32_t maxBonusFlowers = 0;
        int32_t bonusFlowerCount = 0;
        int32_t maxBonusTrees = 0;
        int32_t bonusTreeCount = 0;
        int32_t maxExtraStageTrees = 0;
        int32_t extraStageCount = 0;
        int32_t nextBonusTime = 0;
        int32_t nextExtraStageTime = 0;
        bool flowerBonusOpen = false;
        bool treeBonusOpen = false;
        bool extraStageOpen = false;
    };
    // The class-wide state (one garden; the reset list clears it).
    static BonusState& Bonus();
    static void ResetBonus() { Bonus() = BonusState(); }
    static void SetBonusTime(int32_t min, int32_t max);
    static void SetExtraStageTime(int32_t min, int32_t max);
    void RegisterGrownPlant();
    void UpdateBonusLimits();
    void GrantBonus();
    void GrantExtraStage();
    void CreateBonus();
    void ReleaseBonusSlot();
    void UpdateGuests(int32_t column, int32_t row, CMapCell* grid);
    void RestoreGuest(int32_t kind);
    void AddOrchid(int32_t orchidId);
    static bool CanHostRabbit(int32_t column, int32_t row);
    // The anchor cell from the main sprite's position (even column and row).
    void AnchorFromSprite(int32_t* column, int32_t* row) const;

    // The balloons are made the first time they are needed (null until
    // then): most plants never show one, and each sprite runs a script
    // state of its own, which a garden full of plants would make by the
    // thousand for nothing.
    Quel::AnimatedSprite* waterBalloon = nullptr;
    Quel::AnimatedSprite* deadBalloon = nullptr;
    Quel::AnimatedSprite* treeAreaSprite = nullptr;
    CPlantValues values;
    // The dead plant has left the living garden (its balloon burst).
    bool deathSettled = false;
    // The water balloon's countdown: the step it shows, from 0 (full) to
    // kBalloonBurst - 1, then kBalloonBurst when it bursts (-1: it has shown
    // none); the burst is over at burstDeadline (game-clock ms), kBurstTime
    // after it began (the burst's five frames of 80 ms).
    static constexpr int32_t kBalloonBurst = 6;
    static constexpr int32_t kBurstTime = 400;
    int32_t balloonStep = -1;
    int32_t burstDeadline = 0;
    std::vector<CZone*> zones;
    std::vector<void*> watchers;
    std::vector<CAnimalBase*> guests;
    std::vector<CItemPlant*> orchids;
    // The irrigations this plant is hooked to (irrigationCount of them).
    std::vector<CItemBuild*> irrigations;
    std::shared_ptr<TSound> growSound;
    TLuaParticleSystem* leafEffect = nullptr;

private:
    // Adds an animal of the kind at the cell to the guests (none without
    // the animals' link).
    void AddGuest(int32_t kind, int32_t column, int32_t row);
    // The sprite half of the teardown.
    void ReleasePlantSprites();
    // The balloon of the slot, made hidden when the plant has balloons and
    // it is not made yet; null for a plant without balloons.
    Quel::AnimatedSprite* Balloon(Quel::AnimatedSprite*& slot, const char* asset);

    // Set by CreateSprites for the kinds that show balloons.
    bool hasBalloons = false;
};
