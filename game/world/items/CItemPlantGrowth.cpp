// CItemPlant's life: the state machine, the growth step and its stage
// effects, water checks, thirst, death and what maturity and death do to the
// statistics and the visitors' wishes; the marks a loaded tree's life had
// left on the ground.
#include "engine/foundation/TLog.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace {

// The visitors learn (placed) or forget the plant's attraction.
void TellVisitors(CItemPlant* plant, CMapCell* anchor, bool placed) {
    // Without the visitor link nothing is told, and zoneRef stays as it was.
    CAttractionLink* visitors = CAttractionLink::Get();
    if (!visitors) return;
    visitors->UpdateTotalWish(plant, placed);
    visitors->UpdateAttractiveness(plant, placed);
    // The zone is recomputed from the anchor cell for both a placement and a removal, but only a
    // placement keeps the result in zoneRef.
    const int32_t zone = visitors->UpdateZoneAttractiveness(anchor);
    if (placed) plant->zoneRef = zone;
}

// Writes value into the plant's footprint in every path layer; CreateSprites stamps kBlocked the
// same way for a new tree.
void StampPlant(int32_t column, int32_t row, CMapCell* grid, int32_t value) {
    const CMapCell* anchor = &grid[garden::CellIndex(column, row)];
    for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer)
        CPathManager::StampFootprint(column, row, anchor, value, layer);
}

}  // namespace

// Each call runs one step of the plant's current state; any other state does nothing, and the
// result is true in every case.
bool CItemPlant::Update(int32_t row, int32_t column, CMapCell* grid) {
    switch (state) {
        case kGrowing:
            GrowStep(row, column, grid);
            break;
        case kWaterCheck:
            UpdateWater(row, column, grid);
            break;
        case kThirsty:
            UpdateThirst(row, column, grid);
            break;
        default:
            break;
    }
    return true;
}

void CItemPlant::GrowStep(int32_t row, int32_t column, CMapCell* grid) {
    // A stage-1 plant whose grow deadline was never set (zero), or one asked for a new shape, arms
    // its grow, thirst and death timers. Trees then always refresh the neighbour shapes; flowers
    // and bushes refresh only on request and clear it. High grass skips this step.
    if (id != kHighGrass && stage == 1 && (growDeadline == 0 || shapeRefreshRequest)) {
        ArmTimer(kGrowTimer);
        ArmTimer(kThirstTimer);
        ArmTimer(kDeathTimer);
        if (IsTree()) {
            RefreshShapesFrom(row, column, grid);
        } else if ((IsFlower() || IsBush()) && shapeRefreshRequest) {
            RefreshShapesFrom(row, column, grid);
            refreshAllowed = true;
            shapeRefreshRequest = false;
        }
    }

    // The grow timer has run out, so the stage moves on by at most one step in this call.
    if (growDeadline < gardenstate::Clock()) {
        // High grass grows on by chance at its first three steps; a failed
        // draw stops it where it stands.
        auto advance = [&](int32_t to) {
            if (id == kHighGrass && to <= 4) {
                // Stages 2 to 4 read entries 0 to 2. With a chance of 70, a draw of 70 or more
                // fails and the grass stays where it is.
                const int32_t chance = values.highGrassChance[to - 2];
                if (gardenstate::RandomInt(0, 100) >= chance) {
                    // The stage is left unchanged, and grown makes the check below skip both the
                    // animation and the timer.
                    grown = true;
                    updatePending = false;
                    return;
                }
            }
            previousStage = stage;
            stage = to;
            PlayGrowSound();
        };
        switch (stage) {
            case 1:
            case 2:
            case 3:
                advance(stage + 1);
                break;
            case 4:
                advance(5);
                // A tree's falling leaves start when it reaches stage 5.
                if (IsTree()) StartLeafEffect();
                break;
            case 5:
                // Only trees and flowers go past stage 5, and only when extraStage is set.
                if (IsTree() || IsFlower()) {
                    if (extraStage) {
                        previousStage = 5;
                        stage = 6;
                        PlayGrowSound();
                        // Cleared so that the check below runs SetStageAnimation(6), which marks a
                        // tree grown again.
                        grown = false;
                        if (id == kMaple) {
                            // Deleting the effect first makes StartLeafEffect build a new one,
                            // which loads the maple's stage-6 script.
                            DeleteLeafEffect();
                            StartLeafEffect();
                        }
                    } else {
                        // A grown stage-5 plant skips the rearm below, so its timer is armed here
                        // for the next check.
                        ArmTimer(kGrowTimer);
                    }
                }
                break;
            default:
                break;
        }
        // This is checked before SetStageAnimation runs, so a stage that ends growth there still
        // rearms the timer once.
        if (!grown) {
            SetStageAnimation(row, column, grid);
            ArmTimer(kGrowTimer);
        }
    }

    // After growth, a thirsty plant moves to kThirsty once the gate opens. Any other plant except
    // grass, orchids and irrigated ones goes to the water check; those three stay in kGrowing.
    if (thirsty && ThirstGateOpen())
        state = kThirsty;
    else if (!IsGrass() && !IsOrchid() && !irrigated)
        state = kWaterCheck;
}

// Orchids end at stage 2 and high grass at stage 4, and both clear updatePending. Other plants are
// marked grown at stage 5, and trees again at stage 6.
void CItemPlant::SetStageAnimation(int32_t row, int32_t column, CMapCell* grid) {
    switch (stage) {
        case 2:
            if (IsTree()) {
                SetAnimation(StageAnimationName(2));
                return;
            }
            if (IsOrchid()) {
                SetAnimation(StageAnimationName(2));
                grown = true;
                updatePending = false;
                return;
            }
            // Lawn takes no stage-2 look; it is marked as closing instead.
            if (IsGrass() && id == kLawn) {
                closing = true;
            } else if (IsGrass() && id == kHighGrass) {
                SetAnimation(StageAnimationName(2));
            } else if (IsFlower() || IsBush()) {
                SwitchToOwnAsset(row, column);
            } else {
                return;
            }
            // The plant leaves the seeded-hole shapes of its neighbours.
            shapeCode = kNoShape;
            RefreshShapesFrom(row, column, grid);
            refreshAllowed = true;
            return;
        case 3:
            // A stage-3 flower or bush moves one row down, where the shape code expects grown
            // flowers and bushes. It leaves the window grid's list first, and stays put if the row
            // below is outside the grid.
            if ((IsFlower() || IsBush()) && garden::IsInGrid(column, row + 1)) {
                if (CGameWindowState* state = CGameWindowState::Instance()) state->grid.RemoveItem(this);
                CMapCell& from = grid[garden::CellIndex(column, row)];
                CMapCell& to = grid[garden::CellIndex(column, row + 1)];
                // The item is set on the new cell before the old cell is cleared.
                to.SetItem(this, 0);
                from.item1 = nullptr;
            }
            SetAnimation(StageAnimationName(3));
            return;
        case 4:
            SetAnimation(StageAnimationName(4));
            if (IsGrass() && id == kHighGrass) {
                grown = true;
                updatePending = false;
            }
            return;
        case 5: {
            grown = true;
            // Counted once on reaching stage 5; RemoveFromStatistics takes it off again when the
            // plant dies.
            CStatistics::Instance().OnPlantGrown(category, id);
            if (IsFlower() || IsTree()) RegisterGrownPlant();
            SetAnimation(StageAnimationName(5));
            const int32_t kind = CPlantValues::KindIndex(id);
            // A KindIndex below zero gives no attractiveness.
            attractiveness = kind >= 0 ? values.attractiveWeight[kind] : 0;
            if (id == kHedgeBush) {
                // Grown Bushes join into hedges.
                shapeCode = kHedgeShape;
                RefreshShapesFrom(row, column, grid);
            }
            // Visitors learn of the plant only once it is grown; the dead branch of UpdateThirst
            // makes them forget it.
            TellVisitors(this, &grid[garden::CellIndex(column, row)], true);
            return;
        }
        case 6:
            // Only trees take a stage-6 look and weight, and extraAttractiveWeight is indexed by
            // the tree id counted from 90.
            if (!IsTree()) return;
            grown = true;
            SetAnimation(StageAnimationName(6));
            attractiveness = values.extraAttractiveWeight[id - 90];
            return;
        default:
            return;
    }
}

void CItemPlant::UpdateWater(int32_t, int32_t, CMapCell*) {
    // The gate is read once, so every branch below sees the same answer.
    const bool gate = ThirstGateOpen();
    // With neither irrigation nor watering, thirst starts once the water deadline passes and the
    // balloon shows its full step. If the gate is closed, the thirst is held until a later call
    // finds the gate open.
    if (!irrigated && !watered) {
        if (waterDeadline < gardenstate::Clock() && !thirstHeld) {
            PlaceWaterBalloon();
            balloonStep = 0;
            ShowBalloonStep();
            dead = false;
            thirsty = true;
            if (gate) {
                state = kThirsty;
                ArmTimer(kDeathTimer);
            } else {
                thirstHeld = true;
            }
        }
    } else {
        // Watering or irrigation lifts any thirst. watered is cleared here, so each watering
        // counts only once.
        if (thirsty) {
            HideWaterBalloon();
            thirsty = false;
        }
        watered = false;
        if (gate) ArmTimer(kThirstTimer);
    }
    // A held thirst, or a held thirst timer, is released on the first call that finds the gate
    // open.
    if (thirstHeld && gate) {
        thirstHeld = false;
        if (thirsty) {
            state = kThirsty;
            ArmTimer(kDeathTimer);
        } else {
            ArmTimer(kThirstTimer);
        }
    }
    // Plants still growing, and grown flowers and trees that may yet reach stage 6, go back to
    // kGrowing; other grown plants stay in kWaterCheck. Irrigated plants rearm the grow timer
    // first.
    if (!grown || (stage >= 5 && (IsFlower() || IsTree()))) {
        if (irrigated) ArmTimer(kGrowTimer);
        state = kGrowing;
    }
}

void CItemPlant::UpdateThirst(int32_t row, int32_t column, CMapCell* grid) {
    CMapCell* anchor = &grid[garden::CellIndex(column, row)];
    if (dead) {
        // The dead plant leaves the living garden once, when its balloon's
        // burst is over; it then waits to be dug out. A plant loaded dead
        // after its burst left it before it was saved.
        if (deathSettled || balloonStep != kBalloonBurst || gardenstate::Clock() < burstDeadline) return;
        // Set first, so this cleanup runs only once per death.
        deathSettled = true;
        CGameWindowState* state = CGameWindowState::Instance();
        // Grown flowers and trees leave the bonus lists, and a stage-5 tree also leaves the
        // extra-stage list. Their guests are deleted only if the plant held the bonus.
        if (IsFlower() && stage == 5) {
            if (state) state->grid.RemoveBonusFlower(this);
            if (flowerBonus) DeleteGuests();
        }
        if (IsTree() && stage >= 5) {
            if (state) {
                state->grid.RemoveBonusTree(this);
                if (stage == 5) state->grid.RemoveExtraStageTree(this);
            }
            DeleteLeafEffect();
            if (treeBonus) DeleteGuests();
        }
        // A non-tree that dies as a seed is marked as closing. A stage-2 flower or bush leaves the
        // window grid's list; at stage 3 the move one row down had already removed it.
        if (!IsTree() && stage == 1) closing = true;
        if ((IsFlower() || IsBush()) && stage == 2 && state) state->grid.RemoveItem(this);
        // A dead plant repels visitors.
        attractiveness = attractiveness == 0 ? -1 : -attractiveness;
        // The negated weight is told to the visitors: 5 becomes -5, and 0 becomes -1, so a dead
        // plant is never neutral.
        TellVisitors(this, anchor, false);
        HideWaterBalloon();
        // Only a non-tree that dies as a seed keeps updatePending.
        if (IsTree() || stage != 1) updatePending = false;
        // A dead hedge bush drops its hedge shape, and its neighbours are redrawn.
        if (id == kHedgeBush && stage == 5) {
            shapeCode = kNoShape;
            RefreshShapesFrom(row, column, grid);
        }
        if (!irrigations.empty()) DetachFromIrrigation(anchor);
        // Only plants that OnPlantGrown counted at stage 5 are taken off the statistics.
        if (stage >= 5) RemoveFromStatistics();
        return;
    }

    // Water that arrives during thirst sends the plant back to the water check, which hides the
    // balloon and clears thirsty.
    if (irrigated || watered) {
        state = kWaterCheck;
        ArmTimer(kThirstTimer);
        return;
    }
    if (dieDeadline < gardenstate::Clock()) {
        // Each due death step moves the balloon's countdown one step on; a
        // balloon not yet counting starts full; after the last it bursts and
        // the plant dies.
        const int32_t step = balloonStep >= 0 && balloonStep < kBalloonBurst ? balloonStep : 0;
        balloonStep = step + 1;
        // The dead branch waits until burstDeadline, so the burst animation plays out before the
        // cleanup runs.
        if (balloonStep == kBalloonBurst) burstDeadline = gardenstate::FromNow(kBurstTime);
        ShowBalloonStep();
        if (balloonStep == kBalloonBurst) {
            PlaceDeadBalloon();
            dead = true;
            // Testers count the garden's losses from the log.
            Log("Plants: %s %d at cell (%d, %d) died of thirst", name.CStr(), id, column, TopRow(row));
            if (CGameWindowState* garden = CGameWindowState::Instance()) garden->NotePlantDeath(NameLabel());
            if (IsTree()) UpdateTreeCover(row, column, true);
            SetDeadAnimation();
            // Every plant that dies, of any kind, has its footprint stamped kOpenedTree in every
            // layer.
            StampPlant(column, row, grid, CPathManager::kOpenedTree);
        }
        // Rearmed after each due step, so the countdown moves again only when the death timer next
        // runs out.
        ArmTimer(kDeathTimer);
    }
    // A plant not yet grown keeps growing while thirsty; GrowStep sends it back here once the gate
    // is open.
    if (!grown) state = kGrowing;
}

// Redoes the ground marks of a loaded tree. A dead tree reopens its footprint as it did at death;
// a living tree marks only the empty (0) terrain of its cross cells as tree and leaves other
// terrain alone.
void CItemPlant::RestoreTreeGround(int32_t row, int32_t column, CMapCell* grid) {
    if (!IsTree()) return;
    if (dead) {
        StampPlant(column, row, grid, CPathManager::kOpenedTree);
        return;
    }
    garden::ForEachTreeCrossCell(column, row, [grid](int32_t x, int32_t y) {
        CMapCell& cell = grid[garden::CellIndex(x, y)];
        if (cell.terrain == 0) cell.terrain = kTree;
    });
}

// Counts the death. An empty dead name (grass, orchids, or a flower or bush seed) leaves the
// current look in place.
void CItemPlant::SetDeadAnimation() {
    CStatistics::Instance().OnPlantDied();
    const TString look = DeadAnimationName();
    if (look.Length() > 0) SetAnimation(look);
}

// Flowers and trees also update the bonus limits and free their bonus slot.
void CItemPlant::RemoveFromStatistics() {
    CStatistics::Instance().OnGrownPlantGone(category, id);
    if (IsFlower() || IsTree()) {
        UpdateBonusLimits();
        ReleaseBonusSlot();
    }
}
