// CItemPlant's bonuses: the class-wide counters and gates, the bands that
// size them from the park's flowers and trees, the offers, the guests and
// orchids a bonus brings, the slots a removed plant gives back, and the
// save reader's restores.
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace {

// A percent chance: passes when a draw from 0 to 100 is below it.
bool ChancePasses(int32_t percent) { return gardenstate::RandomInt(0, 100) < percent; }

// The ring around a 2 x 2 block lets a rabbit live there when it holds no
// building but roads and irrigations.
bool RabbitMayCross(const CMapCell* cell) {
    // Classes that hold no building (empty, tool, plant, hole, litter) always pass; any other
    // class passes only when the occupant id is the road id or 55.
    switch (cell->occClass) {
        case CMapCell::kEmpty:
        case CMapCell::kTool:
        case CMapCell::kPlant:
        case CMapCell::kHole:
        case CMapCell::kLitter:
            return true;
        default:
            return cell->occId == CMapCell::kRoadId || cell->occId == 55;
    }
}

}  // namespace

// A function-local static, so every plant shares one BonusState, made on the first call;
// ResetBonus overwrites it with a fresh default.
CItemPlant::BonusState& CItemPlant::Bonus() {
    static BonusState bonus;
    return bonus;
}

void CItemPlant::SetBonusTime(int32_t min, int32_t max) {
    // There is a single nextBonusTime for flowers and trees, so opening or failing either kind's
    // offer moves the other's next offer too; with min == max == kOfferDelay it lands exactly
    // 40000 ahead.
    Bonus().nextBonusTime = gardenstate::FromNow(gardenstate::RandomInt(min, max));
}

void CItemPlant::SetExtraStageTime(int32_t min, int32_t max) {
    Bonus().nextExtraStageTime = gardenstate::FromNow(gardenstate::RandomInt(min, max));
}

// The caps are class-wide but are read from this plant's own band values; a count that matches no
// band leaves the previous cap as it was.
void CItemPlant::UpdateBonusLimits() {
    BonusState& bonus = Bonus();
    const CStatistics& stats = CStatistics::Instance();
    constexpr int32_t last = CPlantValues::kBonusBands - 1;
    if (IsFlower()) {
        const int32_t f = stats.plants.flowers;
        // Bands before the last are half-open (min, max] and the loop does not break, so a count
        // inside several bands takes the last one's cap; e.g. min 5, max 10 covers counts 6 to 10
        // but not 5.
        for (int32_t i = 0; i < last; ++i) {
            const auto& band = values.flowerBands[i];
            if (band.flowers.min < f && f <= band.flowers.max) bonus.maxBonusFlowers = band.bonusCap;
        }
        // The last band has no upper bound.
        if (f > values.flowerBands[last].flowers.min) bonus.maxBonusFlowers = values.flowerBands[last].bonusCap;
    } else if (IsTree()) {
        // Trees set both the bonus cap and the extra-stage cap from the same band, in the same way
        // as flowers.
        const int32_t t = stats.plants.trees;
        for (int32_t i = 0; i < last; ++i) {
            const auto& band = values.treeBands[i];
            if (band.trees.min < t && t <= band.trees.max) {
                bonus.maxBonusTrees = band.bonusCap;
                bonus.maxExtraStageTrees = band.extraStageCap;
            }
        }
        if (t > values.treeBands[last].trees.min) {
            bonus.maxBonusTrees = values.treeBands[last].bonusCap;
            bonus.maxExtraStageTrees = values.treeBands[last].extraStageCap;
        }
    }
}

// Called once a plant is full-grown; a tree joins both tree lists only when the window state
// exists, but the caps and gates update either way.
void CItemPlant::RegisterGrownPlant() {
    BonusState& bonus = Bonus();
    CGameWindowState* state = CGameWindowState::Instance();
    if (IsTree()) {
        if (state) {
            state->grid.grownTrees.push_back(this);
            state->grid.extraStageTrees.push_back(this);
        }
        UpdateBonusLimits();
        // A gate is opened only when it is closed and below its cap; an already open gate keeps
        // its pending time.
        if (!bonus.treeBonusOpen && bonus.bonusTreeCount < bonus.maxBonusTrees) {
            bonus.treeBonusOpen = true;
            SetBonusTime(kOfferDelay, kOfferDelay);
        }
        if (!bonus.extraStageOpen && bonus.extraStageCount < bonus.maxExtraStageTrees) {
            bonus.extraStageOpen = true;
            SetExtraStageTime(kOfferDelay, kOfferDelay);
        }
    } else if (IsFlower()) {
        if (state) state->grid.bonusFlowers.push_back(this);
        UpdateBonusLimits();
        if (!bonus.flowerBonusOpen && bonus.bonusFlowerCount < bonus.maxBonusFlowers) {
            bonus.flowerBonusOpen = true;
            SetBonusTime(kOfferDelay, kOfferDelay);
        }
    }
}

// bonusOffered is set before the draw, so it marks the offer whether or not it succeeds.
void CItemPlant::GrantBonus() {
    BonusState& bonus = Bonus();
    bonusOffered = true;
    if (IsFlower()) {
        // ChancePasses compares a 0..100 draw with the percent: 0 never passes, and 30 passes on
        // draws 0 to 29.
        if (ChancePasses(values.flowerBonusChance)) {
            flowerBonus = true;
            CreateBonus();
            // The gate closes only when the count reaches the cap exactly; a success returns
            // without moving the next offer time.
            if (++bonus.bonusFlowerCount == bonus.maxBonusFlowers) bonus.flowerBonusOpen = false;
            return;
        }
    } else if (IsTree()) {
        if (ChancePasses(values.treeBonusChance)) {
            treeBonus = true;
            CreateBonus();
            if (++bonus.bonusTreeCount == bonus.maxBonusTrees) bonus.treeBonusOpen = false;
            return;
        }
    } else {
        // Kinds other than flowers and trees return at once and leave the offer time untouched.
        return;
    }
    // A failed draw puts the next offer kOfferDelay ahead.
    SetBonusTime(kOfferDelay, kOfferDelay);
}

// No kind check and no bonusOffered here; on success the tree leaves the extra-stage list, so it
// is not offered again.
void CItemPlant::GrantExtraStage() {
    BonusState& bonus = Bonus();
    if (ChancePasses(values.extraStageChance)) {
        extraStage = true;
        if (++bonus.extraStageCount == bonus.maxExtraStageTrees) bonus.extraStageOpen = false;
        if (CGameWindowState* state = CGameWindowState::Instance()) state->grid.RemoveExtraStageTree(this);
    } else {
        SetExtraStageTime(kOfferDelay, kOfferDelay);
    }
}

// Truncates the look position to cells, then TileAnchor maps it to the anchor of the plant's
// block.
void CItemPlant::AnchorFromSprite(int32_t* column, int32_t* row) const {
    const TVec2 position = LookPosition();
    *column = garden::TileAnchor(int32_t(position.x / garden::kCellPixels));
    *row = garden::TileAnchor(int32_t(position.y / garden::kCellPixels));
}

// Does nothing when the animals' link, the window state or an on-grid cell is missing, or when
// CreateAnimal fails; the guest is listed before its sprite is made.
void CItemPlant::AddGuest(int32_t kind, int32_t column, int32_t row) {
    CAnimalLink* animals = CAnimalLink::Get();
    CGameWindowState* state = CGameWindowState::Instance();
    if (!animals || !state || !garden::IsInGrid(column, row)) return;
    CAnimalBase* animal = animals->CreateAnimal(kind);
    if (!animal) return;
    guests.push_back(animal);
    animals->CreateSprite(animal, state->grid.GetCell(column, row));
}

// Ids outside 120 to 122 are ignored; the orchid gets its sprites at the tree's anchor cell only
// when the window state exists.
void CItemPlant::AddOrchid(int32_t orchidId) {
    if (orchidId < 120 || orchidId > 122) return;
    int32_t column = 0, row = 0;
    AnchorFromSprite(&column, &row);
    CGameWindowState* state = CGameWindowState::Instance();
    auto* orchid = new CItemPlant(kOrchid, orchidId);
    orchids.push_back(orchid);
    if (state) orchid->CreateSprites(state->grid.GetCell(column, row));
    // updatePending makes UpdateGuests step this orchid on the tree's next updates.
    orchid->updatePending = true;
}

void CItemPlant::CreateBonus() {
    int32_t column = 0, row = 0;
    AnchorFromSprite(&column, &row);
    // One draw picks the guest. For flowers, 0-44 gives kind 7 at the anchor, 45-69 kind 5 one
    // column right, and 70 and up kind 6 diagonally below right.
    const int32_t r = gardenstate::RandomInt(0, 100);
    if (IsFlower()) {
        if (r <= 44)
            AddGuest(7, column, row);
        else if (r <= 69)
            AddGuest(5, column + 1, row);
        else
            AddGuest(6, column + 1, row + 1);
    } else if (IsTree()) {
        // For trees, below 50 gives a rabbit when the ring allows one, else a monkey; 50-84 gives
        // a monkey; 85 and up gives an orchid.
        if (r < 50) {
            AddGuest(CanHostRabbit(column, row) ? kAnimalRabbit : kAnimalMonkey, column, row);
        } else if (r <= 84) {
            AddGuest(kAnimalMonkey, column, row);
        } else {
            // A second draw picks the orchid: below 45 gives 120, 45-69 gives 121, and the rest
            // give 122.
            const int32_t r2 = gardenstate::RandomInt(0, 100);
            AddOrchid(r2 < 45 ? 120 : r2 < 70 ? 121 : 122);
        }
    }
}

// Returns false without the window state.
bool CItemPlant::CanHostRabbit(int32_t x, int32_t y) {
    const CGameWindowState* state = CGameWindowState::Instance();
    if (!state) return false;
    auto passes = [&](int32_t cx, int32_t cy) {
        // The ring of a block at the edge runs off the grid: no cell there
        // holds a building.
        return !garden::IsInGrid(cx, cy) || RabbitMayCross(state->grid.GetCell(cx, cy));
    };
    // The ring of 12 cells: rows y-1 and y+2 from x-1 to x+2, then columns x-1 and x+2; for x =
    // 10, y = 10 that is rows 9 and 12 over columns 9-12 plus columns 9 and 12 between them, some
    // corners tested twice.
    for (int32_t cx = x - 1; cx <= x + 2; ++cx)
        if (!passes(cx, y - 1) || !passes(cx, y + 2)) return false;
    for (int32_t cy = y; cy <= y + 2; ++cy)
        if (!passes(x - 1, cy)) return false;
    for (int32_t cy = y - 1; cy <= y + 1; ++cy)
        if (!passes(x + 2, cy)) return false;
    return true;
}

// A tree can give back both its bonus slot and its extra-stage slot; the plant's own flags stay
// set.
void CItemPlant::ReleaseBonusSlot() {
    BonusState& bonus = Bonus();
    if (IsFlower() && flowerBonus) {
        --bonus.bonusFlowerCount;
        // After the decrement a closed gate reopens when the count is below the cap, with its next
        // offer kOfferDelay ahead.
        if (!bonus.flowerBonusOpen && bonus.bonusFlowerCount < bonus.maxBonusFlowers) {
            bonus.flowerBonusOpen = true;
            SetBonusTime(kOfferDelay, kOfferDelay);
        }
    }
    if (IsTree() && treeBonus) {
        --bonus.bonusTreeCount;
        if (!bonus.treeBonusOpen && bonus.bonusTreeCount < bonus.maxBonusTrees) {
            bonus.treeBonusOpen = true;
            SetBonusTime(kOfferDelay, kOfferDelay);
        }
    }
    if (IsTree() && extraStage) {
        --bonus.extraStageCount;
        if (!bonus.extraStageOpen && bonus.extraStageCount < bonus.maxExtraStageTrees) {
            bonus.extraStageOpen = true;
            SetExtraStageTime(kOfferDelay, kOfferDelay);
        }
    }
}

// Only monkeys and rabbits are run here; other guests get no state step from this method.
void CItemPlant::UpdateGuests(int32_t column, int32_t row, CMapCell* grid) {
    if (CAnimalLink* animals = CAnimalLink::Get())
        for (CAnimalBase* guest : guests) {
            const int32_t kind = animals->GetKind(guest);
            if (kind == kAnimalMonkey || kind == kAnimalRabbit) animals->RunState(guest, grid);
        }
    // Orchids are updated at the tree's anchor, and only while they are pending.
    for (CItemPlant* orchid : orchids)
        if (orchid->updatePending) orchid->Update(row, column, grid);
}

// Restores a saved guest at the cell CreateBonus would have used, without a draw and without
// touching the bonus counters.
void CItemPlant::RestoreGuest(int32_t kind) {
    int32_t column = 0, row = 0;
    AnchorFromSprite(&column, &row);
    if (IsFlower()) {
        if (kind == 7)
            AddGuest(7, column, row);
        else if (kind == 5)
            AddGuest(5, column + 1, row);
        else if (kind == 6)
            AddGuest(6, column + 1, row + 1);
    } else if (kind == kAnimalMonkey || kind == kAnimalRabbit) {
        // On a non-flower plant only monkeys and rabbits come back; on a flower, kinds other than
        // 5, 6 and 7 are dropped.
        AddGuest(kind, column, row);
    }
}
