// String tables from spreadsheet XML: rows, substitution, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "tests/engine/foundation/ZxmlFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

// Builds one row with a label cell and a text cell, both typed as strings.
std::string Row(const std::string& label, const std::string& text) {
    return "<Row ss:Height=\"13\"><Cell><Data ss:Type=\"String\">" + label +
           "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
}

// Wraps rows in the Workbook, Worksheet and Table elements that the loader reads.
std::string Sheet(const std::string& rows) {
    return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows + "</Table></Worksheet></Workbook>\n";
}

// The log is sent to the table folder so that tests can search the logged warnings. TearDown turns
// string-test mode off and closes the log so that neither carries into later tests.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = testharness::TestDir() + "/tables";
        std::filesystem::create_directories(mDir);
        InitLog(mDir.c_str());
    }
    void TearDown() override {
        SetSetting(Setting("stringtest"), "0");
        InitLog(nullptr);
    }

    // Writes the file and returns its path prefixed with "::", the form passed to Load and Reload
    // in these tests.
    std::string Write(const char* file, const std::string& text) {
        testharness::WriteFile(mDir + "/" + file, text);
        return "::" + mDir + "/" + file;
    }
    std::string LogText() { return testharness::ReadFile(GetLogPath().CStr()); }

    std::string mDir;
    TStringTable mTable;
};

// A one-cell row gives its label an empty text, and a row with no label is skipped. Entities are
// decoded, and text after a nested element is dropped, leaving only "plain". Size 4 counts HELLO,
// AMP, LONELY and RICH. A failed Load of a missing file keeps the entries already loaded.
TEST_F(StringTableTest, RowsGiveLabelsAndTexts) {
    std::string rows = Row("HELLO", "Hello %1%!") + Row("AMP", "a &amp; b &#233;") +
                       "<Row><Cell><Data>LONELY</Data></Cell></Row>\n" +  // one cell: empty text
                       "<Row><Cell></Cell></Row>\n" +                     // no label: ignored
                       Row("RICH", "plain<Font>bold</Font> tail");
    ASSERT_TRUE(mTable.Load(Write("strings.xml", Sheet(rows)).c_str()));
    EXPECT_EQ(mTable.Size(), 4u);
    EXPECT_STREQ(mTable.GetString("HELLO", "World").CStr(), "Hello World!");
    EXPECT_STREQ(mTable.GetString("AMP").CStr(), "a & b \xE9");
    EXPECT_STREQ(mTable.GetString("LONELY").CStr(), "");
    EXPECT_STREQ(mTable.GetString("RICH").CStr(), "plain");
    EXPECT_FALSE(mTable.Load(("::" + mDir + "/none.xml").c_str()));
    EXPECT_EQ(mTable.Size(), 4u);
}

// %1% to %5% take the arguments, "%%" gives one percent, and %NAME% inserts another label's text.
// %0%, %6%, an unknown label and a missing row all give "#####". A percent with no closing percent
// is kept as written and logged.
TEST_F(StringTableTest, SubstitutionCases) {
    std::string rows = Row("ARGS", "%1%-%2%-%5%") + Row("PCT", "100%%") + Row("OTHER", "a%1%b") +
                       Row("REF", "[%OTHER%]") + Row("ZERO", "%0%") + Row("SIX", "%6%") + Row("MISSREF", "%NOPE%") +
                       Row("UNCLOSED", "50% off") + Row("ECHO", "[%1%]");
    ASSERT_TRUE(mTable.Load(Write("s.xml", Sheet(rows)).c_str()));
    struct Case {
        const char* label;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"ARGS", {"a", "b", "", "", "e"}, "a-b-e"},
        {"PCT", {}, "100%"},
        {"REF", {}, "[a%1%b]"},  // referenced text is not substituted again
        {"ZERO", {}, "#####"},
        {"SIX", {}, "#####"},
        {"MISSREF", {}, "#####"},
        {"NOT_THERE", {}, "#####"},
        {"UNCLOSED", {}, "50% off"},
        // Arguments are text: a leading "%" is never a label or an escape.
        {"ECHO", {"%OTHER%"}, "[%OTHER%]"},
        {"ECHO", {"%%"}, "[%%]"},
        {"ECHO", {"%1%"}, "[%1%]"},
        {"ECHO", {"%broken"}, "[%broken]"},
    };
    // GetString always takes five arguments, so unused slots are left as empty TStrings.
    for (const Case& c : cases) {
        TString a[5];
        for (size_t i = 0; i < c.args.size(); ++i) a[i] = c.args[i].c_str();
        EXPECT_STREQ(mTable.GetString(c.label, a[0], a[1], a[2], a[3], a[4]).CStr(), c.expected) << c.label;
    }
    // Both failures are also logged, and the missing label's entry carries the "#####" marker.
    std::string log = LogText();
    EXPECT_NE(log.find(" ##### : Missing string for label 'SIX'"), std::string::npos);
    EXPECT_NE(log.find("Non-matched percent (%) escape found in string UNCLOSED, '50% off'"), std::string::npos);
}

// In string-test mode each byte of a found text other than a space becomes 'x', so a two-byte
// character gives "xx". A missing label still gives "#####".
TEST_F(StringTableTest, StringTestModeMasksFoundTextsOnly) {
    ASSERT_TRUE(mTable.Load(Write("s.xml", Sheet(Row("AB", "a b") + Row("E", "\xC3\xA9"))).c_str()));
    SetSetting(Setting("stringtest"), "1");
    EXPECT_STREQ(mTable.GetString("AB").CStr(), "x x");
    EXPECT_STREQ(mTable.GetString("E").CStr(), "xx");  // byte length kept
    EXPECT_STREQ(mTable.GetString("NONE").CStr(), "#####");
}

// A second Load overrides labels it shares with the first file and keeps the rest. Reload clears
// everything first, so ONLY_A from a.xml is gone after reloading b.xml.
TEST_F(StringTableTest, LaterFilesWinAndReloadClears) {
    std::string first = Write("a.xml", Sheet(Row("K", "first") + Row("ONLY_A", "a")));
    std::string second = Write("b.xml", Sheet(Row("K", "second")));
    ASSERT_TRUE(mTable.Load(first.c_str()));
    ASSERT_TRUE(mTable.Load(second.c_str()));
    EXPECT_STREQ(mTable.GetString("K").CStr(), "second");
    ASSERT_TRUE(mTable.Reload(first.c_str()));
    EXPECT_STREQ(mTable.GetString("K").CStr(), "first");
    ASSERT_TRUE(mTable.Reload(second.c_str()));
    EXPECT_STREQ(mTable.GetString("ONLY_A").CStr(), "#####");
}

// A block built by MakeZxml loads like plain XML. With its last four bytes cut off, Load fails and
// the table keeps the one entry it had.
TEST_F(StringTableTest, ZxmlTablesAndDamagedOnes) {
    std::string block = MakeZxml(Sheet(Row("Z", "zipped")));
    ASSERT_TRUE(mTable.Load(Write("z.xml", block).c_str()));
    EXPECT_STREQ(mTable.GetString("Z").CStr(), "zipped");

    std::string damaged = block.substr(0, block.size() - 4);
    EXPECT_FALSE(mTable.Load(Write("bad.xml", damaged).c_str()));
    EXPECT_EQ(mTable.Size(), 1u);
}

// Labels beginning with "flash" in either case are collected, while "flashy" and "other" are not.
// The expected list follows the byte order of the labels, not the order the rows were written.
TEST_F(StringTableTest, FlashLabelsInTableOrder) {
    std::string rows = Row("flash01_02", "x") + Row("FLASH_TITLE", "t") + Row("flash3", "y") + Row("flashy", "no") +
                       Row("FLASH_A", "a") + Row("other", "no");
    ASSERT_TRUE(mTable.Load(Write("f.xml", Sheet(rows)).c_str()));
    std::vector<TString> labels;
    mTable.CollectFlashStrings(labels);
    std::string joined;
    for (const TString& l : labels) joined += std::string(l.CStr()) + " ";
    EXPECT_EQ(joined, "FLASH_A FLASH_TITLE flash01_02 flash3 ");
}

// Only files at the top of the folder whose names begin with "strings" are loaded: notes.xml does
// not match, and sub/strings2.xml lies below the top. SetDataFolders and InitFileSystem must run
// first so that "user:" resolves. Aliases and folders are cleared at the end so that later tests
// see none.
TEST_F(StringTableTest, DataFolderTablesLoadByNameAfterThePrefix) {
    std::string user = testharness::TestDir() + "/user";
    testharness::WriteFile(user + "/strings_extra.xml", Sheet(Row("U", "user text")));
    testharness::WriteFile(user + "/notes.xml", Sheet(Row("N", "not a table")));
    testharness::WriteFile(user + "/sub/strings2.xml", Sheet(Row("S", "below")));
    SetDataFolders(user.c_str(), TString(), TString());
    ClearFileAliases();
    InitFileSystem();
    mTable.LoadFolderTables("user:");
    EXPECT_STREQ(mTable.GetString("U").CStr(), "user text");
    EXPECT_STREQ(mTable.GetString("N").CStr(), "#####");
    EXPECT_STREQ(mTable.GetString("S").CStr(), "#####");
    ClearFileAliases();
    SetDataFolders(TString(), TString(), TString());
}

}  // namespace
