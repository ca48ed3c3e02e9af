// The hiscore service: local tables, medals, the store, and the four server
// requests against a loopback server that speaks the hiscore protocol.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "LoopbackServer.h"
#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TCipher.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSecretStore.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TUserKey.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/services/TNbHiscores.h"
#include "engine/services/TSimpleHttp.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The same key string is set as "encryptionkey" and used by DecipherStore, EncipherStore and
// ProtocolServer, so the test's ciphers match the service's.
const char* kKey = "TestKeyText1";

class HiscoresTest : public ::testing::Test {
protected:
    // Builds a fresh game folder with "user" and "nolib" below it. The working directory moves to
    // its root, so hiscoreserver.txt and hiscore.xml are looked up there. The log goes to the user
    // folder, which LogText reads. The local server folder points at the empty "nolib", so no
    // local library answers unless a test sets another folder.
    void SetUp() override {
        mOldCwd = fs::current_path();
        mRoot = testharness::TestDir() + "/game";
        fs::create_directories(mRoot + "/user");
        fs::create_directories(mRoot + "/nolib");
        fs::current_path(mRoot);
        SetDataFolders((mRoot + "/user").c_str(), mRoot.c_str(), mRoot.c_str());
        ClearFileAliases();
        InitFileSystem();
        InitLog((mRoot + "/user").c_str());
        ClearSettings();
        SetSetting(Setting("encryptionkey"), kKey);
        SetSetting(Setting("gamename"), "verdalune");
        SetSetting(Setting("version"), "1.2");
        TNbHiscores::SetLocalServerFolder((mRoot + "/nolib").c_str());
    }
    // Undoes SetUp in roughly reverse order. The working directory is restored last, so the test
    // folder can be removed afterwards.
    void TearDown() override {
        TNbHiscores::SetLocalServerFolder(nullptr);
        InitLog(nullptr);
        ClearFileAliases();
        SetDataFolders(TString(), TString(), TString());
        ClearSettings();
        fs::current_path(mOldCwd);
    }
    std::string Store() const { return mRoot + "/user/hiscore.dat"; }
    std::string LogText() const { return testharness::ReadFile(mRoot + "/user/logfile.txt"); }

    // Reads the local table for the current game type, passing true as the first argument, and
    // collects rank and score per row.
    static std::vector<std::pair<int, int>> RanksAndScores(TNbHiscores& h) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < h.GetNumScores(true); ++i) {
            int rank = 0, score = 0;
            h.GetScore(true, i, &rank, nullptr, 0, nullptr, &score, nullptr, 0);
            out.push_back({rank, score});
        }
        return out;
    }

    // Polls every 2 ms while the request is running, for up to 10 s. A hung request therefore
    // returns kHiscoreRunning instead of blocking the test. The message text is copied out
    // whatever the result.
    static int Poll(TNbHiscores& h, std::string* message = nullptr, bool* flag = nullptr) {
        char text[256] = {};
        auto end = std::chrono::steady_clock::now() + 10s;
        int r;
        while ((r = h.PollRequest(text, sizeof text, flag)) == kHiscoreRunning &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        if (message) *message = text;
        return r;
    }

    fs::path mOldCwd;
    std::string mRoot;
};

using Pairs = std::vector<std::pair<int, int>>;

// The store's text as anyone holding the program reads it: deciphered with
// the program's own key.
std::string DecipherStore(const std::string& bytes) {
    TCipher cipher(kKey);
    // The last 8 bytes are the enciphered check that EncipherStore appends, so only the body
    // before them is deciphered.
    int n = static_cast<int>(bytes.size()) - 8;
    // The call with no output buffer asks for the room needed. The second call fills the buffer,
    // and GetLastLength trims it. Any failure gives an empty string.
    int room = cipher.Decrypt(bytes.data(), n, nullptr, 0, false);
    std::string text(static_cast<size_t>(room), '\0');
    if (room <= 0 || cipher.Decrypt(bytes.data(), n, text.data(), room, false) != 0) return std::string();
    text.resize(static_cast<size_t>(cipher.GetLastLength()));
    return text;
}

// A store as the program wrote it before passwords were sealed.
std::string EncipherStore(const std::string& text) {
    TCipher cipher(kKey);
    // The length includes the terminating NUL, so the enciphered body carries it.
    int room = cipher.Encrypt(text.c_str(), static_cast<int>(text.size()) + 1, nullptr, 0, false);
    std::string body(static_cast<size_t>(room), '\0');
    cipher.Encrypt(text.c_str(), static_cast<int>(text.size()) + 1, body.data(), room, false);
    body.resize(static_cast<size_t>(cipher.GetLastLength()));
    // The check covers the enciphered body. It is written little-endian, enciphered, and only its
    // first 8 bytes are kept, matching the 8 bytes DecipherStore drops.
    uint32_t check = TNbHiscores::ComputeCheck(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    uint8_t bytes[4];
    WriteLE32(bytes, check);
    char trailer[16];
    cipher.Encrypt(bytes, 4, trailer, sizeof trailer, false);
    return body + std::string(trailer, 8);
}

unsigned Mode(const std::string& path) {
    struct stat st {};
    // The mask also keeps the set-id and sticky bits, so a check against 0600 rules them out as
    // well.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

}  // namespace

// Equal scores share a rank and the next rank skips, so 100, 90, 90, 80 rank 1, 2, 2, 4. SetParam
// 1 is the player and SetParam 2 the game type, and each type keeps its own table.
TEST_F(HiscoresTest, RanksPlacementAndTheRowLimit) {
    TNbHiscores h(false);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    for (int s : {90, 100, 80, 90}) h.LogScore(s, false, nullptr);
    EXPECT_EQ(RanksAndScores(h), (Pairs{{1, 100}, {2, 90}, {2, 90}, {4, 80}}));
    // The new equal score went below the one logged before it.
    char data[8];
    // The table is now 100, 90, 90, 90, 80. Row index 3 is the newest 90, placed under the two
    // older ones.
    h.LogScore(90, false, "new");
    ASSERT_TRUE(h.GetScore(true, 3, nullptr, nullptr, 0, nullptr, nullptr, data, sizeof data));
    EXPECT_STREQ(data, "new");

    h.SetParam(2, "minus");
    h.LogScore(-1, false, nullptr);
    h.LogScore(-1, false, nullptr);
    h.LogScore(-5, false, nullptr);
    EXPECT_EQ(RanksAndScores(h), (Pairs{{1, -1}, {1, -1}, {3, -5}}));

    h.SetParam(2, "full");
    // Fills the table with 1000 down to 501, exactly kMaxRows rows.
    for (int i = 0; i < TNbHiscores::kMaxRows; ++i) h.LogScore(1000 - i, false, nullptr);
    ASSERT_EQ(h.GetNumScores(true), 500);
    h.LogScore(501, false, nullptr);  // equal to the lowest: not added
    EXPECT_EQ(RanksAndScores(h).back(), (std::pair<int, int>{500, 501}));
    h.LogScore(2000, false, nullptr);  // drops the lowest row
    EXPECT_EQ(h.GetNumScores(true), 500);
    EXPECT_EQ(RanksAndScores(h).front(), (std::pair<int, int>{1, 2000}));
    EXPECT_EQ(RanksAndScores(h).back(), (std::pair<int, int>{500, 502}));
}

// With true as LogScore's second argument, a player holds one row. A lower score leaves the row
// and its data as they are, and a higher one replaces both.
TEST_F(HiscoresTest, OnePerPlayerKeepsTheBestRowAndItsGuid) {
    TNbHiscores h(true);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    h.LogScore(50, true, "first");
    char data[16];
    int score = 0;
    h.LogScore(40, true, "lower");
    ASSERT_EQ(h.GetNumScores(true), 1);
    ASSERT_TRUE(h.GetUserScore(2, &score, nullptr, data, sizeof data));
    EXPECT_EQ(score, 50);
    EXPECT_STREQ(data, "first");
    h.LogScore(70, true, "higher");
    ASSERT_EQ(h.GetNumScores(true), 1);
    ASSERT_TRUE(h.GetUserScore(0, &score, nullptr, data, sizeof data));
    EXPECT_EQ(score, 70);
    EXPECT_STREQ(data, "higher");
}

// Per 0 is held once per game, whatever the type. Per 1 is held once per type. So gold counts once
// and speed twice, three medals in all, in award order. Medals belong to the player set with
// SetParam 1.
TEST_F(HiscoresTest, MedalsAreHeldOncePerGameOrOncePerType) {
    TNbHiscores h(true);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    h.AwardMedal("gold", 0, "g");
    h.AwardMedal("gold", 0, "g");
    h.AwardMedal("speed", 1, "");
    h.SetParam(2, "relaxed");
    h.AwardMedal("gold", 0, "");
    h.AwardMedal("speed", 1, "");
    EXPECT_EQ(h.GetNumEarnedMedals(), 3);
    EXPECT_EQ(h.GetNumMedalsToSubmit(), 3);
    TString name, mode;
    int per = -1;
    ASSERT_TRUE(h.GetMedal(2, &name, &per, &mode, nullptr));
    EXPECT_STREQ(name.CStr(), "speed");
    EXPECT_EQ(per, 1);
    EXPECT_STREQ(mode.CStr(), "relaxed");
    EXPECT_FALSE(h.GetMedal(3, &name, nullptr, nullptr, nullptr));
    h.SetParam(1, "Bob");
    EXPECT_EQ(h.GetNumEarnedMedals(), 0);
    EXPECT_FALSE(h.GetMedal(0, nullptr, nullptr, nullptr, nullptr));
}

// Plain ASCII, DEL included, and the empty name pass. Any byte of 0x80 or above is refused, even
// in well-formed UTF-8.
TEST_F(HiscoresTest, UserNameRule) {
    struct {
        const char* name;
        bool valid;
    } cases[] = {{"", true},          {"Ann Lee 42", true}, {"caf\xc3\xa9", false},
                 {"lone\x80", false}, {"\xbf", false},      {"\x7f", true}};
    for (auto& c : cases) EXPECT_EQ(TNbHiscores::IsValidUserName(c.name), c.valid) << c.name;
}

// Rows, names and data with quotes and XML specials survive the write and the reload unchanged.
// Medals survive too. Both players' rows share the classic table because one-per-player was off
// when they were logged.
TEST_F(HiscoresTest, StoreRoundTripAndDeletion) {
    {
        TNbHiscores h(true);
        h.SetParam(1, "Ann \"<&>\"");
        h.SetParam(2, "classic");
        h.LogScore(100, false, "data<1>");
        h.AwardMedal("gold", 1, "x");
        h.SetParam(1, "Bob");
        h.LogScore(90, false, nullptr);
        h.SetParam(2, "solo");
        h.LogScore(5, false, nullptr);
    }
    TNbHiscores h(true);
    h.SetParam(1, "Ann \"<&>\"");
    h.SetParam(2, "classic");
    EXPECT_EQ(RanksAndScores(h), (Pairs{{1, 100}, {2, 90}}));
    char name[32], data[32];
    bool anonymous = false;
    ASSERT_TRUE(h.GetScore(true, 0, nullptr, name, sizeof name, &anonymous, nullptr, data, sizeof data));
    EXPECT_STREQ(name, "Ann \"<&>\"");
    EXPECT_STREQ(data, "data<1>");
    EXPECT_TRUE(anonymous);
    EXPECT_EQ(h.GetNumEarnedMedals(), 1);
    // Deleting Bob empties "solo": kept while running, gone after a reload.
    h.DeleteUser("Bob");
    h.SetParam(2, "solo");
    EXPECT_EQ(h.GetNumScores(true), 0);
    TNbHiscores again(false);
    again.SetParam(2, "solo");
    EXPECT_EQ(again.GetNumScores(true), 0);
    again.SetParam(2, "classic");
    EXPECT_EQ(again.GetNumScores(true), 1);
}

// One flipped bit fails the check. The load is refused with a log line and the damaged bytes are
// kept beside the store as ".bad". Stores of 1 to 8 bytes, no longer than the trailer, are refused
// without being rewritten and without a second ".bad1" copy.
TEST_F(HiscoresTest, DamagedOrTinyStoresAreIgnoredAndKept) {
    {
        TNbHiscores h(true);
        h.SetParam(2, "classic");
        h.LogScore(100, false, nullptr);
    }
    std::string good = testharness::ReadFile(Store());
    ASSERT_GT(good.size(), 16u);
    std::string bad = good;
    // Flips one bit inside the enciphered body.
    bad[3] = static_cast<char>(bad[3] ^ 0x10);
    testharness::WriteFile(Store(), bad);
    {
        TNbHiscores h(true);
        h.SetParam(2, "classic");
        EXPECT_EQ(h.GetNumScores(true), 0);
    }
    EXPECT_NE(LogText().find("HiScores: Checksum did not match! Ignoring saved score data."), std::string::npos);
    EXPECT_EQ(testharness::ReadFile(Store() + ".bad"), bad);
    for (size_t n = 1; n <= 8; ++n) {
        testharness::WriteFile(Store(), good.substr(0, n));
        TNbHiscores h(true);
        h.SetParam(2, "classic");
        EXPECT_EQ(h.GetNumScores(true), 0);
        EXPECT_EQ(testharness::ReadFile(Store()), good.substr(0, n)) << "nothing was written";
    }
    EXPECT_FALSE(fs::exists(Store() + ".bad1"));
}

// A size limit 8 bytes above the old store makes writing one more row fail. The save reports
// false, the old store stays byte for byte, the log names the failed replacement and no ".tmp"
// file is left behind.
TEST_F(HiscoresTest, AFailedWriteKeepsTheOldStore) {
    {
        TNbHiscores h(true);
        h.SetParam(2, "classic");
        for (int i = 1; i <= 8; ++i) h.LogScore(100 * i, false, "a row's data");
    }
    const std::string good = testharness::ReadFile(Store());
    ASSERT_GT(good.size(), 200u);
    TNbHiscores h(true);
    h.SetParam(2, "classic");
    {
        // The whole store is far smaller than a stream buffer: the disk runs
        // full only at the final flush.
        testharness::FileSizeLimit limit(good.size() + 8);
        h.LogScore(900, false, "one row more than the disk holds");
        EXPECT_FALSE(h.SaveLocal());
    }
    EXPECT_TRUE(testharness::ReadFile(Store()) == good);
    EXPECT_NE(LogText().find("File: replacing " + Store() + " failed"), std::string::npos) << LogText();
    EXPECT_FALSE(fs::exists(Store() + ".tmp"));
    // Built with false, this instance never saves, so its SaveLocal answers false and the file
    // stays as it was.
    TNbHiscores reread(false);
    reread.SetParam(2, "classic");
    EXPECT_EQ(reread.GetNumScores(true), 8);
    EXPECT_EQ(LogText().find("Checksum did not match"), std::string::npos);
    // Saving switched off never touches the store.
    reread.LogScore(1, false, nullptr);
    EXPECT_FALSE(reread.SaveLocal());
    EXPECT_TRUE(testharness::ReadFile(Store()) == good);
}

// The desktop's secret store as a test holds it: secrets by program, player
// and account, in memory.
class MemorySecretStore : public TSecretStore {
public:
    bool IsPersistent() override { return true; }
    bool Store(const TSecretKey& key, const TString& secret) override {
        secrets[Name(key)] = secret.CStr();
        return true;
    }
    bool Lookup(const TSecretKey& key, TString* secret) override {
        auto it = secrets.find(Name(key));
        if (it == secrets.end()) return false;
        *secret = it->second.c_str();
        return true;
    }
    void Remove(const TSecretKey& key) override { secrets.erase(Name(key)); }
    static std::string Name(const TSecretKey& key) {
        return std::string(key.program.CStr()) + "/" + key.player.CStr() + "/" + key.account.CStr();
    }
    std::map<std::string, std::string> secrets;
};

// Uninstalls in its destructor, so a failing ASSERT cannot leave the installed pointer aimed at a
// dead stack object.
struct InstalledSecretStore {
    explicit InstalledSecretStore(TSecretStore* store) { TSecretStore::Install(store); }
    ~InstalledSecretStore() { TSecretStore::Install(nullptr); }
};

// An old store may hold the password sealed, with a key file beside it, or in clear text. Loading
// it moves the password into the secret store under program, player and account. The store is
// rewritten with pass="" and without sealedpass, the key file is removed and the file mode is
// 0600. The next start takes the account from the store and the password from the secret store.
TEST_F(HiscoresTest, AnOldRememberedPasswordMovesToTheSecretStore) {
    MemorySecretStore keyring;
    InstalledSecretStore installed(&keyring);
    // Stores from before: the password in the clear under the program's key,
    // or sealed under a key file beside the store.
    const std::string key = mRoot + "/user/hiscorekey.dat";
    TUserKey userKey("user:hiscorekey.dat");
    ASSERT_TRUE(userKey.LoadOrCreate());
    // Seals with the key file in the user folder, the same file the first case expects to be
    // removed.
    const std::string sealed = userKey.Seal("s3aled").CStr();
    // The sealed one first: moving a password removes the key file.
    const std::pair<std::string, std::string> cases[] = {
        {"<user player=\"Ann\" name=\"ann\" pass=\"\" sealedpass=\"" + sealed + "\"/>", "s3aled"},
        {"<user player=\"Ann\" name=\"ann\" pass=\"hunter2&lt;\"/>", "hunter2<"},
    };
    for (const auto& [user, expected] : cases) {
        SCOPED_TRACE(expected);
        // Cleared for each case, so the check below sees only what this case moved.
        keyring.secrets.clear();
        testharness::WriteFile(Store(),
                               EncipherStore("<?xml version=\"1.0\"?>\n" + user +
                                             "<score name=\"classic\"><row rank=\"1\" score=\"50\"/></score>"));
        {
            // The start moves it and writes the store again without it.
            TNbHiscores h(true);
            h.SetParam(1, "Ann");
            TString account, password;
            ASSERT_TRUE(h.GetUserAccount(&account, &password));
            EXPECT_STREQ(password.CStr(), expected.c_str());
        }
        // The entry name is the "gamename" setting, the player and the account name, joined by
        // slashes.
        EXPECT_EQ(keyring.secrets["verdalune/Ann/ann"], expected.c_str());
        std::string text = DecipherStore(testharness::ReadFile(Store()));
        EXPECT_NE(text.find("pass=\"\""), std::string::npos) << text;
        EXPECT_EQ(text.find("sealedpass"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(key));
        EXPECT_EQ(Mode(Store()), 0600u);
        // The next start finds the account in the store, the password in
        // the secret store.
        TNbHiscores h(true);
        h.SetParam(1, "Ann");
        h.SetParam(2, "classic");
        EXPECT_EQ(RanksAndScores(h), (Pairs{{1, 50}}));
        TString account, password;
        ASSERT_TRUE(h.GetUserAccount(&account, &password));
        EXPECT_STREQ(account.CStr(), "ann");
        EXPECT_STREQ(password.CStr(), expected.c_str());
    }
    // A deleted player leaves no password in the secret store.
    {
        // DeleteUser also removes the player's secret, and the player no longer has an account.
        TNbHiscores h(true);
        h.DeleteUser("Ann");
        EXPECT_TRUE(keyring.secrets.empty());
        h.SetParam(1, "Ann");
        EXPECT_FALSE(h.GetUserAccount(nullptr, nullptr));
    }
    // Brings the clear-text store back. Constructing an instance moves its password into the
    // keyring again and strips it from the file.
    testharness::WriteFile(Store(), EncipherStore(std::string("<?xml version=\"1.0\"?>\n") + cases[1].first));
    {
        TNbHiscores moved(true);  // moved again, for the copy below
    }
    // A copy of the data folder on another desktop (its own secret store,
    // empty) gives the account back, never the password.
    MemorySecretStore elsewhere;
    // Replaces the keyring with an empty store. The guard above installs nullptr at scope end
    // either way.
    TSecretStore::Install(&elsewhere);
    TNbHiscores copy(true);
    copy.SetParam(1, "Ann");
    TString account, password;
    ASSERT_TRUE(copy.GetUserAccount(&account, &password));
    EXPECT_STREQ(account.CStr(), "ann");
    EXPECT_STREQ(password.CStr(), "");
    // Checks the raw file bytes, not the deciphered text.
    EXPECT_EQ(testharness::ReadFile(Store()).find("s3aled"), std::string::npos);
}

// With no store installed, the service falls back to the desktop's store, which cannot remember.
// The password stays in memory for this run only. It is still stripped from the file and a log
// line says so, so the next run gets the account without the password.
TEST_F(HiscoresTest, WithoutASecretServiceThePasswordLastsForTheRun) {
    // The test programs reach no session bus: the desktop's store answers
    // nothing.
    testharness::WriteFile(Store(), EncipherStore("<?xml version=\"1.0\"?>\n"
                                                  "<user player=\"Ann\" name=\"ann\" pass=\"hunter2\"/>"));
    {
        TNbHiscores h(true);
        EXPECT_FALSE(h.RemembersAcrossRuns());
        h.SetParam(1, "Ann");
        TString password;
        ASSERT_TRUE(h.GetUserAccount(nullptr, &password));
        EXPECT_STREQ(password.CStr(), "hunter2");  // this run still has it
    }
    EXPECT_EQ(DecipherStore(testharness::ReadFile(Store())).find("hunter2"), std::string::npos);
    EXPECT_NE(LogText().find("password of Ann is kept for this run only"), std::string::npos) << LogText();
    TNbHiscores h(true);
    h.SetParam(1, "Ann");
    TString account, password;
    ASSERT_TRUE(h.GetUserAccount(&account, &password));
    EXPECT_STREQ(account.CStr(), "ann");
    EXPECT_STREQ(password.CStr(), "");
}

// Children keep saving until SIGKILL lands at a random point. Every probe load must still find
// rows and no damaged copy, so each save must replace the store whole. The fixed seed 36 repeats
// the same delays. Rounds stop at 40 or after 20 s.
TEST_F(HiscoresTest, KilledWhileSavingTheStoreAlwaysLoadsWhole) {
    {
        TNbHiscores h(true);
        h.SetParam(2, "classic");
        h.LogScore(1, false, nullptr);
    }
    std::mt19937 random(36);
    int changes = 0;
    std::string last = testharness::ReadFile(Store());
    const auto end = std::chrono::steady_clock::now() + 20s;
    for (int round = 0; round < 40 && std::chrono::steady_clock::now() < end; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from the loop below: the kill ends it.
        if (child == 0) {
            // Saves until killed; every save rewrites the store with one row
            // more and rows of several lengths.
            TNbHiscores h(true);
            h.SetParam(2, "classic");
            // Data lengths of 0 to 96 bytes vary the size of each save.
            for (int i = 0;; ++i) h.LogScore(i, false, std::string(static_cast<size_t>(i % 97), 'd').c_str());
        }
        // The kill lands at a random point of the child's saving, once it
        // has saved at least once (a loaded machine may start the child
        // late, and a kill before its first save tests nothing).
        const auto started = std::chrono::steady_clock::now();
        // Waits for the child's first save, up to 5 s, by watching for a change against the last
        // bytes seen.
        while (testharness::ReadFile(Store()) == last && std::chrono::steady_clock::now() - started < 5s) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Waits a further random time under 20 ms before the kill.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string now = testharness::ReadFile(Store());
        if (now != last) ++changes;
        last = now;
        // Built with false, the probe never writes the store, so it cannot mask what the child
        // left.
        TNbHiscores probe(false);
        probe.SetParam(2, "classic");
        ASSERT_GT(probe.GetNumScores(true), 0) << "round " << round;
        ASSERT_FALSE(fs::exists(Store() + ".bad")) << "round " << round;
    }
    EXPECT_EQ(LogText().find("Checksum did not match"), std::string::npos);
    // At least three changed stores across rounds show the children really did save.
    EXPECT_GE(changes, 3) << "the children saved";
}

TEST_F(HiscoresTest, SettingsFilesAndTheNoServerMessage) {
    // The address file's surrounding spaces and CR LF are trimmed. Polling then fails to connect
    // and gives the default English message.
    testharness::WriteFile(mRoot + "/hiscoreserver.txt", "  http://127.0.0.1:9/go/hiscore \r\n");
    {
        TNbHiscores h(false);
        EXPECT_STREQ(h.GetServerAddress().CStr(), "http://127.0.0.1:9/go/hiscore");
        char text[80];
        EXPECT_EQ(h.PollRequest(text, sizeof text, nullptr), kHiscoreFailed);
        EXPECT_STREQ(text, "Unable to connect to server. Please try again later.");
    }
    testharness::WriteFile(mRoot + "/hiscoreserver.txt", "\n");
    // A blank address file falls back to an https address. The defaulterror from hiscore.xml
    // replaces the message, truncated to the 4-byte buffer: three characters and the NUL.
    testharness::WriteFile(mRoot + "/hiscore.xml",
                           "<hiscore><language>de</language><defaulterror>Offline</defaulterror></hiscore>");
    TNbHiscores h(false);
    EXPECT_EQ(h.GetServerAddress().Find(TString("https://")), 0);
    char text[4];
    EXPECT_EQ(h.PollRequest(text, sizeof text, nullptr), kHiscoreFailed);
    EXPECT_STREQ(text, "Off");
}

// ---------------------------------------------------------------------------
// The server side.

namespace {

// Answers each request with the reply stored for its "action" form field. Any other action gets an
// HTML page, which the client must treat as a failed reply. Decipher reverses the base64 ciphered
// form fields with kKey.
struct ProtocolServer {
    std::map<std::string, std::string> replies;  // action -> reply body
    std::string Decipher(const std::string& b64) {
        TCipher cipher(kKey);
        int room = cipher.Decrypt(b64.c_str(), static_cast<int>(b64.size()), nullptr, 0, true);
        std::vector<char> out(static_cast<size_t>(room) + 1, 0);
        if (room <= 0 || cipher.Decrypt(b64.c_str(), static_cast<int>(b64.size()), out.data(), room, true) != 0)
            return "<undecipherable>";
        return std::string(out.data(), static_cast<size_t>(cipher.GetLastLength()));
    }
    // Declared after replies, so the map exists before the server can call the lambda that reads
    // it.
    loopback::Server server{[this](const loopback::Request& r) {
        auto form = loopback::ParseForm(r.body);
        std::string action = form["action"];
        if (!replies.count(action)) return loopback::Reply{200, "<html><body>Not found</body></html>"};
        return loopback::Reply{200, replies[action]};
    }};
    std::map<std::string, std::string> Form(size_t i) { return loopback::ParseForm(server.Requests().at(i).body); }
};

}  // namespace

// With no table list yet, a score request goes out without a "table" field. After the list
// arrives, index 1 sends that table's id, t2. An index beyond the list sends no table. Table names
// are XML-unescaped. The form order is lang, ver, action, game, type, table, and numScores asks
// for kMaxRows rows.
TEST_F(HiscoresTest, TablesAndScoresRequests) {
    ProtocolServer ps;
    ps.replies["tables"] =
        "<hiscore><tables><table table=\"t1\" name=\"Daily\"/><table table=\"t2\" name=\"Weekly &amp; more\"/>"
        "<table table=\"t3\" name=\"All time\"/></tables></hiscore>";
    ps.replies["get"] =
        "<hiscore><scores><score name=\"A\" score=\"900\" rank=\"1\" anonymous=\"true\"/>"
        "<score name=\"B\" score=\"800\" rank=\"2\"/><score name=\"Me\" score=\"700\" rank=\"3\" account=\"true\" "
        "data=\"d\"/></scores></hiscore>";
    SetSetting(Setting("hiscoreurl"), ps.server.Url().c_str());
    TNbHiscores h(false);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    // Before any table list no "table" is sent.
    h.RequestScores(0);
    EXPECT_EQ(Poll(h), kHiscoreFinished);
    h.RequestCategoryInformation();
    ASSERT_EQ(Poll(h), kHiscoreFinished);
    ASSERT_EQ(h.GetNumTables(), 3);
    char name[64];
    ASSERT_TRUE(h.GetTableName(1, name, sizeof name));
    EXPECT_STREQ(name, "Weekly & more");
    EXPECT_FALSE(h.GetTableName(3, name, sizeof name));
    h.RequestScores(1);
    ASSERT_EQ(Poll(h), kHiscoreFinished);
    EXPECT_EQ(h.GetNumScores(false), 3);
    int score = 0, rank = 0;
    // The row marked account="true" is the one GetUserScore answers with: score 700, rank 3.
    ASSERT_TRUE(h.GetUserScore(1, &score, &rank, name, sizeof name));
    EXPECT_EQ(score, 700);
    EXPECT_EQ(rank, 3);
    h.RequestScores(3);
    ASSERT_EQ(Poll(h), kHiscoreFinished);

    auto first = ps.Form(0);
    EXPECT_EQ(first.count("table"), 0u);
    auto tables = ps.Form(1);
    EXPECT_EQ(tables, (std::map<std::string, std::string>{
                          {"lang", "en"}, {"ver", "1.0"}, {"action", "tables"}, {"game", "verdalune"}}));
    auto scores = ps.Form(2);
    EXPECT_EQ(scores, (std::map<std::string, std::string>{{"lang", "en"},
                                                          {"ver", "1.0"},
                                                          {"action", "get"},
                                                          {"game", "verdalune"},
                                                          {"type", "classic"},
                                                          {"table", "t2"},
                                                          {"numScores", "500"}}));
    EXPECT_EQ(ps.Form(3).count("table"), 0u);
    EXPECT_EQ(ps.server.Requests()[2].body.find("lang=en&ver=1.0&action=get&game=verdalune&type=classic&table=t2"), 0u);
}

// With no "get" reply, the server's HTML page fails the request. Before any table list, the
// message names the missing category information. A protocolError about the type maps to the
// game-mode message. A server message wins over the protocolError unless "hiscoreverbose" is set.
// A stopped server gives the connect message.
TEST_F(HiscoresTest, FailedRepliesGiveTheMessageRule) {
    ProtocolServer ps;
    SetSetting(Setting("hiscoreurl"), ps.server.Url().c_str());
    TNbHiscores h(false);
    h.SetParam(2, "classic");
    std::string message;
    // Before any table list.
    h.RequestScores(0);
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "Score request failed because no category information has been received yet");
    ps.replies["get"] = "<hiscore><protocolError>Missing required parameter: type</protocolError></hiscore>";
    h.RequestScores(0);
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "Score request failed because game mode is not valid");
    ps.replies["tables"] = "<hiscore><message>Closed today</message><protocolError>E42</protocolError></hiscore>";
    h.RequestCategoryInformation();
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "Closed today");
    SetSetting(Setting("hiscoreverbose"), "1");
    h.RequestCategoryInformation();
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "E42");
    EXPECT_NE(LogText().find("HiScore XML parsing error!"), std::string::npos);
    EXPECT_NE(LogText().find("HiScore Protocol Error: E42"), std::string::npos);
    ps.server.Stop();
    h.RequestCategoryInformation();
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "Unable to connect to server. Please try again later.");
}

// A user name that IsValidUserName refuses fails Submit at once. The accepted submit sends the
// best row, 300, with its data, and the medal inside one ciphered base64 XML document. The
// password is remembered for the run but written to neither the log nor the store.
TEST_F(HiscoresTest, ScoreSubmissionEndToEnd) {
    ProtocolServer ps;
    ps.replies["submit"] = "<hiscore><score rank=\"7\"/></hiscore>";
    SetSetting(Setting("hiscoreurl"), ps.server.Url().c_str());
    TNbHiscores h(true);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    h.LogScore(300, false, "level \"3\"");
    h.LogScore(200, false, nullptr);
    h.AwardMedal("gold<", 1, "");
    EXPECT_FALSE(h.Submit("caf\xc3\xa9", "pw", false, kSubmitScore));
    ASSERT_TRUE(h.Submit("ann", "pa\"ss'word", true, kSubmitScore | kSubmitMedals));
    bool flag = false;
    ASSERT_EQ(Poll(h, nullptr, &flag), kHiscoreFinished);
    EXPECT_TRUE(flag);
    // Only the row sent (the best) is marked; the medals carried are too.
    int score = 0;
    ASSERT_TRUE(h.GetUserScore(0, &score, nullptr, nullptr, 0));
    // With 300 marked as sent, GetUserScore(0, ...) answers 200. After 250 is logged it answers
    // 250, so a second poll marked nothing more.
    EXPECT_EQ(score, 200);
    EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);
    TString account, password;
    ASSERT_TRUE(h.GetUserAccount(&account, &password));
    EXPECT_STREQ(password.CStr(), "pa\"ss'word");
    // A finished request polled again changes nothing.
    h.LogScore(250, false, nullptr);
    EXPECT_EQ(Poll(h, nullptr, &flag), kHiscoreFinished);
    ASSERT_TRUE(h.GetUserScore(0, &score, nullptr, nullptr, 0));
    EXPECT_EQ(score, 250);

    auto form = ps.Form(0);
    EXPECT_EQ(form["action"], "submit");
    EXPECT_EQ(form["ver"], "1.0");
    std::string doc = ps.Decipher(form["score"]);
    ASSERT_EQ(doc.rfind("<?xml version=\"1.0\"?>\n", 0), 0u) << doc;
    TXmlNode parsed;
    parsed.Parse(doc.c_str());
    TXmlNode* element = parsed.FindChild("score");
    ASSERT_NE(element, nullptr) << doc;
    TString v;
    element->GetAttribute(v, "password");
    EXPECT_STREQ(v.CStr(), "pa\"ss'word");
    element->GetAttribute(v, "data");
    EXPECT_STREQ(v.CStr(), "level \"3\"");
    element->GetAttribute(v, "score");
    EXPECT_STREQ(v.CStr(), "300");
    TXmlNode* medal = element->FindChild("medal");
    ASSERT_NE(medal, nullptr) << doc;
    medal->GetAttribute(v, "name");
    EXPECT_STREQ(v.CStr(), "gold<");
    medal->GetAttribute(v, "type");
    EXPECT_STREQ(v.CStr(), "");
    // The password reached neither the log nor the store in the clear.
    EXPECT_EQ(LogText().find("pa\"ss'word"), std::string::npos);
    EXPECT_EQ(testharness::ReadFile(Store()).find("ss'word"), std::string::npos);
}

// Submit answers false when there are no medals to send. A medals-only submit finishes with the
// flag false. A refused login returns the server's message key and forgets the remembered account.
TEST_F(HiscoresTest, MedalsSubmissionAndARefusedLogin) {
    ProtocolServer ps;
    ps.replies["medals"] = "<hiscore><medals/></hiscore>";
    SetSetting(Setting("hiscoreurl"), ps.server.Url().c_str());
    TNbHiscores h(true);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    EXPECT_FALSE(h.Submit("ann", "pw", true, kSubmitMedals));  // nothing to submit
    h.AwardMedal("speed", 1, "");
    ASSERT_TRUE(h.Submit("ann", "pw", true, kSubmitMedals));
    bool flag = true;
    ASSERT_EQ(Poll(h, nullptr, &flag), kHiscoreFinished);
    EXPECT_FALSE(flag);
    EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);
    // The "medals" field holds its own ciphered document. A per-type medal carries per="type" and
    // the current game type.
    std::string doc = ps.Decipher(ps.Form(0)["medals"]);
    EXPECT_NE(doc.find("<medal name=\"speed\" per=\"type\" type=\"classic\"/>"), std::string::npos) << doc;

    ps.replies["medals"] = "<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>";
    // The account is still remembered from the accepted submit above, before the login is refused.
    ASSERT_TRUE(h.GetUserAccount(nullptr, nullptr));
    ASSERT_TRUE(h.Submit("ann", "wrong", true, kSubmitMedals));
    std::string message;
    EXPECT_EQ(Poll(h, &message), kHiscoreFailed);
    EXPECT_EQ(message, "hiscore.error.invalidUsernameOrPassword");
    EXPECT_FALSE(h.GetUserAccount(nullptr, nullptr));
}

// TEST_HISCORE_SERVER_DIR is the folder of a local server library that answers in place of HTTP.
// The expected names are the library's replies read back as text. After the submit no unsent row
// remains, so GetUserScore finds none.
TEST_F(HiscoresTest, LocalServerLibraryFromTheProgramFolderAnswersInPlaceOfHttp) {
    TNbHiscores::SetLocalServerFolder(TEST_HISCORE_SERVER_DIR);
    SetSetting(Setting("hiscoreurl"), "http://127.0.0.1:1/go/hiscore");  // HTTP would fail
    SetSetting(Setting("nbgamehandle"), "vg");
    // Game mode 1 of the "nbgamemodename" family is set to the game type the test uses.
    SetSetting(SettingFamily("nbgamemodename"), 1, "classic");
    TNbHiscores h(false);
    h.SetParam(1, "Ann");
    h.SetParam(2, "classic");
    h.RequestCategoryInformation();
    ASSERT_EQ(Poll(h), kHiscoreFinished);
    char name[64];
    ASSERT_TRUE(h.GetTableName(0, name, sizeof name));
    EXPECT_STREQ(name, "vg|info:vg:classic:0");
    h.RequestScores(0);
    ASSERT_EQ(Poll(h), kHiscoreFinished);
    ASSERT_TRUE(h.GetScore(false, 0, nullptr, name, sizeof name, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(name, "classic|7|null");
    h.LogScore(10, false, nullptr);
    ASSERT_TRUE(h.Submit("ann", "", false, kSubmitScore));
    bool flag = false;
    ASSERT_EQ(Poll(h, nullptr, &flag), kHiscoreFinished);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(h.GetUserScore(0, nullptr, nullptr, nullptr, 0));
}
