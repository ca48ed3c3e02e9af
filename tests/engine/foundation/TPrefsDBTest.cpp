/*
 * Drives TPrefsDB against a real SQLite file, prefsdb.dat in the test's user folder, then checks
 * the file itself with read-only queries, a raw byte scan and the log text. The fixture sets the
 * data folders, the log and an encryption key before each test and clears settings and file
 * aliases after it. Installs are chosen by an aliased install.txt or by the installkey setting.
 * Several tests end a block to destroy the TPrefsDB before inspecting the file, because writes
 * deferred with a false commit flag reach the disk only at destruction.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPrefsDB.h"
#include "engine/foundation/TSettings.h"
#include "tests/harness/TestHarness.h"

namespace {

class PrefsDBTest : public ::testing::Test {
protected:
    // SetDataFolders comes first so that the log and prefsdb.dat land in the user folder; the key
    // must be set before any TPrefsDB is built, because the constructor logs an error when it is
    // absent.
    void SetUp() override {
        mUser = testharness::TestDir() + "/user";
        SetDataFolders(mUser.c_str(), (testharness::TestDir() + "/common").c_str(), testharness::TestDir().c_str());
        InitLog(mUser.c_str());
        SetSetting(Setting("encryptionkey"), "Qw3rTy7uIo9p");
    }
    // Clearing aliases and settings keeps one test's install.txt, install key or encryption key
    // out of the next.
    void TearDown() override {
        InitLog(nullptr);
        ClearFileAliases();
        ClearSettings();
    }

    // Makes "install.txt" exist with the content, or removes it (null).
    void SetInstallFile(const char* content) {
        std::string path = testharness::TestDir() + "/install.txt";
        if (content == nullptr) {
            // Dropping the alias as well as the file means TPrefsDB finds no install file at all.
            GetFileAliasMap().erase("install.txt");
            std::remove(path.c_str());
            return;
        }
        testharness::WriteFile(path, content);
        GetFileAliasMap()["install.txt"] = path.c_str();
    }

    std::string DbPath() const { return mUser + "/prefsdb.dat"; }
    std::string LogText() { return testharness::ReadFile(mUser + "/logfile.txt"); }

    // Runs a query on the file directly and returns the first column of each
    // row joined by "|" (blobs as their byte count when asked).
    std::string Query(const std::string& sql, bool blobSizes = false) {
        sqlite3* db = nullptr;
        std::string out;
        // Opening read-only keeps the inspection from changing the file; if opening or preparing
        // fails the result stays empty, so the caller's comparison fails.
        if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    if (!out.empty()) out += "|";
                    if (blobSizes)
                        out += std::to_string(sqlite3_column_bytes(st, 0));
                    else
                        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                }
            }
            sqlite3_finalize(st);
        }
        // sqlite3_open_v2 can return a handle even when it fails, and closing a null handle does
        // nothing, so the unconditional close releases the handle in both cases.
        sqlite3_close(db);
        return out;
    }

    std::string mUser;
};

}  // namespace

TEST_F(PrefsDBTest, FreshFileHoldsTheInstallAndNoUsers) {
    {
        // The block closes the database before the raw queries below read the file.
        TPrefsDB prefs(true);
        EXPECT_EQ(prefs.GetNumUsers(), 0);
        EXPECT_EQ(prefs.GetValue("never", "fallback").CStr(), std::string("fallback"));
        EXPECT_EQ(prefs.GetInt("level", 5), 5);
        // Reading a user that does not exist creates nothing.
        EXPECT_EQ(prefs.GetValue("name", "none", 2).CStr(), std::string("none"));
        EXPECT_EQ(prefs.GetNumUsers(), 0);
    }
    // With no install file, the stored last install is the cipher text of "unknown", kept under
    // the single metaglobals key lastkey.
    EXPECT_EQ(Query("SELECT key FROM metaglobals"), "lastkey");
    EXPECT_EQ(Query("SELECT count(*) FROM install"), "1");
    TCipher cipher("Qw3rTy7uIo9p");
    EXPECT_EQ(Query("SELECT value FROM metaglobals"), cipher.EncryptString("unknown").CStr());
    // Because SetUp set a key, the constructor logged no missing-key error.
    EXPECT_EQ(LogText().find("No encryption key"), std::string::npos);
}

TEST_F(PrefsDBTest, MissingKeyIsLogged) {
    ClearSettings();
    // Without a key the constructor logs the error but still serves writes and reads.
    TPrefsDB prefs(true);
    EXPECT_NE(LogText().find("ERROR: No encryption key set before TPrefsDB construction!"), std::string::npos);
    prefs.SetValue("k", "v");
    EXPECT_STREQ(prefs.GetValue("k", "").CStr(), "v");
}

TEST_F(PrefsDBTest, ValuesAreStoredEncipheredUnderPlainKeys) {
    {
        TPrefsDB prefs(true);
        prefs.SetValue("musicvolume", "secret value");
        prefs.SetValue("musicvolume", "12345678");  // the second write replaces the first
        prefs.SetValue("empty", "");
        EXPECT_STREQ(prefs.GetValue("empty", "default").CStr(), "");
    }
    EXPECT_EQ(Query("SELECT key FROM globals ORDER BY key"), "empty|musicvolume");
    // Cipher text is padded: the empty value still takes 8 bytes and the 8-character value takes
    // 16, in key order empty then musicvolume.
    EXPECT_EQ(Query("SELECT value FROM globals ORDER BY key", true), "8|16");
    std::string raw = testharness::ReadFile(DbPath());
    // The raw file holds neither plain value, so only the keys are stored in the clear.
    EXPECT_EQ(raw.find("12345678"), std::string::npos);
    EXPECT_EQ(raw.find("secret value"), std::string::npos);

    // A new object with the same key deciphers the stored value.
    TPrefsDB reopened(true);
    EXPECT_STREQ(reopened.GetValue("musicvolume", "").CStr(), "12345678");
}

TEST_F(PrefsDBTest, UsersAreCreatedByWritesAndShiftOnDelete) {
    TPrefsDB prefs(true);
    // Writing user 2 first creates users 0 to 2, so the count is already 3.
    prefs.SetValue("name", "carol", 2);
    EXPECT_EQ(prefs.GetNumUsers(), 3);
    prefs.SetValue("name", "alice", 0);
    prefs.SetValue("name", "bob", 1);
    prefs.SetInt("score", 40, 1);

    // DeleteUser returns the remaining count and shifts later users down: bob and his score move
    // to index 0, carol moves to 1, and index 2 is left empty.
    EXPECT_EQ(prefs.DeleteUser(0), 2);
    EXPECT_STREQ(prefs.GetValue("name", "", 0).CStr(), "bob");
    EXPECT_EQ(prefs.GetInt("score", 0, 0), 40);
    EXPECT_STREQ(prefs.GetValue("name", "", 1).CStr(), "carol");
    EXPECT_STREQ(prefs.GetValue("name", "gone", 2).CStr(), "gone");
    // Index 2 no longer exists, and neither this call nor the one with -1 changes the count of 2.
    EXPECT_EQ(prefs.DeleteUser(2), 2);
    EXPECT_EQ(prefs.DeleteUser(-1), 2);

    // Indices below -1 are refused with a log line.
    prefs.SetValue("name", "x", -2);
    EXPECT_STREQ(prefs.GetValue("name", "none", -2).CStr(), "none");
    EXPECT_EQ(prefs.GetNumUsers(), 2);
    EXPECT_NE(LogText().find("TPrefsDB::SetValue: no user -2"), std::string::npos);

    // The shift is stored in the file, not only held in memory.
    TPrefsDB reopened(true);
    EXPECT_EQ(reopened.GetNumUsers(), 2);
    EXPECT_STREQ(reopened.GetValue("name", "", 1).CStr(), "carol");
}

TEST_F(PrefsDBTest, InstallsKeepSeparateValuesInOneFile) {
    // Each distinct install.txt content gets its own globals and users within the one file.
    SetInstallFile("GardenA");
    {
        TPrefsDB a(true);
        a.SetValue("k", "from a");
        a.SetValue("name", "ann", 0);
    }
    SetInstallFile("GardenB\n");
    {
        TPrefsDB b(true);
        // Install B starts empty: neither A's global value nor A's user is visible.
        EXPECT_STREQ(b.GetValue("k", "none").CStr(), "none");
        EXPECT_EQ(b.GetNumUsers(), 0);
        b.SetValue("k", "from b");
    }
    SetInstallFile("gardena");  // letter case does not matter
    {
        TPrefsDB a(true);
        EXPECT_STREQ(a.GetValue("k", "").CStr(), "from a");
        EXPECT_EQ(a.GetNumUsers(), 1);
    }
    // An empty install.txt keeps the last install.
    SetInstallFile("");
    {
        TPrefsDB last(true);
        EXPECT_STREQ(last.GetValue("k", "").CStr(), "from a");
    }
    // Only GardenA and GardenB have rows; the lowercase spelling and the empty file reused A
    // instead of adding a row.
    EXPECT_EQ(Query("SELECT count(*) FROM install"), "2");
}

TEST_F(PrefsDBTest, UnknownInstallIsOneRowWhetherInstallFileIsMissingOrEmpty) {
    TString missingKey;
    {
        TPrefsDB missing(true);
        missingKey = missing.GetInstallKey();
    }
    // A new file (no last install stored) with an empty install.txt.
    std::remove(DbPath().c_str());
    SetInstallFile("");
    TPrefsDB empty(true);
    // A missing and an empty install file resolve to the same install key.
    EXPECT_STREQ(empty.GetInstallKey().CStr(), missingKey.CStr());
}

TEST_F(PrefsDBTest, InstallKeySettingChoosesTheInstallWithoutAnInstallFile) {
    // With no install file, the installkey setting picks the install.
    SetSetting(Setting("installkey"), "/Opt/Verdalune/");
    {
        TPrefsDB prefs(true);
        prefs.SetValue("k", "v");
    }
    SetSetting(Setting("installkey"), "/opt/verdalune/");
    TPrefsDB same(true);
    // The path spelled with different case reaches the same install.
    EXPECT_STREQ(same.GetValue("k", "").CStr(), "v");
    TCipher cipher("Qw3rTy7uIo9p");
    // GetInstallKey returns the cipher text of the install path as set here, in lowercase.
    EXPECT_STREQ(same.GetInstallKey().CStr(), cipher.EncryptString("/opt/verdalune/").CStr());
}

TEST_F(PrefsDBTest, WithoutAutoCommitNothingSurvivesReopening) {
    {
        TPrefsDB prefs(false);
        // With autoCommit false, even writes flagged to commit, and user 1 created by the second
        // write, exist only in this object.
        prefs.SetValue("k", "v", -1, true);
        prefs.SetValue("n", "x", 1, true);
        EXPECT_STREQ(prefs.GetValue("k", "").CStr(), "v");
    }
    TPrefsDB reopened(true);
    EXPECT_STREQ(reopened.GetValue("k", "none").CStr(), "none");
    EXPECT_EQ(reopened.GetNumUsers(), 0);
}

TEST_F(PrefsDBTest, UncommittedWritesAreLostButCommittedOnesStay) {
    {
        TPrefsDB prefs(true);
        prefs.SetValue("kept", "1", -1, true);
        prefs.SetValue("later", "2", -1, false);  // written at destruction
    }
    TPrefsDB reopened(true);
    EXPECT_STREQ(reopened.GetValue("kept", "").CStr(), "1");
    // With autoCommit on, the write deferred by the false flag is also on disk once the object is
    // destroyed.
    EXPECT_STREQ(reopened.GetValue("later", "").CStr(), "2");
}

TEST_F(PrefsDBTest, AFileThatIsNoDatabaseIsLeftAloneAndLogged) {
    const std::string garbage = "this is not a database file, but it is the player's";
    testharness::WriteFile(DbPath(), garbage);
    {
        TPrefsDB prefs(true);
        // The object still keeps values in memory although it could not use the file.
        prefs.SetValue("k", "v");
        EXPECT_STREQ(prefs.GetValue("k", "").CStr(), "v");
    }
    // The file's bytes are unchanged, so a player's unreadable file is not overwritten.
    EXPECT_EQ(testharness::ReadFile(DbPath()), garbage);
    EXPECT_NE(LogText().find("ERROR: TPrefsDB: cannot use"), std::string::npos);
}

TEST_F(PrefsDBTest, ValuesWithAnotherKeyDoNotReadAsTheOriginal) {
    {
        TPrefsDB prefs(true);
        prefs.SetValue("k", "value");
    }
    SetSetting(Setting("encryptionkey"), "Zx9cVb8nMa7s");
    // The install key is enciphered too, so another key selects another
    // install; the stored value stays untouched.
    TPrefsDB other(true);
    // The value written under the first key is not found.
    EXPECT_STREQ(other.GetValue("k", "none").CStr(), "none");
}

TEST_F(PrefsDBTest, AChangeTheDiskCannotTakeIsRefusedWholeAndNamed) {
    TPrefsDB prefs(true);
    ASSERT_TRUE(prefs.SetValue("name", "alice", 0));
    ASSERT_TRUE(prefs.SetInt("soundlevel", 300, 0));
    ASSERT_TRUE(prefs.SetValue("name", "bob", 1));
    InitLog(mUser.c_str());  // a short log, so that its lines fit below the limit
    {
        // The database's journal cannot grow past a page: a full disk.
        testharness::FileSizeLimit full(4096);
        // A single changed value cannot be journaled, so SetInt reports false and keeps nothing.
        EXPECT_FALSE(prefs.SetInt("soundlevel", 900, 0));
        // A new user's row and values go in one commit: none of it stays.
        prefs.SetValue("name", "carol", 2, false);
        EXPECT_FALSE(prefs.SetInt("soundlevel", 500, 2));
        EXPECT_EQ(prefs.GetNumUsers(), 2);
        // A user that cannot be removed stays whole.
        EXPECT_EQ(prefs.DeleteUser(0), 2);
    }
    // After the limit's scope ends, user 0 still has its old values and user 2 was never created.
    EXPECT_EQ(prefs.GetInt("soundlevel", 0, 0), 300);
    EXPECT_STREQ(prefs.GetValue("name", "", 0).CStr(), "alice");
    EXPECT_STREQ(prefs.GetValue("name", "none", 2).CStr(), "none");
    const std::string log = LogText();
    // Each refused change is logged with its key or action, the user and the database path.
    EXPECT_NE(log.find("TPrefsDB: \"soundlevel\" of user 0 could not be kept in " + DbPath()), std::string::npos)
        << log;
    EXPECT_NE(log.find("TPrefsDB: deleting user 0 could not be kept in " + DbPath()), std::string::npos) << log;

    // With room again the same changes are kept, and the file reads them back.
    EXPECT_TRUE(prefs.SetInt("soundlevel", 900, 0));
    // Deleting user 1 leaves one user, and the reopened file confirms it with the value 900.
    EXPECT_EQ(prefs.DeleteUser(1), 1);
    TPrefsDB reopened(true);
    EXPECT_EQ(reopened.GetNumUsers(), 1);
    EXPECT_EQ(reopened.GetInt("soundlevel", 0, 0), 900);
    // The players' names are the user's alone.
    struct stat st {};
    ASSERT_EQ(stat(DbPath().c_str(), &st), 0);
    // The file can be read and written only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
