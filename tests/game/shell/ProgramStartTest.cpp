// The built program: starts, logs to the per-user data folder, runs the
// game's main function and exits cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/TSettings.h"
#include "game/shell/WinMain.h"
#include "tests/harness/TestHarness.h"

namespace {

int RunProgram(const std::string& args) {
    std::string cmd = "'" + testharness::BinDir() + "/verdalune' " + args + " >/dev/null 2>&1";
    int status = system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ProgramStart, LogsInTheUserDataFolderAndExitsCleanly) {
    EXPECT_EQ(RunProgram(""), 0);
    std::string log = testharness::ReadFile(std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune/logfile.txt");
    EXPECT_NE(log.find("GameMain"), std::string::npos) << log;
    // Without XDG_DATA_HOME the folder is under ~/.local/share.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(RunProgram("--multiple"), 0);
    std::string home = getenv("HOME");
    EXPECT_FALSE(testharness::ReadFile(home + "/.local/share/Nimbrel/Verdalune/logfile.txt").empty());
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
