// CGameWindow: construction, the post-creation step (Init), ClearAll and the
// teardown, the screen's Lua functions, the tutorial window and the shell's
// links.
#include "game/world/screen/CGameWindow.h"
#include "game/world/items/ItemCells.h"
#include "game/world/save/CSaveGame.h"

#include <algorithm>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TSound.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/TGameApp.h"
#include "game/world/GardenReset.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"
#include "game/world/tutorial/TutorialGates.h"
#include "game/world/values/CGameWindowValues.h"

namespace {

CGameWindow* gScreen = nullptr;

// The shown flag of a window.
constexpr uint32_t kShown = 0x100;

// Where the tutorial window stands when shown, and where it is parked.
constexpr int32_t kTutorialX = 20;
constexpr int32_t kTutorialY = 20;
constexpr int32_t kParked = 2000;

const char* const kEffectSounds[CGameWindow::kSoundCount] = {
    nullptr,
    "audio/sfx/beta_build/congratulations.ogg",
    "audio/sfx/beta_build/mesage_in_game.ogg",
    "audio/sfx/beta_build/grab_itens.ogg",
    "audio/sfx/beta_build/drop_itens.ogg",
    "audio/sfx/beta_build/delete_trashcan.ogg",
};

// The item tooltip's panel takes the width of the name it shows: the
// text's left margin is kept on its right too, the plate
// ("tooltipplate") is cut there and its right end ("tooltipend") set at
// the cut. A panel without the two pieces keeps its size.
void FitToolTipPlate(TWindow* panel, const TText& label) {
    TWindow* plate = panel ? panel->FindChild("tooltipplate", -1) : nullptr;
    TWindow* end = panel ? panel->FindChild("tooltipend", -1) : nullptr;
    if (!plate || !end) return;
    TRect bounds;
    label.GetTextBounds(&bounds);
    const int32_t margin = label.GetRect().left;
    const int32_t width = std::max(label.GetRect().left + bounds.right + margin, 2 * end->GetWidth());
    panel->SetSize(width, panel->GetHeight());
    plate->SetSize(width - end->GetWidth(), plate->GetHeight());
    end->MoveTo(width - end->GetWidth(), end->GetRect().top);
}

// The HUD buttons Init finds and hands over.
const char* const kChoiceButtons[] = {"DigButton", "DropButton", "DestroyButton", "CancelButton"};

TButton* AsButton(TWindow* window) {
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

}  // namespace

void* CGameWindow::Create() { return new (std::nothrow) CGameWindow; }

TClassId CGameWindow::ClassId() { return reinterpret_cast<TClassId>(&CGameWindow::Create); }

CGameWindow* CGameWindow::Instance() { return gScreen; }

CGameWindow::CGameWindow() : mLinks(this) {
    if (!gScreen) {
        gScreen = this;
        TGardenLink::Set(&mLinks);
        Quel::SetGardenView(&mLinks);
    }
    if (!IsRegistered()) {
        // A second screen while one is registered holds no garden: the
        // statistics, the camera, the path grid, the world controller and
        // the queue's tool table stay the registered garden's. It keeps a
        // camera of its own so that whatever reads it finds one.
        Log("CGameWindow: a garden screen already exists; this one holds no garden");
        view.camera = &mOwnCamera;
        CreateBackground();
        LoadSounds();
        return;
    }
    // A new garden counts from nothing.
    CStatistics::Instance().Reset();
    if (CGardenerLink* link = CGardenerLink::Get()) gardener = link->CreatePlayer();
    view.camera = CCamera::Create();
    CreateBackground();
    // The path grid first: its start grid (fence and lake) is written when
    // the path manager is made, and the fixed scenery's roads and walls go
    // on top of it.
    CPathManager::Instance();
    CreateFixedScenery();
    CreateBird();
    FillToolTable();
    LoadSounds();
}

CGameWindow::~CGameWindow() {
    if (!mCleared) ClearAll();
    mGlobals.Clear();
    for (Quel::Sprite*& tile : mGrassTiles) {
        delete tile;
        tile = nullptr;
    }
    for (Quel::Sprite*& piece : mWallTiles) {
        delete piece;
        piece = nullptr;
    }
    if (gScreen == this) {
        gScreen = nullptr;
        if (TGardenLink::Get() == &mLinks) TGardenLink::Set(nullptr);
        if (Quel::GetGardenView() == &mLinks) Quel::SetGardenView(nullptr);
    }
}

const char* CGameWindow::GetClassName() const { return "CGameWindow"; }

bool CGameWindow::IsKindOf(TClassId id) const { return id == ClassId() || Quel::Window::IsKindOf(id); }

void CGameWindow::CreateBackground() {
    for (int32_t i = 0; i < kGrassTiles; ++i) {
        mGrassTiles[i] = Quel::Sprite::CreateFromTexture(TString::Format("backgrounds/grass_512x512_%02d", i + 1), 0);
        mGrassTiles[i]->SetName("background");
        mGrassTiles[i]->SetPositionXY(float(256 + 512 * (i % 3)), float(256 + 512 * (i / 3)));
    }
    const float wallX[kWallTiles] = {255.0f, 768.0f, 1280.0f};
    for (int32_t i = 0; i < kWallTiles; ++i) {
        mWallTiles[i] = Quel::Sprite::CreateFromTexture(TString::Format("backgrounds/wall_back_%02d", i + 1), 0);
        mWallTiles[i]->SetPositionXY(wallX[i], 1514.0f);
    }
}

void CGameWindow::CreateBird() {
    CAnimalLink* animals = CAnimalLink::Get();
    if (!animals) return;
    birds.bird = animals->CreateAnimal(kAnimalBird);
    if (!birds.bird) return;
    CMapCell scratch;
    animals->CreateSprite(birds.bird, &scratch);
}

void CGameWindow::FillToolTable() {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    for (int32_t x = 0; x < garden::kGridSize; ++x)
        for (int32_t y = 0; y < garden::kGridSize; ++y) {
            const CItem* item = grid.GetCell(x, y)->GetItem(0);
            if (item && item->classCode == CItem::kTool) {
                const auto* tool = static_cast<const CItemTool*>(item);
                queue->MarkCell(x, y, tool->quantity, tool->capacity);
            } else {
                queue->ClearCell(x, y);
            }
        }
}

void CGameWindow::LoadSounds() {
    for (SoundSlot slot : {kGrab, kDrop, kDelete, kCongratulations, kMessage})
        mSounds[slot] = TSound::Get(kEffectSounds[slot], true, 1000);
}

void CGameWindow::PlaySound(SoundSlot slot) {
    if (mSounds[slot]) mSounds[slot]->Play(false);
}

TWindow* CGameWindow::Child(const char* name) { return FindChild(name, -1); }

void CGameWindow::ToggleButton(const char* name) {
    if (TButton* button = AsButton(Child(name))) button->Toggle();
}

// ---------------------------------------------------------------- Init

void CGameWindow::PostCreate(TWindowStyle*) { Init(); }

void CGameWindow::ReadValues() {
    const CGameWindowValues& values = CGameWindowValues::Get();
    clock.initShopTimeToClose = values.initShopTimeToClose;
    music.musicTime = values.musicTime;
    clock.timeEndWeek = values.timeEndWeek;
    clock.timeToSave = values.timeToSave;
    if (clock.timeToSave < GardenClock::kMinSaveInterval)
        Log("Garden: \"timeToSave\" is %d ms; the garden autosaves every %d ms", clock.timeToSave,
            GardenClock::kMinSaveInterval);
    static_cast<CCameraValues&>(view) = values.camera;
    maxMoney = values.maxMoney;
    birds.minInterval = values.birdInterval.min;
    birds.maxInterval = values.birdInterval.max;
    birds.speed = values.birdSpeed;
}

void CGameWindow::RegisterLuaFunctions() {
    // The order of registration: the dig-or-drop choice, the HUD, then the
    // screen's own; a name bound again replaces the earlier function.
    if (CGardenerStateLink* gardenerLink = CGardenerStateLink::Get()) gardenerLink->RegisterLuaFunctions(&mGlobals);
    if (CHudLink* hud = CHudLink::Get()) hud->RegisterLuaFunctions();
    CGameWindowState* state = this;
    mGlobals.Bind("CPP_SetPause", state, &CGameWindowState::SetPause);
    mGlobals.Bind("CPP_ComicOn", state, &CGameWindowState::SetComicOn);
    mGlobals.Bind("CPP_GetSaveGame", this, &CGameWindow::HasSaveGame);
    mGlobals.Bind("CPP_CheckTutorial", this, &CGameWindow::CheckTutorial);
}

void CGameWindow::BindHudButtons() {
    CHudButtons buttons;
    buttons.drop = AsButton(Child("DropButton"));
    buttons.dig = AsButton(Child("DigButton"));
    buttons.destroy = AsButton(Child("DestroyButton"));
    buttons.cancel = AsButton(Child("CancelButton"));
    buttons.scrollLeft = AsButton(Child("ScrollLeftButton"));
    buttons.scrollRight = AsButton(Child("ScrollRightButton"));
    buttons.scrollFastLeft = AsButton(Child("ScrollFFLeftButton"));
    buttons.scrollFastRight = AsButton(Child("ScrollFFRightButton"));
    if (CHudLink* hud = CHudLink::Get()) hud->SetButtons(buttons);
}

void CGameWindow::Init() {
    if (!IsRegistered()) {
        // No timer, no HUD, no "CPP_" functions and no garden loaded: those
        // are the registered screen's, and a second screen's would replace
        // them and take them away with it.
        ReadValues();
        if (TWindow* tooltip = Child("ToolTip")) tooltip->SetFlags(0);
        return;
    }
    StartTimer(8, true, true, false);
    if (TModalWindow* modal = GetModalParent()) modal->SetFocusWindow(this);
    mFrameTimer.Reset();
    ReadValues();
    if (TWindow* tooltip = Child("ToolTip")) tooltip->SetFlags(0);
    clock.weekEndTime = CGardenTime::After(clock.gameClock, clock.timeEndWeek);
    pointer.dragMode = false;
    pointer.deleteMode = false;
    CHudLink* hud = CHudLink::Get();
    if (hud) {
        hud->ClearStartFlag();
        hud->BindWidgets();
    }
    birds.nextTime = CGardenTime::Roll(birds.minInterval, birds.maxInterval);
    RegisterLuaFunctions();
    BindHudButtons();
    CHand::Get().placingBench = false;
    for (const char* name : kChoiceButtons)
        if (TWindow* button = Child(name)) button->SetFlags(0);
    if (TWindow* tutorial = Child("TutorialWindow"))
        for (const char* name : {"yes", "no", "back"})
            if (TWindow* button = tutorial->FindChild(name, -1)) button->SetFlags(0);
    comicOn = false;
    pointer.tooltipRestart = false;
    save::LoadGame(*this);
    // The game clock is the frame timer's running total: a loaded garden's
    // clock runs on from the time the file restored, which every deadline of
    // the garden (the visitors' releases, the plants' timers, the week) was
    // saved or is now set against.
    mFrameTimer.mTotal = uint32_t(clock.gameClock);
    // The first autosave a full period after the clock the garden starts
    // from: a loaded file is not rewritten at the first tick.
    clock.nextSaveTime = CGardenTime::After(clock.gameClock, clock.SaveInterval());
    if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->Init();
    CLakeManager::Instance()->CreateSprites();
    // A loaded garden that kept its records registers nothing more.
    if (CMessageLink* messages = CMessageLink::Get()) messages->RegisterUnlockMessages();
}

// ---------------------------------------------------------------- ClearAll

void CGameWindow::ClearLists() {
    grid.bonusFlowers.clear();
    grid.grownTrees.clear();
    grid.extraStageTrees.clear();
    grid.items.clear();
    grid.placementMarks.clear();
    grid.groundTools.clear();
    grid.spareList.clear();
    grid.draggedItem = nullptr;
    pointer.tooltipItem = nullptr;
}

void CGameWindow::ClearAll() {
    if (mCleared) return;
    mCleared = true;
    StopTimer();
    if (!IsRegistered()) {
        // A screen that holds no garden owns only its lists' links, its
        // gardener and bird (none) and its own camera: the garden's
        // singletons, the camera and the "CPP_" functions stay the
        // registered screen's.
        ClearLists();
        view.camera = nullptr;
        mGlobals.Clear();
        return;
    }
    CGameLogic::ReleaseAll();
    ClearLists();
    for (int32_t x = 0; x < garden::kGridSize; ++x)
        for (int32_t y = 0; y < garden::kGridSize; ++y) {
            CMapCell* cell = grid.GetCell(x, y);
            CItem* item = cell->GetItem(0);
            if (!item) continue;
            switch (item->classCode) {
                case CItem::kTool:
                    CItemTool::RemoveFromCell(cell, 0, false);
                    break;
                case CItem::kPlant:
                    static_cast<CItemPlant*>(item)->RemoveFromCells(y, x, grid.cells, 0);
                    break;
                case CItem::kBuilding:
                    static_cast<CItemBuild*>(item)->ClearFootprint(y, x, grid.cells, 0, false);
                    break;
                case CItem::kHole:
                    CItemHole::ClearFootprint(y, x, grid.cells, 0);
                    break;
                case CItem::kLitter:
                    CItemGarbage::RemoveFromCell(cell, 0);
                    break;
                default:
                    // An item of no known class still belongs to the cell.
                    items::ClearLayer(*cell, 0, true);
                    break;
            }
        }
    CGardenerLink* gardenerLink = CGardenerLink::Get();
    if (gardener && gardenerLink) gardenerLink->ClearQueues(gardener);
    delete gardener;
    gardener = nullptr;
    delete birds.bird;
    birds.bird = nullptr;
    grid.visitorTarget = nullptr;
    CCamera::Destroy();
    view.camera = nullptr;
    // Every singleton of the garden forgets it, and the screen's functions
    // go with it: no script reaches a cleared garden.
    ResetGarden();
    mGlobals.Clear();
}

// ---------------------------------------------------------------- Lua functions

void CGameWindow::CheckTutorial() {
    if (!tutorial::GateOverviewShortcut(*this)) return;
    if (TWindowManager* manager = TWindowManager::Get())
        manager->DoLuaString(this, "DoModal('scripts/overview_main.lua')");
}

bool CGameWindow::HasSaveGame() { return save::GetSaveGame(*this); }

TString CGameWindow::PlayerSaveFile() const {
    TGameApp* app = TGameApp::Get();
    return app ? PlayerSaveFileName(app->GetCurrentUserName()) : TString();
}

// ---------------------------------------------------------------- notices

TString CGameWindow::TakeNoticeText() {
    const Notice n = notice;
    notice = Notice();
    if (n.label.Length() == 0) return TString();
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    if (!strings) return n.label;
    const TString reason = n.reason.Length() ? strings->GetString(n.reason) : TString();
    return strings->GetString(n.label, reason, EscapeMarkup(n.file));
}

void CGameWindow::ShowNotice() {
    const TString text = TakeNoticeText();
    TWindowManager* manager = TWindowManager::Get();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (text.Length() == 0 || !script) return;
    Log("Garden: the player is told: %s", text.CStr());
    // The garden stands still while the player reads; the box's script lets
    // it go on.
    SetPause(true);
    script->SetGlobal("gGardenNotice", text);
    manager->DoLuaString(this, "ShowGardenNotice()");
}

// ---------------------------------------------------------------- window operations

bool CGameWindow::OnMouseMove(TPoint point) {
    if (passingToHud) return true;
    PassToHudWidget(kEventMouseMove, point);
    pointer.screen = TVec2(float(point.x), float(point.y));
    // The point under the pointer now. The world point of the last update
    // lags one move behind: after a single jump the rectangle stayed on the
    // item the pointer had left, so that item kept its highlight and its
    // tooltip, and the item the pointer went to got neither.
    if (view.camera) {
        const TVec2 world = ScreenToWorld(pointer.screen);
        const int32_t x = int32_t(world.x), y = int32_t(world.y);
        pointer.worldRect = TRect(x, y, x, y);
        // The hover mark follows the move at once: a press that comes with
        // it (a quick hand) finds the mark of its own point.
        if (!mCleared && IsRegistered()) aim.At(world, point, true);
    }
    Quel::Window::OnMouseMove(point);
    return true;
}

bool CGameWindow::OnKeyUp(uint8_t) { return true; }

// ---------------------------------------------------------------- tutorial window

void CGameWindow::SetTutorialText(TString text) {
    TWindow* window = Child("TutorialWindow");
    TWindow* label = window ? window->FindChild("TutorialText", -1) : nullptr;
    if (label && label->IsKindOf(TText::ClassId())) static_cast<TText*>(label)->SetText(text);
}

void CGameWindow::RevealTutorialWindow() {
    PlaySound(kMessage);
    TWindow* window = Child("TutorialWindow");
    if (!window) return;
    window->MoveTo(kTutorialX, kTutorialY);
    window->SetFlags(kShown);
    pointer.NoteOpenedWindow(window);
    if (tutorial.step == "HowToPlay")
        if (TWindow* back = window->FindChild("back", -1)) back->SetFlags(kShown);
}

void CGameWindow::HideTutorialWindow() {
    TWindow* window = Child("TutorialWindow");
    if (!window) return;
    // The panel that goes for good (its "OK", the skip, the last step's or
    // the welcome's time running out) may go as the player clicks on it, or
    // that click may come in the same frame: a click on its place a moment
    // later is not the garden's. Between two steps the panel comes back and
    // the player's next click belongs to the new step.
    const bool forGood = !tutorial.on || tutorial.step == "Welcome" || tutorial.step == "HowToPlay";
    if (forGood && window->HasFlag(kShown)) pointer.NoteClosedWindow(window->GetScreenRect());
    window->MoveTo(kParked, kParked);
    window->SetFlags(0);
}

bool CGameWindow::IsPointerOnTutorialWindow() {
    const TWindow* window = Child("TutorialWindow");
    if (!window || !window->HasFlag(kShown)) return false;
    const TRect r = window->GetScreenRect();
    const int32_t x = pointer.event[0], y = pointer.event[1];
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void CGameWindow::ShowSkipPrompt(bool shown) {
    TWindow* window = Child("TutorialWindow");
    if (!window) return;
    if (TWindow* back = window->FindChild("back", -1)) back->SetFlags(shown ? 0 : kShown);
    for (const char* name : {"yes", "no"})
        if (TWindow* button = window->FindChild(name, -1)) button->SetFlags(shown ? kShown : 0);
}

void CGameWindow::SetToolTipText(TString text) {
    TWindow* label = Child("ToolTipText");
    if (!label || !label->IsKindOf(TText::ClassId())) return;
    static_cast<TText*>(label)->SetText(text);
    FitToolTipPlate(Child("ToolTip"), *static_cast<TText*>(label));
}

void CGameWindow::MoveToolTip(int32_t x, int32_t y) {
    if (TWindow* tooltip = Child("ToolTip")) tooltip->MoveTo(x, y);
}

void CGameWindow::ShowToolTip(bool shown) {
    if (TWindow* tooltip = Child("ToolTip")) tooltip->SetFlags(shown ? kShown : 0);
}

TPoint CGameWindow::ToolTipSize() {
    TWindow* tooltip = Child("ToolTip");
    return tooltip ? TPoint{tooltip->GetWidth(), tooltip->GetHeight()} : TPoint{};
}

// ---------------------------------------------------------------- links

TWindow* CGameWindow::Links::GetWindow() { return mScreen->IsCleared() ? nullptr : mScreen; }
bool CGameWindow::Links::IsPaused() { return mScreen->clock.paused; }
bool CGameWindow::Links::IsComicRunning() { return mScreen->comicOn; }
bool CGameWindow::Links::IsTutorialRunning() { return mScreen->tutorial.on; }
void CGameWindow::Links::SetAutosave(bool on) { mScreen->clock.autosaveOn = on; }
bool CGameWindow::Links::SaveGame() { return !mScreen->IsCleared() && save::SaveBeforeLeaving(*mScreen); }
TString CGameWindow::Links::TakeNotice() { return mScreen->TakeNoticeText(); }
void CGameWindow::Links::ClearAll() { mScreen->ClearAll(); }
void CGameWindow::Links::SetLastMousePosition(int32_t x, int32_t y) {
    mScreen->pointer.event[0] = x;
    mScreen->pointer.event[1] = y;
    mScreen->pointer.outside = false;
}
void CGameWindow::Links::NotePointerLeft() { mScreen->pointer.outside = true; }
bool CGameWindow::Links::IsSeeThrough() const { return mScreen->pointer.treeCrownHovered; }
const Quel::Sprite* CGameWindow::Links::GetAimedTree() const { return mScreen->pointer.aimedTree; }
bool CGameWindow::Links::GetSeeThroughSpot(TRect* spot) const {
    if (!mScreen->pointer.seeThroughSpotShown) return false;
    if (spot) *spot = mScreen->pointer.seeThroughSpot;
    return true;
}
bool CGameWindow::Links::BalloonsGiveWay() const { return !mScreen->pointer.liftedBalloonsDrawn; }
bool CGameWindow::Links::IsPointedBalloon(const Quel::Sprite* sprite) const {
    return sprite && sprite == mScreen->pointer.pointedBalloon;
}
bool CGameWindow::Links::GetGardenerSpot(const Quel::Sprite* sprite, TRect* spot) const {
    const std::vector<const Quel::Sprite*>& hiding = mScreen->cover.hidingSprites;
    if (!sprite || std::find(hiding.begin(), hiding.end(), sprite) == hiding.end()) return false;
    if (spot) *spot = mScreen->cover.spot;
    return true;
}
bool CGameWindow::Links::HasDraggedItem() const { return mScreen->grid.draggedItem != nullptr; }
const Quel::Sprite* CGameWindow::Links::GetDraggedMarker() const {
    const CItem* item = mScreen->grid.draggedItem;
    if (!item) return nullptr;
    if (item->classCode == CItem::kLitter) return static_cast<const CItemGarbage*>(item)->balloon;
    return item->areaSprite;
}
bool CGameWindow::Links::GetCamera(TVec2* position) const {
    if (!mScreen->view.camera) return false;
    if (position) *position = *mScreen->view.camera;
    return true;
}
