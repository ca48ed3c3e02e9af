/*
 * Starts the game shell and then runs its event loop. StartGame sets renderer options, the window
 * title, display settings and a hidden cursor, registers the window classes and runs the main
 * script. GameMain then passes each platform event to HandleGameEvent until that returns true.
 * Window classes live in a map keyed by type name: RegisterGameWindowTypes installs the shell's
 * own factories and registers each name in kGameWindowTypes that has one, logging and skipping the
 * rest. HandleGameEvent turns close, quit, activate and full-screen events into game actions,
 * passes every event it does not end on to the window manager, and records the garden's last
 * pointer position.
 */
#include "game/shell/GameMain.h"

#include <map>

#include "engine/foundation/TEvent.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/services/TGameState.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "game/shell/SessionMetrics.h"
#include "game/shell/TChoosePlayer.h"
#include "game/shell/TCredits.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shell/TGameApp.h"
#include "game/shell/TGardenLink.h"
#include "game/shell/THiscore.h"
#include "game/shell/TMainMenu.h"
#include "game/shell/TOptions.h"
#include "game/shell/TRolloverWindow.h"
#include "game/shell/TServerSubmit.h"

// Registration order. A name in this list without a factory is logged and skipped.
const char* const kGameWindowTypes[kGameWindowTypeCount] = {
    "GameWindow",         "MainMenu",          "OptionsWindow",      "HiscoreWindow",        "SubmitWindow",
    "ChoosePlayerWindow", "CreditsWindow",     "RolloverWindow",     "OverviewMain",         "OverviewStat",
    "GardCertificate",    "LandCertificate",   "TourismCertificate", "AmbientalCertificate", "FloricultureAward",
    "BotanicAward",       "GardenArtsAward",   "LandscapeAward",     "PopularityAward",      "QualityServicesAward",
    "RecyclingAward",     "AmbientalPsvAward", "TextEdit",
};

namespace {

// A function-local static, so the map exists before its first use whatever the order of static
// initialization.
std::map<TString, TWindowFactory>& Factories() {
    static std::map<TString, TWindowFactory> factories;
    return factories;
}

// The shell's own window classes.
void InstallShellFactories() {
    SetGameWindowFactory("MainMenu", &TMainMenu::Create);
    SetGameWindowFactory("OptionsWindow", &TOptions::Create);
    SetGameWindowFactory("HiscoreWindow", &THiscore::Create);
    SetGameWindowFactory("SubmitWindow", &TServerSubmit::Create);
    SetGameWindowFactory("ChoosePlayerWindow", &TChoosePlayer::Create);
    SetGameWindowFactory("CreditsWindow", &TCredits::Create);
    SetGameWindowFactory("RolloverWindow", &TRolloverWindow::Create);
    // The game's text field takes the toolkit's type name.
    SetGameWindowFactory("TextEdit", &TCustomTextEdit::Create);
}

// The cursor image of slot 0, with the hot spot of the game's cursors.
void SetGameCursor(TPlatform* platform, const char* image) {
    if (platform) platform->SetCursor(TTexture::Get(image), 22, 16, 0);
}

TWindowManager* Manager() { return TWindowManager::Get(); }

// The quit event: saves and clears a running garden; true when the game ends.
bool OnQuit(TGameApp* app) {
    // Returns true only when the last and current game modes match. The close path sets them equal
    // before it calls this, so a termination signal always ends the game.
    if (app->GetLastGameMode() == 2) app->CloseGarden();
    return app->GetLastGameMode() == app->GetCurrentGameMode();
}

// Runs the question "Leave the garden?". The script learns whether a
// running garden is to stand still while the player answers
// ("gQuitVerifyPause": "pause", or "" when no garden runs or it is paused
// already) and which text to show: a tutorial garden is not kept.
void AskBeforeQuitting(TWindowScript* script) {
    // "open" needs both a garden link and its window. Without them the pause global is empty and
    // the plain question text is used.
    TGardenLink* garden = TGardenLink::Get();
    const bool open = garden && garden->GetWindow();
    script->SetGlobal("gQuitVerifyPause", open && !garden->IsPaused() ? "pause" : "");
    script->SetGlobal("gQuitVerifyText",
                      open && garden->IsTutorialRunning() ? "quitverifytutorialtext" : "quitverifytext");
    script->RunScript("scripts/quitverify.lua");
}

}  // namespace

// A null factory removes the name, so a later RegisterGameWindowTypes logs it as missing.
void SetGameWindowFactory(TString type, TWindowFactory factory) {
    if (factory)
        Factories()[type] = factory;
    else
        Factories().erase(type);
}

TWindowFactory GetGameWindowFactory(TString type) {
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : it->second;
}

// Returns how many names were registered. The shell factories installed first replace any
// factories set earlier under the same names.
int RegisterGameWindowTypes(TWindowManager* manager) {
    InstallShellFactories();
    int registered = 0;
    for (const char* type : kGameWindowTypes) {
        TWindowFactory factory = GetGameWindowFactory(type);
        if (!factory) {
            Log("RegisterGameWindowTypes: no window class for \"%s\" in this build.", type);
            continue;
        }
        // The submission window's own registration also binds its set-up
        // function.
        if (factory == &TServerSubmit::Create)
            TServerSubmit::Register();
        else
            manager->AddWindowType(type, factory);
        // The submission window counts as registered even though it goes through its own Register
        // and not through the manager.
        ++registered;
    }
    return registered;
}

bool PressGardenMenuButton() {
    TGardenLink* garden = TGardenLink::Get();
    TWindow* screen = garden ? garden->GetWindow() : nullptr;
    // Returns false without pressing anything when there is no garden window, the garden is paused
    // or a comic is running; otherwise it returns what PressButton returns.
    if (!screen || garden->IsPaused() || garden->IsComicRunning()) return false;
    return PressButton(screen, "MenuButton");
}

// The platform is dereferenced for the string table and the cursor, so it must be non-null.
void StartGame(TPlatform* platform) {
    if (TRenderer* renderer = TRenderer::Get()) {
        renderer->SetRenderOption("new_subtractive", "1");
        renderer->SetRenderOption("new_render_blend", "1");
        renderer->SetRenderOption("texture_rectangle", "1");
    }
    DefineSessionMetrics();
    // The title is set only when a string table exists.
    if (TStringTable* strings = platform->GetStringTable()) platform->SetWindowTitle(strings->GetString("windowtitle"));

    TGameApp::Create()->ApplyDisplaySettings();

    SetGameCursor(platform, "cursor/cursor01.png");
    // Hidden until the scripts show it ("CPP_EnableCursor").
    platform->ShowCursor(false);

    TWindowManager* manager = Manager();
    // Without a manager, no window type is registered and no script runs; GameMain still pumps
    // events.
    if (!manager) {
        Log("ERROR: StartGame: no window manager.");
        return;
    }
    RegisterGameWindowTypes(manager);
    if (TWindowScript* script = manager->GetScript()) script->RunScript("scripts/mainloop.lua");
}

bool HandleGameEvent(TEvent* event, bool* quitFlag) {
    TGameApp* app = TGameApp::Get();
    switch (event->type) {
        case kEventClose:
            // A non-zero code on a close event is taken as a termination signal; the script's
            // question is asked only for code 0 while a game mode above 0 is current.
            if (app && app->GetCurrentGameMode() > 0 && event->code != 0) {
                // A termination signal (logout, shutdown, a closing
                // terminal): nobody is there to answer, so the game ends
                // the way its quit does, saving the garden.
                app->SetLastGameMode(app->GetCurrentGameMode());
                OnQuit(app);
                *quitFlag = true;
            } else if (app && app->GetCurrentGameMode() > 0) {
                // A game runs: the script asks the player.
                if (Manager() && Manager()->GetScript()) AskBeforeQuitting(Manager()->GetScript());
            } else {
                *quitFlag = true;
            }
            // After any close the last mode equals the current one, so a later quit event finds
            // them equal in OnQuit.
            if (app) app->SetLastGameMode(app->GetCurrentGameMode());
            break;
        case kEventQuit:
            // Without an app the game ends at once; otherwise it ends only when OnQuit returns
            // true.
            if (!app || OnQuit(app)) {
                TGameApp::Destroy();
                return true;
            }
            break;
        case kEventActivate:
            // Any activate code other than 1 presses the garden's menu button, under the
            // conditions PressGardenMenuButton checks.
            if (event->code != 1) PressGardenMenuButton();
            break;
        case kEventFullScreen:
            PressGardenMenuButton();
            // The full-screen state is saved even when the menu button was not pressed.
            if (app) app->SaveFullScreenState();
            break;
        default:
            break;
    }
    // Set by the close handling above; the app is destroyed and the event never reaches the window
    // manager.
    if (*quitFlag) {
        TGameApp::Destroy();
        return true;
    }
    // The window manager sees the event before the pointer position is recorded.
    if (TWindowManager* manager = Manager()) manager->HandleEvent(event);
    // The pointer is stored only while a garden window exists; moves made without one are not
    // recorded.
    if (event->type == kEventMouseMove || event->type == kEventMouseHover) {
        TGardenLink* garden = TGardenLink::Get();
        if (garden && garden->GetWindow()) garden->SetLastMousePosition(event->x, event->y);
    }
    if (event->type == kEventMouseLeave) {
        TGardenLink* garden = TGardenLink::Get();
        if (garden && garden->GetWindow()) garden->NotePointerLeft();
    }
    return false;
}

int GameMain(TPlatform* platform, const char*) {
    StartGame(platform);
    Log("GameMain: pumping engine events until the game quits.");
    // Zero-initialized once; GetEvent fills it on each pass.
    TEvent event{};
    bool quit = false;
    for (;;) {
        platform->GetEvent(&event);
        // HandleGameEvent returns true only after it has destroyed the app, which is the loop's
        // only exit.
        if (HandleGameEvent(&event, &quit)) break;
    }
    Log("GameMain: quit.");
    return 0;
}
