// The tutorial's target check (CheckTutorialCell) and the gates of the
// player's inputs.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/foundation/TLog.h"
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

void WarnNotYet() { CMessageLink::Warn("NoActionYet"); }

// The log's line for a garden click the tutorial does not carry out as it
// comes (kept for later, dropped as a repeat, refused), with the step as it
// stands: where a player or a scripted run got stuck, the log says why. The
// cell is the pointer's; where the click aimed at another (`aimed`: a
// balloon or a head rising over the pointer's cell), that one too, which
// the click was judged on.
void LogHeldClick(const CGameWindowState& garden, bool kept, const char* what, const CMapCell* aimed = nullptr) {
    const TVec2& at = garden.pointer.world;
    const int32_t x = int32_t(at.x) / garden::kCellPixels, y = int32_t(at.y) / garden::kCellPixels;
    const TString aim = aimed && (aimed->column != x || aimed->row != y)
                            ? TString::Format(" aimed at cell (%d, %d)", aimed->column, aimed->row)
                            : TString();
    Log("Tutorial: %s on cell (%d, %d)%s %s (step \"%s\", action %d of %d)", kept ? "a kept click" : "a click", x, y,
        aim.CStr(), what, garden.tutorial.step.CStr(), garden.tutorial.count, garden.tutorial.required);
}

// Warns "NoActionYet" for a refused purchase: only while the gardener is
// idle or choosing between dig and drop.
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

// The warning of a refused garden click, whatever the gardener does (a
// click the tutorial does not take is answered, also while he works, and a
// kept click given again later when it is judged): it names what stands in
// the way of the cell the click aimed at (`clicked`, the cell it selected: a
// flower whose head rises over the lawn where the pointer is), not the cell
// under the pointer.
const char* RefusalWarning(CGameWindowState& garden, const CMapCell* clicked) {
    if (!clicked) {
        garden.grid.SelectCell(garden.pointer.world, GardenGrid::kSelectWorld);
        clicked = garden.grid.selectedCell;
    }
    const CMapCell* cell = clicked;
    const bool scenery = cell->occCategory == 32 && cell->occId != CMapCell::kRoadId;
    if (CPathManager::IsBlocked(0, cell->column, cell->row, true) || scenery) return "NoAction";
    CGardenerLink* gardener = CGardenerLink::Get();
    const CItem* carried = gardener ? gardener->GetCarriedItem(garden.gardener) : nullptr;
    if (Is(garden.tutorial.step, "RefillWateringCan") && carried && carried->category == 19 && carried->state == 0 &&
        cell->occClass == CMapCell::kPlant && cell->occId != CMapCell::kHighGrassId)
        return "WateringCanEmpty";
    return "NoActionYet";
}

// Answers a refused garden click with its warning, and logs why it was
// refused and what the player was told.
void WarnRefusedClick(CGameWindowState& garden, const CMapCell* clicked, bool kept, const char* why) {
    const char* key = RefusalWarning(garden, clicked);
    LogHeldClick(garden, kept, (TString("refused (") + why + "), answered " + key).CStr(), clicked);
    CMessageLink::Warn(key);
}

// The most clicks kept at once.
constexpr size_t kMaxKeptClicks = 16;

// Keeps a garden click made while the gardener carries out the step's
// accepted order, behind the clicks kept before it, to be given again once
// the tutorial has moved on. A click beyond the most kept is not kept: it
// is answered at once, the player clicks it again once the tutorial has
// gone further.
void KeepClick(CGameWindowState& garden, CMapCell* clicked) {
    CTutorialRun& run = CTutorialRun::Instance();
    if (run.keptClicks.size() >= kMaxKeptClicks) {
        LogHeldClick(garden, false, "refused (the most clicks are kept already), answered NoActionYet");
        WarnNotYet();
        return;
    }
    run.keptClicks.push_back({garden.pointer.world, clicked, garden.tutorial.step, garden.tutorial.count});
    LogHeldClick(garden, false, "kept for later", clicked);
}

// How soon after a click on a tile a second one there is the other half of
// a double click (game clock, ms).
constexpr int32_t kDoubleClickMs = 500;

// Notes a new garden click (not a kept one given again), and answers
// whether it is the second half of a double click: on the tile of the click
// just before it, soon after.
bool SecondHalfOfDoubleClick(CGameWindowState& garden, CMapCell* clicked) {
    CTutorialRun& run = CTutorialRun::Instance();
    const int32_t now = garden.clock.gameClock;
    const bool repeat = run.lastClickCell && now >= run.lastClickAt && now - run.lastClickAt <= kDoubleClickMs &&
                        tutorial::SameTile(garden, clicked, run.lastClickCell);
    run.lastClickCell = clicked;
    run.lastClickAt = now;
    return repeat;
}

// The step's next action whose order is still to be given: past the
// actions ordered already (some may still be carried out).
int32_t NextToOrder(const CGameWindowState& garden) {
    const CTutorialRun& run = CTutorialRun::Instance();
    const bool ordered = run.orderedStep == garden.tutorial.step && run.orderedCount >= garden.tutorial.count;
    return ordered ? run.orderedCount + 1 : garden.tutorial.count;
}

// Whether the step's action n is an order of the kind of action n - 1 on a
// tile of its own, so it may be given while n - 1 is carried out.
bool RunsOn(const CGameWindowState& garden, int32_t n) {
    const TString& step = garden.tutorial.step;
    return n >= 2 && n <= garden.tutorial.required && MatchRule(step, n - 1) == Match::kAnchor &&
           MatchRule(step, n) == Match::kAnchor;
}

// Whether the cell is on the target by the rule of the step's action n.
bool OnTarget(CGameWindowState& garden, CMapCell* cell, CMapCell* target, int32_t n) {
    switch (MatchRule(garden.tutorial.step, n)) {
        case Match::kExact:
            return cell == target;
        case Match::kAnchor:
            return tutorial::SameTile(garden, cell, target);
        case Match::kNone:
            break;
    }
    return false;
}

// Whether the step may take a garden click on the cell as the order of its
// action `next` (the next one still to be given): now, when it is the
// step's count, else once the orders given before it are done. Past the
// step's last action the next step's first target is set only when the
// step changes: a click kept for then is judged then.
bool MayTake(CGameWindowState& garden, CMapCell* cell, int32_t next) {
    if (!cell) return false;
    if (next == garden.tutorial.count)
        return garden.tutorial.cell && garden.tutorial.cell != CTutorialRun::Instance().lastClickTarget &&
               OnTarget(garden, cell, garden.tutorial.cell, next);
    if (next > garden.tutorial.required) return true;
    CMapCell* target = tutorial::ActionTarget(garden, next);
    return !target || OnTarget(garden, cell, target, next);
}

// The steps that take nothing in the garden: the tool's button, the hand
// or the shop is what they wait for.
bool TakesNoGardenClick(const TString& step) {
    return Is(step, "UseDrag") || Is(step, "UseDelete") || Is(step, "BuySprout");
}

// Kept clicks waiting behind the order given last are given next when the
// run's next target may be ordered at once; else they wait until that
// order is done and the tutorial has moved on.
void ReleaseKeptClicks(const CGameWindowState& garden, bool now) {
    for (CTutorialRun::KeptClick& later : CTutorialRun::Instance().keptClicks) {
        later.step = now ? TString() : garden.tutorial.step;
        later.count = garden.tutorial.count;
    }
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

bool SameTile(CGameWindowState& garden, CMapCell* a, CMapCell* b) {
    if (!a || !b) return a == b;
    CMapCell* const selected = garden.grid.selectedCell;
    garden.grid.SelectCell(CellPoint(a), GardenGrid::kSelectTile);
    CMapCell* const tile = garden.grid.selectedCell;
    garden.grid.SelectCell(CellPoint(b), GardenGrid::kSelectTile);
    const bool same = tile == garden.grid.selectedCell;
    garden.grid.selectedCell = selected;
    return same;
}

bool RefusesClickOn(CGameWindowState& garden, CMapCell* cell) {
    if (Open(garden)) return false;
    if (TakesNoGardenClick(garden.tutorial.step)) return true;
    return !MayTake(garden, cell, NextToOrder(garden));
}

ClickGate GateNormalClick(CGameWindowState& garden) {
    CTutorialRun& run = CTutorialRun::Instance();
    const bool kept = std::exchange(run.givingKeptClick, false);
    run.judgingKeptClick = kept;
    if (Open(garden)) return ClickGate::kOpen;
    if (TakesNoGardenClick(garden.tutorial.step)) {
        // A garden click is refused with the tutorial's own word, whatever
        // lies under the pointer.
        LogHeldClick(garden, kept, "refused (the step takes no garden click), answered NoActionYet");
        WarnNotYet();
        return ClickGate::kRefused;
    }
    // The cell the click selected (an anchor check leaves the target's).
    CMapCell* const clicked = garden.grid.selectedCell;
    // The second half of a double click made while the gardener works is
    // no order of its own: the first half was carried out, kept or
    // answered.
    const bool repeat = !kept && SecondHalfOfDoubleClick(garden, clicked);
    if (repeat) LogHeldClick(garden, false, "dropped (the second half of a double click)");
    // Clicks kept earlier are given first, in the order they were made: a
    // new one waits behind them. Once the gardener is idle they wait for
    // nothing (they are given one by one from the next update on), so
    // neither does it for long. Judged at once, it would be judged ahead of
    // them: in the moment between the end of the order they wait for and
    // the next update, the step's next target is the one a kept click is
    // on, and a quick hand's click on the target after it would be refused.
    // While the gardener waits for the answer to his dig-or-drop question,
    // though, the clicks kept before wait for that answer, and a new click
    // is no order for later: it is judged at once as the step stands,
    // carried out or answered, so the player hears why nothing moves.
    if (!kept && !run.keptClicks.empty() && !gardenstate::IsGardenerAsking()) {
        if (!repeat) KeepClick(garden, clicked);
        return ClickGate::kRefused;
    }
    const CTutorialRun::Gate before{run.acceptedSet,     run.acceptedStep, run.acceptedCount, run.targetGateOpen,
                                    run.lastClickTarget, run.orderedStep,  run.orderedCount};
    const int32_t next = NextToOrder(garden);
    CMapCell* accepted = nullptr;
    if (next == garden.tutorial.count) {
        if (garden.CheckTutorialCell(clicked) && garden.tutorial.cell != run.lastClickTarget)
            accepted = garden.tutorial.cell;
    } else if (CMapCell* target = RunsOn(garden, next) ? tutorial::ActionTarget(garden, next) : nullptr;
               target && tutorial::SameTile(garden, clicked, target)) {
        // The run's next target, ordered while the gardener works: the
        // command acts on its tile's selection, as the target check leaves.
        garden.grid.SelectCell(CellPoint(target), GardenGrid::kSelectTile);
        accepted = target;
    }
    if (accepted) {
        run.beforeDirectClick = before;
        run.lastClickTarget = accepted;
        run.orderedStep = garden.tutorial.step;
        run.orderedCount = next;
        // The clicks kept behind this one wait until its order is done,
        // unless the run's next target may be ordered now.
        ReleaseKeptClicks(garden, RunsOn(garden, next + 1));
        return ClickGate::kDirect;
    }
    // The gardener still carries out the step's accepted order (fetching
    // its tool, walking, working): a quick player's click now on the next
    // target, which the order's end sets, is kept, without a word, for
    // then. A click the step will not take then either is answered now.
    if (!kept && next > garden.tutorial.count && gardenstate::IsGardenerAtWork()) {
        if (repeat) return ClickGate::kRefused;
        if (MayTake(garden, clicked, next)) {
            KeepClick(garden, clicked);
            return ClickGate::kRefused;
        }
    }
    WarnRefusedClick(garden, clicked, kept, "not the target the step orders next");
    return ClickGate::kRefused;
}

bool TakeKeptClick(CGameWindowState& garden, TVec2* world, CMapCell** cell) {
    CTutorialRun& run = CTutorialRun::Instance();
    if (run.keptClicks.empty()) return false;
    if (!garden.tutorial.on) {
        run.keptClicks.clear();
        return false;
    }
    // Not before the order it waits for has moved the tutorial on, or the
    // gardener is idle without it having done so (the order was refused or
    // ended without moving it: the click is then judged as it stands,
    // carried out or answered), and the step shows.
    const CTutorialRun::KeptClick& next = run.keptClicks.front();
    const bool moved = !(garden.tutorial.step == next.step) || garden.tutorial.count != next.count;
    if (!(moved || gardenstate::IsGardenerIdle()) || !(run.lastShownStep == garden.tutorial.step) ||
        garden.tutorial.skipPromptMode)
        return false;
    *world = next.world;
    *cell = next.cell;
    run.keptClicks.erase(run.keptClicks.begin());
    run.givingKeptClick = true;
    return true;
}

void SettleDirectClick(CGameWindowState& garden, bool ordered) {
    CTutorialRun& run = CTutorialRun::Instance();
    if (ordered) {
        // The ring and the arrow show where the run goes on.
        if (RunsOn(garden, run.orderedCount + 1)) tutorial::MarkAction(garden, run.orderedCount + 1);
        return;
    }
    const CTutorialRun::Gate& before = run.beforeDirectClick;
    run.acceptedSet = before.acceptedSet;
    run.acceptedStep = before.acceptedStep;
    run.acceptedCount = before.acceptedCount;
    run.targetGateOpen = before.targetGateOpen;
    run.lastClickTarget = before.lastClickTarget;
    run.orderedStep = before.orderedStep;
    run.orderedCount = before.orderedCount;
    // No order to wait for: the clicks kept behind it are given next.
    ReleaseKeptClicks(garden, true);
    // The order was refused at the cell the click selected.
    WarnRefusedClick(garden, garden.grid.selectedCell, run.judgingKeptClick, "the gardener was given no order");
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
    if (garden.pointer.dragMode) CMessageLink::Warn("NoActionYet");
    return false;
}

bool GateDeleteClick(CGameWindowState& garden, CMapCell* hoveredItemCell) {
    if (Open(garden)) return true;
    if (Is(garden.tutorial.step, "UseDelete") && garden.tutorial.count >= 2 &&
        garden.CheckTutorialCell(hoveredItemCell)) {
        RemovePointerAndAdvance(garden);
        return true;
    }
    if (garden.pointer.deleteMode) CMessageLink::Warn("NoActionYet");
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
    CMessageLink::Warn("NoAction");
    return false;
}

bool GateDropChoice(CGameWindowState& garden) {
    if (Open(garden)) return true;
    WarnNotYet();
    return false;
}

}  // namespace tutorial
