// The tutorial's steps: the step table, the advance table, the target cell
// and the per-frame driver of the garden state.
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

constexpr int32_t kHowToPlayTimeout = 8000;  // ms the last step shows
constexpr int32_t kRevealDelay = 250;        // ms from a step change to the reveal
constexpr int32_t kPointedAtLinger = 1000;   // ms a self-closing panel stays after the pointer left it

// A pointer position in HUD pixels; a negative x means none.
struct Point {
    float x, y;
};
constexpr Point kNone = {-1, 0};

// What ShowTutorialStep applies for a step.
struct StepRow {
    const char* step;
    int32_t needed;
    Point arrow;
    bool turned;
    float rotation;
    Point effect;  // kNone: the point effect shown stays
};

constexpr StepRow kSteps[] = {
    {"PickShovel", 1, {290, 315}, false, 0, {290, 335}},
    {"DigOneHole", 1, {460, 340}, false, 0, {460, 345}},
    {"DigThreeHoles", 3, {500, 340}, false, 0, {500, 345}},
    {"SeedFourHoles", 5, {370, 330}, false, 0, {370, 370}},
    {"RefillWateringCan", 2, {328, 350}, false, 0, {328, 370}},
    {"WaterFourSeeds", 4, {460, 340}, false, 0, {460, 345}},
    {"BuySprout", 3, {135, 560}, true, 1.4f, kNone},
    {"PlantTree", 4, {370, 355}, false, 0, {370, 375}},
    {"WaterTree", 2, {368, 350}, false, 0, {368, 370}},
    {"BuildRoad", 12, {650, 355}, false, 0, {650, 375}},
    {"UseDrag", 3, {745, 510}, true, -1.55f, kNone},
    {"UseDelete", 2, {745, 460}, true, -1.55f, kNone},
    {"EnterOverview", 1, {135, 500}, true, 1.4f, kNone},
};

// One row of the advance table. count 0 matches any count (the rows of a
// step with counts of their own come first). A row with a next step
// changes the step; a row without raises the count to count + 1.
enum TargetAction : int8_t { kKeep, kSet, kClear };
struct AdvanceRow {
    const char* step;
    int32_t count;
    const char* next;
    TargetAction target;
    int8_t x, y;
    Point arrow, effect;  // a count row's new pointer
};

constexpr AdvanceRow kAdvance[] = {
    {"Welcome", 0, "PickShovel", kSet, 14, 16, kNone, kNone},
    {"PickShovel", 0, "DigOneHole", kSet, 22, 16, kNone, kNone},
    {"DigOneHole", 0, "DigThreeHoles", kSet, 24, 16, kNone, kNone},
    {"DigThreeHoles", 1, nullptr, kSet, 22, 18, {460, 375}, {460, 380}},
    {"DigThreeHoles", 2, nullptr, kSet, 24, 18, {500, 375}, {500, 380}},
    {"DigThreeHoles", 0, "SeedFourHoles", kSet, 18, 18, kNone, kNone},
    {"SeedFourHoles", 1, nullptr, kSet, 22, 16, {460, 340}, {460, 345}},
    {"SeedFourHoles", 2, nullptr, kSet, 24, 16, {500, 340}, {500, 345}},
    {"SeedFourHoles", 3, nullptr, kSet, 22, 18, {460, 375}, {460, 380}},
    {"SeedFourHoles", 4, nullptr, kSet, 24, 18, {500, 375}, {500, 380}},
    {"SeedFourHoles", 0, "RefillWateringCan", kSet, 16, 18, kNone, kNone},
    {"RefillWateringCan", 1, nullptr, kSet, 8, 20, {180, 345}, {180, 420}},
    {"RefillWateringCan", 0, "WaterFourSeeds", kSet, 22, 16, kNone, kNone},
    {"WaterFourSeeds", 1, nullptr, kSet, 24, 16, {500, 340}, {500, 345}},
    {"WaterFourSeeds", 2, nullptr, kSet, 22, 18, {460, 375}, {460, 380}},
    {"WaterFourSeeds", 3, nullptr, kSet, 24, 18, {500, 375}, {500, 380}},
    {"WaterFourSeeds", 0, "BuySprout", kClear, 0, 0, kNone, kNone},
    // "BuySprout" moves its pointer its own way (AdvanceBuySprout).
    {"PlantTree", 1, nullptr, kSet, 28, 18, {580, 375}, {580, 380}},
    {"PlantTree", 2, nullptr, kSet, 32, 18, {650, 340}, {650, 372}},
    {"PlantTree", 3, nullptr, kSet, 28, 18, {580, 375}, {580, 380}},
    {"PlantTree", 0, "WaterTree", kSet, 18, 18, kNone, kNone},
    {"WaterTree", 1, nullptr, kSet, 28, 18, {580, 365}, {580, 382}},
    {"WaterTree", 0, "BuildRoad", kSet, 32, 18, kNone, kNone},
    {"BuildRoad", 1, nullptr, kSet, 26, 10, {540, 220}, {540, 225}},
    {"BuildRoad", 2, nullptr, kSet, 26, 12, {540, 260}, {540, 265}},
    {"BuildRoad", 3, nullptr, kSet, 26, 14, {540, 300}, {540, 305}},
    {"BuildRoad", 4, nullptr, kSet, 26, 16, {540, 340}, {540, 345}},
    {"BuildRoad", 5, nullptr, kSet, 26, 18, {540, 380}, {540, 385}},
    {"BuildRoad", 6, nullptr, kSet, 20, 17, {412, 335}, {412, 350}},
    {"BuildRoad", 7, nullptr, kSet, 26, 10, {540, 220}, {540, 225}},
    {"BuildRoad", 8, nullptr, kSet, 26, 12, {540, 260}, {540, 265}},
    {"BuildRoad", 9, nullptr, kSet, 26, 14, {540, 300}, {540, 305}},
    {"BuildRoad", 10, nullptr, kSet, 26, 16, {540, 340}, {540, 345}},
    {"BuildRoad", 11, nullptr, kSet, 26, 18, {540, 380}, {540, 385}},
    {"BuildRoad", 0, "UseDrag", kKeep, 0, 0, kNone, kNone},
    {"UseDrag", 1, nullptr, kSet, 17, 25, {350, 485}, {350, 515}},
    {"UseDrag", 2, nullptr, kSet, 20, 25, {410, 510}, {410, 515}},
    {"UseDrag", 0, "UseDelete", kKeep, 0, 0, kNone, kNone},
    {"UseDelete", 1, nullptr, kSet, 20, 25, {410, 510}, {410, 515}},
    {"UseDelete", 0, "EnterOverview", kKeep, 0, 0, kNone, kNone},
    {"EnterOverview", 0, "HowToPlay", kKeep, 0, 0, kNone, kNone},
};

bool Is(const TString& step, const char* name) { return std::strcmp(step.CStr(), name) == 0; }

// The tutorial's progress in the log: where a player got stuck shows.
void LogTutorialProgress(const TString& step, int32_t count) {
    Log("Tutorial: step \"%s\", action %d", step.CStr(), count);
}

// The action count a step starts at: the last step counts nothing.
int32_t StepStartCount(const TString& step) { return Is(step, "HowToPlay") ? 0 : 1; }

// Creates the arrow and the point effect (each replacing the one shown) and
// moves them; a none position leaves that pointer alone.
void PlacePointer(Point arrow, Point effect) {
    CMarkerLink* markers = CMarkerLink::Get();
    if (!markers) return;
    if (arrow.x >= 0 && effect.x >= 0) {
        CTutorialRun& run = CTutorialRun::Instance();
        run.arrowAt = TVec2(arrow.x, arrow.y);
        run.ringAt = TVec2(effect.x, effect.y);
        run.ringShift = TVec2(0, 0);
    }
    if (arrow.x >= 0) {
        markers->ShowTutorialArrow();
        markers->MoveTutorialArrow(arrow.x, arrow.y);
    }
    if (effect.x >= 0) {
        markers->ShowPointEffect();
        markers->MovePointEffect(effect.x, effect.y);
    }
}

// The step table's row of a step (null for "Welcome", "HowToPlay" and
// unknown steps).
const StepRow* StepRowOf(const TString& step) {
    for (const StepRow& row : kSteps)
        if (Is(step, row.step)) return &row;
    return nullptr;
}

// The step's count starts and it needs the actions of its row ("HowToPlay"
// none, and it marks no cell). A new step begins so the moment the one
// before it ends (its last order done): the gates judge every input by
// these from then on, also before the next update shows the step (a quick
// hand acts on the new step's first target as soon as the gardener is
// done, and on a loaded machine that update may come only after the click).
void BeginStep(TutorialProgress& tutorial, const TString& step) {
    if (Is(step, "HowToPlay")) {
        tutorial.count = StepStartCount(step);
        tutorial.required = 0;
        tutorial.cell = nullptr;
    } else if (const StepRow* row = StepRowOf(step)) {
        tutorial.count = StepStartCount(step);
        tutorial.required = row->needed;
    }
}

// Shows a step: its text and pointer ("HowToPlay": its text, for its time).
void PresentStep(CGameWindowState& garden, const TString& step) {
    if (Is(step, "HowToPlay")) {
        garden.SetTutorialText(garden.GetLocalizedText(TString("Tutorial_HowToPlay")));
        if (CMessageLink* messages = CMessageLink::Get()) messages->SetMessageDeadline(kHowToPlayTimeout);
        return;
    }
    const StepRow* row = StepRowOf(step);
    if (!row) return;
    garden.SetTutorialText(garden.GetLocalizedText(TString("Tutorial_") + step));
    PlacePointer(row->arrow, row->effect);
    CMarkerLink* markers = CMarkerLink::Get();
    if (row->turned && markers) markers->RotateTutorialArrow(row->rotation);
}

// The steps whose target is a plant the watering can waters.
bool WatersTarget(const TutorialProgress& tutorial) {
    return Is(tutorial.step, "WaterFourSeeds") || (Is(tutorial.step, "WaterTree") && tutorial.count == 2);
}

// How far the ring moves up at most, and in which steps, to find the plant.
constexpr int32_t kRingReach = 40;
constexpr int32_t kRingStep = 5;
// The hand's play around the ring's centre (world pixels, each way): a
// click a few pixels off it (a picture scaled to the screen puts the
// player's pixel between two of the garden's) waters the marked plant too.
// The ring looks for the widest play first, down to its centre alone.
constexpr int32_t kRingPlays[] = {4, 2, 0};
constexpr int32_t kRingPlayStep = 2;

// Keeps the ring (and the arrow above it) over a point where a click of the
// can waters the marked plant, and so does a click a few pixels beside it.
// A plant in front of it raises its head and its thirst balloon over the
// marked tile (a seed's balloon rises over the seed behind it), and a click
// there waters that plant instead: the ring then moves up to the nearest
// point where every click within the hand's play waters the marked plant,
// and back once nothing covers its place. Where no point has that play,
// the nearest with a smaller one, at least its centre.
void KeepRingOverTarget(CGameWindowState& garden) {
    CTutorialRun& run = CTutorialRun::Instance();
    CMarkerLink* markers = CMarkerLink::Get();
    CMapCell* const marked = run.ringCount > garden.tutorial.count ? run.ringCell : garden.tutorial.cell;
    if (!markers || !markers->HasPointEffect() || !marked || !WatersTarget(garden.tutorial)) return;
    const TVec2 camera = CCamera::Instance() ? *CCamera::Instance() : TVec2(400.0f, 300.0f);
    const auto watersTarget = [&](const TVec2& hud) {
        const int32_t wx = int32_t(hud.x + camera.x - 400.0f), wy = int32_t(hud.y + camera.y - 300.0f);
        const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
        if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y)) return false;
        CMapCell* cell = garden.WaterTargetAt(wx, wy);
        return tutorial::SameTile(garden, cell ? cell : garden.grid.GetCell(x, y), marked);
    };
    // Whether every point within the play around the ring's centre waters
    // the marked plant (the centre first: a miss there ends the look).
    const auto holds = [&](const TVec2& centre, int32_t play) {
        if (!watersTarget(centre)) return false;
        for (int32_t dy = -play; dy <= play; dy += kRingPlayStep)
            for (int32_t dx = -play; dx <= play; dx += kRingPlayStep)
                if ((dx || dy) && !watersTarget(TVec2(centre.x + float(dx), centre.y + float(dy)))) return false;
        return true;
    };
    TVec2 shift(0.0f, 0.0f);
    bool found = false;
    for (int32_t play : kRingPlays) {
        for (int32_t up = 0; up <= kRingReach && !found; up += kRingStep)
            if (holds(TVec2(run.ringAt.x, run.ringAt.y - float(up)), play)) {
                shift = TVec2(0.0f, -float(up));
                found = true;
            }
        if (found) break;
    }
    if (shift.x == run.ringShift.x && shift.y == run.ringShift.y) return;
    run.ringShift = shift;
    if (markers->HasTutorialArrow()) markers->MoveTutorialArrow(run.arrowAt.x + shift.x, run.arrowAt.y + shift.y);
    markers->MovePointEffect(run.ringAt.x + shift.x, run.ringAt.y + shift.y);
}

}  // namespace

namespace tutorial {

namespace {

// The advance row that sets the target of the step's action `count` (a
// count row, so from the step's second action on).
const AdvanceRow* RowSetting(const CGameWindowState& garden, int32_t count) {
    for (const AdvanceRow& row : kAdvance)
        if (Is(garden.tutorial.step, row.step) && row.count == count - 1 && !row.next && row.target == kSet)
            return &row;
    return nullptr;
}

}  // namespace

CMapCell* ActionTarget(CGameWindowState& garden, int32_t count) {
    const AdvanceRow* row = count >= 2 ? RowSetting(garden, count) : nullptr;
    return row ? garden.grid.GetCell(row->x, row->y) : nullptr;
}

void MarkAction(CGameWindowState& garden, int32_t count) {
    const AdvanceRow* row = count >= 2 ? RowSetting(garden, count) : nullptr;
    if (!row) return;
    PlacePointer(row->arrow, row->effect);
    CTutorialRun& run = CTutorialRun::Instance();
    run.ringCount = count;
    run.ringCell = garden.grid.GetCell(row->x, row->y);
    // At once, not on the next update: a quick hand taps the ring as it
    // shows, and a tap there waters the plant it marks.
    KeepRingOverTarget(garden);
}

}  // namespace tutorial

TString CGameWindowState::GetLocalizedText(TString label) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(label) : TString("#####");
}

void CGameWindowState::SetTutorialTarget(CMapCell* cell) {
    if (!cell) {
        tutorial.cell = nullptr;
        return;
    }
    if (cell->occSize == 40) {
        grid.SelectCell(TVec2(float(cell->column), float(cell->row)), GardenGrid::kSelectTile);
        tutorial.cell = grid.selectedCell;
        return;
    }
    grid.selectedCell = cell;
    tutorial.cell = cell;
}

void CGameWindowState::ShowTutorialStep(TString step) {
    BeginStep(tutorial, step);
    PresentStep(*this, step);
    // At once, not on the next update: a quick hand taps the ring as it
    // shows, and a tap there waters the plant it marks.
    KeepRingOverTarget(*this);
}

void CGameWindowState::AdvanceTutorial() {
    const TString before = tutorial.step;
    // "BuySprout": the arrow moves to the shop, then into the garden, then the
    // step ends with the sprout in hand selected where it hangs.
    if (Is(tutorial.step, "BuySprout")) {
        CMarkerLink* markers = CMarkerLink::Get();
        if (tutorial.count == 1) {
            tutorial.count = 2;
            PlacePointer({535, 515}, kNone);
            if (markers) markers->RotateTutorialArrow(0);
        } else if (tutorial.count == 2) {
            SetTutorialTarget(grid.GetCell(32, 18));
            tutorial.count = 3;
            if (markers) markers->MoveTutorialArrow(650, 370);
            PlacePointer(kNone, {650, 375});
        } else {
            tutorial.step = TString("PlantTree");
            SetTutorialTarget(grid.GetCell(18, 18));
            CHudLink* hud = CHudLink::Get();
            if (hud && hud->GetHandItem().sprite)
                grid.SelectCell(hud->GetHandSpritePosition(), GardenGrid::kSelectWorld);
        }
    } else {
        AdvanceByTable();
    }
    if (!(tutorial.step == before)) {
        BeginStep(tutorial, tutorial.step);
        CTutorialRun::Instance().stepEnded = true;
    }
    // One line an action: a new step with the count it starts at.
    LogTutorialProgress(tutorial.step, tutorial.count);
}

void CGameWindowState::AdvanceByTable() {
    for (const AdvanceRow& row : kAdvance) {
        if (!Is(tutorial.step, row.step) || (row.count != 0 && row.count != tutorial.count)) continue;
        if (row.target == kSet) SetTutorialTarget(grid.GetCell(row.x, row.y));
        if (row.target == kClear) SetTutorialTarget(nullptr);
        CTutorialRun& run = CTutorialRun::Instance();
        if (row.next) {
            tutorial.step = TString(row.next);
            run.ringCount = 0;
            run.ringCell = nullptr;
        } else {
            tutorial.count = row.count + 1;
            // The ring may already mark a later action, ordered ahead.
            if (run.ringCount < tutorial.count) PlacePointer(row.arrow, row.effect);
            if (run.ringCount <= tutorial.count) {
                run.ringCount = 0;
                run.ringCell = nullptr;
            }
            KeepRingOverTarget(*this);
        }
        return;
    }
}

void CGameWindowState::UpdateTutorial() {
    CTutorialRun& run = CTutorialRun::Instance();
    CMarkerLink* markers = CMarkerLink::Get();
    CMessageLink* messages = CMessageLink::Get();
    if (tutorial.revealPending && clock.gameClock >= tutorial.revealTime) {
        RevealTutorialWindow();
        tutorial.revealPending = false;
    }
    if (tutorial.skipPromptMode) {
        SetTutorialText(GetLocalizedText(TString("Tutorial_Skip")));
        return;
    }
    if (Is(run.lastShownStep, "None")) {
        AdvanceTutorial();
        run.stepEnded = false;  // no step showed before it
        run.lastShownStep = tutorial.step;
        PresentStep(*this, tutorial.step);
        KeepRingOverTarget(*this);
        tutorial.revealPending = true;
        return;
    }
    if (!(tutorial.step == run.lastShownStep)) {
        // The step shown ended through its last action: its window and
        // pointers go before the next step shows.
        if (std::exchange(run.stepEnded, false)) {
            HideTutorialWindow();
            if (markers && markers->HasTutorialArrow()) markers->HideTutorialArrow();
            if (markers && markers->HasPointEffect()) markers->HidePointEffect();
        }
        run.lastShownStep = tutorial.step;
        // The step began with the last order of the one before: shown now,
        // it keeps what was done in it meanwhile, and the next target of a
        // run ordered meanwhile keeps the ring and the arrow on the target
        // after it.
        PresentStep(*this, tutorial.step);
        if (run.ringCount > tutorial.count)
            tutorial::MarkAction(*this, run.ringCount);
        else
            KeepRingOverTarget(*this);
        tutorial.revealTime = gardenclock::After(clock.gameClock, kRevealDelay);
        tutorial.revealPending = true;
        return;
    }
    KeepRingOverTarget(*this);
    const bool welcome = Is(tutorial.step, "Welcome");
    if (!welcome && !Is(tutorial.step, "HowToPlay")) return;
    if (!(clock.gameClock > (messages ? messages->GetMessageDeadline() : 0))) return;
    // A panel that closes by itself waits while the pointer rests on it: the
    // player is reading it or reaching for its button.
    if (messages && IsPointerOnTutorialWindow()) {
        messages->SetMessageDeadline(kPointedAtLinger);
        return;
    }
    HideTutorialWindow();
    if (welcome) {
        AdvanceTutorial();
        return;
    }
    if (markers && markers->HasTutorialArrow()) markers->HideTutorialArrow();
    tutorial.on = false;
}
