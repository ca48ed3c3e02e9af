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
// tool's clicks (putting down and lifting); CGameWindowAim.cpp where the
// watering can aims; CGameWindowInput.cpp the
// cursor, the right button and leaving the drag and delete modes.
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
#include "game/world/aim/PointerAim.h"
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
    // Places this draw pass's see-through spot (PointerInput) at the pointer
    // and finds the tree the pointer aims at.
    void UpdateSeeThroughSpot();
    // The anchor cell of the tree whose trunk shows at the world point: the
    // front picture there is a tree's (its own pixel, not the lawn around
    // it) and the point lies below that tree's crown. Null over a crown,
    // where it hides what stands behind it, and away from trees.
    CMapCell* TreeTrunkAt(int32_t wx, int32_t wy);
    // The anchor cell of the tree whose picture is in front at the world
    // point, its crown or its trunk (its own pixel, not the lawn around it);
    // null away from trees.
    CMapCell* TreePictureAt(int32_t wx, int32_t wy);
    // The trees and buildings drawn in front of the gardener that hide him
    // (GardenerCover): the tick looks at their pictures (TrackGardenerCover),
    // the draw pass places the spot round him (UpdateGardenerSpot) and notes
    // what it draws over him (NoteDrawnOverGardener).
    GardenerCover cover;
    void TrackGardenerCover();
    void UpdateGardenerSpot();
    void NoteDrawnOverGardener(CMapCell* cell);
    // TreeTrunkAt's and TreePictureAt's look at the pictures, without the
    // answer kept a moment: the front tree's cell, and whether the point is
    // on its trunk.
    CMapCell* FindFrontTree(int32_t wx, int32_t wy, bool* onTrunk);
    // Notes the tree whose trunk shows at the main loop's pointer for the
    // next draw pass (PointerInput::trunkCell); every tick.
    void TrackPointedTrunk();
    // Notes the balloon the main loop's pointer is on for the next draw
    // pass (PointerInput::pointedBalloon); every tick.
    void TrackPointedBalloon();
    // Rows below and columns left of a cell without an item searched for
    // an item whose picture covers it.
    static constexpr int32_t kPictureReach = 4;
    // Rows below and columns to either side of a point searched for a tree
    // whose picture covers it.
    static constexpr int32_t kTreeRise = 11;
    static constexpr int32_t kTreeSide = 6;
    // The anchor cell of the tool, litter or building whose picture covers
    // the world point when the cell there holds no item of its own (empty
    // grass, or another cell of a larger item); null otherwise.
    CMapCell* PictureCellAt(int32_t wx, int32_t wy);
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
    void ScrollCamera();
    // Takes the pointer where the main loop's last pointer event left it
    // when the garden did not hear that move itself (a HUD widget had the
    // pointer) and no HUD widget lies there now; a HUD widget that came under
    // the resting pointer is given the move it did not hear.
    void FollowPointer();
    void UpdateMusic();
    void UpdateBird();
    void UpdateBonusFlowers();
    void UpdateGrownTrees(CMapCell* cells);
    // The world point shown at a screen point with the camera where it is
    // now (the screen's centre (400, 300) shows the camera's position).
    TVec2 ScreenToWorld(const TVec2& screenPoint) const;

    // What the pointer points at (PointerAim) at a world point, worked out
    // once for the pointer event there (the screen point it came from in
    // `screen`): handed to the world controller and kept as `aim`; with
    // withHover the HUD's hover mark follows it at once too (the tick leaves
    // that to the HUD's own update). Every move the garden hears, every
    // press and every click asks it at its own point; the tick asks again
    // for the resting pointer, as the garden changes under it.
    const PointerAim& AimAt(const TVec2& world, const TPoint& screen, bool withHover);
    // Hands an aim worked out before to the world controller and the hover
    // mark again (the press's aim, for the click it ends).
    void ShowAim(const PointerAim& shown, bool withHover);
    // The pointer's aim now, and the aim of the press whose click has not
    // yet come (invalid when none): the click is judged by it, whatever the
    // garden did between the press and the release.
    PointerAim aim;
    PointerAim pressAim;
    // Where a click with the watering can aims (CGameWindowAim.cpp): the
    // cell holding the plant the player sees at the world point: the front
    // picture drawn there among plants, their balloons, tree trunks, tools
    // and buildings (a tool or a building in front keeps the click: null;
    // a dead plant's cell is where the click says it is dead); where none
    // shows, by the tiles and the pictures' rectangles: the living plant of
    // the tile there, else the front thirst balloon where no other living
    // plant's picture reaches, else over a dead plant or lawn the front
    // living flower's or bush's picture; null when none, or on a tool's or
    // building's cell.
    CMapCell* WaterTargetAt(int32_t wx, int32_t wy) override;
    // The same, with the anchor cell of the tool or building drawn in front
    // at the point put into `keeper` (null when none is).
    CMapCell* WaterTargetAt(int32_t wx, int32_t wy, CMapCell** keeper);
    // Where a click with the tool of that category aims: with the watering
    // can, WaterTargetAt's cell; with the shovel, the cell holding the
    // flower, bush, high grass or tree, living or dead, whose picture or
    // balloon (a tree's trunk or balloon) is the front picture drawn at the
    // world point; with the garbage bag, the cell of the litter whose piece
    // or balloon is the front picture drawn there (a tool or building in
    // front, for the shovel litter too, keeps the click: null, and its cell
    // in `keeper`); for the shovel and the bag null where none shows.
    CMapCell* ToolTargetAt(int32_t wx, int32_t wy, int32_t tool, CMapCell** keeper);
    // The balloon whose own pixel is the front picture drawn at the world
    // point (a plant's balloon, litter's), in front of every flower, bush,
    // piece of litter and standing tool or building there; null when none.
    const Quel::Sprite* PointedBalloonAt(int32_t wx, int32_t wy);
    // The world point a click at `world` works on: with the watering can or
    // the shovel as the tool a click now works with, the centre of
    // ToolTargetAt's cell, or of the item drawn in front there that keeps
    // the click; with the garbage bag, the centre of the litter's cell
    // ToolTargetAt finds; where none finds a cell, the centre of
    // PictureCellAt's cell (a picture reaching over the lawn, its clear
    // parts too); otherwise (and in drag or delete mode) the point itself.
    // The hover mark and the click both use it.
    TVec2 AimedPoint(const TVec2& world);

    // Drawing and the dragged item (CGameWindowDraw.cpp).
    // Where the draw pass puts an item's picture among the others, compared
    // front to back: its row (-1: flat on the ground, drawn before every
    // row), the pass over the row (0: what stands in it, 1: the buildings
    // drawn after the row's people, 2: balloons, tools and litter brought
    // over those buildings), its column, and last what a cell draws (0:
    // the item, 1: a plant's balloons over it).
    struct DrawPlace {
        int32_t row = -1, pass = 0, column = 0, layer = 0;
        auto operator<=>(const DrawPlace&) const = default;
    };
    // The pass after a row's buildings where the pictures lifted over a
    // crown are drawn is 2; balloons lifted there, and a tree's own, come
    // after them in pass 3, so nothing lying in the garden hides them.
    static constexpr int32_t kBalloonPass = 3;
    static DrawPlace DrawPlaceOf(const CItem* item, int32_t column, int32_t row);
    // The row after whose buildings a picture drawn at `own` (of `self`,
    // standing on the cell) is drawn again because a building or a tree
    // drawn after it covers its rectangle; -1 when none does.
    int32_t CoverRow(const CItem* self, const TRect& picture, const DrawPlace& own, int32_t column, int32_t row);
    // A plant's balloons hang over it at its own depth, but never under a
    // building or another tree: the row after whose buildings they are
    // drawn when a building or tree drawn after the plant covers them,
    // else -1.
    int32_t BalloonCoverRow(const CItem* plant, int32_t column, int32_t row);
    DrawPlace BalloonPlace(const CItem* plant, int32_t column, int32_t row);
    // What the player picks up with a click, a tool or litter lying in the
    // garden (with litter's balloon), is never hidden under a tree's crown
    // or a building drawn after it: the row after whose buildings it is
    // drawn when one covers it, else -1 (also for any other item).
    int32_t LyingCoverRow(const CItem* item, int32_t column, int32_t row);
    // Where the draw pass puts such an item's picture: DrawPlaceOf's place
    // when nothing covers it.
    DrawPlace LyingPlace(const CItem* item, int32_t column, int32_t row);
    // Litter's balloon is drawn with the buildings after its row's people,
    // or with the litter where that is drawn over what covers it.
    DrawPlace LitterBalloonPlace(const CItem* litter, int32_t column, int32_t row);
    // A picture drawn at a world point (its own pixel there), as the aim
    // sees it: what it is, its sprite, its item's cell and where the draw
    // pass puts it.
    struct PictureAt {
        enum Kind { kPlant, kPlantBalloon, kLitter, kLitterBalloon, kStanding } kind;
        const Quel::Sprite* sprite;
        CMapCell* cell;
        DrawPlace place;
    };
    // Calls `visit` with each picture drawn at the world point: flowers,
    // bushes and high grass and their balloons for the plants `plantOf`
    // answers for (not trees, whose pictures are looked at apart), litter
    // and its balloon, and tools and buildings standing up.
    void VisitPicturesAt(int32_t wx, int32_t wy, const std::function<const CItemPlant*(const CMapCell*)>& plantOf,
                         const std::function<void(const PictureAt&)>& visit);
    // Calls `visit` with each cell whose item's picture or balloon may reach
    // the world point.
    void ForCellsUnderPictures(int32_t wx, int32_t wy, const std::function<void(CMapCell*)>& visit);
    // The cell of the tool lying in the garden whose picture's rectangle
    // holds the world point and is drawn after the place `behind` (a tree's
    // crown, litter), the front one; null when none is.
    // The cell whose picture `placeOf` places (nullopt: none there) after
    // the place `behind`, the front one; null when none is.
    CMapCell* FrontPictureAt(int32_t wx, int32_t wy, const DrawPlace& behind,
                             const std::function<std::optional<DrawPlace>(const CMapCell*)>& placeOf);
    CMapCell* ToolInFrontAt(int32_t wx, int32_t wy, const DrawPlace& behind);
    // The top left cell of the broken path whose "mend me" balloon shows its
    // own pixel at the world point; null when none does.
    CMapCell* BrokenPathBalloonAt(int32_t wx, int32_t wy);
    // The cell of the living flower or bush whose picture's rectangle holds
    // the world point and is drawn after the place `behind`, the front one;
    // null when none is.
    CMapCell* LivingPictureInFront(int32_t wx, int32_t wy, const DrawPlace& behind);
    void HighlightItem(CItem* item, int32_t row, int32_t column);
    // The dragged item chosen from pointerWorldRect now, as the draw pass
    // chooses it: the one held so far is let go when the pointer left it,
    // then the items the draw pass offers are tried in its order.
    void PickItemUnderPointer();
    bool IsDrawnAfterGardener(int32_t column, int32_t row);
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
    // The pointer's cell moved to the anchor of the held kind (when an item
    // is held) and clamped by its size value so its footprint stays inside.
    static void AnchorHeldCell(int32_t sizeValue, bool held, int32_t* x, int32_t* y);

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
    // The rows, columns and items the draw pass walks.
    void DrawCellItems(CMapCell* cell);

    TFrameTimer mFrameTimer;
    std::shared_ptr<TSound> mSounds[kSoundCount];
    Quel::Sprite* mGrassTiles[kGrassTiles] = {};
    Quel::Sprite* mWallTiles[kWallTiles] = {};
    // The screen's own "CPP_" functions; ClearAll clears them.
    TWindowGlobals mGlobals;
    Links mLinks;
    bool mCleared = false;
    // The camera scroll's per-axis moving flags and the camera at the end
    // of the previous scroll.
    bool mScrollMoving[2] = {false, false};
    bool mScrollStarted = false;
    TVec2 mScrollLast;
    // The camera of a screen that holds no garden.
    TVec2 mOwnCamera{400.0f, 300.0f};
    // The last pointer event the garden has taken its pointer from.
    TPoint mFollowedEvent{0, 0};
};
