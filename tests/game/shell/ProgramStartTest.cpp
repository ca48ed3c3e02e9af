// The built program: starts, logs to the per-user data folder, pumps events
// in the game's main function and exits cleanly when asked to close.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

// Starts the program with the given changes to the environment ("NAME=value"
// sets, "NAME" removes), its standard error going to a file; the three
// termination signals (and the file-size one) start at their default action,
// whatever this test program inherited. 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& envChanges,
            const std::string& stderrPath) {
    std::string exe = testharness::BinDir() + "/verdalune";
    std::vector<std::string> copy = args;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : envChanges) {
        std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &files, &attr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// Starts the program, waits until its main loop runs (the log says so), sends
// it the signal (the desktop ending the session, Ctrl+C, a closed terminal)
// and returns its exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& logPath, int signal = SIGTERM) {
    unlink(logPath.c_str());  // a log of an earlier run must not count
    pid_t pid = Spawn(args, {}, testharness::TestDir() + "/stderr.txt");
    if (pid == 0) return -1;
    if (!WaitForText(logPath, "GameMain: pumping")) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    kill(pid, signal);
    return WaitForExit(pid);
}

std::string LogPath() { return std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune/logfile.txt"; }

}  // namespace

TEST(ProgramStart, LogsInTheUserDataFolderAndExitsCleanly) {
    std::string log = LogPath();
    EXPECT_EQ(RunProgram({}, log), 0);
    EXPECT_NE(testharness::ReadFile(log).find("GameMain: quit."), std::string::npos) << testharness::ReadFile(log);
    // Without XDG_DATA_HOME the folder is under ~/.local/share.
    unsetenv("XDG_DATA_HOME");
    std::string home = getenv("HOME");
    EXPECT_EQ(RunProgram({"--multiple"}, home + "/.local/share/Nimbrel/Verdalune/logfile.txt"), 0);
}

TEST(ProgramStart, InterruptAndHangupEndItAsACloseRequestDoes) {
    for (int signal : {SIGINT, SIGHUP}) {
        EXPECT_EQ(RunProgram({}, LogPath(), signal), 0) << strsignal(signal);
        std::string log = testharness::ReadFile(LogPath());
        EXPECT_NE(log.find(TString::Format("Signal %d (", signal).CStr()), std::string::npos) << log;
        EXPECT_NE(log.find("GameMain: quit."), std::string::npos) << log;
    }
}

TEST(ProgramStart, AFileSizeLimitDoesNotEndIt) {
    // Past a file-size limit (ulimit -f) the kernel sends SIGXFSZ with the
    // failed write; the write is reported by the file layer, and the game
    // goes on.
    const std::string log = LogPath();
    unlink(log.c_str());
    pid_t pid = Spawn({}, {}, testharness::TestDir() + "/stderr.txt");
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WaitForText(log, "GameMain: pumping")) << testharness::ReadFile(log);
    kill(pid, SIGXFSZ);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended by signal " << WTERMSIG(status);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 0);
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndFails) {
    // SDL falls back to its offscreen driver when no display answers; only an
    // explicit SDL_VIDEODRIVER=offscreen may run without a window.
    const std::vector<std::string> cases[] = {
        {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
        {"SDL_VIDEODRIVER", "DISPLAY=:97", "WAYLAND_DISPLAY"},
        {"SDL_VIDEODRIVER=x11", "DISPLAY=:97", "WAYLAND_DISPLAY"},
    };
    std::string err = testharness::TestDir() + "/stderr.txt";
    for (const auto& env : cases) {
        pid_t pid = Spawn({}, env, err);
        ASSERT_NE(pid, 0);
        EXPECT_EQ(WaitForExit(pid), 1) << env[0] << " " << env[1];
        EXPECT_NE(testharness::ReadFile(err).find("No display found"), std::string::npos) << testharness::ReadFile(err);
        EXPECT_NE(testharness::ReadFile(LogPath()).find("No display found"), std::string::npos);
    }
}

TEST(ProgramStart, GameSettingsBeforeTheEngine) {
    ClearSettings();
    ConfigureGame();
    const char* const expected[][2] = {
        {"viewportscale", "1.4"},
        {"mac_fix_common_and_user_dirs", "1"},
        {"gamename", "Verdalune"},
        {"fixbuttonmask", "1"},
        {"utf8mode", "1"},
        {"automergemask", "1"},
        {"softwaretextureculling", "1"},
        {"hittestchildren", "1"},
        {"animatedparticles", "1"},
        {"encryptionkey", "mnopqrstZZZZ"},
        {"nbgamehandle", "Verdalune"},
        {"nbgamemodename1", "cindrel_gamemode1"},
        {"nbgamemodename2", "cindrel_gamemode2"},
        {"nbgamemedalname1", "cindrel_medal1"},
        {"nbgamemedalname2", "cindrel_medal2"},
    };
    for (const auto& kv : expected) EXPECT_EQ(GetSettingByName(kv[0]), TString(kv[1])) << kv[0];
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
    for (const Case& c : cases) EXPECT_EQ(JoinCommandLine(int(c.argv.size()), c.argv.data()), c.line);
}
