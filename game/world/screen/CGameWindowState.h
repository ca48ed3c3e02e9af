#pragma once
// CGameWindowState: the garden's shared state, the part of the garden screen
// CGameWindow that is not a window. It holds the garden by concern, each a
// part of its own: the grid with its cells and item lists (GardenGrid), the
// game clock with its deadlines (GardenClock), the tutorial's progress
// (TutorialProgress), the pointer and the input modes (PointerInput), the
// camera's values (ViewCamera), the bird (BirdFlight) and the music's timing
// (MusicTiming); beside them the gardener, the save file's flags and the
// screen's few flags of its own. With them go the operations every part of
// the garden leans on: the garden's random integer, the placement and the
// tutorial's steps (the cell selection and the item lists are the grid's).
// Saving and loading are the save's (game/world/save/CSaveGame.h).
// CGameWindow (game/world/screen, a Quel::Window) derives from it and adds
// the window, its frame timer, sounds and background; rules code (grid,
// items, paths, statistics, the save file) reaches the state through
// CGameWindowState::Instance and includes nothing of the window toolkit, so
// it runs without a display. Code that needs one part only takes that part.
//
// Ownership: the state owns the cells. The lists and vectors hold items
// they do not own (the cell layers own them) and only unlink. The gardener,
// the bird and the camera are created and destroyed by the garden screen's
// construction and teardown; the state only holds their pointers.
// Singleton: the first state constructed registers itself; a second one
// leaves the first registered; the destructor unregisters its own. Main
// thread only.
#include <cstdint>
#include <memory>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/BirdFlight.h"
#include "game/world/screen/GardenClock.h"
#include "game/world/screen/GardenGrid.h"
#include "game/world/screen/MusicTiming.h"
#include "game/world/screen/PointerInput.h"
#include "game/world/screen/ViewCamera.h"
#include "game/world/tutorial/TutorialProgress.h"

class CAnimalBase;
class CItem;
class CVisitorBase;
class CGardenerBase;

class CGameWindowState {
public:
    // Builds the 6,400 cells, tells each its column and row, registers the
    // singleton when none is registered, and starts the tutorial at
    // "Welcome" with autosave on.
    CGameWindowState();
    virtual ~CGameWindowState();
    CGameWindowState(const CGameWindowState&) = delete;
    CGameWindowState& operator=(const CGameWindowState&) = delete;

    // The registered state, null before the first construction.
    static CGameWindowState* Instance();

    // An integer from lo to hi, both included: a fresh Mersenne Twister is
    // seeded with the next number of the platform's generator (a process
    // generator before the platform exists), and two draws a, b give
    // u = ((a >> 5) * 2^26 + (b >> 6)) / 2^53 and lo + trunc(u * (hi - lo + 1)).
    // hi < lo swaps the bounds. Any thread that owns the platform's generator.
    static int32_t RandomInt(int32_t lo, int32_t hi);
    // The same draw from a given seed.
    static int32_t RandomIntFromSeed(uint32_t seed, int32_t lo, int32_t hi);

    // Accessors.
    TString GetTutorialStep() const { return tutorial.step; }
    void SetTutorialStep(TString step) { tutorial.step = step; }
    void SetComicOn(bool on) { comicOn = on; }
    // Stores the pause; pausing zeroes the HUD's pending pointer actions,
    // sets the plain cursor and pauses the coin sound, resuming resumes it.
    void SetPause(bool on);
    // Leaves drag and delete mode: a bought item in hand is released, the
    // flags go off here and in the HUD. The garden screen also resets its
    // tool buttons and its hover-list entry.
    virtual void CancelDragAndDelete();
    int32_t GetGameClock() const { return clock.gameClock; }

    // Puts an item into the garden at (row, column): the anchor by the
    // item's kind, the item made by the factory (mode 0: a top item, mode 1:
    // a layer-2 item) or the item in the HUD's hand set down (mode 2), then
    // its cells, its sprites, and a tool's entry in the queue's tool table.
    // When there is no item to place (the factory made none, the hand holds
    // none) nothing is placed and it is logged. selectedCell ends on the
    // anchor (see CGameWindowStatePlacement.cpp).
    void PlaceItem(int32_t row, int32_t column, int32_t classCode, int32_t category, int32_t id, int32_t mode);
    // The park's fixed structures: two turnstiles, the entry, twelve wall
    // pieces and the 19 roads inside the entry with their shapes; the roads
    // of rows 6 and 8 open the path grid. Once per garden screen.
    void CreateFixedScenery();

    // Whether the item in the HUD's hand may be put down with its anchor at
    // (column, row): its own cells and, for most kinds, a ring of one cell
    // around them must be free (see CGameWindowStatePlacement.cpp). Stores
    // the answer as the HUD's placement-ok flag, flags the items in the way
    // (placementBlocked, placementMarks), and leaves selectedCell on the
    // last cell it snapped to.
    bool CheckPlacement(int32_t column, int32_t row);

    // The item lists' operations are the grid's (GardenGrid); these three
    // stay here because they touch the dragged tool itself.
    // When the dragged item is a listed ground tool, set / clear its dragged
    // flag (a dragged tool draws as a ghost and no one else takes it).
    void MarkDraggedTool();
    void UnmarkDraggedTool();
    // Lets go of the dragged item: a tool is no longer picked and loses its
    // dragged flag; then nothing is dragged and the dragged cell is (0, 0).
    void ReleaseDraggedItem();

    // The tutorial's steps (game/world/tutorial/CGameWindowStateTutorial.cpp).
    // SetTutorialTarget sets tutorialCell (a 2 x 2 occupant's anchor) and
    // selectedCell; ShowTutorialStep applies a step's start count, needed
    // count, text and pointer; AdvanceTutorial moves one action further
    // (after a step's last, into the next step with its start and needed
    // counts; UpdateTutorial's next run shows its text and pointer);
    // UpdateTutorial is the per-frame driver while tutorialOn.
    void SetTutorialTarget(CMapCell* cell);
    void ShowTutorialStep(TString step);
    void AdvanceTutorial();
    // AdvanceTutorial's table of steps (every step but "BuySprout").
    void AdvanceByTable();
    void UpdateTutorial();
    // Whether the clicked cell counts as the current target; accepting closes
    // the target gate until the step or the count changes (see
    // game/world/tutorial/CGameWindowStateTutorialGates.cpp).
    bool CheckTutorialCell(CMapCell* cell);
    // The tutorial window, which the garden screen provides; without a
    // window they do nothing.
    virtual void SetTutorialText(TString /*text*/) {}
    virtual void RevealTutorialWindow() {}
    virtual void HideTutorialWindow() {}
    // Whether the pointer rests on the shown tutorial panel.
    virtual bool IsPointerOnTutorialWindow() { return false; }
    // In "TutorialWindow": true hides "back" and shows "yes" and "no", false
    // the other way round.
    virtual void ShowSkipPrompt(bool /*shown*/) {}
    // The item tooltip: "ToolTipText"'s text, "ToolTip" moved to a screen
    // point, and "ToolTip"'s shown flag.
    virtual void SetToolTipText(TString /*text*/) {}
    virtual void MoveToolTip(int32_t /*x*/, int32_t /*y*/) {}
    virtual void ShowToolTip(bool /*shown*/) {}
    // "ToolTip"'s width and height; (0, 0) without the panel.
    virtual TPoint ToolTipSize() { return TPoint{}; }
    // Where a tooltip panel of that size goes for the pointer at a point of
    // the screen rectangle (right and bottom edges exclusive): 10 pixels
    // right of and below the pointer; left of it where the panel would
    // cross the right edge, above it where it would cross the bottom; a
    // panel that fits on neither side keeps to the edge it would cross.
    static TPoint ToolTipCorner(TPoint pointer, TPoint size, const TRect& screen);
    // The rectangle an item's main sprite covers under a plain draw (world
    // pixels), which the garden screen provides; an item without a sprite
    // covers nothing, and so does every item without a screen.
    virtual TRect ItemBounds(const CItem* /*item*/) { return TRect(1, 1, 0, 0); }
    // The cell a click of the watering can at a world point waters (the
    // garden screen's aim: the living plant the player sees there); null
    // where it aims at no plant, and always without a screen.
    virtual CMapCell* WaterTargetAt(int32_t /*wx*/, int32_t /*wy*/) { return nullptr; }
    // Whether a shown HUD widget lies under a point of the screen (the
    // garden screen knows its widgets; without a screen there are none).
    virtual bool IsHudWidgetAt(const TPoint& /*point*/) { return false; }
    // The tutorial window's skip prompt and the item tooltip
    // (game/world/tutorial/CGameWindowStateTutorialWindow.cpp).
    // SetupSkipWindow toggles the prompt (closing it shows the current step
    // again); the HUD's "CPP_SetupSkipWindow" calls it, and "yes" ends the
    // tutorial through "CPP_CloseDialogBox". UpdateItemTooltip, called for
    // each item drawn and for the item at a released cell, names the item
    // under the resting pointer after 2000 ms and follows the pointer;
    // ShowToolTooltip writes the item's name; the panel shows while it has
    // a name. TooltipLabel is the string-table label of a tool's or a
    // building's name, null for kinds without one. A draw pass between
    // BeginTooltipPass and EndTooltipPass that no longer meets the named
    // item (picked up, deleted, out of view) blanks the panel.
    void SetupSkipWindow();
    void UpdateItemTooltip(CItem* item);
    void BeginTooltipPass() { pointer.tooltipItemSeen = false; }
    void EndTooltipPass();
    void ShowToolTooltip(CItem* item);
    static const char* TooltipLabel(int32_t classCode, int32_t category, int32_t id);
    // The string-table text of a label ("#####" when missing or before the
    // platform exists).
    virtual TString GetLocalizedText(TString label);

    // The parts of the garden.
    GardenGrid grid;
    GardenClock clock;
    TutorialProgress tutorial;
    PointerInput pointer;
    ViewCamera view;
    BirdFlight birds;
    MusicTiming music;

    // The gardener (created and destroyed with the garden screen).
    CGardenerBase* gardener = nullptr;
    // "maxMoney" (table "Cheat"), the HUD's money limit.
    int32_t maxMoney = 0;
    // A comic (cut-scene) window is showing: the main loop then neither
    // opens the menu on deactivation nor saves at quit.
    bool comicOn = false;
    // The save file (game/world/save/CSaveGame.h): whether the player's file
    // existed at the last look; saveBlocked: the player's file could not be
    // read and could not be moved aside, so saving refuses and the file is
    // never replaced unread; saveFileName: an engine file name that replaces
    // the player's save file (tests).
    bool saveExists = false;
    bool saveBlocked = false;
    TString saveFileName;
    // The current player's save file, which the garden screen provides from
    // the shell's players; "" without a screen or a player.
    virtual TString PlayerSaveFile() const { return TString(); }
    // A word for the player from the garden's save (a save that failed, a
    // saved garden refused when the garden opened): a string-table label,
    // the label of the reason and a file's path, taken by the garden screen,
    // which shows it while the garden stands still. saveFailureTold: the
    // current run of failing saves has been told (a save that works ends
    // the run).
    struct Notice {
        TString label;
        TString reason;
        TString file;
    };
    Notice notice;
    bool saveFailureTold = false;
    // Plants of the player's that died of thirst and have not been told yet:
    // how many, and the name label of the first. TellPlantDeaths gives the
    // player one line for them (the plant's name, or how many died at once)
    // as soon as no other warning is showing.
    struct PlantDeaths {
        int32_t count = 0;
        TString nameLabel;
    };
    PlantDeaths plantDeaths;
    // A plant died (an empty label: one that grew by itself, not told).
    void NotePlantDeath(const TString& nameLabel);
    void TellPlantDeaths();
    // What the last save that failed would tell (its label "savefailed" or
    // "saveblocked"); empty after a save that worked.
    Notice saveFailure;

private:
    // The tooltip's text, and the panel shown while it names something.
    void WriteTooltip(TString text);

    std::unique_ptr<CMapCell[]> mCellStore;
};
