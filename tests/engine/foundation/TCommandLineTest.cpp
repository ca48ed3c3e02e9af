/*
 * Checks the readers of command-line switches against tables of input lines: the working folder
 * after -wd=, the word after --cheat, a hexadecimal window handle after -wnd=, and the key=value
 * pairs after options= that land in the settings store. Each row pairs a line with what the reader
 * should give, and the line is streamed into the failure message so a failing row names itself.
 * The options test clears the shared settings store before each row and after the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/TCommandLine.h"
#include "engine/foundation/TSettings.h"

TEST(CommandLine, WorkingFolder) {
    struct Case {
        const char* line;
        const char* folder;
    };
    // A quoted value may hold blanks and ends at the closing quote or, when unterminated, at the
    // end of the line; an unquoted value ends at the first blank. An empty value and an absent
    // switch both read as an empty string.
    const Case cases[] = {
        {"-wd=/games/verdalune -x", "/games/verdalune"},
        {"-x -wd=\"/my games/verdalune\" -y", "/my games/verdalune"},
        {"-wd=\"/unterminated folder", "/unterminated folder"},
        {"-wd=/at/the/end", "/at/the/end"},
        {"-wd=", ""},
        {"no switch here", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(ReadWorkingFolderSwitch(c.line).CStr(), c.folder) << c.line;
    // A value far beyond any fixed buffer is read whole.
    std::string longFolder(10000, 'a');
    // 10000 letters plus the leading '/' give 10001 characters.
    EXPECT_EQ(ReadWorkingFolderSwitch(("-wd=/" + longFolder).c_str()).Length(), 10001);
}

TEST(CommandLine, CheatCode) {
    struct Case {
        const char* line;
        bool found;
        const char* code;
    };
    const Case cases[] = {
        {"--cheat ABCDEF -x", true, "ABCDEF"},
        {"-a --cheat=XYZ", true, "XYZ"},  // any one separator is skipped
        {"--cheat  two", true, ""},       // the second blank ends the word
        {"--cheat", false, ""},           // nothing after the switch
        {"--chea x", false, ""},
    };
    for (const Case& c : cases) {
        TString code;
        // The code is only compared when the switch was found; on a miss nothing is checked about
        // it.
        EXPECT_EQ(ReadCheatCode(c.line, &code), c.found) << c.line;
        if (c.found) {
            EXPECT_STREQ(code.CStr(), c.code) << c.line;
        }
    }
}

TEST(CommandLine, ExternalWindow) {
    // h starts nonzero, so the later reads that expect 0 show that the reader wrote it.
    uintptr_t h = 1;
    EXPECT_FALSE(ReadExternalWindowSwitch("-x", &h));
    // Hex digits of either case are read up to the blank, so 1a2B becomes 0x1a2B.
    ASSERT_TRUE(ReadExternalWindowSwitch("-wnd=1a2B -x", &h));
    EXPECT_EQ(h, 0x1a2Bu);
    // A value with no hex digit still counts as found, with handle 0.
    ASSERT_TRUE(ReadExternalWindowSwitch("-wnd=zz", &h));
    EXPECT_EQ(h, 0u);
    ASSERT_TRUE(ReadExternalWindowSwitch("-wnd=123456789abcdef0123", &h));
    EXPECT_EQ(h, 0u);  // too long for a handle
}

TEST(CommandLine, OptionsPairs) {
    struct Case {
        const char* line;
        int stored;
        std::vector<std::pair<const char*, const char*>> expect;
        std::vector<const char*> absent;
    };
    // Pairs are split on '&', so a value may hold blanks while another '&' follows ("1 b=2"), but
    // the last pair ends at the first blank. A blank right after the switch stores nothing, and a
    // pair without '=' stops the read, so the a=1 after it is lost too. A repeated key is stored
    // again and the later value wins.
    const Case cases[] = {
        {"options=a=1&b=2 -x c=3", 2, {{"a", "1"}, {"b", "2"}}, {"c", "-x c"}},
        {"options=a=1 b=2", 1, {{"a", "1"}}, {"b"}},
        {"options=a=1 b=2&c=3", 2, {{"a", "1 b=2"}, {"c", "3"}}, {"b"}},
        {"options= a=1", 0, {}, {"a"}},
        {"options=novalue&a=1", 0, {}, {"novalue", "a"}},
        {"options=a=1&a=2", 2, {{"a", "2"}}, {}},
        {"options=a=&b=x", 2, {{"a", ""}, {"b", "x"}}, {}},
        {"nothing", 0, {}, {}},
    };
    for (const Case& c : cases) {
        ClearSettings();
        // The count returned is of pairs written, so a repeated key counts each time.
        EXPECT_EQ(ApplyOptionsSwitch(c.line), c.stored) << c.line;
        for (auto& kv : c.expect) {
            EXPECT_TRUE(HasSettingByName(kv.first)) << c.line << " " << kv.first;
            EXPECT_STREQ(GetSettingByName(kv.first).CStr(), kv.second) << c.line;
        }
        for (const char* k : c.absent) EXPECT_FALSE(HasSettingByName(k)) << c.line << " " << k;
    }
    ClearSettings();
}
