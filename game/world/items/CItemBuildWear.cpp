// CItemBuild's update dispatch and the wear of roads, statues and
// fountains: interaction classes, break and quiet timers, wear steps and
// the reset after cleaning or repair.
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/stats/CStatistics.h"

namespace {

// The break delay d stretched by the park's size: roads by their number of
// pieces, statues and fountains by the number of decorations.
int32_t Stretch(int32_t d, bool road) {
    const CStatistics& stats = CStatistics::Instance();
    const int32_t count = road ? stats.buildings.roadPieces : stats.buildings.decorations;
    // Upper ends of the 1, 1.5, 2 and 3 times bands.
    static const int32_t kRoadBands[4] = {25, 50, 75, 100};
    static const int32_t kDecorationBands[4] = {3, 6, 10, 15};
    const int32_t* bands = road ? kRoadBands : kDecorationBands;
    // The bands are tried from the lowest up, so the first upper end that the count does not pass
    // decides the factor. For example, a road with 60 pieces and d = 1000 passes 25 and 50 but not
    // 75, which gives 2000. A decoration count of 4 with d = 1001 gives 1001 + 500 = 1501 through
    // integer halving. Counts above the fourth end give 4 * d.
    if (count <= bands[0]) return d;
    if (count <= bands[1]) return d + d / 2;
    if (count <= bands[2]) return 2 * d;
    if (count <= bands[3]) return 3 * d;
    return 4 * d;
}

}  // namespace

// The first call starts the turn and sets its deadline. Later calls return early until the
// deadline passes. The call that sees it pass ends the turn, redraws it and clears updatePending,
// so the turnstile leaves the update list only after one whole turn.
void CItemBuild::UpdateTurnstile() {
    if (!turning) {
        turning = true;
        turnDeadline = gardenstate::FromNow(kTurnTime);
        ShowTurn();
    }
    if (gardenstate::Clock() < turnDeadline) return;
    turning = false;
    ShowTurn();
    updatePending = false;
}

// QuietCheck runs before WearStep, so a count that went quiet is zeroed before wear is tried. The
// first shape refresh of a road happens once, when both flags are set, and the pending flag is
// cleared only after it runs. Every branch returns true.
bool CItemBuild::Update(int32_t row, int32_t column, CMapCell* grid) {
    if (id == kTurnstile) {
        UpdateTurnstile();
    } else if (id == kRoad) {
        QuietCheck();
        if (firstRefreshPending && shapeRefreshRequest) {
            RefreshShapesFrom(row, column, grid);
            firstRefreshPending = false;
        }
        WearStep(row, column, grid);
    } else if (IsStatueOrFountain()) {
        QuietCheck();
        WearStep(row, column, grid);
    } else if (id == kIrrigation) {
        IrrigationStep();
    }
    return true;
}

// Band 0 takes every count up to its max. Bands 1 to 3 take min < n <= max, and band 4 takes
// anything above its min. If no band matches, interactionClass keeps its old value. For example,
// with band 1 spanning (5, 10], n = 7 takes band 1's weight.
void CItemBuild::UpdateInteractionClass() {
    const int32_t n = interactions;
    const CBuildValues::Band* bands = values.bands;
    if (n <= bands[0].visitors.max) {
        interactionClass = bands[0].weight;
    } else {
        bool found = false;
        for (int32_t b = 1; b <= 3 && !found; ++b) {
            if (n > bands[b].visitors.min && n <= bands[b].visitors.max) {
                interactionClass = bands[b].weight;
                found = true;
            }
        }
        if (!found && n > bands[4].visitors.min) interactionClass = bands[4].weight;
    }
    // The break timer is re-armed only on the first interaction or on a change of class. Within
    // one class, further interactions leave the running deadline alone instead of pushing it back
    // each time.
    if (n == 1 || interactionClass != previousClass) ArmBreakTimer();
    previousClass = interactionClass;
}

void CItemBuild::ArmBreakTimer() {
    // Items with no wear kind never get a break deadline.
    const int32_t kind = CBuildValues::WearKindOf(id);
    if (kind < 0) return;
    int32_t d = 0;
    // A class outside the weight table leaves d at 0, and Stretch(0) is 0, so the deadline falls
    // at once.
    if (interactionClass >= 0 && interactionClass < CBuildValues::kWeights) {
        const CValuesRange& range = values.breakTime[kind][interactionClass];
        d = gardenstate::RandomInt(range.min, range.max);
    }
    breakDeadline = gardenstate::FromNow(Stretch(d, id == kRoad));
}

void CItemBuild::ArmQuietTimer() {
    const int32_t kind = CBuildValues::WearKindOf(id);
    if (kind < 0) return;
    quietDeadline =
        gardenstate::FromNow(gardenstate::RandomInt(values.quietTime[kind].min, values.quietTime[kind].max));
}

// Does nothing while there are no interactions or before the quiet deadline. After the deadline,
// an unchanged count since the last check means the item went quiet, and both counts drop to zero.
// Otherwise the count is saved for the next check. The timer is re-armed in both cases.
void CItemBuild::QuietCheck() {
    if (interactions <= 0 || gardenstate::Clock() < quietDeadline) return;
    if (interactions == interactionsAtCheck)
        interactions = interactionsAtCheck = 0;
    else
        interactionsAtCheck = interactions;
    ArmQuietTimer();
}

void CItemBuild::WearStep(int32_t row, int32_t column, CMapCell* grid) {
    const int32_t kind = CBuildValues::WearKindOf(id);
    // Wear waits for a wear kind, an unbroken item, at least one interaction and a passed break
    // deadline.
    if (kind < 0 || broken || interactions <= 0 || gardenstate::Clock() < breakDeadline) return;
    // The roll decides whether wear happens. With breakChance 30, a roll of 45 skips wear and only
    // re-arms the timer, while a roll of 20 goes on to wear.
    if (values.breakChance[kind] < gardenstate::RandomInt(0, 100)) {
        ArmBreakTimer();
        return;
    }
    if (id == kRoad) {
        // A road breaks only on a full road tile. Otherwise this attempt only re-arms the timer.
        if (IsFullRoadTile(row, column, grid)) {
            broken = true;
            awaitingRepair = true;
            ShowSprite(roadBalloon, true);
            SetShape(this, shapeCode);
            CMapCell* cell = &grid[garden::CellIndex(column, row)];
            CPathManager::StampFootprint(column, row, cell, 2, 1);
            CPathManager::StampFootprint(column, row, cell, 2, 2);
        }
    } else if (stage >= 1 && stage <= 3) {
        if (stage == 3) {
            ShowSprite(dirtBalloon, true);
            broken = true;
        }
        ++stage;
        PlayLook(StageAnimation(id, stage));
    }
    // The timer is re-armed after every attempt that got this far, even one that changed nothing.
    ArmBreakTimer();
}

// Statues and fountains go back to their stage 1 look. Roads hide their balloon and have their
// flags and shape restored. Every item then has its interactions and broken flag cleared, so wear
// starts afresh.
void CItemBuild::ResetWear() {
    if (IsStatueOrFountain()) {
        ShowSprite(dirtBalloon, false);
        PlayLook(StageAnimation(id, 1));
    } else if (id == kRoad) {
        ShowSprite(roadBalloon, false);
        broken = false;
        awaitingRepair = false;
        SetShape(this, shapeCode);
    }
    interactions = 0;
    broken = false;
    GhostFollowsLook();
}
