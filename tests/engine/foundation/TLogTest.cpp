#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/foundation/TLog.h"
#include "tests/harness/TestHarness.h"

namespace {

long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// Restores "no log" so other tests in this program are not affected.
struct LogReset {
    ~LogReset() { InitLog(nullptr); }
};

}  // namespace

TEST(Log, NothingIsWrittenBeforeInit) {
    // The harness gives a fresh process state only per program; a log never
    // started must leave no file anywhere we can see.
    if (GetLogPath().Length() != 0) GTEST_SKIP() << "log already started in this process";
    Log("dropped %d", 1);
    EXPECT_EQ(GetLogPath().Length(), 0);
}

TEST(Log, InitRemovesOldLogAndCreatesFolder) {
    LogReset reset;
    std::string folder = testharness::TestDir() + "/data";
    ASSERT_TRUE(testharness::WriteFile(folder + "/logfile.txt", "old contents that must go\n"));
    InitLog(folder.c_str());
    EXPECT_EQ(std::string(GetLogPath().CStr()), folder + "/logfile.txt");
    EXPECT_EQ(FileSize(folder + "/logfile.txt"), -1);
    Log("hello %s", "world");
    std::string text = testharness::ReadFile(folder + "/logfile.txt");
    ASSERT_EQ(text.size(), 24u + 2 + 11 + 1);
    EXPECT_EQ(text.substr(24), ": hello world\n");

    std::string fresh = testharness::TestDir() + "/newfolder";
    InitLog(fresh.c_str());
    Log("x");
    EXPECT_GT(FileSize(fresh + "/logfile.txt"), 0);
}

TEST(Log, WrapsPast102400AndKeepsOldBytes) {
    LogReset reset;
    std::string folder = testharness::TestDir();
    InitLog(folder.c_str());
    std::string path = folder + "/logfile.txt";
    // Each line is 24 (time) + 2 + 998 + 1 = 1025 bytes: after 100 lines the
    // position is exactly 102500 > 102400. Use 1024-byte lines to land on
    // 102400 exactly after 100 lines.
    std::string body(997, 'a');
    for (int i = 0; i < 100; ++i) Log("%s", body.c_str());
    ASSERT_EQ(FileSize(path), 102400);
    // Position exactly 102400: written there, no wrap yet.
    Log("%s", body.c_str());
    ASSERT_EQ(FileSize(path), 102400 + 1024);
    // Now above: the next line goes behind the banner at 51200.
    Log("NEWEST");
    EXPECT_EQ(FileSize(path), 102400 + 1024);  // never truncated
    std::string text = testharness::ReadFile(path);
    EXPECT_EQ(text.compare(51200, strlen(kLogWrapBanner), kLogWrapBanner), 0);
    size_t newest = 51200 + strlen(kLogWrapBanner) + 24;
    EXPECT_EQ(text.substr(newest, 9), ": NEWEST\n");
    // Old bytes behind the newest line remain.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text[newest + 9 + 10], 'a');
}

TEST(Log, ALineThatCannotBeWrittenLeavesNoHoleAndIsCounted) {
    LogReset reset;
    std::string folder = testharness::TestDir() + "/full";
    InitLog(folder.c_str());
    std::string path = folder + "/logfile.txt";
    Log("first");
    const long before = FileSize(path);
    std::string big(400, 'x');
    {
        // Room for a part of a line only, as on a disk that is nearly full.
        testharness::FileSizeLimit full((unsigned long)(before + 20));
        Log("%s", big.c_str());
        Log("%s", big.c_str());
        EXPECT_EQ(FileSize(path), before);  // no part of a line is left
    }
    Log("after");
    std::string text = testharness::ReadFile(path);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.find('x'), std::string::npos);
    // The next line that fits says how many went before it.
    const std::string lost = ": Log: 2 lines before this one could not be written\n";
    ASSERT_EQ(text.size(), size_t(before) + 24 + lost.size() + 24 + 8) << text;
    EXPECT_EQ(text.substr(size_t(before) + 24, lost.size()), lost);
    EXPECT_EQ(text.substr(text.size() - 8), ": after\n");
    // The log is the user's alone.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
