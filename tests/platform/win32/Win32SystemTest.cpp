// Time, rand, folders, modules, GUIDs, adapters and version answers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Guid.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Rand.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Version.h"
#include "tests/harness/TestHarness.h"

using namespace win;

// The difference is taken as an unsigned DWORD, so a wrap of timeGetTime between the two reads
// still gives the elapsed milliseconds; 19 leaves one millisecond of slack.
TEST(Win32Time, ClockAdvancesAndPeriodsBalance) {
    DWORD a = timeGetTime();
    Sleep(20);
    DWORD b = timeGetTime();
    EXPECT_GE(DWORD(b - a), 19u);
    // A period of 0 is refused, and ending a period never begun fails; each begin adds one request
    // for that period, counted by TimerPeriodRequests, and each matching end removes one.
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(7), TIMERR_NOCANDO);  // never begun
    EXPECT_EQ(timeBeginPeriod(7), TIMERR_NOERROR);
    EXPECT_EQ(TimerPeriodRequests(7), 1);
    EXPECT_EQ(timeEndPeriod(7), TIMERR_NOERROR);
    EXPECT_EQ(TimerPeriodRequests(7), 0);
}

TEST(Win32Rand, RuntimeSequence) {
    // The runtime's generator: seed * 214013 + 2531011, bits 16..30.
    win::srand(1);
    // Traced for seed 1: 1 * 214013 + 2531011 = 2745024, shifted right 16 gives 41, which is below
    // 0x8000 and so unchanged by keeping 15 bits.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int want : expected) EXPECT_EQ(win::rand(), want);
    // Seeding again with the same value restarts the same sequence.
    win::srand(12345);
    int first = win::rand();
    win::srand(12345);
    EXPECT_EQ(win::rand(), first);
    // Every one of 1000 draws lies between 0 and kRandMax.
    for (int i = 0; i < 1000; ++i) {
        int v = win::rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRandMax);
    }
}

TEST(Win32Folders, SpecialFoldersFollowXdg) {
    std::string home = getenv("HOME");
    char buf[MAX_PATH];
    // CSIDL_APPDATA resolves under HOME, and the TRUE create flag makes the folder exist, which
    // stat then confirms.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buf, CSIDL_APPDATA, TRUE));
    EXPECT_EQ(std::string(buf), home + "/.local/share");
    struct stat st;
    EXPECT_EQ(stat(buf, &st), 0);  // created

    // CSIDL_COMMON_APPDATA follows XDG_STATE_HOME, with the trailing slash removed from the
    // answer.
    setenv("XDG_STATE_HOME", (testharness::TestDir() + "/state/").c_str(), 1);
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buf, CSIDL_COMMON_APPDATA, TRUE));
    EXPECT_EQ(std::string(buf), testharness::TestDir() + "/state");

    // A relative XDG value is ignored and the default under HOME is used.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buf, CSIDL_APPDATA, FALSE));
    EXPECT_EQ(std::string(buf), home + "/.local/share");

    // With XDG_DESKTOP_DIR unset, the desktop falls back to HOME/Desktop.
    unsetenv("XDG_DESKTOP_DIR");
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buf, CSIDL_DESKTOP, FALSE));
    EXPECT_EQ(std::string(buf), home + "/Desktop");

    // A folder id without a mapping fails.
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, buf, 0x05, FALSE));
}

TEST(Win32Folders, CurrentAndShortPaths) {
    char old[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof old, old), 0u);
    std::string dir = testharness::TestDir();
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    char now[4096];
    // On success the return is the path length without the terminating NUL.
    ASSERT_EQ(GetCurrentDirectoryA(sizeof now, now), dir.size());
    EXPECT_EQ(std::string(now), dir);
    // Too small: the size needed, nothing written.
    char tiny[4] = {'x', 0, 0, 0};
    // The return counts the NUL, one more than the success length, and tiny keeps its 'x', showing
    // nothing was copied.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), dir.size() + 1);
    EXPECT_EQ(tiny[0], 'x');
    EXPECT_FALSE(SetCurrentDirectoryA((dir + "/missing").c_str()));

    char shortPath[4096];
    // The short name of an existing path is the path itself; a missing path returns 0 and sets
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetShortPathNameA(dir.c_str(), shortPath, sizeof shortPath), dir.size());
    EXPECT_EQ(std::string(shortPath), dir);
    EXPECT_EQ(GetShortPathNameA((dir + "/missing").c_str(), shortPath, sizeof shortPath), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The previous folder is restored so later tests run from where they started.
    ASSERT_TRUE(SetCurrentDirectoryA(old));
}

TEST(Win32Module, PathAndLibraries) {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_NE(std::string(path).find("test_platform_win32"), std::string::npos);
    // The folder ends with a separator, since the program name is appended directly.
    EXPECT_EQ(GetModuleFolder() + "test_platform_win32", std::string(path));
    char small[5];
    // A 5-byte buffer receives four characters and a NUL; the return equals the buffer size and
    // the error is ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(strlen(small), 4u);

    // Backslashes become slashes and a .DLL ending, whatever its case, becomes .so; other endings
    // stay as they are.
    EXPECT_EQ(LibraryFileName("dir\\nbHarness.DLL"), "dir/nbHarness.so");
    EXPECT_EQ(LibraryFileName("plugin.nbmod"), "plugin.nbmod");

    EXPECT_EQ(LoadLibraryA((testharness::TestDir() + "/absent.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // A file that is not a library fails the same way.
    std::string junk = testharness::TestDir() + "/junk.so";
    ASSERT_TRUE(testharness::WriteFile(junk, "not a library"));
    EXPECT_EQ(LoadLibraryA(junk.c_str()), nullptr);

    // The libc path is fixed, so the rest is skipped on systems without it.
    HMODULE libc = LoadLibraryA("/lib/x86_64-linux-gnu/libc.so.6");
    if (!libc) GTEST_SKIP() << "no libc at the Debian path";
    EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
    EXPECT_EQ(GetProcAddress(libc, "no_such_export_here"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(libc));
}

TEST(Win32Guid, RandomVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        GUID g;
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&g);
        // Byte 6's high nibble carries version 4 and byte 8's top two bits are 10, the RFC 4122
        // variant.
        EXPECT_EQ(b[6] >> 4, 4);
        EXPECT_EQ(b[8] & 0xC0, 0x80);
        seen.insert(std::string(reinterpret_cast<const char*>(b), 16));
    }
    // 64 draws giving 64 distinct values is a loose check of randomness.
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_FAIL);
}

TEST(Win32Guid, AdaptersFromNetFolder) {
    std::string net = testharness::TestDir() + "/net";
    // lo is left out as loopback and dummy0 by its all-zero address, so only two adapters remain
    // and the size query asks for two entries.
    testharness::WriteFile(net + "/lo/address", "00:00:00:00:00:00\n");
    testharness::WriteFile(net + "/wlan0/address", "aa:bb:cc:dd:ee:ff\n");
    testharness::WriteFile(net + "/eth0/address", "01:02:03:04:05:06\n");
    testharness::WriteFile(net + "/dummy0/address", "00:00:00:00:00:00\n");
    SetNetClassFolderForTesting(net.c_str());

    DWORD size = 0;
    // A null buffer gets ERROR_BUFFER_OVERFLOW with the needed size written back.
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, 2 * sizeof(IP_ADAPTER_INFO));
    IP_ADAPTER_INFO info[2];
    ASSERT_EQ(GetAdaptersInfo(info, &size), ERROR_SUCCESS);
    // Sorted by name; loopback and all-zero addresses left out.
    EXPECT_STREQ(info[0].AdapterName, "eth0");
    EXPECT_EQ(info[0].Address[5], 6);
    // Only the first six address bytes are filled; the rest stay zero.
    EXPECT_EQ(info[0].Address[6], 0);
    // Entries are chained through Next inside the caller's array, and the last has a null Next.
    EXPECT_EQ(info[0].Next, &info[1]);
    EXPECT_STREQ(info[1].AdapterName, "wlan0");
    EXPECT_EQ(info[1].Next, nullptr);

    // A folder without adapters gives ERROR_NO_DATA, and nullptr restores the default folder.
    SetNetClassFolderForTesting((testharness::TestDir() + "/nonet").c_str());
    EXPECT_EQ(GetAdaptersInfo(info, &size), ERROR_NO_DATA);
    SetNetClassFolderForTesting(nullptr);
}

TEST(Win32Version, AnswersSevenAndCompiledResource) {
    // GetVersion packs the major version in the low byte and the minor in the next, here 6 and 1.
    EXPECT_EQ(GetVersion() & 0xFF, 6u);
    EXPECT_EQ((GetVersion() >> 8) & 0xFF, 1u);
    OSVERSIONINFOA info{};
    // GetVersionExA fails until dwOSVersionInfoSize holds the structure's size.
    EXPECT_FALSE(GetVersionExA(&info));  // size not set
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_STREQ(GetVersionResource().productName, "Verdalune");
}
