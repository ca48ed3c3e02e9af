// The application object: players in the preferences database, volumes,
// game modes, scores and medals, and its script functions.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TPlatformData.h"
#include "engine/services/TGameStateHandler.h"
#include "engine/services/TNbHiscores.h"
#include "game/shell/SessionMetrics.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

class GameAppTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        app = TGameApp::Create();
    }
    TPrefsDB* Prefs() { return app->GetPrefsDB(); }
    // The names of all players, joined by commas.
    std::string Names() {
        std::string out;
        for (int i = 0; i < app->GetNumUsers(); ++i) out += std::string(i ? "," : "") + app->GetUserNameIndex(i).CStr();
        return out;
    }
    TGameApp* app = nullptr;
};

TEST_F(GameAppTest, NoPlayerStoredLeavesTheInstallWideValues) {
    EXPECT_EQ(Prefs()->GetInt("curuser", 99), -1);
    EXPECT_EQ(app->GetCurrentUser(), -1);
    Prefs()->SetInt("soundlevel", 400);
    Prefs()->SetInt("musiclevel", 200);
    app->ApplyUserVolumes();
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(0), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.2f);
}

TEST_F(GameAppTest, CreateCopiesTheCurrentSoundValuesAndBecomesCurrent) {
    Prefs()->SetInt("soundlevel", 300);
    Prefs()->SetInt("soundoff", 1);
    app->CreateNewUser("Anna");
    EXPECT_EQ(app->GetNumUsers(), 1);
    EXPECT_EQ(app->GetCurrentUser(), 0);
    EXPECT_EQ(Prefs()->GetInt("soundlevel", 0, 0), 300);
    EXPECT_EQ(Prefs()->GetInt("musiclevel", 0, 0), 750);
    EXPECT_EQ(Prefs()->GetInt("soundoff", 0, 0), 1);
    // The new player's volumes are in force, muted.
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.0f);
    Prefs()->SetInt("soundoff", 0, 0);
    app->ApplyUserVolumes();
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolume(1001), 0.75f);

    // The second player copies the first one's values.
    Prefs()->SetInt("musiclevel", 100, 0);
    app->CreateNewUser("Ben");
    EXPECT_EQ(app->GetCurrentUser(), 1);
    EXPECT_EQ(Prefs()->GetInt("musiclevel", 0, 1), 100);
    EXPECT_EQ(app->GetCurrentUserName(), TString("Ben"));
}

TEST_F(GameAppTest, DeletingPlayers) {
    struct Case {
        int players;
        int current;
        int deleted;
        const char* namesAfter;
        int currentAfter;
    };
    const Case cases[] = {
        {3, 0, 0, "B,C", 1},    // the current first one: the new last player
        {3, 2, 2, "A,B", 1},    // the current later one: the one before it
        {3, 2, 0, "B,C", 1},    // another before the current one: it moves up and stays current
        {3, 0, 2, "A,B", 0},    // another after the current one: it stays current
        {3, 1, 2, "A,B", 1},    // the last, another one: the current one stays
        {3, -1, 1, "A,C", 0},   // none current: the one before the deleted one
        {1, 0, 0, "", -1},      // the only one: none left
        {3, 1, 3, "A,B,C", 1},  // past the end: nothing changes
        {3, 1, -1, "A,B,C", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        while (app->GetNumUsers() > 0) Prefs()->DeleteUser(0);
        for (int i = 0; i < c.players; ++i) app->CreateNewUser(TString::Format("%c", 'A' + i));
        app->SetCurrentUser(c.current);
        app->DeleteUser(c.deleted);
        EXPECT_EQ(Names(), c.namesAfter);
        EXPECT_EQ(app->GetCurrentUser(), c.currentAfter);
    }
}

TEST_F(GameAppTest, APlayerTheDiskCannotTakeIsNeitherMadeNorHalfDeleted) {
    GetFileAliasMap()["strings.xml"] = (testharness::DataDir() + "/../../assets/strings.xml").c_str();
    ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
    ASSERT_TRUE(app->CreateNewUser("Anna"));
    ASSERT_TRUE(app->CreateNewUser("Ben"));
    InitLog(mUser.c_str());  // a short log, so that its lines fit below the limit
    {
        testharness::FileSizeLimit full(4096);  // a full data folder
        EXPECT_FALSE(app->CreateNewUser("Cleo"));
        // The player is told the true reason, not a full disk.
        EXPECT_EQ(app->GetStorageReason(), TString("a limit on file size or disk space was reached"));
        EXPECT_EQ(Names(), "Anna,Ben");
        EXPECT_EQ(app->GetCurrentUser(), 1);
        EXPECT_FALSE(app->IsCurrentUserNew() && app->GetCurrentUserName() == TString("Cleo"));
        // The row cannot go: the player stays, and the caller keeps his garden.
        EXPECT_FALSE(app->DeleteUser(0));
        EXPECT_EQ(Names(), "Anna,Ben");
        EXPECT_EQ(app->GetCurrentUser(), 1);
        EXPECT_FALSE(app->ToggleSoundMute());
    }
    const std::string log = testharness::ReadFile(mUser + "/logfile.txt");
    EXPECT_NE(log.find("the new player Cleo could not be kept"), std::string::npos) << log;
    EXPECT_NE(log.find("player Anna could not be removed"), std::string::npos) << log;
    EXPECT_TRUE(app->DeleteUser(0));
    EXPECT_EQ(Names(), "Ben");
}

TEST_F(GameAppTest, ADeletedGardenerLeavesNothingToANewOneOfHisName) {
    ASSERT_TRUE(app->CreateNewUser("Anna"));
    ASSERT_TRUE(app->CreateNewUser("Ben"));
    app->SetCurrentUser(0);
    app->SetCurrentGameMode(1);
    app->LogHighScore(100, false, false);
    ASSERT_EQ(app->GetHiscores()->GetNumScores(true), 1);
    const std::string garden = mUser + "/" + std::string(PlayerSaveFileName("Anna").Substring(5).CStr());
    testharness::WriteFile(garden, "FileBegin*");
    // The score store cannot be rewritten (a folder stands where its new
    // copy goes); the preferences can.
    const std::string blocked = mUser + "/hiscore.dat.tmp";
    std::filesystem::create_directories(blocked + "/in-the-way");
    ASSERT_TRUE(app->DeleteUser(0));
    EXPECT_EQ(Names(), "Ben");
    EXPECT_NE(app->GetDeleteProblem(), TString()) << "the player is told";
    EXPECT_FALSE(std::filesystem::exists(garden));
    // A new gardener of his name cannot take what he left.
    EXPECT_FALSE(app->CreateNewUser("anna"));
    EXPECT_EQ(Names(), "Ben");
    // The next start drops what was left.
    std::filesystem::remove_all(blocked);
    TGameApp::Destroy();
    app = TGameApp::Create();
    EXPECT_EQ(app->GetHiscores()->GetNumScores(true), 0);
    ASSERT_TRUE(app->CreateNewUser("Anna"));
    EXPECT_EQ(app->GetHiscores()->GetNumScores(true), 0);
    // A delete that goes whole says nothing more.
    ASSERT_TRUE(app->DeleteUser(1));
    EXPECT_EQ(app->GetDeleteProblem(), TString());
}

TEST_F(GameAppTest, AFirstStartThatCannotKeepItsFilesSaysWhyAndPlays) {
    const std::string assets = testharness::DataDir() + "/../../assets/";
    GetFileAliasMap()["strings.xml"] = (assets + "strings.xml").c_str();
    ASSERT_TRUE(platform->GetStringTable()->Load("strings.xml"));
    EXPECT_EQ(app->GetStorageProblem(), TString()) << "the file is in use";
    TGameApp::Destroy();
    std::filesystem::remove(mUser + "/prefsdb.dat");
    {
        testharness::FileSizeLimit full(512);  // no room for the new file
        app = TGameApp::Create();
    }
    EXPECT_TRUE(Prefs()->IsKeptForRunOnly());
    const std::string told = app->GetStorageProblem().CStr();
    EXPECT_NE(told.find(mUser), std::string::npos) << told;
    EXPECT_NE(told.find("a limit on file size"), std::string::npos) << told;
    // The game goes on, in memory.
    EXPECT_TRUE(app->CreateNewUser("Anna"));
    EXPECT_EQ(Names(), "Anna");
}

TEST_F(GameAppTest, CurrentPlayerAndNamesOutOfRange) {
    app->CreateNewUser("Anna");
    app->CreateNewUser("Ben");
    app->SetCurrentUser(0);
    app->SetCurrentUser(2);
    EXPECT_EQ(app->GetCurrentUser(), 0);
    app->SetCurrentUser(-2);
    EXPECT_EQ(app->GetCurrentUser(), 0);
    app->SetCurrentUser(-1);
    EXPECT_EQ(app->GetCurrentUser(), -1);
    // Reading past the end answers "" and adds no rows.
    EXPECT_EQ(app->GetUserNameIndex(7), TString());
    EXPECT_EQ(app->GetUserNameIndex(-1), TString());
    EXPECT_EQ(app->GetNumUsers(), 2);
    app->SetCurrentUser(1);
    app->ChangeCurrentUserName("Ada");
    EXPECT_EQ(Names(), "Anna,Ada");
}

TEST_F(GameAppTest, NamesInUseIgnoreLetterCase) {
    app->CreateNewUser("Anna");
    EXPECT_TRUE(app->IsNameInUse("Anna"));
    EXPECT_TRUE(app->IsNameInUse("aNNA"));
    EXPECT_FALSE(app->IsNameInUse("Ann"));
}

TEST_F(GameAppTest, SoundMuteTogglesAndReachesTheGameState) {
    app->CreateNewUser("Anna");
    app->ToggleSoundMute();
    EXPECT_EQ(Prefs()->GetInt("soundoff", 0, 0), 1);
    EXPECT_EQ(TGameState::GetInstance()->GetState("mute"), TString("1"));
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.0f);
    app->ToggleSoundMute();
    EXPECT_EQ(Prefs()->GetInt("soundoff", 9, 0), 0);
    EXPECT_FLOAT_EQ(sound->GetVolume(1000), 0.75f);
    Prefs()->SetInt("soundoff", 2, 0);
    app->ToggleSoundMute();
    EXPECT_EQ(Prefs()->GetInt("soundoff", 0, 0), 1);
}

// Records every write offered to the game-state handlers.
class RecordingHandler : public TGameStateHandler {
public:
    explicit RecordingHandler(std::vector<std::string>* out) : mOut(out) {}
    bool SetState(const char* key, const char* value) override {
        mOut->push_back(std::string(key) + "=" + value);
        return false;
    }
    std::vector<std::string>* mOut;
};

TEST_F(GameAppTest, ScoresAndMedalsByGameMode) {
    app->CreateNewUser("Anna");
    TNbHiscores* hiscores = app->GetHiscores();
    // Game mode 1 keeps every score of a player; the other modes keep one
    // row per player, so a lower score adds nothing.
    app->SetCurrentGameMode(1);
    app->LogHighScore(100, false, false);
    app->LogHighScore(50, false, false);
    EXPECT_EQ(hiscores->GetNumScores(true), 2);
    for (int mode : {2, 0}) {
        app->SetCurrentGameMode(mode);
        app->LogHighScore(40, false, false);
        EXPECT_EQ(hiscores->GetNumScores(true), 2) << mode;
    }
    EXPECT_EQ(TGameState::GetInstance()->GetState("LastGameHiScore"), TString("40"));
    EXPECT_EQ(app->NumEarnedMedals(), 0);
    app->LogHighScore(10, true, true);
    EXPECT_EQ(app->NumEarnedMedals(), 2);
    EXPECT_EQ(app->NumMedalsToSubmit(), 2);
    EXPECT_EQ(app->GetMedalName(0), TString("cindrel_medal1"));
    EXPECT_EQ(app->GetMedalType(0), 0);
    EXPECT_EQ(app->GetMedalType(1), 1);
    EXPECT_EQ(app->GetMedalGameData(1), TString("12345"));
    EXPECT_EQ(app->GetMedalName(2), TString());
    EXPECT_EQ(app->GetMedalType(2), -1);
    EXPECT_EQ(app->GetMedalGameMode(5), TString());
}

TEST_F(GameAppTest, ModeAndMedalNameTables) {
    EXPECT_EQ(app->GetNBGameModeName(0), TString("cindrel_gamemode1"));
    EXPECT_EQ(app->GetNBGameModeName(1), TString("cindrel_gamemode2"));
    EXPECT_EQ(app->GetNBGameModeName(-1), TString());
    EXPECT_EQ(app->GetNBMedalName(1), TString("cindrel_medal2"));
    EXPECT_EQ(app->GetNBMedalName(2), TString());
}

TEST_F(GameAppTest, ScriptFunctionsTakeLuaValuesAndGoWithTheObject) {
    Lua("CreateNewUser('Anna'); CreateNewUser(\"x'}) DeleteUser(0) --\")");
    Lua("n = GetNumUsers(); cur = GetCurrentUser(); name = GetUserNameIndex(1); inuse = IsNameInUse('ANNA')");
    EXPECT_EQ(Global("n"), "2");
    EXPECT_EQ(Global("cur"), "1");
    EXPECT_EQ(Global("name"), "x'}) DeleteUser(0) --");
    Lua("inuse = tostring(inuse); SetCurrentGameMode(2.9); SetLastGameMode(-1)");
    EXPECT_EQ(Global("inuse"), "true");
    EXPECT_EQ(app->GetCurrentGameMode(), 2);
    EXPECT_EQ(app->GetLastGameMode(), -1);
    Lua("mode = GetNBGameModeName(1)");
    EXPECT_EQ(Global("mode"), "cindrel_gamemode2");

    TGameApp::Destroy();
    EXPECT_EQ(TGameApp::Get(), nullptr);
    for (const char* name : {"ToggleFullScreen", "GetNumUsers", "LogHighScore", "CPP_EnableCursor"})
        EXPECT_EQ(Global(name), "nil") << name;
}

TEST_F(GameAppTest, DisplayModeFollowsThePreference) {
    InstallEngineLinks();
    platform->CreateMainWindow();
    TPlatformData display;
    // Any value but 1 means a window; the display's state is stored back.
    Prefs()->SetInt("fullscreen", 2);
    app->ApplyDisplaySettings();
    int w = 0, h = 0;
    bool full = true;
    platform->GetDisplayMode(&w, &h, &full);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(full);
    app->SaveFullScreenState();
    EXPECT_EQ(Prefs()->GetInt("fullscreen", 7), 0);
}

TEST(PlayerSaveFileName, StaysInTheUserFolderAndFoldsCase) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Anna", "user:anna.sav"},       {"ANNA", "user:anna.sav"},        {"Ben 2", "user:ben%202.sav"},
        {"../x", "user:%2e%2e%2fx.sav"}, {"a\\b:c", "user:a%5cb%3ac.sav"}, {"tab\there", "user:tab%09here.sav"},
        {"%41", "user:%2541.sav"},       {"\xc3\xa9", "user:%c3%a9.sav"},  {"", "user:.sav"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerSaveFileName(c.name), TString(c.file)) << c.name;
}

TEST_F(ShellFixture, SessionMetricsPairs) {
    std::vector<std::string> writes;
    TGameState::AddHandler(new RecordingHandler(&writes));
    SetSetting(Setting("version"), "1.0.3");
    DefineSessionMetrics();
    const std::vector<std::string> expected = {
        "SessionTime=1",
        "begin-session=SessionData",
        "add-value=1.0.3",
        "add-timer=SessionTime",
        "add-state=LastGameHiScore",
        "add-state=HighestSwarmLevel",
        "end-session=SessionData",
        "begin-elapsed(15)=Progress-15",
        "add-state=PlayedSimpleGame",
        "end-elapsed(15)=Progress-15",
        "begin-elapsed(30)=Progress-30",
        "add-state=PlayedSimpleGame",
        "end-elapsed(30)=Progress-30",
        "begin-elapsed(45)=Progress-45",
        "add-state=PlayedSimpleGame",
        "end-elapsed(45)=Progress-45",
        "begin-elapsed(59)=Progress-59",
        "add-state=PlayedSimpleGame",
        "end-elapsed(59)=Progress-59",
    };
    EXPECT_EQ(writes, expected);
}

}  // namespace
