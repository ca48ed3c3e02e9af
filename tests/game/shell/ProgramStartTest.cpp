// The built program: starts, logs to the per-user data folder, pumps events
// in the game's main function and exits cleanly when asked to close.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/TSettings.h"
#include "game/shell/WinMain.h"
#include "tests/harness/TestHarness.h"

extern char** environ;

namespace {

// Waits until the file holds the text; false after about 30 seconds.
bool WaitForText(const std::string& path, const std::string& text) {
    for (int i = 0; i < 3000; ++i) {
        if (testharness::ReadFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Exit status of the child, or -1 when it did not end within about 30 seconds
// (it is then killed).
int WaitForExit(pid_t pid) {
    for (int i = 0; i < 3000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Starts the program, waits until its main loop runs (the log says so), asks
// it to end the way the desktop does (a termination signal becomes a close
// request of the window) and returns its exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& logPath) {
    std::string exe = testharness::BinDir() + "/verdalune";
    std::vector<char*> argv{exe.data()};
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    unlink(logPath.c_str());  // a log of an earlier run must not count
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    if (!WaitForText(logPath, "GameMain: pumping")) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    kill(pid, SIGTERM);
    return WaitForExit(pid);
}

}  // namespace

TEST(ProgramStart, LogsInTheUserDataFolderAndExitsCleanly) {
    std::string log = std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune/logfile.txt";
    EXPECT_EQ(RunProgram({}, log), 0);
    EXPECT_NE(testharness::ReadFile(log).find("GameMain: quit."), std::string::npos) << testharness::ReadFile(log);
    // Without XDG_DATA_HOME the folder is under ~/.local/share.
    unsetenv("XDG_DATA_HOME");
    std::string home = getenv("HOME");
    EXPECT_EQ(RunProgram({"--multiple"}, home + "/.local/share/Nimbrel/Verdalune/logfile.txt"), 0);
}

TEST(ProgramStart, GameSettingsBeforeTheEngine) {
    ClearSettings();
    ConfigureGame();
    EXPECT_STREQ(GetSetting("gamename").CStr(), "Verdalune");
    EXPECT_STREQ(GetSetting("encryptionkey").CStr(), "mnopqrstZZZZ");
    EXPECT_STREQ(GetSetting("nbgamemedalname2").CStr(), "cindrel_medal2");
    EXPECT_TRUE(IsEnabled("utf8mode"));
    ClearSettings();
}

TEST(ProgramStart, CommandLineIsJoinedAsWinMainGetsIt) {
    struct Case {
        std::vector<const char*> argv;
        const char* line;
    };
    const Case cases[] = {
        {{"verdalune"}, ""},
        {{"verdalune", "--multiple", "-x"}, "--multiple -x"},
        {{"verdalune", "-wd=/my games/v", "--cheat", "AB"}, "-wd=\"/my games/v\" --cheat AB"},
        {{"verdalune", "two words"}, "\"two words\""},
        {{"verdalune", "options=a=1&b=x y"}, "\"options=a=1&b=x y\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCommandLine(int(c.argv.size()), c.argv.data()), c.line);
}
