/*
 * Checks the foundation platform helpers by what they return: TColor's byte packing and clamping,
 * TRandom against fixed reference draws, the 16-character computer identifier built from adapter
 * bytes or a machine-id file, the Windows-version rule and GUID text. The computer-id test
 * redirects the network-class folder and machine-id path through testing hooks and resets both to
 * null at its end, so later tests read the machine's own sources again.
 */
#include <gtest/gtest.h>

#include "engine/foundation/TCollate.h"
#include "engine/foundation/TPlatformUtils.h"
#include "platform/win32/Win32Guid.h"
#include "tests/harness/TestHarness.h"

TEST(TColor, PackingAndBytes) {
    TColor c(255, 0, 0, 128);
    // Value packs alpha in the top byte, then red, green and blue: alpha 128 is 0x80 and red 255
    // is 0xFF.
    EXPECT_EQ(c.Value(), 0x80FF0000u);
    EXPECT_EQ(c.GetRed(), 255);
    EXPECT_EQ(c.GetAlpha(), 128);
    // Float channels scale by 255; green 0.5 gives 0x7F, so 127.5 is truncated rather than
    // rounded.
    EXPECT_EQ(TColor(TVec4(1.0f, 0.5f, 0.0f, 1.0f)).Value(), 0xFFFF7F00u);
    c.SetGreen(0x12);
    c.SetAlpha(0);
    // Setters replace one byte and leave the others: green 0x12 and alpha 0 turn 0x80FF0000 into
    // 0x00FF1200.
    EXPECT_EQ(c.Value(), 0x00FF1200u);
}

// Out-of-range floats are clamped to 0..1 before scaling, so 1.5, 2.0 and 3.0 give 0xFF and
// negatives give 0x00.
TEST(TColor, ChannelsOutsideTheUnitRangeAreClamped) {
    struct Case {
        TVec4 rgba;
        uint32_t want;
    } cases[] = {
        {TVec4(1.5f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u},   // over-bright is full, not a wrapped byte
        {TVec4(-0.5f, 2.0f, 0.5f, 3.0f), 0xFF00FF7Fu},  // below 0 is 0
        {TVec4(1.0f, 1.0f, 1.0f, -1.0f), 0x00FFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(TColor(c.rgba).Value(), c.want);
}

TEST(TRandom, ReferenceSequence) {
    // The published MT19937 test vector for init_by_array {0x123, 0x234,
    // 0x345, 0x456}.
    TRandom r;
    const uint32_t init[4] = {0x123, 0x234, 0x345, 0x456};
    r.SeedByArray(init, 4);
    const uint32_t first[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t want : first) EXPECT_EQ(r.Next(), want);
    // Five draws are checked above and 994 are skipped here, so the next call returns the
    // thousandth number.
    for (int i = 5; i < 999; ++i) r.Next();
    EXPECT_EQ(r.Next(), 3460025646u);  // the thousandth number

    // init_genrand(5489), the standard default seed, starts with 3499211612.
    r.Seed(5489);
    EXPECT_EQ(r.Next(), 3499211612u);
    // Seeding in the constructor matches calling Seed afterwards.
    TRandom seeded(5489);
    EXPECT_EQ(seeded.Next(), 3499211612u) << "seeded as made";
    // Two default generators agree.
    TRandom a, b;
    // 700 draws pass the 624-word state of MT19937, so the two generators also agree after that
    // state is regenerated.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(a.Next(), b.Next());
}

TEST(ComputerId, FromAdapterAndStable) {
    const uint8_t bytes[8] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x77, 0x88};
    TString id = ComputerIdFromBytes(bytes);
    ASSERT_EQ(id.Length(), 16);
    // Even positions stay within '@' plus 0 to 31 and odd positions within 'B' plus 0 to 14, so
    // every character is printable.
    for (int i = 0; i < 16; ++i) {
        unsigned char c = (unsigned char)id[i];
        if (i % 2 == 0) {
            EXPECT_GE(c, 0x40);
            EXPECT_LE(c, 0x5F);
        } else {
            EXPECT_GE(c, 0x42);
            EXPECT_LE(c, 0x50);
        }
    }
    // Bytes 6 and 7 are replaced by bytes 3 and 4.
    const uint8_t other[8] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x00, 0x00};
    EXPECT_EQ(ComputerIdFromBytes(other), id);
    // x = 0x00 ^ 0x1A = 0x1A: '@' + 26, 'B' + 0 + 0.
    EXPECT_EQ(id[0], char(0x40 + 0x1A));
    EXPECT_EQ(id[1], 'B');
}

TEST(ComputerId, WithoutAdapterUsesMachineId) {
    std::string dir = testharness::TestDir();
    // Pointing the network-class folder at a missing directory leaves no adapter, so the
    // identifier comes from the machine-id file.
    win::SetNetClassFolderForTesting((dir + "/nonet").c_str());
    testharness::WriteFile(dir + "/machine-id", "0123456789abcdeffedcba9876543210\n");
    SetMachineIdPathForTesting((dir + "/machine-id").c_str());
    TString a = GetComputerId();
    TString b = GetComputerId();
    EXPECT_EQ(a.Length(), 16);
    EXPECT_EQ(a, b);  // the same on every run
    // Changing one hex digit of the machine id changes the identifier.
    testharness::WriteFile(dir + "/machine-id", "1123456789abcdeffedcba9876543210\n");
    EXPECT_NE(GetComputerId(), a);

    // A broken identifier file: still 16 characters, from a fresh GUID.
    testharness::WriteFile(dir + "/machine-id", "not hex\n");
    EXPECT_EQ(GetComputerId().Length(), 16);

    // With an adapter, its address decides.
    testharness::WriteFile(dir + "/net/eth0/address", "00:1a:2b:3c:4d:5e\n");
    // Once an adapter's address is found it takes precedence over the machine-id file; its six
    // bytes, padded with two zeros, give the same identifier as ComputerIdFromBytes.
    win::SetNetClassFolderForTesting((dir + "/net").c_str());
    const uint8_t bytes[8] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0, 0};
    EXPECT_EQ(GetComputerId(), ComputerIdFromBytes(bytes));
    // Null restores the real folder and path, so later tests see the machine's own identifier.
    win::SetNetClassFolderForTesting(nullptr);
    SetMachineIdPathForTesting(nullptr);
}

TEST(PlatformUtils, VersionRuleAndGuidText) {
    struct Case {
        uint32_t major, minor;
        bool atLeast61;
    };
    // The rule holds from 6.1 upward, including 10.0 whose minor is below 1, and fails for 6.0 and
    // 5.1.
    const Case cases[] = {{6, 1, true}, {6, 2, true}, {6, 3, true}, {10, 0, true}, {5, 1, false}, {6, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionAtLeast61(c.major, c.minor), c.atLeast61) << c.major << "." << c.minor;
    // These take no arguments and are expected to report true wherever the tests run.
    EXPECT_TRUE(IsNewWindowsVersion());
    EXPECT_TRUE(IsWindowsVistaOrLater());
    EXPECT_TRUE(IsWindowsXPOrLater());

    TString g = CreateGuidString();
    ASSERT_EQ(g.Length(), 32);
    // The GUID text is 32 lowercase hex digits with no dashes or braces.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(isxdigit((unsigned char)g[i]) && !isupper((unsigned char)g[i]));
    EXPECT_NE(CreateGuidString(), g);
    // No collation library beside the test program: byte order.
    EXPECT_EQ(LoadCollateHandler(), nullptr);
}
