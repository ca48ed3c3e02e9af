// Writes that must not lose data: the file layer reports a failed final
// flush, and a whole-file replacement leaves the old file or the new one,
// never a part, with the permission bits it should have.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TUserKey.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;
using testharness::ReadFile;
using testharness::WriteFile;

namespace {

class DurableWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        mUser = testharness::TestDir() + "/user";
        fs::create_directories(mUser);
        SetDataFolders(mUser.c_str(), (testharness::TestDir() + "/common").c_str(), TString());
        ClearFileAliases();
        InitLog(testharness::TestDir().c_str());
    }
    void TearDown() override {
        InitLog(nullptr);
        ClearFileAliases();
        SetDataFolders(TString(), TString(), TString());
    }
    std::string LogText() const { return ReadFile(testharness::TestDir() + "/logfile.txt"); }
    // The names in the user folder, so that a left-over temporary file shows.
    std::string UserFolderListing() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(mUser)) names += entry.path().filename().string() + " ";
        return names;
    }
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    }

    std::string mUser;
};

}  // namespace

TEST_F(DurableWriteTest, CloseReportsAFinalFlushThatFailed) {
    // The stream buffers the bytes, so the write itself "succeeds"; only the
    // flush at close meets the full disk.
    TFile* full = FileOpen("::/dev/full", kFileWriteBinary);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(FileWrite(full, "scores", 6), 6);
    EXPECT_FALSE(FileClose(full));
    EXPECT_NE(LogText().find("File: writing /dev/full failed"), std::string::npos) << LogText();

    TFile* fine = FileOpen("user:fine.txt", kFileWriteBinary);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(FileWrite(fine, "ok", 2), 2);
    EXPECT_TRUE(FileClose(fine));
    EXPECT_FALSE(FileClose(nullptr));
}

TEST_F(DurableWriteTest, ReplacementKeepsOrSetsThePermissionBits) {
    struct Case {
        const char* name;
        int oldMode;  // -1: no old file
        TFileAccess access;
        unsigned expected;
    } cases[] = {
        {"new-private.dat", -1, TFileAccess::kPrivate, 0600},
        {"kept-shared.dat", 0640, TFileAccess::kShared, 0640},
        {"kept-readonly.dat", 0444, TFileAccess::kShared, 0444},
        {"private-narrows.dat", 0644, TFileAccess::kPrivate, 0600},
    };
    for (const Case& c : cases) {
        std::string path = mUser + "/" + c.name;
        if (c.oldMode >= 0) {
            ASSERT_TRUE(WriteFile(path, "old"));
            chmod(path.c_str(), static_cast<mode_t>(c.oldMode));
        }
        std::string engineName = std::string("user:") + c.name;
        ASSERT_TRUE(FileWriteReplace(engineName.c_str(), "new", 3, c.access)) << c.name;
        EXPECT_EQ(ReadFile(path), "new") << c.name;
        EXPECT_EQ(Mode(path), c.expected) << c.name;
    }
    EXPECT_EQ(UserFolderListing().find(".tmp"), std::string::npos) << UserFolderListing();
}

TEST_F(DurableWriteTest, StreamedWritesArriveWholeInNewFolders) {
    std::string expected;
    TFileReplacer writer("user:saves/garden/slot1.sav");
    for (int i = 0; i < 5000; ++i) {
        std::string piece = std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x') + "\n";
        expected += piece;
        ASSERT_TRUE(writer.Write(piece.data(), piece.size()));
    }
    ASSERT_GT(expected.size(), 100000u);  // more than the writer's buffer
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.Commit()) << "a writer commits once";
    EXPECT_EQ(ReadFile(mUser + "/saves/garden/slot1.sav"), expected);
    EXPECT_TRUE(FileExists("user:saves/garden/slot1.sav"));
}

TEST_F(DurableWriteTest, EveryFailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string old(904, 'o');
    const std::string bigger(2000, 'n');
    struct Case {
        const char* file;
        unsigned long sizeLimit;  // 0: none
        const char* logged;
        int error;   // what the caller is told
        bool isNew;  // no file there before
    } cases[] = {
        {"full.dat", 1000, "a write failed", EFBIG, false},                  // past the file-size limit
        {"taken", 0, "the rename over the old file failed", EISDIR, false},  // a folder stands in the way
        {"fresh.dat", 1000, "a write failed", EFBIG, true},                  // a first write, past the limit
    };
    for (const Case& c : cases) {
        const std::string target = mUser + "/" + c.file;
        if (c.isNew)
            ;
        else if (c.sizeLimit)
            ASSERT_TRUE(WriteFile(target, old));
        else
            fs::create_directories(target + "/inside");
        bool ok;
        int error = 0;
        {
            testharness::FileSizeLimit limit(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
            ok = FileWriteReplace((std::string("user:") + c.file).c_str(), bigger.data(), bigger.size(),
                                  TFileAccess::kShared, &error);
        }
        EXPECT_FALSE(ok) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        if (c.sizeLimit && !c.isNew) {
            EXPECT_EQ(ReadFile(target), old) << c.file;
        }
        // A file that was there is still there; one that was not is not
        // there for FileExists either.
        EXPECT_EQ(FileExists((std::string("user:") + c.file).c_str()), !c.isNew) << c.file;
        EXPECT_EQ(UserFolderListing().find(".tmp"), std::string::npos) << c.file << ": " << UserFolderListing();
        std::string log = LogText();
        EXPECT_NE(log.find("File: replacing " + target + " failed: " + c.logged), std::string::npos) << log;
    }
}

TEST_F(DurableWriteTest, AReadErrorIsLoggedAsAFailedReadWithItsCause) {
    // A file whose first read fails with an I/O error, whoever runs the
    // test: the process's memory, unmapped at offset 0.
    TFile* file = FileOpen("::/proc/self/mem", kFileReadBinary);
    ASSERT_NE(file, nullptr);
    char buffer[16];
    EXPECT_EQ(FileRead(file, buffer, sizeof buffer), 0);
    EXPECT_TRUE(FileClose(file)) << "nothing written was lost";
    const std::string log = LogText();
    EXPECT_NE(log.find("File: reading /proc/self/mem failed"), std::string::npos) << log;
    EXPECT_NE(log.find(std::strerror(EIO)), std::string::npos) << log;
    EXPECT_EQ(log.find("writing"), std::string::npos) << log;
    EXPECT_EQ(log.find("Success"), std::string::npos) << log;
}

TEST_F(DurableWriteTest, AnAbandonedWriterOrAnUnwritableNameChangesNothing) {
    ASSERT_TRUE(WriteFile(mUser + "/keep.txt", "old"));
    {
        TFileReplacer writer("user:keep.txt");
        EXPECT_TRUE(writer.Write("half", 4));
    }
    EXPECT_EQ(ReadFile(mUser + "/keep.txt"), "old");
    EXPECT_EQ(UserFolderListing(), "keep.txt ");
    // A name that leaves its data folder resolves to nothing writable.
    TFileReplacer escaping("user:../outside.txt");
    EXPECT_TRUE(escaping.Failed());
    EXPECT_FALSE(escaping.Write("x", 1));
    EXPECT_FALSE(escaping.Commit());
    EXPECT_FALSE(fs::exists(testharness::TestDir() + "/outside.txt"));
}

TEST_F(DurableWriteTest, UserKeySealsForItsOwnerOnly) {
    TUserKey key("user:secret.key");
    EXPECT_FALSE(key.Load());
    EXPECT_TRUE(key.Seal("pw").Length() == 0) << "nothing is sealed without a key";
    ASSERT_TRUE(key.LoadOrCreate());
    EXPECT_EQ(Mode(mUser + "/secret.key"), 0600u);
    EXPECT_EQ(ReadFile(mUser + "/secret.key").size(), 32u);

    const char* texts[] = {"", "a", "exactly8", "pa\"ss'word <&> with more than sixteen bytes"};
    for (const char* text : texts) {
        TString sealed = key.Seal(text);
        EXPECT_FALSE(sealed == key.Seal(text)) << "a random first block makes every seal differ";
        TUserKey again("user:secret.key");
        ASSERT_TRUE(again.Load());
        TString back;
        ASSERT_TRUE(again.Unseal(sealed, back)) << text;
        EXPECT_STREQ(back.CStr(), text);
    }
    // Another user's key, or a damaged text, opens nothing.
    TUserKey other("user:other.key");
    ASSERT_TRUE(other.LoadOrCreate());
    TString sealed = key.Seal("secret"), back;
    EXPECT_FALSE(other.Unseal(sealed, back));
    EXPECT_FALSE(key.Unseal(TString("AAAA"), back));
    EXPECT_FALSE(key.Unseal(sealed.Substring(0, sealed.Length() - 4), back));
    // A damaged key file is not taken for a key.
    ASSERT_TRUE(WriteFile(mUser + "/short.key", "short"));
    TUserKey damaged("user:short.key");
    EXPECT_FALSE(damaged.Load());
    EXPECT_NE(LogText().find("short.key is damaged"), std::string::npos);
}
