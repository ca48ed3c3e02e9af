// The file layer over a small asset tree: two packs, loose files, a filter
// list and the three data folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TPackFile.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;
using testharness::ReadFile;
using testharness::WriteFile;

namespace {

// Fixture giving each test a fresh game tree: it copies the loose files, builds three packs from
// the source folders under assets/, makes the user, common and desktop folders, then points the
// working directory and the data folders at the tree before InitFileSystem reads it; TearDown
// clears the aliases and folders and restores the old working directory.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can undo the fs::current_path change below; otherwise later tests in
        // the process would resolve relative names inside this tree.
        mOldCwd = fs::current_path();
        mRoot = testharness::TestDir() + "/game";
        std::string data = testharness::DataDir() + "/files";
        fs::create_directories(mRoot);
        fs::copy(data + "/tree", mRoot, fs::copy_options::recursive);
        for (const char* folder : {"user", "common", "desktop"}) fs::create_directories(mRoot + "/" + folder);
        std::string error;
        // The packs must exist before the InitFileSystem call at the end of SetUp, because the
        // name tests expect their entries to be readable without any further step.
        ASSERT_TRUE(BuildPackFile((data + "/pack_a").c_str(), (mRoot + "/assets/a.nbp").c_str(), error)) << error;
        ASSERT_TRUE(BuildPackFile((data + "/pack_b").c_str(), (mRoot + "/assets/b.nbp").c_str(), error)) << error;
        // Built with an upper-case extension only so a test can check it is not taken for a pack;
        // its assertion carries no error text.
        ASSERT_TRUE(BuildPackFile((data + "/pack_upper").c_str(), (mRoot + "/assets/data.NBP").c_str(), error));
        // Native names such as "::assets/z.nbp" and loose asset names are relative, so the working
        // directory has to be the tree before the file system starts.
        fs::current_path(mRoot);
        SetDataFolders((mRoot + "/user").c_str(), (mRoot + "/common").c_str(), (mRoot + "/desktop").c_str());
        ClearFileAliases();
        // ClearFileAliases first empties the alias map, so names remembered by an earlier test
        // cannot resolve into this tree.
        InitFileSystem();
    }

    void TearDown() override {
        ClearFileAliases();
        SetDataFolders(TString(), TString(), TString());
        fs::current_path(mOldCwd);
    }

    // The whole content of an engine file, or "<missing>".
    static std::string Slurp(const char* name, int mode = kFileReadBinary) {
        // A failed open yields "<missing>", so one string comparison checks both content and
        // absence.
        TFile* f = FileOpen(name, mode);
        if (!f) return "<missing>";
        std::string out;
        // Seven bytes per call makes reads cross buffer and line boundaries; the loop stops when
        // FileRead returns zero or less.
        char buf[7];  // small, so reads cross buffer ends
        int n;
        while ((n = FileRead(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        FileClose(f);
        return out;
    }

    static bool Write(const char* name, const std::string& text, int mode = kFileWriteBinary) {
        // True only when the open succeeded and FileWrite reported every byte, so a refused name
        // gives false without touching the disk.
        TFile* f = FileOpen(name, mode);
        if (!f) return false;
        int n = FileWrite(f, text.data(), static_cast<int>(text.size()));
        FileClose(f);
        return n == static_cast<int>(text.size());
    }

    fs::path mOldCwd;
    std::string mRoot;
};

TEST_F(FileLayerTest, AssetNamesResolveThroughIndexPacksAndFilter) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"both.txt", "from b"},          // the later pack wins
        {"shared.txt", "loose shared"},  // a loose file wins over a pack entry
        {"hidden.txt", "pack hidden"},   // the filtered loose file leaves the pack entry
        {"only_a.txt", "a"},
        {"sub/deep.txt", "nested"},
        {"scripts/a.lua", "loose a"},
        {"assets/scripts/a.lua", "loose a"},
        {"Assets/Scripts/A.lua", "loose a"},
        {"assets\\scripts/a.lua", "loose a"},
        {"textures/grass.png", "grass"},  // mixed case on disk
        {"scripts\\a.lua", "<missing>"},  // index keys use "/"
        {"upper.txt", "<missing>"},       // data.NBP is not a pack: the match is case-sensitive
        {".svn/entries", "<missing>"},
        {"nothing.txt", "<missing>"},
    };
    // Each case traces precedence (a later pack over an earlier one, a loose file over a pack, a
    // filtered loose file falling back to the pack) or name handling: an optional "assets/" prefix
    // and any case resolve, while a backslash-only path does not.
    for (const Case& c : cases) EXPECT_EQ(Slurp(c.name), c.expected) << c.name;
}

TEST_F(FileLayerTest, PackEntryReadsTextModeAndEndFlag) {
    EXPECT_EQ(Slurp("crlf.txt", kFileReadBinary), "a\r\nb");
    EXPECT_EQ(Slurp("crlf.txt", kFileReadText), "a\nb");

    TFile* f = FileOpen("both.txt", kFileReadBinary);
    ASSERT_NE(f, nullptr);
    char buf[32];
    // "from b" is 6 bytes: from offset 4 only " b" remains, so the read returns 2 and sets the end
    // flag.
    FileSeek(f, 4, kSeekStart);
    EXPECT_EQ(FileRead(f, buf, sizeof buf), 2);
    EXPECT_TRUE(FileEOF(f));
    // Offset 5 holds 'b'; the seek clears the end flag, and FileUngetc steps back one byte so the
    // same 'b' reads again.
    FileSeek(f, -1, kSeekEnd);
    EXPECT_FALSE(FileEOF(f));
    EXPECT_EQ(FileGetc(f), 'b');
    FileUngetc(f);
    EXPECT_EQ(FileGetc(f), 'b');
    // After the second FileGetc the position is 6; a target before the start lands at the end
    // instead of at 0, so FileTell gives 6.
    FileSeek(f, -100, kSeekCurrent);  // before the start lands at the end
    EXPECT_EQ(FileTell(f), 6);
    // Pack entries are read-only: writing returns 0 bytes and deleting fails.
    EXPECT_EQ(FileWrite(f, "x", 1), 0);
    FileClose(f);
    EXPECT_FALSE(FileDelete("both.txt"));
}

TEST_F(FileLayerTest, DiskTextModesDropCrBeforeLfAndWriteLf) {
    // Text reads drop a CR only when an LF follows: "x\r\ny\rz" becomes "x\ny\rz".
    EXPECT_EQ(Slurp("crlf_loose.txt", kFileReadText), "x\ny\rz");
    EXPECT_EQ(Slurp("crlf_loose.txt", kFileReadBinary), "x\r\ny\rz");
    ASSERT_TRUE(Write("user:notes.txt", "l1\nl2\n", kFileWriteText));
    EXPECT_EQ(ReadFile(mRoot + "/user/notes.txt"), "l1\nl2\n");
    ASSERT_TRUE(Write("user:notes.txt", "l3\n", kFileAppendText));
    EXPECT_EQ(Slurp("user:notes.txt"), "l1\nl2\nl3\n");
}

TEST_F(FileLayerTest, UserNamesAreRememberedAndForgottenOnDelete) {
    EXPECT_FALSE(FileExists("user:Bob.sav"));
    // The alias map keys are lower-case, so "user:Bob.sav" would be stored as "user:bob.sav".
    EXPECT_EQ(GetFileAliasMap().count("user:bob.sav"), 0u);  // a failed look-up stores nothing
    WriteFile(mRoot + "/user/bob.sav", "saved");
    EXPECT_TRUE(FileExists("user:bob.sav"));

    ASSERT_TRUE(Write("user:a/b/c.txt", "deep"));
    EXPECT_TRUE(fs::is_directory(mRoot + "/user/a/b"));
    fs::remove(mRoot + "/user/a/b/c.txt");
    // A successful Write remembers the name, so FileExists holds after the disk file is removed
    // and for any case of the name.
    EXPECT_TRUE(FileExists("USER:A/B/C.TXT"));  // remembered, whatever the case

    // Deleting by a differently cased name removes the disk file and the remembered name together.
    EXPECT_TRUE(FileDelete("user:Bob.sav"));
    EXPECT_FALSE(fs::exists(mRoot + "/user/bob.sav"));
    EXPECT_FALSE(FileExists("user:bob.sav"));
}

TEST_F(FileLayerTest, NamesLeavingTheirDataFolderAreRefused) {
    WriteFile(mRoot + "/outside.txt", "secret");
    // Parent climbs, absolute paths and backslash-led names are refused for reading, writing and
    // deleting under all three prefixes.
    for (const char* name : {"user:../outside.txt", "common:../outside.txt", "desktop:../outside.txt",
                             "user:a/../../outside.txt", "user:/etc/passwd", "common:\\x"}) {
        EXPECT_EQ(Slurp(name), "<missing>") << name;
        EXPECT_FALSE(Write(name, "overwritten")) << name;
        EXPECT_FALSE(FileDelete(name)) << name;
    }
    EXPECT_EQ(ReadFile(mRoot + "/outside.txt"), "secret");
    WriteFile(mRoot + "/desktop/d.txt", "d");
    EXPECT_EQ(Slurp("desktop:d.txt"), "d");
    // The desktop folder can be read, but deleting from it is refused.
    EXPECT_FALSE(FileDelete("desktop:d.txt"));
}

TEST_F(FileLayerTest, FailedWriteLeavesNoRememberedName) {
    fs::create_directories(mRoot + "/user/taken.txt");  // a folder where the file would go
    EXPECT_FALSE(Write("user:taken.txt", "x"));
    EXPECT_FALSE(FileExists("user:taken.txt"));
    // Asking where a name would be written does not make it exist either.
    EXPECT_EQ(std::string(NativePathOf("user:None.txt").CStr()), mRoot + "/user/none.txt");
    EXPECT_FALSE(FileExists("user:none.txt"));
}

TEST_F(FileLayerTest, ReadOnlyUserFileIsReadable) {
    WriteFile(mRoot + "/user/locked.txt", "ro");
    chmod((mRoot + "/user/locked.txt").c_str(), 0444);
    EXPECT_TRUE(FileExists("user:locked.txt"));
    EXPECT_EQ(Slurp("user:locked.txt"), "ro");
}

TEST_F(FileLayerTest, FilteredUserNameCannotBeRead) {
    WriteFile(mRoot + "/user/secret.txt", "s");
    // secret.txt is filtered for reading even in the user folder, yet writing it succeeds.
    EXPECT_EQ(Slurp("user:secret.txt"), "<missing>");
    EXPECT_TRUE(Write("user:secret.txt", "t"));
}

TEST_F(FileLayerTest, NativeNamesAreNeverRemembered) {
    EXPECT_EQ(Slurp("::final.txt").substr(0, 10), "hidden.txt");
    // A native name is opened only if the file is already on disk, even for writing.
    EXPECT_FALSE(Write("::fresh.txt", "x"));  // must exist even for writing
    WriteFile(mRoot + "/&1,4", "amp");
    // "&1,4" reaches the file on disk through the "::" prefix rather than being read as a
    // memory-file name.
    EXPECT_EQ(Slurp("::&1,4"), "amp");  // a native path never reads as a memory alias
    for (const auto& entry : GetFileAliasMap()) EXPECT_NE(entry.first.CStr()[0], ':') << entry.first.CStr();
}

TEST_F(FileLayerTest, ListFilesWalksOnePrefix) {
    WriteFile(mRoot + "/user/x.xml", "x");
    WriteFile(mRoot + "/user/dir/y.xml", "y");
    // Files written after SetUp are listed only after the file system is scanned again.
    ClearFileAliases();
    InitFileSystem();
    auto list = [](const char* prefix, bool sub) {
        std::string out;
        TString name;
        while (ListFiles(TString(prefix), &name, sub)) out += std::string(name.CStr()) + " ";
        return out;
    };
    // Without subfolders "user:dir/y.xml" is left out; with them, names come back in the order
    // shown.
    EXPECT_EQ(list("user:", false), "user:x.xml ");
    EXPECT_EQ(list("user:", true), "user:dir/y.xml user:x.xml ");
    EXPECT_EQ(list("scripts/", true), "scripts/a.lua ");
}

TEST_F(FileLayerTest, FileGetsKeepsLineEndsAndDropsUnendedLastLine) {
    WriteFile(mRoot + "/user/lines.txt", "one\ntwo\r\nlast");
    TFile* f = FileOpen("user:lines.txt", kFileReadBinary);
    ASSERT_NE(f, nullptr);
    char buf[8];
    char* end = FileGets(f, buf, sizeof buf);
    ASSERT_NE(end, nullptr);
    // A line ends at an LF or a CR and keeps that character; the return value points at the
    // terminating NUL (buf + 4 for "one\n").
    EXPECT_STREQ(buf, "one\n");
    EXPECT_EQ(end, buf + 4);
    ASSERT_NE(FileGets(f, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "two\r");
    // A size of 3 reads at most 2 characters, so "last" arrives as "la" and then "st".
    ASSERT_NE(FileGets(f, buf, 3), nullptr);
    EXPECT_STREQ(buf, "\n");
    ASSERT_NE(FileGets(f, buf, 3), nullptr);  // the size bounds the line
    EXPECT_STREQ(buf, "la");
    // The unended "st" is still copied into buf, but the call returns nullptr.
    EXPECT_EQ(FileGets(f, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "st");
    FileClose(f);
}

TEST_F(FileLayerTest, BuiltInCursorIsAFileAfterStart) {
    TFile* f = FileOpen("__SystemCursor__.png", kFileReadBinary);
    ASSERT_NE(f, nullptr);
    char magic[4];
    EXPECT_EQ(FileRead(f, magic, 4), 4);
    // Only bytes 1 to 3 are compared, the letters of the PNG signature.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    FileClose(f);
}

TEST_F(FileLayerTest, MemoryFilesReadAndUnregister) {
    static const char kBlock[] = "m\r\nem";
    // Registered under a mixed-case name and found by its lower-case form; the block is the 5
    // bytes before the literal's NUL.
    RegisterMemoryFile("Built/In.bin", kBlock, 5);
    EXPECT_EQ(Slurp("built/in.bin"), "m\r\nem");
    EXPECT_EQ(Slurp("built/in.bin", kFileReadText), "m\nem");
    // Memory files cannot be opened for writing; deleting one unregisters it.
    EXPECT_EQ(FileOpen("built/in.bin", kFileWriteBinary), nullptr);
    TFile* f = FileOpen("built/in.bin", kFileReadBinary);
    char buf[5];
    EXPECT_EQ(FileRead(f, buf, 5), 5);
    EXPECT_TRUE(FileEOF(f));  // at once after the last byte
    FileClose(f);
    EXPECT_TRUE(FileDelete("built/in.bin"));
    EXPECT_FALSE(FileExists("built/in.bin"));
}

// A pack whose index is broken or points outside the file registers nothing.
TEST_F(FileLayerTest, DamagedPacksAreRefused) {
    std::string good = ReadFile(mRoot + "/assets/b.nbp");
    ASSERT_GT(good.size(), 30u);
    std::string outside = good;
    outside[8 + 1 + 8 + 4] = '\x7f';  // size of the first entry ("both.txt")
    std::string truncated = good.substr(0, 20);
    std::string manyEntries = good;
    manyEntries[7] = '\x10';
    // Each damaged copy goes into an emptied alias map and must register none of its entries; the
    // unchanged copy then shows the same path registers them.
    for (const std::string* bytes : {&outside, &truncated, &manyEntries}) {
        ClearFileAliases();
        WriteFile(mRoot + "/assets/z.nbp", *bytes);
        OpenPackFile("::assets/z.nbp", GetFileAliasMap());
        EXPECT_FALSE(FileExists("both.txt"));
        EXPECT_FALSE(FileExists("crlf.txt"));
    }
    ClearFileAliases();
    WriteFile(mRoot + "/assets/z.nbp", good);
    OpenPackFile("::assets/z.nbp", GetFileAliasMap());
    EXPECT_EQ(Slurp("both.txt"), "from b");
}

// The command-line tool writes the same packs the tests build in-process.
TEST_F(FileLayerTest, MkpackToolWritesAReadablePack) {
    std::string tool = testharness::BinDir() + "/mkpack";
    // Skipped rather than failed when the tool was not built.
    if (!fs::exists(tool)) GTEST_SKIP() << "mkpack is not built";
    std::string source = testharness::DataDir() + "/files/pack_b";
    auto run = [&](const std::string& args) {
        // std::system returns a wait status; stderr is discarded, and -1 marks a run that did not
        // exit normally.
        int status = std::system((tool + " " + args + " 2>/dev/null").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Exit codes: 2 without arguments, 1 for a missing source folder (leaving no output), 0 on
    // success with output byte-identical to BuildPackFile's.
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("'" + mRoot + "/no such folder' '" + mRoot + "/x.nbp'"), 1);
    EXPECT_FALSE(fs::exists(mRoot + "/x.nbp"));
    ASSERT_EQ(run("'" + source + "' '" + mRoot + "/assets/c.nbp'"), 0);
    EXPECT_EQ(ReadFile(mRoot + "/assets/c.nbp"), ReadFile(mRoot + "/assets/b.nbp"));
}

}  // namespace
