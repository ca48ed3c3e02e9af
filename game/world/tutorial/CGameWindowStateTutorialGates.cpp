// The tutorial's target check (CheckTutorialCell) and the gates of the
// player's inputs.
#include <algorithm>
#include <cstring>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

bool Is(const TString& step, const char* name) { return std::strcmp(step.CStr(), name) == 0; }

// How a step compares the clicked cell with the target.
enum class Match { kNone, kExact, kAnchor };

Match MatchRule(const TString& step, int32_t count) {
    if (Is(step, "PickShovel") || Is(step, "BuySprout") || Is(step, "UseDrag") || Is(step, "UseDelete"))
        return Match::kExact;
    if (Is(step, "DigOneHole") || Is(step, "DigThreeHoles") || Is(step, "WaterFourSeeds")) return Match::kAnchor;
    if (Is(step, "SeedFourHoles") || Is(step, "RefillWateringCan") || Is(step, "WaterTree"))
        return count == 1 ? Match::kExact : Match::kAnchor;
    if (Is(step, "PlantTree")) return count == 1 || count == 3 ? Match::kExact : Match::kAnchor;
    if (Is(step, "BuildRoad")) return count == 1 || count == 7 ? Match::kExact : Match::kAnchor;
    return Match::kNone;
}

TVec2 CellPoint(const CMapCell* cell) { return TVec2(float(cell->column), float(cell->row)); }

// Sets warningShown and hands the key to the HUD.
void Warn(const char* key) {
    if (CMessageLink* messages = CMessageLink::Get()) {
        messages->SetWarningShown(true);
        messages->SetWarningKey(TString(key));
    }
}

// Warns "NoActionYet" unless a warning is showing.
void WarnNotYet() {
    CMessageLink* messages = CMessageLink::Get();
    if (messages && !messages->IsWarningShown()) Warn("NoActionYet");
}

// Warns "NoActionYet" as a refused click does: only while no warning shows
// and the gardener is idle or choosing between dig and drop.
void WarnNotYetWhileIdle() {
    if (!gardenstate::IsGardenerAtWork()) WarnNotYet();
}

// An allowed input's tutorial effect: the pointer goes, the tutorial moves
// one action further.
void RemovePointerAndAdvance(CGameWindowState& garden) {
    if (CMarkerLink* markers = CMarkerLink::Get()) {
        if (markers->HasTutorialArrow()) markers->HideTutorialArrow();
        if (markers->HasPointEffect()) markers->HidePointEffect();
    }
    garden.AdvanceTutorial();
}

// The warning of a refused garden click: only while no warning shows and
// the gardener is idle or choosing between dig and drop; it names what
// stands in the way of the cell under the pointer.
void WarnRefusedClick(CGameWindowState& garden) {
    CMessageLink* messages = CMessageLink::Get();
    if (!messages || messages->IsWarningShown()) return;
    if (gardenstate::IsGardenerAtWork()) return;
    garden.grid.SelectCell(garden.pointer.world, GardenGrid::kSelectWorld);
    const CMapCell* cell = garden.grid.selectedCell;
    const bool scenery = cell->occCategory == 32 && cell->occId != CMapCell::kRoadId;
    if (CPathManager::IsBlocked(0, cell->column, cell->row, true) || scenery) {
        Warn("NoAction");
        return;
    }
    CGardenerLink* gardener = CGardenerLink::Get();
    const CItem* carried = gardener ? gardener->GetCarriedItem(garden.gardener) : nullptr;
    if (Is(garden.tutorial.step, "RefillWateringCan") && carried && carried->category == 19 && carried->state == 0 &&
        cell->occClass == CMapCell::kPlant && cell->occId != CMapCell::kHighGrassId) {
        Warn("WateringCanEmpty");
        return;
    }
    Warn("NoActionYet");
}

bool Open(const CGameWindowState& garden) { return !garden.tutorial.on || Is(garden.tutorial.step, "HowToPlay"); }

// The shop step waits for the sprout of the elm: bought at its second
// action, put down at its third.
bool WaitsForSprout(const CGameWindowState& garden, int32_t count) {
    return garden.tutorial.on && Is(garden.tutorial.step, "BuySprout") && garden.tutorial.count == count;
}

}  // namespace

bool CGameWindowState::CheckTutorialCell(CMapCell* cell) {
    CTutorialRun& run = CTutorialRun::Instance();
    if (!run.acceptedSet) {
        run.acceptedSet = true;
        run.acceptedStep = tutorial.step;
        run.acceptedCount = tutorial.count;
    }
    if (Is(tutorial.step, "EnterOverview")) return false;
    if (!run.targetGateOpen && (!(tutorial.step == run.acceptedStep) || tutorial.count != run.acceptedCount))
        run.targetGateOpen = true;
    if (!tutorial.cell || !run.targetGateOpen || !cell) return false;
    bool match = false;
    switch (MatchRule(tutorial.step, tutorial.count)) {
        case Match::kNone:
            break;
        case Match::kExact:
            match = cell == tutorial.cell;
            break;
        case Match::kAnchor: {
            grid.SelectCell(CellPoint(cell), GardenGrid::kSelectTile);
            CMapCell* clicked = grid.selectedCell;
            grid.SelectCell(CellPoint(tutorial.cell), GardenGrid::kSelectTile);
            match = clicked == grid.selectedCell;
            break;
        }
    }
    if (!match) return false;
    run.targetGateOpen = false;
    run.acceptedStep = tutorial.step;
    run.acceptedCount = tutorial.count;
    return true;
}

namespace tutorial {

ClickGate GateNormalClick(CGameWindowState& garden) {
    if (Open(garden)) return ClickGate::kOpen;
    const TString& step = garden.tutorial.step;
    if (Is(step, "UseDrag") || Is(step, "UseDelete") || Is(step, "BuySprout")) return ClickGate::kIgnored;
    CTutorialRun& run = CTutorialRun::Instance();
    const CTutorialRun::Gate before{run.acceptedSet, run.acceptedStep, run.acceptedCount, run.targetGateOpen,
                                    run.lastClickTarget};
    if (garden.CheckTutorialCell(garden.grid.selectedCell) && garden.tutorial.cell != run.lastClickTarget) {
        run.beforeDirectClick = before;
        run.lastClickTarget = garden.tutorial.cell;
        return ClickGate::kDirect;
    }
    // The gardener still fetches the tool of the step's accepted click: a
    // click elsewhere is most likely on the next target, which the fetch's
    // end sets. It is kept, without a word, for then.
    if (!run.targetGateOpen && run.lastClickTarget == garden.tutorial.cell && gardenstate::IsGardenerFetchingTool() &&
        garden.grid.selectedCell != garden.tutorial.cell) {
        run.keptClick = {true, garden.pointer.world, garden.grid.selectedCell, garden.tutorial.step,
                         garden.tutorial.count};
        return ClickGate::kRefused;
    }
    WarnRefusedClick(garden);
    return ClickGate::kRefused;
}

bool TakeKeptClick(CGameWindowState& garden, TVec2* world, CMapCell** cell) {
    CTutorialRun& run = CTutorialRun::Instance();
    CTutorialRun::KeptClick& kept = run.keptClick;
    if (!kept.kept) return false;
    if (!garden.tutorial.on) {
        kept = CTutorialRun::KeptClick();
        return false;
    }
    // Not before the fetch has moved the tutorial on and its new step shows.
    const bool moved = !(garden.tutorial.step == kept.step) || garden.tutorial.count != kept.count;
    if (!moved || !(run.lastShownStep == garden.tutorial.step) || garden.tutorial.skipPromptMode) return false;
    *world = kept.world;
    *cell = kept.cell;
    kept = CTutorialRun::KeptClick();
    return true;
}

void SettleDirectClick(CGameWindowState& garden, bool ordered) {
    if (ordered) return;
    CTutorialRun& run = CTutorialRun::Instance();
    const CTutorialRun::Gate& before = run.beforeDirectClick;
    run.acceptedSet = before.acceptedSet;
    run.acceptedStep = before.acceptedStep;
    run.acceptedCount = before.acceptedCount;
    run.targetGateOpen = before.targetGateOpen;
    run.lastClickTarget = before.lastClickTarget;
    WarnRefusedClick(garden);
}

bool GateDragClick(CGameWindowState& garden, CMapCell* hoveredItemCell) {
    if (Open(garden)) return true;
    const TString& step = garden.tutorial.step;
    if (Is(step, "BuySprout") && garden.tutorial.count >= 2) return true;
    if (Is(step, "UseDrag")) {
        bool accepted = false;
        if (garden.tutorial.count == 2) accepted = garden.CheckTutorialCell(hoveredItemCell);
        if (garden.tutorial.count == 3) {
            // The cell under the pointer's screen position, kept inside the grid.
            const int32_t x = std::clamp(int32_t(garden.pointer.screen.x / 20), 0, garden::kGridSize - 1);
            const int32_t y = std::clamp(int32_t(garden.pointer.screen.y / 20), 0, garden::kGridSize - 1);
            accepted = garden.CheckTutorialCell(garden.grid.GetCell(x, y));
        }
        if (accepted) {
            RemovePointerAndAdvance(garden);
            return true;
        }
    }
    if (garden.pointer.dragMode) Warn("NoActionYet");
    return false;
}

bool GateDeleteClick(CGameWindowState& garden, CMapCell* hoveredItemCell) {
    if (Open(garden)) return true;
    if (Is(garden.tutorial.step, "UseDelete") && garden.tutorial.count >= 2 &&
        garden.CheckTutorialCell(hoveredItemCell)) {
        RemovePointerAndAdvance(garden);
        return true;
    }
    if (garden.pointer.deleteMode) Warn("NoActionYet");
    return false;
}

bool GatePlaceBoughtItem(CGameWindowState& garden) {
    if (Open(garden) || Is(garden.tutorial.step, "UseDrag")) return true;
    if (garden.CheckTutorialCell(garden.grid.selectedCell)) return true;
    // Whatever lies under the hand, the purchase waits for the marked spot.
    WarnNotYetWhileIdle();
    return false;
}

bool GateRightUp(CGameWindowState& garden) {
    if (Open(garden)) return true;
    WarnNotYet();
    return false;
}

bool GateDragButton(CGameWindowState& garden, bool switchingOn, bool heldFromShop) {
    if (Open(garden)) return true;
    const TString& step = garden.tutorial.step;
    if (Is(step, "UseDrag") && garden.tutorial.count == 1) {
        if (switchingOn) {
            RemovePointerAndAdvance(garden);
        }
        return true;
    }
    if (Is(step, "BuySprout") && garden.tutorial.count >= 2 && heldFromShop) return true;
    WarnNotYet();
    return false;
}

bool GateTrashButton(CGameWindowState& garden, bool switchingOn) {
    if (Open(garden)) return true;
    if (Is(garden.tutorial.step, "UseDelete") && garden.tutorial.count == 1) {
        if (switchingOn) {
            RemovePointerAndAdvance(garden);
        }
        return true;
    }
    WarnNotYet();
    return false;
}

bool GateShopButton(CGameWindowState& garden, bool opening) {
    if (Open(garden)) return true;
    if (Is(garden.tutorial.step, "BuySprout")) {
        CMarkerLink* markers = CMarkerLink::Get();
        if (opening && garden.tutorial.count == 1 && markers && markers->HasTutorialArrow())
            markers->HideTutorialArrow();
        return true;
    }
    WarnNotYet();
    return false;
}

bool BuyAllowed(const CGameWindowState& garden, TString name) {
    return !WaitsForSprout(garden, 2) || Is(name, catalogue::TutorialSprout().name);
}

bool InputsOpen(const CGameWindowState& garden) { return Open(garden); }

bool GateBuy(CGameWindowState& garden, TString name) {
    if (!WaitsForSprout(garden, 2)) return true;
    if (!BuyAllowed(garden, name)) return false;
    garden.AdvanceTutorial();
    return true;
}

void SettleShopOpened(CGameWindowState& garden) {
    if (WaitsForSprout(garden, 1)) garden.AdvanceTutorial();
}

void SettlePlacedPurchase(CGameWindowState& garden, TString name) {
    if (WaitsForSprout(garden, 3) && Is(name, catalogue::TutorialSprout().name)) garden.AdvanceTutorial();
}

bool GateOverviewButton(CGameWindowState& garden) {
    if (Open(garden)) return true;
    if (Is(garden.tutorial.step, "EnterOverview")) {
        RemovePointerAndAdvance(garden);
        return true;
    }
    WarnNotYet();
    return false;
}

bool GateOverviewShortcut(CGameWindowState& garden) {
    if (!garden.tutorial.on || Is(garden.tutorial.step, "EnterOverview")) return true;
    CMessageLink* messages = CMessageLink::Get();
    if (messages && !messages->IsWarningShown()) Warn("NoAction");
    return false;
}

bool GateDropChoice(CGameWindowState& garden) {
    if (Open(garden)) return true;
    WarnNotYet();
    return false;
}

}  // namespace tutorial
