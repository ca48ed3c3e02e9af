#include "engine/app/TEngineMain.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TCommandLine.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TRenderer.h"
#include "engine/services/TDllGameState.h"
#include "engine/services/TExitStatistics.h"
#include "engine/services/TGameState.h"
#include "engine/services/TPortalLink.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Termination.h"
#include "platform/win32/Win32Window.h"

namespace {

win::HWND gHarnessWindow = nullptr;

typedef win::HWND (*TTestHookFunction)(const char** commandLine);

// The optional test hook "nbHarness.dll" may replace the command line before
// anything reads it. It is loaded only from the executable's own folder, and
// stays loaded for the whole run (the text it hands back lives in it).
void LoadTestHarness(const char** commandLine) {
    std::string folder = win::GetModuleFolder();
    if (folder.empty()) return;
    win::HMODULE module = win::LoadLibraryA((folder + "nbHarness.dll").c_str());
    if (!module) return;
    auto hook = reinterpret_cast<TTestHookFunction>(win::GetProcAddress(module, "TestHook"));
    if (!hook) return;
    gHarnessWindow = hook(commandLine);
}

void CloseTestHarness() {
    if (gHarnessWindow) win::PostMessageA(gHarnessWindow, win::WM_QUIT, 0, 0);
}

}  // namespace

int RunGameMain(TPlatform* platform, const char* commandLine, TGameMainFunction gameMain) {
    return gameMain ? gameMain(platform, commandLine) : 0;
}

void EngineMain(void* instance, void* prevInstance, const char* commandLine, int showCommand,
                TGameMainFunction gameMain, bool allowMultiple) {
    InstallEngineLinks();
    if (!commandLine) commandLine = "";
    // From here on a termination signal is a close request of the main
    // window, taken up once the event pump runs.
    win::InstallTerminationHandlers();
    // Past a file-size limit (ulimit -f) a write fails with EFBIG, which the
    // file layer reports and survives (the old file stays); the signal the
    // kernel sends with it would end the game instead.
    signal(SIGXFSZ, SIG_IGN);
    LoadTestHarness(&commandLine);
    if (!commandLine) commandLine = "";

    bool hasWnd = strstr(commandLine, "-wnd=") != nullptr;
    bool hasCheat = strstr(commandLine, "--cheat") != nullptr;
    if (hasWnd || strstr(commandLine, "--multiple")) allowMultiple = true;

    // A second copy ends the process in here.
    TPlatformImpl* impl = CreatePlatformImpl(instance, prevInstance, commandLine, showCommand, allowMultiple);
    // From here on every switch is read from the platform's copy of the text.
    commandLine = GetCommandLineText();

    if (hasWnd) {
        uintptr_t handle = 0;
        ReadExternalWindowSwitch(commandLine, &handle);
        impl->SetExternalParent(reinterpret_cast<win::HWND>(handle));
        impl->SetHosted(true);
        SetSetting(Setting("activex"), "1");
        if (handle == 0 || !win::IsWindow(impl->GetExternalParent())) {
            fprintf(stderr, "The host window given with -wnd= is not a window.\n");
            exit(-1);
        }
    }

    // The portal switches register their handlers ahead of every other one.
    if (strstr(commandLine, "-ovx")) PortalAttachOvx();
    if (strstr(commandLine, "-trevan")) PortalAttachTrevan();
    if (strstr(commandLine, "-ikb")) PortalAttachIkb();

    if (strstr(commandLine, "--axtest")) {
        impl->SetAxTest(true);
        impl->SetHosted(true);
    }

    impl->SetupDirectories(impl->GetGameName());
    if (!impl->IsHosted() || HasPqOption()) InitLog(impl->GetUserFolder());

    // Without a display nobody would see the window: say so and stop.
    std::string displayProblem;
    if (!win::OpenDisplay(&displayProblem)) {
        Log("%s", displayProblem.c_str());
        exit(1);
    }

    // The engine initialisation runs in the platform's constructor.
    TPlatform* platform = new TPlatform(impl);

    platform->CreateMainWindow();
    // The game's own window plays the host; the host's side of the portal
    // link runs in-process and answers through the window's messages.
    static std::unique_ptr<TPortalTestHost> testHost;
    if (impl->IsAxTest()) {
        impl->SetExternalParent(impl->GetWindow());
        SetSetting(Setting("activex"), "1");
        testHost = std::make_unique<TPortalTestHost>(impl->GetWindow());
        PortalSetHostEndpoint(testHost.get());
    }
    // Sound (a missing device is logged and the game goes on silent), then
    // the renderer, which brings the display back end.
    platform->StartSoundManager();
    TRenderer::Get();

    char installKey[kFolderSize];
    snprintf(installKey, sizeof installKey, "%s", impl->GetModuleFolder());
    GetShortPath(installKey, sizeof installKey);
    SetSetting(Setting("installkey"), installKey);
    SetSetting(Setting("startupdir"), impl->GetStartupFolder());

    if (hasCheat) {
        TString code;
        if (ReadCheatCode(commandLine, &code)) SetSetting(Setting("cheatcode"), code);
    }
    // Last, so the pairs override every earlier source; settings that the
    // engine initialisation has already acted on ("prevella", and
    // "postmetrics" for the metrics handler) keep what it made of them, while
    // "postmetrics" still decides the exit upload below.
    ApplyOptionsSwitch(commandLine);

    // Host-integration mode: one more ovx portal handler, after the metrics one.
    if (HasPqOption()) PortalAttachOvx();

    LoadPluginModules();

    if (TGameState* state = TGameState::GetInstance()) {
        state->SetState("cmdline", commandLine);
        state->SetState("commondatadir", impl->GetCommonFolder());
        state->SetState("userdatadir", impl->GetUserFolder());
    }

    RunGameMain(platform, commandLine, gameMain);

    CloseTestHarness();
    // The handlers write their last metrics records here.
    TGameState::DestroyInstance();
    // Sent while this copy still holds the single-instance lock, so that a
    // new copy cannot add to a file that is about to be deleted.
    if (IsEnabled(Setting("postmetrics"))) PostExitStatistics();
    PortalSetHostEndpoint(nullptr);
    testHost.reset();
    delete platform;
}
