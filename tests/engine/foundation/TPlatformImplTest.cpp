#include <gtest/gtest.h>
#include <malloc.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Module.h"
#include "tests/harness/TestHarness.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class PlatformImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        mOldFolder = cwd;
        mImpl = CreatePlatformImpl(nullptr, nullptr, "", 1, true);
    }
    void TearDown() override {
        delete mImpl;
        ClearSettings();
        ASSERT_EQ(chdir(mOldFolder.c_str()), 0);
    }
    TPlatformImpl* mImpl = nullptr;
    std::string mOldFolder;
};

}  // namespace

TEST_F(PlatformImplTest, FoldersAndNames) {
    std::string module = win::GetModuleFolder();
    EXPECT_EQ(std::string(mImpl->GetModuleFolder()), module);
    EXPECT_EQ(std::string(mImpl->GetAssetsFolder()), module + "assets/");
    EXPECT_EQ(std::string(mImpl->GetStartupFolder()), mOldFolder);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd) + "/", module);  // relative paths now start beside the program
    // The class name is the lower-cased path without separators.
    std::string name = GetWindowClassName().CStr();
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_NE(name.find("bintest_cindrel_foundation_WNDCLASS"), std::string::npos);
    EXPECT_STREQ(mImpl->GetVersion().CStr(), "1.0.0.0");
    EXPECT_STREQ(mImpl->GetGameName().CStr(), "Verdalune");
}

TEST_F(PlatformImplTest, DataFoldersUnderPublisherAndGame) {
    std::string data = getenv("XDG_DATA_HOME");
    char buf[kFolderSize];
    ASSERT_TRUE(mImpl->GetDataFolder(0x1A, buf, "Verdalune", sizeof buf));
    EXPECT_EQ(std::string(buf), data + "/Nimbrel/Verdalune/");
    EXPECT_TRUE(IsFolder(data + "/Nimbrel/Verdalune"));

    SetSetting(Setting("publisher"), "Other");
    ASSERT_TRUE(mImpl->GetDataFolder(0x23, buf, "Verdalune", sizeof buf));
    EXPECT_EQ(std::string(buf), std::string(getenv("XDG_STATE_HOME")) + "/Other/Verdalune/");
    // Folders made for user data are the user's alone.
    for (std::string made : {data + "/Nimbrel", data + "/Nimbrel/Verdalune", std::string(buf)}) {
        struct stat st {};
        ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }

    // Names that would leave the data folder are refused and the buffer kept.
    for (const char* publisher : {"../escape", "a/b", "..", ""}) {
        SetSetting(Setting("publisher"), publisher);
        strcpy(buf, "unchanged");
        EXPECT_FALSE(mImpl->GetDataFolder(0x1A, buf, "Verdalune", sizeof buf)) << publisher;
        EXPECT_STREQ(buf, "unchanged");
    }
    SetSetting(Setting("publisher"), "Nimbrel");
    EXPECT_FALSE(mImpl->GetDataFolder(0x1A, buf, "Verdalune", 8));  // does not fit

    // The desktop is named, not made.
    std::string desktop = testharness::TestDir() + "/no-desktop";
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    ASSERT_TRUE(mImpl->GetDataFolder(0, buf, "Verdalune", sizeof buf));
    EXPECT_EQ(std::string(buf), desktop + "/");
    EXPECT_FALSE(IsFolder(desktop));
}

// A software GL driver records each frame's primitives in 64 KB blocks,
// tens of megabytes a frame, and frees them all once the frame is drawn.
// Memory freed that way stays with the process: the next frame's blocks do
// not fault in fresh pages.
TEST_F(PlatformImplTest, MemoryFreedByAFrameIsReusedWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#endif
#endif
    constexpr size_t kBlock = 64 * 1024 + 16, kBlocks = 480;  // about 30 MB
    auto frame = [&] {
        std::vector<char*> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char*>(malloc(kBlock)));
            memset(blocks.back(), int(i), kBlock);
        }
        for (char* block : blocks) free(block);
    };
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return long(usage.ru_minflt);
    };
    frame();
    const long before = faults();
    frame();
    const long pages = long(kBlock * kBlocks / size_t(sysconf(_SC_PAGESIZE)));
    EXPECT_LT(faults() - before, pages / 10) << "of " << pages << " pages";
    // The frames' 30 MB stay free in the heap (the platform keeps its top untrimmed); handed back,
    // so that a later test of this process meets the heap as it was.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

TEST_F(PlatformImplTest, SetupKeepsTheProgramFolderWhenNoDataFolderCanBeHad) {
    SetSetting(Setting("publisher"), "../escape");
    mImpl->SetupDirectories("Verdalune");
    std::string module = win::GetModuleFolder();
    module.pop_back();
    EXPECT_EQ(std::string(mImpl->GetUserFolder()), module);
    EXPECT_EQ(std::string(mImpl->GetCommonFolder()), module);
}

// A data folder that cannot be made (a file stands in its place, or in the
// place of the publisher's folder above it) is still the folder named: what
// the game keeps fails there, and is told, rather than going beside the
// program.
TEST_F(PlatformImplTest, AFolderThatCannotBeMadeIsStillTheOneNamed) {
    const std::string oldData = getenv("XDG_DATA_HOME");
    const std::string data = testharness::TestDir() + "/odd-data";
    const std::string game = data + "/Nimbrel/Verdalune";
    for (const std::string& blocked : {game, data + "/Nimbrel"}) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(std::filesystem::path(blocked).parent_path());
        ASSERT_TRUE(testharness::WriteFile(blocked, "a file, not a folder"));
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        char buf[kFolderSize] = "unchanged";
        EXPECT_FALSE(mImpl->GetDataFolder(0x1A, buf, "Verdalune", sizeof buf)) << blocked;
        EXPECT_EQ(std::string(buf), game + "/") << blocked;
        mImpl->SetupDirectories("Verdalune");
        EXPECT_EQ(std::string(mImpl->GetUserFolder()), game) << blocked;
        EXPECT_TRUE(std::filesystem::is_regular_file(blocked)) << blocked;
    }
    setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    std::filesystem::remove_all(data);
}
