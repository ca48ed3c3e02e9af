/*
 * Connects the window manager, the game-state store, the sound manager and the engine's start-up
 * and teardown steps to the hook interfaces that lower layers call through. Each hook interface
 * has one object here, held as a global, and InstallEngineLinks registers them together with the
 * Lua hooks, the display-handler factory and the overlay-text factory. Most link methods look the
 * subsystem up on every call and do nothing, or give a neutral answer, while it does not exist, so
 * a hook may fire before creation or after teardown. The hooks reach these objects only once
 * InstallEngineLinks has run.
 */
#include "engine/app/TEngineAssembly.h"

#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/media/TSoundManager.h"
#include "engine/script/TLuaHooks.h"
#include "engine/services/TGameState.h"
#include "engine/services/TMetricsGameStateHandler.h"
#include "engine/services/TPortalLink.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

// The window manager as the pump and the display see it.
class TWindowManagerLink : public TWindowManagerHooks {
public:
    void Invalidate() override {
        if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    }
    bool IsMoviePlaying() override {
        TWindowManager* manager = TWindowManager::Get();
        return manager && manager->IsMoviePlaying();
    }
    bool IsMovieInput() override {
        TWindowManager* manager = TWindowManager::Get();
        return manager && manager->IsMovieInput();
    }
    bool IsInDrawPass() override {
        TWindowManager* manager = TWindowManager::Get();
        return manager && manager->IsInDrawPass();
    }
    void SetMoviePlaying(bool playing) override {
        if (TWindowManager* manager = TWindowManager::Get()) manager->SetMoviePlaying(playing);
    }
    void SetMovieInput(bool input) override {
        if (TWindowManager* manager = TWindowManager::Get()) manager->SetMovieInput(input);
    }
    // Returns false when there is no root window; otherwise a TScreen root supplies its own mColor
    // and any other kind of root gives transparent black, with four floats copied into colour.
    bool GetRootFill(TRect* rect, float* colour) override {
        TWindowManager* manager = TWindowManager::Get();
        TWindow* root = manager ? manager->GetRootWindow() : nullptr;
        if (root == nullptr) return false;
        *rect = root->GetRect();
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float* fill = root->IsKindOf(TScreen::ClassId()) ? static_cast<TScreen*>(root)->mColor : clear;
        for (int i = 0; i < 4; ++i) colour[i] = fill[i];
        return true;
    }
    void OnCloseRequested() override {
        TWindowManager* manager = TWindowManager::Get();
        if (TWindowScript* script = manager ? manager->GetScript() : nullptr) script->OnMovieFinished();
    }
    uint32_t TimeUntilIdleWork(uint32_t limit) override {
        TWindowManager* manager = TWindowManager::Get();
        // Without a manager, the whole limit is returned.
        return manager ? manager->TimeUntilIdleWork(limit) : limit;
    }
    void MakeRootWindow(int width, int height) override {
        TWindowManager* manager = TWindowManager::Get();
        // A later call while a root exists keeps the first screen.
        if (manager == nullptr || manager->GetRootWindow() != nullptr) return;
        TScreen* screen = new TScreen;
        manager->SetRootWindow(screen);
        screen->SetSize(width, height);
    }
};

// The game-state store, made on first use as the store itself does.
class TGameStateLink : public TGameStateHooks {
public:
    void SetStateInt(const char* key, int value) override {
        if (TGameState* state = TGameState::GetInstance()) state->SetStateInt(key, value);
    }
    bool QuerySuspendGame() override {
        TGameState* state = TGameState::GetInstance();
        return state && state->QuerySuspendGame();
    }
    // Both answers come from the portal functions, not from the game-state store.
    uint32_t GetHostWaitTime() override { return PortalGetHostWaitTime(); }
    bool WatchesHostWindow() override { return PortalIsTrevan(); }
};

// The engine initialisation's and teardown's steps above the foundation.
class TEngineSteps : public TEngineHooks {
public:
    // The manager is not kept here; OnTeardown reaches it and deletes it through
    // TWindowManager::Get.
    void OnInitScripts(TPlatform*) override {
        // The main window script runs as a platform task; the task list owns it.
        TWindowManager* manager = new TWindowManager;
        manager->SetScript(new TWindowScript());
    }
    void OnStringTableLoaded() override {
        if (TWindowManager* manager = TWindowManager::Get()) manager->SetTranslateLabels(true);
    }
    void OnEngineInitialised() override {
        // After the string tables: Ogg Vorbis sounds can be built from here on.
        TOggDataSourceBuilder::Register();
        // The store, then at most one metrics handler ("prevella" or
        // "postmetrics").
        TGameState::GetInstance();
        // When CreateMetricsHandler returns null, no handler is added.
        if (TMetricsGameStateHandler* metrics = CreateMetricsHandler()) TGameState::AddHandler(metrics);
    }
    void OnTeardown(TPlatform* platform) override {
        // Each Get may yield null here, which delete ignores; the window manager goes before the
        // task list is cleared, and the sound manager goes after it.
        delete TWindowManager::Get();
        platform->GetTaskList()->DeleteAll();
        delete TSoundManager::Get();
        // The fonts and their rasteriser go before the renderer it draws
        // through.
        ClearFontCache();
        TNbMiniVecDraw::Destroy();
        TRenderer::Destroy();
    }
};

// The sound manager as the platform sees it.
class TSoundLink : public TSoundHooks {
public:
    bool Start() override {
        TSoundManager* manager = TSoundManager::Get();
        // Start is what creates the sound manager, so OnIdle and SetActive do nothing before it
        // has run.
        if (manager == nullptr) manager = new TSoundManager;
        return manager->Start();
    }
    void OnIdle() override {
        if (TSoundManager* manager = TSoundManager::Get()) manager->Update();
    }
    void SetActive(bool active) override {
        if (TSoundManager* manager = TSoundManager::Get()) manager->SetActive(active);
    }
};

// These are globals with static storage, so the pointers handed to the Set calls in
// InstallEngineLinks stay valid for the whole program.
TWindowManagerLink gWindowManagerLink;
TSoundLink gSoundLink;
TGameStateLink gGameStateLink;
TEngineSteps gEngineSteps;

}  // namespace

void InstallEngineLinks() {
    InstallEngineLuaHooks();
    // A factory rather than an object: GetPlatformDataLink yields nullptr until TPlatformData
    // exists.
    TDisplayHandler::SetDefault(GetPlatformDataLink);
    TWindowManagerHooks::Set(&gWindowManagerLink);
    TGameStateHooks::Set(&gGameStateLink);
    TEngineHooks::Set(&gEngineSteps);
    TSoundHooks::Set(&gSoundLink);
    TRenderer::SetOverlayTextFactory(CreateOverlayText);
}
