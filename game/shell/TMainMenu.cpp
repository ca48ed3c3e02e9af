/*
 * Runs the animated title screen. The constructor loads the music, the sounds, the sprites and the
 * petal effect, and binds the three script functions. PostCreate places and starts the sprites.
 * Draw paints them in GetSprite's order, with the petals on top. Update moves the clouds, steps
 * the petals and runs the delayed "gamemode1" press that SetLoading arms. Any sprite or effect
 * that failed to load stays null, and every use checks for that.
 */
#include "game/shell/TMainMenu.h"

#include <algorithm>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TSound.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/TGameApp.h"

namespace {

// Sets the pointer image from a texture path; without a platform the call does nothing.
void SetCursorImage(const char* image) {
    if (TPlatform* platform = TPlatform::Get()) platform->SetCursor(TTexture::Get(image), 22, 16, 0);
}

}  // namespace

void* TMainMenu::Create() { return new TMainMenu; }

// Each class has its own Create function, so that function's address serves as a class id that no
// other class shares.
TClassId TMainMenu::ClassId() { return reinterpret_cast<TClassId>(&TMainMenu::Create); }

TMainMenu::TMainMenu() {
    mMusic = TSound::Get("audio/music/loving_zen.ogg", false, TGameApp::kMusicGroup);
    mSwapSound = TSound::Get("audio/sfx/beta_build/main_buttons_swap_overview.ogg", false, TGameApp::kEffectsGroup);
    if (mMusic) mMusic->Play(true);

    // A sprite whose file fails to load stays null; the placements, the animation starts, Draw and
    // the destructor all skip it.
    mDaisy = Quel::AnimatedSprite::Create("anim/main_menu_daisy", 0);
    mBlink = Quel::AnimatedSprite::Create("anim/main_menu_blink", 0);
    mFlowerLeft = Quel::AnimatedSprite::Create("anim/main_menu_flower_left", 0);
    mFlowerRight = Quel::AnimatedSprite::Create("anim/main_menu_flower_right", 0);
    mTree = Quel::AnimatedSprite::Create("anim/main_menu_tree", 0);
    mTrunk = Quel::Sprite::CreateFromTexture("anim/main_menu_tree_trunk", 0);
    mDaisyRightBack = Quel::AnimatedSprite::Create("anim/main_menu_daisy_right_back", 0);
    mDaisyLeftBack = Quel::AnimatedSprite::Create("anim/main_menu_daisy_left_back", 0);
    mClouds[0] = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_cloud_01", 0);
    mClouds[1] = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_cloud_02", 0);
    mClouds[2] = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_cloud_03", 0);
    mGarden = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_garden_02", 0);
    mGardenFront = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_garden_front", 0);
    mTitle = Quel::Sprite::CreateFromTexture("backgrounds/main_menu_verdalune", 0);
    mPetals = std::make_unique<TLuaParticleSystem>();
    // If the effect fails to load, the pointer is reset so that Draw and Update skip the petals
    // entirely.
    if (!mPetals->Load("fx/petals.lua")) {
        Log("TMainMenu: the petal effect fx/petals.lua did not load.");
        mPetals.reset();
    } else {
        // A few seconds of fall ahead, so the menu opens with petals in the air.
        for (int i = 0; i < 400; ++i) mPetals->Update(16);
    }
    // Stamped after the pre-run (400 steps of 16 ms, so 6400 ms of fall), so the first Update only
    // advances by the time since construction.
    mPetalTime = GetEngineTime();

    // The globals reach this object until mGlobals.Clear in the destructor removes them.
    mGlobals.Bind("SetWelcomeName", this, &TMainMenu::SetWelcomeName);
    mGlobals.Bind("CPP_SetLoading", this, &TMainMenu::SetLoading);
    mGlobals.Bind("CPP_RemoveFile", this, &TMainMenu::RemoveFile);
}

TMainMenu::~TMainMenu() {
    // Unbinds first, so the script cannot call into the menu while its sprites are being freed.
    mGlobals.Clear();
    // The menu's music belongs to the menu: a game starting (or the program
    // ending) takes the menu away, and the music with it.
    if (mMusic) mMusic->Stop();
    // Each sprite member appears once in GetSprite's table, so each one is deleted once; null
    // entries are harmless.
    for (int i = 0; i < kSpriteCount; ++i) delete GetSprite(i);
}

const char* TMainMenu::GetClassName() const { return "TMainMenu"; }

bool TMainMenu::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

Quel::Sprite* TMainMenu::GetSprite(int drawIndex) const {
    // The table is rebuilt on every call from the current members. Later entries draw over earlier
    // ones, so the clouds sit at the back and the blink sits on top of the daisy.
    Quel::Sprite* const order[kSpriteCount] = {mClouds[0],   mClouds[1], mClouds[2],     mGarden,         mGardenFront,
                                               mTree,        mTrunk,     mDaisyLeftBack, mDaisyRightBack, mFlowerLeft,
                                               mFlowerRight, mTitle,     mDaisy,         mBlink};
    return drawIndex >= 0 && drawIndex < kSpriteCount ? order[drawIndex] : nullptr;
}

void TMainMenu::PostCreate(TWindowStyle* style) {
    SetWelcomeName();
    TWindow::PostCreate(style);
    // The repeating timer drives Update, which animates the clouds, the petals and the loading
    // countdown.
    StartTimer(8, true, true, false);
    // Restarted here so the first Tick measures from the moment the window was created, not from
    // construction.
    mFrameTimer.Reset();

    struct Placement {
        Quel::Sprite* sprite;
        float x, y;
    };
    // Fixed screen positions, one for each member sprite.
    const Placement placements[] = {
        {mDaisy, 433, 156},       {mBlink, 539, 185},           {mTree, 488, 0},
        {mTrunk, 772, 345.5f},    {mDaisyLeftBack, 0, 495},     {mDaisyRightBack, 718, 495},
        {mFlowerLeft, 0, 568},    {mFlowerRight, 694, 479},     {mClouds[0], 725.5f, 119.5f},
        {mClouds[1], 374, 208},   {mClouds[2], 650.5f, 275.5f}, {mGarden, 400, 412},
        {mGardenFront, 400, 570}, {mTitle, 396.5f, 139.5f},
    };
    for (const Placement& p : placements)
        if (p.sprite) p.sprite->SetPositionXY(p.x, p.y);

    struct Start {
        Quel::AnimatedSprite* sprite;
        const char* animation;
    };
    // The names as the animation files define them.
    const Start starts[] = {
        {mDaisy, "Daisy"},
        {mBlink, "blink"},
        {mTree, "tree"},
        {mDaisyLeftBack, "Flower_Left_Back"},
        {mDaisyRightBack, "Flower_Right_Back"},
        {mFlowerLeft, "Flower_Left"},
        {mFlowerRight, "Flower_right"},
    };
    // An animated sprite shows nothing until it has a named animation; the names must match the
    // ones in the animation files, case included.
    for (const Start& s : starts)
        if (s.sprite) s.sprite->SetAnimation(s.animation);
}

void TMainMenu::Draw() {
    TRenderer* renderer = TRenderer::Get();
    // Drawing goes ahead even if Begin2d fails or there is no renderer; only the matching End2d
    // depends on it.
    const bool began = renderer && renderer->Begin2d();
    for (int i = 0; i < kSpriteCount; ++i)
        if (Quel::Sprite* sprite = GetSprite(i)) sprite->Draw();
    // Drawn after every sprite, so the petals fall in front of the whole scene.
    if (mPetals) mPetals->Draw(TVec3(400.0f, 0.0f, 0.5f));
    if (began) renderer->End2d();
}

bool TMainMenu::Update() {
    // Asks for a full redraw on every update, because something on the scene moves all the time.
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    mFrameTimer.Tick();
    if (mPetals) {
        const uint32_t now = GetEngineTime();
        // The unsigned difference stays correct when the engine clock wraps. A long stall is
        // capped: after 1000 ms without an update, the petals only advance 250 ms.
        mPetals->Update(int(std::min<uint32_t>(now - mPetalTime, 250)));
        mPetalTime = now;
    }

    for (int i = 0; i < 3; ++i) {
        Quel::Sprite* cloud = mClouds[i];
        if (!cloud) continue;
        TVec2 at = cloud->GetPosition();
        at.x -= kCloudSpeed[i];
        // Cloud 0 starts at x 725.5 and moves 0.1 per update, so it needs 9605 updates to reach
        // -235; it then restarts at 1050. After its first wrap, every cloud runs at y 119.5,
        // whatever height it started at.
        if (at.x <= kCloudWrapAt[i]) at = TVec2(kCloudRestartX[i], kCloudRestartY);
        cloud->SetPositionXY(at.x, at.y);
    }

    if (mLoading) {
        // The count starts at 0 and is checked before it is incremented, so the press comes on the
        // seventh update after SetLoading(true). The count is never reset, so a later
        // SetLoading(true) presses on the very next update.
        if (mLoadingTicks > kLoadingDelay) {
            // One press starts the game; the flag is spent with it.
            mLoading = false;
            PressButton(this, "gamemode1");
        }
        ++mLoadingTicks;
    }
    return true;
}

bool TMainMenu::OnPress(const TPoint&) {
    SetCursorImage("cursor/cursor02.png");
    return true;
}

bool TMainMenu::OnRelease(const TPoint&) {
    SetCursorImage("cursor/cursor01.png");
    return true;
}

void TMainMenu::SetWelcomeName() {
    TGameApp* app = TGameApp::Get();
    if (!app) return;
    if (app->GetNumUsers() == 0) {
        // With no players there is no one to greet and no one to switch to, so both texts are
        // hidden and the welcome text is left unset.
        for (const char* name : {"welcome", "changeplayer"}) SetWindowShown(FindChild(name, -1), false);
        return;
    }
    TWindow* welcome = FindChild("welcome", -1);
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // The welcome text must be a TText, and a string table is needed; without either, the text
    // keeps what it had.
    if (!welcome || !welcome->IsKindOf(TText::ClassId()) || !strings) return;
    // The name is shown as typed: it never becomes markup.
    // A gardener made in this run is greeted for the first time.
    const char* label = app->IsCurrentUserNew() ? "welcomenew" : "welcome";
    // The escaped name is passed as the argument of the translated "welcome" or "welcomenew"
    // string.
    static_cast<TText*>(welcome)->SetText(strings->GetString(label, EscapeMarkup(app->GetCurrentUserName())));
}

void TMainMenu::SetLoading(bool loading) {
    // The swap sound plays only when loading is armed; SetLoading(false) cancels a pending press
    // silently.
    if (loading && mSwapSound) mSwapSound->Play(false);
    mLoading = loading;
}

void TMainMenu::RemoveFile(TString playerName) {
    const TString file = PlayerSaveFileName(playerName);
    // A player with no saved garden is not an error: the delete happens only when the file exists.
    if (FileExists(file.CStr())) FileDelete(file.CStr());
}
