#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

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
    EXPECT_STREQ(GetSettingByName("nothing", "dflt").CStr(), "dflt");
    EXPECT_FALSE(HasSettingByName("nothing"));
    SetSettingByName("empty", "");
    EXPECT_STREQ(GetSettingByName("empty", "dflt").CStr(), "");
    EXPECT_TRUE(HasSettingByName("empty"));
    SetSettingByName("k", "a");
    SetSettingByName("k", "b");
    EXPECT_STREQ(GetSettingByName("k").CStr(), "b");
    // Keys are case-sensitive.
    EXPECT_FALSE(HasSettingByName("K"));
}

TEST_F(Settings, TableKeyReadsItsDefaultOnlyWhileAbsent) {
    constexpr const TSettingKey& publisher = Setting("publisher");
    EXPECT_STREQ(GetSetting(publisher).CStr(), "Nimbrel");
    EXPECT_STREQ(GetSettingOr(publisher, "Run time").CStr(), "Run time");
    EXPECT_FALSE(HasSetting(publisher));
    // An empty value is a value: neither default replaces it.
    SetSetting(publisher, "");
    EXPECT_STREQ(GetSetting(publisher).CStr(), "");
    EXPECT_STREQ(GetSettingOr(publisher, "Run time").CStr(), "");
    // Table keys and by-name keys are one store.
    SetSettingByName("publisher", "Studio");
    EXPECT_STREQ(GetSetting(publisher).CStr(), "Studio");
    SetSetting(Setting("textspriterender"), "3");
    EXPECT_EQ(GetSettingInt(Setting("textspriterender")), 3);
    EXPECT_EQ(GetSettingInt(Setting("monitorfrequency")), 0);
}

TEST_F(Settings, BooleanIsIntegerNotZero) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {"2", true}, {"true", false}, {"", false}, {" 7", true}};
    EXPECT_FALSE(IsEnabled(Setting("verbosedebug")));
    EXPECT_FALSE(IsEnabledByName("absent"));
    for (const Case& c : cases) {
        SetSetting(Setting("verbosedebug"), c.value);
        EXPECT_EQ(IsEnabled(Setting("verbosedebug")), c.on) << c.value;
        EXPECT_EQ(IsEnabledByName("verbosedebug"), c.on) << c.value;
    }
}

TEST_F(Settings, NumberedFamilyMembersAreThePrefixAndTheNumber) {
    constexpr TSettingFamily modes = SettingFamily("nbgamemodename");
    SetSetting(modes, 2, "classic");
    EXPECT_STREQ(GetSettingByName("nbgamemodename2").CStr(), "classic");
    EXPECT_STREQ(GetSetting(modes, 2).CStr(), "classic");
    EXPECT_STREQ(GetSetting(modes, 1).CStr(), "");
    EXPECT_FALSE(HasSettingByName("nbgamemodename"));
}

// The table itself: one row per key, names as the store and the settings
// file spell them, typed defaults that read as their type.
TEST(SettingTable, RowsAreUniqueAndWellFormed) {
    const std::set<std::string> libraries = {"foundation", "script", "media",       "ui",        "services", "app",
                                             "shell",      "world",  "inhabitants", "interface", "game",     "scripts"};
    std::set<std::string> names;
    for (const TSettingKey& key : kSettingTable) {
        const std::string name = key.name;
        EXPECT_TRUE(names.insert(name).second) << name << " has two rows";
        EXPECT_FALSE(name.empty());
        for (unsigned char c : name) EXPECT_TRUE(std::islower(c) || std::isdigit(c) || c == '_') << name;
        const std::string value = key.defaultValue;
        if (key.type == TSettingType::kFlag || key.type == TSettingType::kInt) {
            for (unsigned char c : value) EXPECT_TRUE(std::isdigit(c)) << name << ": " << value;
        }
        std::string users = key.users;
        for (size_t at = 0; at < users.size();) {
            const size_t end = std::min(users.find(' ', at), users.size());
            EXPECT_TRUE(libraries.count(users.substr(at, end - at))) << name << ": " << users;
            at = end + 1;
        }
    }
    // The row that lost its reader is listed all the same.
    EXPECT_STREQ(Setting("vsync").name, "vsync");
}

TEST_F(Settings, LegacyLineWrapSwitchesOnWhateverTheValue) {
    SetSetting(Setting("legacylinewrap"), "0");
    EXPECT_TRUE(IsLegacyLineWrap());
}

TEST_F(Settings, CheatModeFollowsKeyCodeAndComputer) {
    const char* key = "abcdefghijkl";
    SetSetting(Setting("computerid"), "MACHINE");
    TString code;
    {
        TCipher cipher(key);
        code = cipher.EncryptString("MACHINE");
    }
    // The code alone changes nothing; setting the key re-evaluates.
    SetSetting(Setting("cheatcode"), code);
    EXPECT_FALSE(HasSetting(Setting("cheatmode")));
    // A key that arrives by name (settings file, "options=") re-evaluates too.
    SetSettingByName("encryptionkey", key);
    EXPECT_STREQ(GetSetting(Setting("cheatmode")).CStr(), "1");
    // Bound to one computer: another identifier switches it off.
    SetSetting(Setting("computerid"), "OTHER");
    SetSetting(Setting("cheatcode"), code);
    EXPECT_STREQ(GetSetting(Setting("cheatmode")).CStr(), "0");
    // A code that is not valid cipher text reads as off, not as a failure.
    SetSetting(Setting("cheatcode"), "not base64 !!");
    EXPECT_STREQ(GetSetting(Setting("cheatmode")).CStr(), "0");
}
