// The engine entry run whole, in child processes (it changes the current
// folder, takes the single-instance lock and may end the process).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/TEngineMain.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TSoundManager.h"
#include "engine/services/TGameState.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Sync.h"
#include "platform/win32/Win32Time.h"
#include "tests/harness/TestHarness.h"

namespace {

template <typename Fn>
pid_t StartChild(Fn fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string UserFolder() { return std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune"; }

std::string gWorkFolder;

// Checks what the entry set up before it called the game; the exit code
// names the first check that failed.
int CheckingGameMain(TPlatform* platform, const char* commandLine) {
    if (!platform || TPlatform::Get() != platform) return 2;
    // The game's value loses to "options=", which is applied last.
    if (GetSetting(Setting("viewportscale")) != TString("2.5")) return 3;
    if (platform->GetImpl()->GetViewportScaleVector().x != 2.5f) return 4;
    if (GetSettingByName("extra") != TString("yes please")) return 5;
    if (GetSetting(Setting("cheatcode")) != TString("CODE")) return 6;
    if (GetSetting(Setting("installkey")) != TString(win::GetModuleFolder().c_str())) return 7;
    if (GetSetting(Setting("gamename")) != TString("Verdalune")) return 8;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || gWorkFolder != cwd) return 9;
    TGameState* state = TGameState::GetInstance();
    if (!state || state->GetState("cmdline") != TString(commandLine)) return 10;
    if (state->GetState("userdatadir") != TString(UserFolder().c_str())) return 11;
    if (GetLogPath() != TString((UserFolder() + "/logfile.txt").c_str())) return 12;
    if (GetAssetRoot() != TString((win::GetModuleFolder() + "assets/").c_str())) return 13;
    // The main window exists before the game runs.
    if (!platform->GetImpl()->GetWindow() || GetSetting(Setting("hwnd")).Length() == 0) return 14;
    // ...and so does sound (the tests' dummy audio device).
    if (!TSoundManager::Get() || !TSoundManager::Get()->GetDirectSound()) return 15;
    return 0;
}

}  // namespace

TEST(EngineMain, StartUpOrderAndSwitches) {
    gWorkFolder = testharness::TestDir() + "/work folder";
    ASSERT_TRUE(win::MakeFolders(gWorkFolder));
    std::string line =
        "--multiple options=viewportscale=2.5&extra=yes please& -wd=\"" + gWorkFolder + "\" --cheat CODE";
    pid_t pid = StartChild([&] {
        ClearSettings();
        SetSetting(Setting("gamename"), "Verdalune");
        SetSetting(Setting("viewportscale"), "1.4");
        static int result = 1;
        EngineMain(
            nullptr, nullptr, line.c_str(), 1,
            [](TPlatform* p, const char* c) { return result = CheckingGameMain(p, c); }, false);
        // Torn down: no platform, no settings, no store.
        if (result == 0 && (TPlatform::Get() || HasSetting(Setting("gamename")) || TGameState::GetInstance()))
            result = 20;
        if (result == 0 && TSoundManager::Get()) result = 21;
        return result;
    });
    EXPECT_EQ(WaitChild(pid), 0);
}

TEST(EngineMain, SecondCopyExitsZeroAndRaisesFirst) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = StartChild([&] {
        static int readyFd;
        readyFd = ready[1];
        static int result = 1;
        EngineMain(
            nullptr, nullptr, "", 1,
            [](TPlatform*, const char*) {
                // Watch for the request in place of the window.
                static std::atomic<bool> asked{false};
                win::SetRaiseWindowHook([] { asked = true; });
                ssize_t w = write(readyFd, "r", 1);
                (void)w;
                // Stay up until the second copy has asked (up to 30 s
                // on a busy machine).
                for (int i = 0; i < 1200 && !asked; ++i) win::Sleep(25);
                result = asked ? 0 : 2;
                return 0;
            },
            false);
        return result;
    });
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    pid_t second = StartChild([] {
        EngineMain(
            nullptr, nullptr, "", 1, [](TPlatform*, const char*) { return 0; }, false);
        return 7;  // only reached when the second copy was allowed to run
    });
    EXPECT_EQ(WaitChild(second), 0);
    EXPECT_EQ(WaitChild(first), 0);
    close(ready[0]);
    close(ready[1]);
}

TEST(EngineMain, HostedWithoutHostIntegrationKeepsFoldersAndWritesNoLog) {
    pid_t pid = StartChild([] {
        static int result = 1;
        EngineMain(
            nullptr, nullptr, "--axtest --multiple", 1,
            [](TPlatform* p, const char*) {
                std::string module = win::GetModuleFolder();
                module.pop_back();  // the data folders lose their trailing '/'
                result = GetLogPath().Length() != 0                               ? 2
                         : std::string(p->GetImpl()->GetUserFolder()) != module   ? 3
                         : std::string(p->GetImpl()->GetCommonFolder()) != module ? 4
                         : !p->GetImpl()->IsHosted()                              ? 5
                         : GetSetting(Setting("activex")) != TString("1")         ? 6
                                                                                  : 0;
                return 0;
            },
            false);
        return result;
    });
    EXPECT_EQ(WaitChild(pid), 0);
    struct stat st;
    EXPECT_NE(stat(UserFolder().c_str(), &st), 0);
}

TEST(EngineMain, ForeignHostWindowEndsWithMinusOne) {
    // No window of ours carries the handle: the process ends with -1 before
    // any window, log or data folder exists.
    pid_t pid = StartChild([] {
        EngineMain(
            nullptr, nullptr, "-wnd=1234", 1, [](TPlatform*, const char*) { return 0; }, false);
        return 3;
    });
    EXPECT_EQ(WaitChild(pid), 255);
    struct stat st;
    EXPECT_NE(stat(UserFolder().c_str(), &st), 0);
}
