#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TCipher.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TSoundManager.h"
#include "engine/media/TVecFont.h"
#include "engine/services/TGameState.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "platform/win32/Win32Guid.h"
#include "tests/harness/TestHarness.h"

namespace {

std::string StringTableXml(const char* label, const char* text) {
    return std::string("<Workbook><Table><Row><Cell><Data>") + label + "</Data></Cell><Cell><Data>" + text +
           "</Data></Cell></Row></Table></Workbook>\n";
}

// What the world looked like when a task was deleted.
struct Seen {
    bool platform = false;
    bool windowManager = false;
    bool settings = false;
    bool aliases = false;
};

class WatchTask : public TTask {
public:
    explicit WatchTask(Seen* seen) : mSeen(seen) {}
    ~WatchTask() override {
        TPlatform* platform = TPlatform::Get();
        mSeen->platform = platform != nullptr;
        mSeen->windowManager = platform && TWindowManager::Get() != nullptr;
        mSeen->settings = GetSettingByName("custom").Length() > 0;
        mSeen->aliases = !GetFileAliasMap().empty();
    }
    bool Run() override { return true; }
    Seen* mSeen;
};

// Builds the platform side for a command line, with every folder in the
// test's own folder and "assets/settings.xml" holding the given settings.
class PlatformInitTest : public ::testing::Test {
protected:
    TPlatformImpl* MakeImpl(const char* commandLine, const std::string& settingsXml) {
        mDir = testharness::TestDir();
        testharness::WriteFile(mDir + "/assets/settings.xml", settingsXml);
        testharness::WriteFile(mDir + "/assets/readme.txt", "an asset");
        mCommandLine = commandLine;
        TPlatformImpl* impl = CreatePlatformImpl(nullptr, nullptr, mCommandLine.c_str(), 0, true);
        // The platform side moves to the program's folder; the test runs in its own.
        EXPECT_EQ(chdir(mDir.c_str()), 0);
        std::string user = mDir + "/user";
        impl->SetDataFolderPaths(user.c_str(), (mDir + "/common").c_str(), (mDir + "/desktop").c_str());
        InitLog(user.c_str());
        return impl;
    }
    void SetUp() override {
        InstallEngineLinks();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) mStartFolder = cwd;
    }
    void TearDown() override {
        if (!mStartFolder.empty()) {
            EXPECT_EQ(chdir(mStartFolder.c_str()), 0);
        }
        InitLog(nullptr);
        ClearSettings();
        ClearFileAliases();
    }
    std::string LogText() { return testharness::ReadFile(mDir + "/user/logfile.txt"); }

    std::string mStartFolder;
    std::string mDir;
    std::string mCommandLine;
};

}  // namespace

TEST_F(PlatformInitTest, StartUpReadsTheSettingsFileAndWritesTheFirstLogLine) {
    TPlatformImpl* impl = MakeImpl("--stringtest -url=http://example.org/get more",
                                   "<settings>\n  <memorymax>5000</memorymax>\n  <gamename>Other</gamename>\n"
                                   "  <custom>from file</custom>\n</settings>\n");
    testharness::WriteFile(mDir + "/assets/strings.xml", StringTableXml("HELLO", "Hello garden"));
    testharness::WriteFile(mDir + "/user/strings_extra.xml", StringTableXml("EXTRA", "From the user folder"));
    SetSetting(Setting("utf8mode"), "1");
    auto* platform = new TPlatform(impl);
    EXPECT_EQ(TPlatform::Get(), platform);

    // The settings file overrides the defaults set before it...
    EXPECT_STREQ(GetSetting(Setting("memorymax")).CStr(), "5000");
    EXPECT_STREQ(GetSetting(Setting("texturememorymax")).CStr(), "100000000");
    EXPECT_STREQ(GetSettingByName("custom").CStr(), "from file");
    // ...but not the game name and version, which are written after it.
    EXPECT_STREQ(GetSetting(Setting("gamename")).CStr(), impl->GetGameName().CStr());
    EXPECT_STRNE(GetSetting(Setting("gamename")).CStr(), "Other");
    EXPECT_STREQ(GetSetting(Setting("version")).CStr(), impl->GetVersion().CStr());
    EXPECT_STREQ(GetSetting(Setting("buildtag")).CStr(), impl->GetInternalName().CStr());
    EXPECT_STREQ(GetSetting(Setting("downloadurl")).CStr(), "http://example.org/get");
    EXPECT_STREQ(GetSetting(Setting("stringtest")).CStr(), "1");
    EXPECT_STREQ(GetSetting(Setting("utf8modeinit")).CStr(), "1");
    EXPECT_GT(GetSetting(Setting("computerid")).Length(), 0);

    std::string line = impl->GetGameName().CStr() + std::string(", version ") + impl->GetVersion().CStr() + ".";
    EXPECT_NE(LogText().find(line), std::string::npos) << LogText();
    // The file system knows the assets and the data folders.
    EXPECT_TRUE(FileExists("readme.txt"));
    EXPECT_STREQ(ResolvePath("user:prefs.dat", false).CStr(), (mDir + "/user/prefs.dat").c_str());
    EXPECT_NE(TGameState::GetInstance(), nullptr);
    EXPECT_EQ(TSoundManager::Get(), nullptr);  // made only when sound is started
    // The main window script runs among the platform's tasks.
    TWindowScript* script = TWindowManager::Get()->GetScript();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(platform->GetTaskList()->Contains(script));
    // String tables: the asset's and the user folder's ("--stringtest" masks
    // their formatted texts, so the raw ones are compared).
    ASSERT_NE(platform->GetStringTable(), nullptr);
    TString text;
    EXPECT_TRUE(platform->GetStringTable()->Find("HELLO", text));
    EXPECT_STREQ(text.CStr(), "Hello garden");
    EXPECT_TRUE(platform->GetStringTable()->Find("EXTRA", text));
    EXPECT_STREQ(text.CStr(), "From the user folder");
    EXPECT_STREQ(platform->GetStringTable()->GetString("HELLO").CStr(), "xxxxx xxxxxx");
    EXPECT_TRUE(TWindowManager::Get()->GetTranslateLabels());

    delete platform;
    EXPECT_EQ(TPlatform::Get(), nullptr);
}

// A cheat code in the settings file is the computer identifier enciphered.
// The identifier of the adapter 02:fc:00:00:00:01 holds a backslash, a caret
// and "@"s; made at start-up, it must compare equal to the one a code was
// made from, so that code switches cheat mode on and another computer's does
// not.
TEST_F(PlatformInitTest, ACheatCodeFromTheSettingsFileIsBoundToThisComputer) {
    const std::string net = testharness::TestDir() + "/net";
    ASSERT_TRUE(testharness::WriteFile(net + "/eth0/address", "02:fc:00:00:00:01\n"));
    win::SetNetClassFolderForTesting(net.c_str());
    const char* key = "abcdefghijkl";
    const struct {
        const char* codeFor;
        const char* cheatMode;
    } cases[] = {{"^I\\J@D@EAFAG@HBI", "1"}, {"@B@C@D@E@F@G@H@I", "0"}};
    for (const auto& c : cases) {
        TCipher cipher(key);
        const TString code = cipher.EncryptString(c.codeFor);
        auto* platform =
            new TPlatform(MakeImpl("", std::string("<settings><encryptionkey>") + key + "</encryptionkey><cheatcode>" +
                                           code.CStr() + "</cheatcode></settings>"));
        EXPECT_STREQ(GetSetting(Setting("computerid")).CStr(), "^I\\J@D@EAFAG@HBI");
        EXPECT_STREQ(GetSetting(Setting("cheatmode")).CStr(), c.cheatMode) << c.codeFor;
        delete platform;
    }
    win::SetNetClassFolderForTesting(nullptr);
}

TEST_F(PlatformInitTest, DownloadAddressRunsToTheFirstBlankOrTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"-url=http://a/b", "http://a/b"},
        {"--multiple -url=http://a/b?c=d --axtest", "http://a/b?c=d"},
        {"--multiple", nullptr},
    };
    for (const auto& [commandLine, expected] : cases) {
        auto* platform = new TPlatform(MakeImpl(commandLine, "<settings/>"));
        EXPECT_EQ(HasSetting(Setting("downloadurl")), expected != nullptr) << commandLine;
        if (expected) {
            EXPECT_STREQ(GetSetting(Setting("downloadurl")).CStr(), expected);
        }
        delete platform;
    }
}

TEST_F(PlatformInitTest, TeardownDeletesTasksInItsOrder) {
    TPlatformImpl* impl = MakeImpl("", "<settings><custom>x</custom></settings>");
    auto* platform = new TPlatform(impl);
    Seen platformTask, restoreTask;
    platform->GetTaskList()->Add(new WatchTask(&platformTask));
    platform->AddRestoreTask(new WatchTask(&restoreTask));
    delete platform;

    // Platform tasks go after the window manager, while the platform, the
    // settings and the file layer are still there.
    EXPECT_TRUE(platformTask.platform);
    EXPECT_FALSE(platformTask.windowManager);
    EXPECT_TRUE(platformTask.settings);
    EXPECT_TRUE(platformTask.aliases);
    // Restore tasks go last, after settings and file names were emptied.
    EXPECT_FALSE(restoreTask.platform);
    EXPECT_FALSE(restoreTask.settings);
    EXPECT_FALSE(restoreTask.aliases);
}

TEST_F(PlatformInitTest, TeardownDeletesTheFontsAndTheirRasteriser) {
    auto* platform = new TPlatform(MakeImpl("", "<settings/>"));
    TNbMiniVecDraw::Create();
    ASSERT_NE(TNbMiniVecDraw::Get(), nullptr);
    // A font file that changes on disk is read again only after the cache
    // was emptied.
    testharness::WriteFile(mDir + "/assets/fonts/title.mvec", "MVC4");
    ClearFileAliases();
    InitFileSystem();
    ASSERT_EQ(GetFont("fonts/title.mvec")->GetGlyphCount(), 0);
    delete platform;
    EXPECT_EQ(TNbMiniVecDraw::Get(), nullptr);

    platform = new TPlatform(MakeImpl("", "<settings/>"));
    testharness::WriteFile(mDir + "/assets/fonts/title.mvec", "");
    ClearFileAliases();
    InitFileSystem();
    // Empty now: served from the built-in font, which has glyphs.
    EXPECT_GT(GetFont("fonts/title.mvec")->GetGlyphCount(), 0);
    delete platform;
}
