// Text conversions, data folders and folder enumeration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/foundation/TPathUtils.h"
#include "engine/foundation/TSettings.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;

namespace {

// Utf8ToUtf16 returns a pointer into one reused buffer, so the second call overwrites the first
// result in place. Callers must copy the text, as the u16string here does, before converting
// again. A shorter text after a longer one still ends at its own terminator, and an empty TString
// gives an empty result.
TEST(PathUtils, Utf8ToUtf16SharesOneBuffer) {
    const char16_t* first = Utf8ToUtf16("abcdefghij");
    const char16_t* second = Utf8ToUtf16("xyz");
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"xyz");
    EXPECT_EQ(std::u16string(Utf8ToUtf16(TString())), u"");
}

TEST(PathUtils, ConversionsRoundTripAndReplaceBrokenBytes) {
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBB";  // a, e acute, euro, sunflower
    std::u16string wide(Utf8ToUtf16(text));
    EXPECT_EQ(wide, u"a\u00E9\u20AC\U0001F33B");
    EXPECT_STREQ(Utf16ToUtf8(wide.c_str()).CStr(), text);
    // 0xFF can never start a UTF-8 sequence, so it becomes U+FFFD while the letters on either side
    // are kept.
    EXPECT_EQ(std::u16string(Utf8ToUtf16("x\xFFy")), u"x\uFFFDy");
    // 0xD800 is a high surrogate followed by an ordinary letter, so it has no partner, and it
    // converts to the three UTF-8 bytes of U+FFFD.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    // The expected literal is split in two so that the hex escape ends before 'b'; written as one
    // literal, "\xBDb" would be read as a single longer escape.
    EXPECT_STREQ(Utf16ToUtf8(lone).CStr(),
                 "a\xEF\xBF\xBD"
                 "b");
}

// A relative path is joined to the working directory and its "." and ".." steps are resolved, so
// "a/./b/../c.txt" becomes cwd + "/a/c.txt". A trailing separator is dropped, and an empty path
// stays empty.
TEST(PathUtils, FullPathIsAbsoluteAndNormalised) {
    std::string cwd = fs::current_path().string();
    EXPECT_STREQ(GetFullPath("a/./b/../c.txt").CStr(), (cwd + "/a/c.txt").c_str());
    EXPECT_STREQ(GetFullPath("/x/y/").CStr(), "/x/y");
    EXPECT_STREQ(GetFullPath("").CStr(), "");
}

// TearDown clears settings so that the "publisher" value set in one test does not change folder
// names in the next. Home() is the home folder expected under the per-test directory.
class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { ClearSettings(); }
    std::string Home() { return testharness::TestDir() + "/home"; }
};

TEST_F(DataFolderTest, PerUserAndAllUsersFolders) {
    char out[512];
    // 0 means success. The per-user folder sits under .local/share with the default publisher name
    // and is created by the call; setting a publisher and passing true moves it to .local/state.
    ASSERT_EQ(GetUserDataFolder(false, "Game", out, sizeof out), 0);
    EXPECT_STREQ(out, (Home() + "/.local/share/Nimbrel/Game/").c_str());
    EXPECT_TRUE(fs::is_directory(out));

    SetSetting(Setting("publisher"), "Studio");
    ASSERT_EQ(GetUserDataFolder(true, "Game", out, sizeof out), 0);
    EXPECT_STREQ(out, (Home() + "/.local/state/Studio/Game/").c_str());
    EXPECT_TRUE(fs::is_directory(out));

    // A null name or a null output buffer returns -1.
    EXPECT_EQ(GetUserDataFolder(false, nullptr, out, sizeof out), -1);
    EXPECT_EQ(GetUserDataFolder(false, "Game", nullptr, 10), -1);
}

// When the buffer is too short, the call returns the length the full path needs (expected.size(),
// with no terminator counted) and creates no folder, so a caller can size a buffer and call again.
TEST_F(DataFolderTest, ShortBufferGivesNeededLengthAndCreatesNothing) {
    char out[10];
    std::string expected = Home() + "/.local/share/Nimbrel/Other/";
    EXPECT_EQ(GetUserDataFolder(false, "Other", out, sizeof out), static_cast<int>(expected.size()));
    EXPECT_FALSE(fs::exists(Home() + "/.local/share/Nimbrel"));
}

// Unlike GetUserDataFolder, the needed length here includes the terminator: "/Desktop" is 8
// characters, hence Home().size() + 9. A short buffer is still filled with the first 7 characters
// and a terminator.
TEST_F(DataFolderTest, DesktopFolder) {
    char out[512];
    ASSERT_EQ(GetSpecialFolder(out, sizeof out), 0);
    EXPECT_STREQ(out, (Home() + "/Desktop").c_str());
    char small[8];
    EXPECT_EQ(GetSpecialFolder(small, sizeof small), static_cast<int>(Home().size() + 9));
    EXPECT_EQ(std::string(small), (Home() + "/Desktop").substr(0, 7));
    EXPECT_EQ(GetSpecialFolder(nullptr, 10), -1);
}

// Without an isFolder pointer, Next yields files only, so a folder that holds only subfolders
// yields nothing. With the pointer, folders are listed too and flagged. A missing folder returns
// false at once.
TEST(DirIterator, FilesOnlyOrFilesAndFolders) {
    std::string dir = testharness::TestDir() + "/listing";
    fs::create_directories(dir + "/only_dirs/a");
    fs::create_directories(dir + "/only_dirs/b");
    testharness::WriteFile(dir + "/mixed/f1.txt", "1");
    testharness::WriteFile(dir + "/mixed/f2.txt", "2");
    fs::create_directories(dir + "/mixed/sub");

    TString name;
    TDirIterator onlyDirs((dir + "/only_dirs").c_str());
    EXPECT_FALSE(onlyDirs.Next(name));

    std::set<std::string> files, all;
    TDirIterator it((dir + "/mixed/").c_str());  // a trailing separator is fine
    while (it.Next(name)) files.insert(name.CStr());
    EXPECT_EQ(files, (std::set<std::string>{"f1.txt", "f2.txt"}));

    // Start reuses the same iterator. Once the listing ends, further Next calls keep returning
    // false.
    it.Start((dir + "/mixed").c_str());
    bool isFolder = false;
    while (it.Next(name, &isFolder)) all.insert(std::string(name.CStr()) + (isFolder ? "/" : ""));
    EXPECT_EQ(all, (std::set<std::string>{"f1.txt", "f2.txt", "sub/"}));
    EXPECT_FALSE(it.Next(name, &isFolder));

    TDirIterator missing((dir + "/nope").c_str());
    EXPECT_FALSE(missing.Next(name, &isFolder));
}

}  // namespace
