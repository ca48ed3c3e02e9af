#include <gtest/gtest.h>

#include "engine/foundation/TCipher.h"
#include "engine/foundation/TSettings.h"

namespace {
class Settings : public ::testing::Test {
protected:
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
};
}  // namespace

TEST_F(Settings, AbsentKeyGivesDefaultAndStaysAbsent) {
    EXPECT_STREQ(GetSetting("nothing", "dflt").CStr(), "dflt");
    EXPECT_FALSE(HasSetting("nothing"));
    SetSetting("empty", "");
    EXPECT_STREQ(GetSetting("empty", "dflt").CStr(), "");
    EXPECT_TRUE(HasSetting("empty"));
    SetSetting("k", "a");
    SetSetting("k", "b");
    EXPECT_STREQ(GetSetting("k").CStr(), "b");
    // Keys are case-sensitive.
    EXPECT_FALSE(HasSetting("K"));
}

TEST_F(Settings, BooleanIsIntegerNotZero) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {"2", true}, {"true", false}, {"", false}, {" 7", true}};
    for (const Case& c : cases) {
        SetSetting("flag", c.value);
        EXPECT_EQ(IsEnabled("flag"), c.on) << c.value;
    }
    EXPECT_FALSE(IsEnabled("absent"));
}

TEST_F(Settings, LegacyLineWrapSwitchesOnWhateverTheValue) {
    SetSetting("legacylinewrap", "0");
    EXPECT_TRUE(IsLegacyLineWrap());
}

TEST_F(Settings, CheatModeFollowsKeyCodeAndComputer) {
    const char* key = "abcdefghijkl";
    SetSetting("computerid", "MACHINE");
    TString code;
    {
        TCipher cipher(key);
        code = cipher.EncryptString("MACHINE");
    }
    // The code alone changes nothing; setting the key re-evaluates.
    SetSetting("cheatcode", code);
    EXPECT_FALSE(HasSetting("cheatmode"));
    SetSetting("encryptionkey", key);
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "1");
    // Bound to one computer: another identifier switches it off.
    SetSetting("computerid", "OTHER");
    SetSetting("cheatcode", code);
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "0");
    // A code that is not valid cipher text reads as off, not as a failure.
    SetSetting("cheatcode", "not base64 !!");
    EXPECT_STREQ(GetSetting("cheatmode").CStr(), "0");
}
