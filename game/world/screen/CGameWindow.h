#pragma once
// CGameWindow: the garden screen, the window type "GameWindow" in which the
// park is played. It is a Quel::Window (input gestures, the toolkit's draw
// and timer) and the garden's shared state (CGameWindowState: cells, clock,
// flags, lists). It adds what needs a window: the frame timer whose total
// is the game clock, the screen's sounds, the lawn and back-wall sprites,
// the 8 ms tick, the draw pass with the dragged item, the clicks and the
// drag, delete and cursor handling, and the screen's "CPP_" functions.
//
// Files: CGameWindow.cpp construction, Init, ClearAll, teardown, the Lua
// functions and the tutorial window; CGameWindowTick.cpp the tick;
// CGameWindowDraw.cpp the draw pass and the dragged item;
// CGameWindowClick.cpp the garden click, the trash tool and the drag
// tool's clicks (putting down and lifting); CGameWindowInput.cpp the
// cursor, the right button and leaving the drag and delete modes. What the
// pointer points at is the aim's (game/world/aim, the member `aim`): the
// screen hands it each pointer event and reads its answer.
//
// While a screen lives it is the shell's garden (TGardenLink) and the
// sprites' garden view (Quel::GardenView); its destructor takes both away,
// clears the singleton and runs ClearAll when the main loop has not, so
// nothing of a garden outlives its screen. Ownership: the screen owns its
// sprites and sounds; the gardener, the bird and the camera are created
// with it and destroyed by ClearAll. Main thread only.
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/shell/QuelGardenView.h"
#include "game/shell/QuelWindow.h"
#include "game/shell/TGardenLink.h"
#include "game/world/aim/GardenAim.h"
#include "game/world/screen/BedSoil.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/GardenerCover.h"

class CItem;
class CItemPlant;
class TSound;

namespace Quel {
class Sprite;
}

class CGameWindow : public Quel::Window, public CGameWindowState {
public:
    // The sounds of the screen, in their slots.
    enum SoundSlot : int32_t {
        kMusic = 0,
        kCongratulations,
        kMessage,
        kGrab,
        kDrop,
        kDelete,
        kSoundCount,
    };
    static constexpr int32_t kGrassTiles = 9;
    static constexpr int32_t kWallTiles = 3;
    // Queued gardener commands beyond which a click gives no command.
    static constexpr int32_t kMaxQueuedActions = 40;

    // The factory registered as "GameWindow"; null when allocation fails.
    static void* Create();
    static TClassId ClassId();
    // The registered screen, null while none exists.
    static CGameWindow* Instance();
    // Whether this screen is the registered one: the first built while none
    // was. Only it holds the garden; a second screen is inert (see below).
    bool IsRegistered() const { return Instance() == this; }

    // Builds the garden of a screen that is not yet loaded: statistics
    // reset, gardener, camera at (400, 300), lawn and wall, the park's fixed
    // scenery, the bird, the queue's tool table and the five effect sounds;
    // installs the shell's links. A screen built while another is
    // registered gets its lawn, wall, sounds and a camera of its own and
    // nothing else: it never resets, replaces or tears down what belongs to
    // the registered garden (statistics, camera, paths, world controller,
    // command queue, HUD, "CPP_" functions), neither in Init, nor in its
    // tick, nor in ClearAll.
    CGameWindow();
    ~CGameWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Init: the post-creation step.
    void PostCreate(TWindowStyle* style) override;
    void Draw() override;
    // The tick inside its guard; always true.
    bool Update() override;
    bool OnMouseMove(TPoint point) override;
    bool OnMouseDown(TPoint point) override;
    bool OnMouseUp(TPoint point) override;
    // While an item is in hand the screen is on the window manager's hover
    // list and takes every pointer event before any hit test. An event of
    // the given type at a point where a HUD widget lies (a shop slot, a
    // scroll button, a tool) is handed to that widget as well, unless a
    // window of the hover list other than the screen covers the point and
    // had it already; true when it was handed on. An event the widget passes
    // back up to the screen ends there.
    bool PassToHudWidget(int type, TPoint point);
    // Hands the event to the HUD widget at the point (window coordinates),
    // unless a window of the hover list other than the screen covers the
    // point (the widget itself, or a widget below it) and has had it; true
    // when it was handed on.
    bool HandToHudWidget(int type, TPoint point);
    bool passingToHud = false;
    // Key releases stop here, so none reaches the screen's parents.
    bool OnKeyUp(uint8_t key) override;
    // Escape with an item in hand in drag mode drops the move (as the right
    // button does for a purchase; an item lifted from the garden goes back
    // to the cell it left); any other character goes on to the parents.
    bool OnChar(uint8_t character) override;
    bool OnClick(const TPoint& point) override;
    // Whether a shown HUD widget (a button, a picture, a text) lies under a
    // point of the screen; the garden takes no click there.
    bool IsHudWidgetAt(const TPoint& point) override;
    // Whether the item in hand is drawn under the pointer: in drag mode,
    // with the pointer over the garden rather than a HUD widget.
    bool HeldItemShown();
    // What the player points at: worked out once for each pointer event the
    // screen hands it (moves, presses, clicks) and each tick, read by the
    // hover mark, the click, the tutorial's gates and the draw pass.
    GardenAim aim{*this};
    // The trees and buildings drawn in front of the gardener that hide him
    // (GardenerCover): the tick looks at their pictures, the draw pass
    // places the spot round him and notes what it draws over him.
    GardenerCover cover;
    // The soil under the grown flowers and bushes of the beds, and the bed
    // tiles beside them joined towards it: the draw pass lays them with the
    // ground.
    BedSoil bed;
    // The last press fell on a HUD widget: the click it ends is that
    // widget's, even when the widget has gone (a dialog's "OK" that closes
    // its window) by the time the release reaches the garden.
    bool pressOnWidget = false;
    bool OnPress(const TPoint& point) override;
    bool OnRelease(const TPoint& point) override;
    bool OnRightUp(const TPoint& point) override;

    // The post-creation step: timer, focus, values, HUD binding, the "CPP_"
    // functions, the garden loaded, visitors and lake set up. The toolkit's
    // Init(TWindowStyle*) stays callable beside it.
    using Quel::Window::Init;
    void Init();
    // Tears the garden's game objects down (the main loop's quit, a return
    // to the menu) and resets every garden singleton; once per screen.
    void ClearAll();
    bool IsCleared() const { return mCleared; }

    // The tick (CGameWindowTick.cpp).
    void UpdateGarden();
    // Takes the pointer where the main loop's last pointer event left it
    // when the garden did not hear that move itself (a HUD widget had the
    // pointer) and no HUD widget lies there now; a HUD widget that came under
    // the resting pointer is given the move it did not hear.
    void FollowPointer();
    void UpdateMusic();
    // The world point shown at a screen point with the camera where it is
    // now (the screen's centre (400, 300) shows the camera's position).
    TVec2 ScreenToWorld(const TVec2& screenPoint) const;

    // The watering can's aim at the world point (GardenAim::WaterTargetAt),
    // for the tutorial and the gardener.
    CMapCell* WaterTargetAt(int32_t wx, int32_t wy) override;

    // Drawing and the dragged item (CGameWindowDraw.cpp).
    void HighlightItem(CItem* item, int32_t row, int32_t column);
    // The dragged item chosen from pointerWorldRect now, as the draw pass
    // chooses it: the one held so far is let go when the pointer left it,
    // then the items the draw pass offers are tried in its order.
    void PickItemUnderPointer();
    static bool IsNearTreeTrunk(int32_t row, int32_t column, int32_t pointerRow, int32_t pointerColumn);
    // The item's main sprite shows the tint of an item the tools may not act
    // on, (1, 0.6, 0.6, 1).
    static bool IsTintedRed(const CItem* item);
    void DrawGroundTools();

    // Clicks (CGameWindowClick.cpp, CGameWindowInput.cpp).
    // The tutorial's click kept while the gardener fetched a tool, given
    // again once the tutorial has moved on (when the normal mode applies).
    void GiveKeptTutorialClick();
    void DeleteDraggedItem();
    void HandleDragClick(const TPoint& point);
    // Puts the held item down with its anchor at the cell, or tells the
    // player why not and keeps it in hand.
    void PutDownHeld(int32_t x, int32_t y);
    // A purchase in hand goes back to the shop and drag mode ends.
    void DropHeldPurchase();
    void CancelDragAndDelete() override;

    // "CPP_CheckTutorial": the overview, or the "NoAction" warning while
    // the tutorial wants something else.
    void CheckTutorial();
    // "CPP_GetSaveGame".
    bool HasSaveGame();

    // The tutorial window (the children "TutorialWindow", "TutorialText",
    // "back", "yes", "no").
    void SetTutorialText(TString text) override;
    void RevealTutorialWindow() override;
    void HideTutorialWindow() override;
    bool IsPointerOnTutorialWindow() override;
    void ShowSkipPrompt(bool shown) override;
    // The item tooltip (the children "ToolTip" and "ToolTipText").
    void SetToolTipText(TString text) override;
    void MoveToolTip(int32_t x, int32_t y) override;
    void ShowToolTip(bool shown) override;
    TPoint ToolTipSize() override;
    // The rectangle the item's main sprite covers (CGameWindowDraw.cpp).
    TRect ItemBounds(const CItem* item) override;
    // The save file of the shell's current player; "" while there is none.
    TString PlayerSaveFile() const override;

    // The garden's notice (a save that failed, a saved garden refused) as
    // the player reads it, taken from the state (empty when there is none);
    // ShowNotice shows it in a message box over the garden, which stands
    // still until the box is closed. The update shows a notice as soon as
    // one is there.
    TString TakeNoticeText();
    void ShowNotice();

    // Plays the sound of a slot once (nothing for an empty slot).
    void PlaySound(SoundSlot slot);
    const std::shared_ptr<TSound>& GetSound(SoundSlot slot) const { return mSounds[slot]; }
    Quel::Sprite* GetGrassTile(int32_t i) const { return mGrassTiles[i]; }
    Quel::Sprite* GetWallTile(int32_t i) const { return mWallTiles[i]; }
    TFrameTimer& GetFrameTimer() { return mFrameTimer; }

private:
    // The shell's view of the garden and the sprites' view of the screen.
    class Links : public TGardenLink, public Quel::GardenView {
    public:
        explicit Links(CGameWindow* screen) : mScreen(screen) {}
        TWindow* GetWindow() override;
        bool IsPaused() override;
        bool IsComicRunning() override;
        bool IsTutorialRunning() override;
        void SetAutosave(bool on) override;
        bool SaveGame() override;
        TString TakeNotice() override;
        void ClearAll() override;
        void SetLastMousePosition(int32_t x, int32_t y) override;
        void NotePointerLeft() override;
        bool IsSeeThrough() const override;
        bool GetSeeThroughSpot(TRect* spot) const override;
        bool BalloonsGiveWay() const override;
        bool IsPointedBalloon(const Quel::Sprite* sprite) const override;
        const Quel::Sprite* GetAimedTree() const override;
        bool GetGardenerSpot(const Quel::Sprite* sprite, TRect* spot) const override;
        bool HasDraggedItem() const override;
        const Quel::Sprite* GetDraggedMarker() const override;
        bool GetCamera(TVec2* position) const override;

    private:
        CGameWindow* mScreen;
    };

    void CreateBackground();
    // Unlinks every item list and the dragged and tooltip items.
    void ClearLists();
    void CreateBird();
    void FillToolTable();
    void LoadSounds();
    void ReadValues();
    void RegisterLuaFunctions();
    void BindHudButtons();
    // The child of that name anywhere below the screen, or null.
    TWindow* Child(const char* name);
    // Toggles the button of that name when it is one.
    void ToggleButton(const char* name);

    TFrameTimer mFrameTimer;
    std::shared_ptr<TSound> mSounds[kSoundCount];
    Quel::Sprite* mGrassTiles[kGrassTiles] = {};
    Quel::Sprite* mWallTiles[kWallTiles] = {};
    // The screen's own "CPP_" functions; ClearAll clears them.
    TWindowGlobals mGlobals;
    Links mLinks;
    bool mCleared = false;
    // The camera of a screen that holds no garden.
    TVec2 mOwnCamera{400.0f, 300.0f};
    // The last pointer event the garden has taken its pointer from.
    TPoint mFollowedEvent{0, 0};
};
