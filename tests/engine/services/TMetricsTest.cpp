/*
 * Drives the metrics game-state handler through the game state and reads back what it writes. The
 * engine clock is a counter the tests move by hand, and the wall clock is fixed. ReadRecords
 * parses the metrics file on its own terms: each record is a head line "name,date\n", then
 * comma-led fields ended by CR LF. The fixture sets the time zone, both clocks, a test folder and
 * a platform in SetUp, and undoes them in TearDown. Start must register the handler before the
 * game state instance is fetched. The tests cover field quoting, the date line, script parsing,
 * elapsed blocks, timers, limits on the output file name and the system report rows.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/services/TGameState.h"
#include "engine/services/TGameStateHandler.h"
#include "engine/services/TMetricsGameStateHandler.h"
#include "engine/services/TMetricsRecorder.h"
#include "tests/engine/services/KeyRecorder.h"
#include "tests/harness/TestHarness.h"

namespace {

// Engine time in milliseconds as FakeNow reports it. SetUp starts it at 5000, and the tests move
// it forward so that elapsed blocks fall due at exact moments.
uint32_t gNow = 0;
// Installed with SetEngineTimeSource in SetUp and removed in TearDown, so every engine time read
// during a test sees gNow.
uint32_t FakeNow() { return gNow; }
time_t FixedWallClock() { return 86400 + 3600 + 61; }  // Fri Jan 02 01:01:01 1970, UTC

// One record as an independent reader sees it: the name, the date text and
// the fields of the second line (RFC 4180 quoting).
struct Record {
    std::string name, date;
    std::vector<std::string> fields;
};

// Walks the text with one cursor, record by record. On a malformed head or field it raises a
// non-fatal gtest failure and returns the records parsed so far, so the test fails on a short list
// instead of misreading. Empty text gives an empty vector.
std::vector<Record> ReadRecords(const std::string& text) {
    std::vector<Record> records;
    size_t at = 0;
    while (at < text.size()) {
        Record r;
        size_t comma = text.find(',', at);
        size_t lineEnd = text.find('\n', at);
        // A comma after the newline means the head line has no comma, so the name has no date.
        if (comma == std::string::npos || lineEnd == std::string::npos || comma > lineEnd) {
            ADD_FAILURE() << "bad record head at " << at;
            return records;
        }
        r.name = text.substr(at, comma - at);
        // The date takes everything between the first comma and the newline, later commas
        // included. For example, "SessionData,The current date/time is: ...\n" gives the name
        // "SessionData" and the date text without its newline.
        r.date = text.substr(comma + 1, lineEnd - comma - 1);
        at = lineEnd + 1;
        // Fields: ",field" until CR LF outside quotes.
        while (at < text.size() && text.compare(at, 2, "\r\n") != 0) {
            if (text[at] != ',') {
                ADD_FAILURE() << "field without comma at " << at;
                return records;
            }
            ++at;
            std::string field;
            // A quoted field may hold commas, CR and LF. A doubled quote stands for one quote and
            // a single quote ends the field, so the text "a""b" inside quotes reads as a"b.
            if (at < text.size() && text[at] == '"') {
                ++at;
                while (at < text.size()) {
                    if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                    } else if (text[at] == '"') {
                        ++at;
                        break;
                    } else {
                        field += text[at++];
                    }
                }
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\r') field += text[at++];
            }
            r.fields.push_back(field);
        }
        // Skips the CR LF that ended the fields. If the text ends without it, the cursor passes
        // the end and the outer loop stops.
        at += 2;
        records.push_back(r);
    }
    return records;
}

// The game's metrics script: the 19 state writes its shell sends at start-up.
void SendGameScript(TGameState* state) {
    state->SetStateInt("SessionTime", 1);
    state->SetState("begin-session", "SessionData");
    state->SetState("add-value", GetSetting(Setting("version")));
    state->SetState("add-timer", "SessionTime");
    state->SetState("add-state", "LastGameHiScore");
    state->SetState("add-state", "HighestSwarmLevel");
    state->SetState("end-session", "SessionData");
    for (int mark : {15, 30, 45, 59}) {
        std::string n = std::to_string(mark);
        // For mark 30 this sends "begin-elapsed(30)" with block name "Progress-30", and the
        // matching end line after it.
        state->SetState(("begin-elapsed(" + n + ")").c_str(), ("Progress-" + n).c_str());
        state->SetState("add-state", "PlayedSimpleGame");
        state->SetState(("end-elapsed(" + n + ")").c_str(), ("Progress-" + n).c_str());
    }
}

// Keeps only the permission bits. It answers 0 when stat fails, so a missing file can never pass a
// 0600 check.
unsigned Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
}

class MetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With UTC forced, FixedWallClock formats to the same text on any host, and the tests
        // compare that text exactly.
        setenv("TZ", "UTC", 1);
        tzset();
        TMetricsRecorder::SetWallClock(FixedWallClock);
        gNow = 5000;
        SetEngineTimeSource(FakeNow);
        mFolder = testharness::TestDir() + "/metrics";
        std::filesystem::create_directories(mFolder);
        // A report is there already: the run does not make one.
        testharness::WriteFile(mFolder + "/dxdiag.xml", "<DxDiag></DxDiag>");
        // Deleted in TearDown only after the game state is gone, because destroying the game state
        // still writes records.
        mPlatform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
    }
    void TearDown() override {
        // Destroying the game state writes the pending session blocks, report records and
        // time.dat. It comes first, while the time source, wall clock and metrics path are still
        // set.
        TGameState::DestroyInstance();
        delete mPlatform;
        SetEngineTimeSource(nullptr);
        TMetricsRecorder::SetWallClock(nullptr);
        // Clears the global path that "outputfile" sets, so the next test does not write into this
        // folder.
        SetMetricsFilePath("");
    }
    // The metrics handler goes in before the optional KeyRecorder, so seen collects only the keys
    // the metrics handler passes on. The script lines it consumes never reach seen.
    TGameState* Start(TMetricsGameStateHandler* handler, std::vector<std::string>* seen = nullptr) {
        mHandler = handler;
        TGameState::AddHandler(handler);
        if (seen) TGameState::AddHandler(new KeyRecorder(seen));
        return TGameState::GetInstance();
    }
    std::string Metrics() { return testharness::ReadFile(mFolder + "/metrics.txt"); }
    // Writes the earlier play time as 4 bytes, low byte first. For 20 minutes, 1200000 ms is
    // 0x124F80, written as 80 4F 12 00.
    void WriteTime(uint32_t ms) {
        std::string bytes = {char(ms & 0xFF), char((ms >> 8) & 0xFF), char((ms >> 16) & 0xFF), char(ms >> 24)};
        testharness::WriteFile(mFolder + "/time.dat", bytes);
    }
    // Record names in file order, so a test can check both which records exist and their sequence.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Record& r : ReadRecords(Metrics())) names.push_back(r.name);
        return names;
    }

    std::string mFolder;
    TPlatform* mPlatform = nullptr;
    TMetricsGameStateHandler* mHandler = nullptr;
};

}  // namespace

// Only the texts made of digits and dots stay bare. Empty text, a leading minus or space, letters,
// quotes, commas, CR and LF are all quoted, with inner quotes doubled.
TEST(MetricsRecords, FieldsAreQuotedWhenAReaderNeedsIt) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"1.0.3", "1.0.3"},
        {"15000", "15000"},
        {"", "\"\""},
        {"-3", "\"-3\""},
        {" 1", "\" 1\""},
        {"a\"b", "\"a\"\"b\""},
        {"1\"2", "\"1\"\"2\""},
        {"1,2", "\"1,2\""},
        {"1\n2", "\"1\n2\""},
        {"7\r", "\"7\r\""},
        {"Progress", "\"Progress\""},
    };
    // Streams the input text into the failure message, so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(FormatMetricsField(c.text), c.field) << c.text;
}

// This test has no fixture, so it sets the time zone and wall clock itself and clears the clock at
// the end.
TEST(MetricsRecords, DateLineHasAZeroPaddedDay) {
    setenv("TZ", "UTC", 1);
    tzset();
    TMetricsRecorder::SetWallClock(FixedWallClock);
    // The day is written "02" where plain asctime text would pad it with a space.
    EXPECT_EQ(TMetricsRecorder::DateTimeLine(), "The current date/time is: Fri Jan 02 01:01:01 1970\n");
    TMetricsRecorder::SetWallClock(nullptr);
}

// time.dat says 20 minutes were played before, so the 15-minute mark is already behind and three
// elapsed blocks remain. Progress-30 falls due once this run reaches 10 minutes of engine time,
// counted from gNow = 5000.
TEST_F(MetricsTest, GameScriptWithTwentyEarlierMinutes) {
    SetSetting(Setting("version"), "1.0.3");
    WriteTime(20 * 60000);
    TGameState* state = Start(TPostMetricsHandler::Create());
    state->SetState("cmdline", "verdalune");
    // Names the folder for metrics.txt and time.dat. Until it is set the handler is not ready and
    // writes nothing.
    state->SetState("userdatadir", mFolder.c_str());
    SendGameScript(state);
    EXPECT_EQ(mHandler->GetParserState(), TMetricsGameStateHandler::kOutside);
    // With 20 earlier minutes the remaining marks are 30, 45 and 59, which is why the count is 3.
    EXPECT_EQ(mHandler->GetElapsedBlockCount(), 3u);  // 15 was passed in earlier runs
    state->SetStateInt("LastGameHiScore", 1500);
    // Thirty minutes of play in all: ten more in this run.
    gNow = 5000 + 10 * 60000 - 1;
    // One millisecond short of 29:59.999 in total, the suspend point finds nothing due and the
    // file stays empty.
    state->QuerySuspendGame();
    EXPECT_TRUE(Metrics().empty());
    gNow += 1;
    // At exactly 30 minutes in total the Progress-30 block is written at this suspend point.
    state->QuerySuspendGame();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Progress-30"}));
    // Another 3.5 s pass before shutdown, so SessionTime reads 10*60000 + 3500 = 603500.
    gNow += 3500;
    TGameState::DestroyInstance();

    // The elapsed block was written earlier, so it comes first. The session block and the three
    // report records follow at shutdown.
    std::vector<Record> records = ReadRecords(Metrics());
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{""}));  // PlayedSimpleGame never offered
    EXPECT_EQ(records[1].name, "SessionData");
    const uint32_t sessionTime = 10 * 60000 + 3500;
    // HighestSwarmLevel was never set, so its field is empty.
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"1.0.3", std::to_string(sessionTime), "1500", ""}));
    EXPECT_EQ(records[2].name, "DxInfo");
    EXPECT_EQ(records[3].name, "DxDiagNames");
    EXPECT_EQ(records[4].name, "DxDiag");
    for (const Record& r : records) EXPECT_EQ(r.date, "The current date/time is: Fri Jan 02 01:01:01 1970");
    // Byte for byte.
    const std::string sessionRecord = "SessionData,The current date/time is: Fri Jan 02 01:01:01 1970\n,1.0.3," +
                                      std::to_string(sessionTime) + ",1500,\"\"\r\n";
    // The empty last field is written as "" while the numbers stay bare. The record ends in CR LF
    // after the head line's LF.
    EXPECT_NE(Metrics().find(sessionRecord), std::string::npos);
    // time.dat: the total, 4 bytes little-endian.
    const uint32_t total = 20 * 60000 + sessionTime;
    const std::string bytes = testharness::ReadFile(mFolder + "/time.dat");
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 | uint32_t(uint8_t(bytes[2])) << 16 |
                  uint32_t(uint8_t(bytes[3])) << 24,
              total);
    // How this user plays is his alone.
    for (const char* name : {"/metrics.txt", "/time.dat"}) EXPECT_EQ(Mode(mFolder + name), 0600u) << name;
}

// Inside a block a plain key is passed on and can be added by name. Its value is the one set just
// before. Script lines are consumed, but outside any block "add-value" is an ordinary key and is
// passed on.
TEST_F(MetricsTest, ScriptLinesAreConsumedAndOtherKeysRecorded) {
    std::vector<std::string> seen;
    TGameState* state = Start(TPrevellaHandler::Create(), &seen);
    state->SetState("userdatadir", mFolder.c_str());
    state->SetState("begin-status", "Status");
    state->SetState("PlayerName", "Ann");  // inside a block: recorded, passed on
    state->SetState("add-state", "PlayerName");
    state->SetState("add-value", "x");
    // An end line with an empty value still closes the open block and writes the record at once.
    state->SetState("end-status", "");
    state->SetState("add-value", "outside");  // not a block line out here
    EXPECT_EQ(seen, (std::vector<std::string>{"userdatadir", "PlayerName", "add-value"}));
    std::vector<Record> records = ReadRecords(Metrics());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Status");
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"Ann", "x"}));
}

// A begin-elapsed whose mark is not a number, or that has no parentheses, is refused. The lines
// after it find no open block, and each refusal writes an error record at once.
TEST_F(MetricsTest, ARefusedElapsedOpenerLeavesNoBlockToWriteInto) {
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetState("userdatadir", mFolder.c_str());
    for (const char* opener : {"begin-elapsed(xx)", "begin-elapsed"}) {
        state->SetState(opener, "Bad");
        state->SetState("add-state", "k");
        state->SetState("add-timer", "k");
        state->SetState("end-elapsed", "Bad");
        EXPECT_EQ(mHandler->GetParserState(), TMetricsGameStateHandler::kOutside);
    }
    std::vector<Record> records = ReadRecords(Metrics());
    // Each pass through the loop adds three error records. The checks pin the opener and add-state
    // records of the first pass and the opener record of the second.
    ASSERT_EQ(records.size(), 6u);
    // The error record's name is the handler class name followed by "Error".
    EXPECT_EQ(records[0].name, "TPrevellaHandlerError");
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"Incorrect time value in: begin-elapsed(xx)"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"No block open for: add-state"}));
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"Incorrect time value in: begin-elapsed"}));
    EXPECT_EQ(mHandler->GetElapsedBlockCount(), 0u);
}

// The one-minute mark passes after the opener but before the block is complete. Nothing is written
// until the end line, and the next query point writes the block with both values.
TEST_F(MetricsTest, AnElapsedBlockDueWhileDeclaredIsWrittenWhole) {
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetState("userdatadir", mFolder.c_str());
    gNow = 5000 + 59999;
    state->SetState("begin-elapsed(1)", "Minute");
    // gNow is now 65000, exactly 60000 ms after the start at 5000.
    gNow += 1;  // the mark passes between the block's lines
    state->SetState("add-value", "a");
    state->SetState("add-value", "b");
    EXPECT_TRUE(Metrics().empty());
    state->SetState("end-elapsed(1)", "Minute");
    state->QueryJumpToMenu();
    std::vector<Record> records = ReadRecords(Metrics());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b"}));
}

// Setting a timer to 1 starts or resumes it, "0" stops it and keeps its total, and "restart"
// zeroes it and runs it. Reading "elapsed-time:NAME" gives its milliseconds right-aligned in
// twelve columns.
TEST_F(MetricsTest, TimersAndTheirElapsedTimeAnswer) {
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetStateInt("SessionTime", 1);
    gNow += 1234;
    EXPECT_EQ(std::string(state->GetState("elapsed-time:SessionTime").CStr()), "        1234");
    // A timer that was never started reads as 0, not as an error.
    EXPECT_EQ(std::string(state->GetState("elapsed-time:Nothing").CStr()), "           0");
    state->SetState("SessionTime", "0");  // stop
    gNow += 500;
    // The 500 ms while stopped did not count. A space in place of the colon reads the same timer.
    EXPECT_EQ(std::string(state->GetState("elapsed-time SessionTime").CStr()), "        1234");
    state->SetStateInt("SessionTime", 1);  // resume
    gNow += 6;
    // The 1234 ms kept plus 6 ms after resuming gives 1240.
    EXPECT_EQ(std::string(state->GetState("elapsed-time:SessionTime").CStr()), "        1240");
    state->SetState("SessionTime", "restart");
    gNow += 10;
    EXPECT_EQ(std::string(state->GetState("elapsed-time:SessionTime").CStr()), "          10");
    state->SetState("elapsed-time:SessionTime", "777");
    // Writing to "elapsed-time:NAME" sets the total. With no time passing since, it reads back as
    // exactly 777.
    EXPECT_EQ(std::string(state->GetState("elapsed-time:SessionTime").CStr()), "         777");
    // "elapsed-time" alone names no timer.
    state->SetState("elapsed-time", "5");
    EXPECT_EQ(std::string(state->GetState("elapsed-time").CStr()), "           0");
}

// Session blocks are written at shutdown sorted by name, so A comes before B even though B was
// declared first. The elapsed opener inside A was ignored, so no Minute record appears later.
TEST_F(MetricsTest, SessionBlocksInNameOrderAndNothingWithoutAFolder) {
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetState("begin-session", "B");
    state->SetState("end-session", "");
    state->SetState("begin-session", "A");
    state->SetState("begin-elapsed(1)", "Minute");  // nothing opens inside a block
    state->SetState("end-session", "");
    gNow += 120000;
    // 120000 ms is past the one-minute mark, but without a folder the handler is not ready.
    state->QuerySuspendGame();  // no folder yet: nothing falls due
    EXPECT_FALSE(mHandler->IsReady());
    state->SetState("userdatadir", mFolder.c_str());
    TGameState::DestroyInstance();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "DxInfo", "DxDiagNames", "DxDiag"}));
}

// "outputfile" takes a bare file name inside the user folder and strips one leading slash. Parent
// steps, subfolders, "/" alone and empty text are refused, and a refusal keeps the last accepted
// path.
TEST_F(MetricsTest, OutputFileStaysInTheUserFolder) {
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetState("userdatadir", mFolder.c_str());
    state->SetState("outputfile", "other.txt");
    EXPECT_EQ(mHandler->GetRecorder().GetMetricsPath(), mFolder + "/other.txt");
    // The accepted path is also published as the global metrics path, which TearDown clears.
    EXPECT_EQ(GetMetricsFilePath(), mFolder + "/other.txt");
    state->SetState("outputfile", "/third.txt");
    EXPECT_EQ(mHandler->GetRecorder().GetMetricsPath(), mFolder + "/third.txt");
    for (const char* refused : {"../escape.txt", "sub/x.txt", "/", ""}) {
        state->SetState("outputfile", refused);
        EXPECT_EQ(mHandler->GetRecorder().GetMetricsPath(), mFolder + "/third.txt") << refused;
    }
}

// ReadDiagnosticRows turns report text into element names and 30 values. The names list only the
// elements found and may repeat, as entries 4 and 7 both do. The values always have 30 slots when
// a report is given, with "none" for each absent element.
TEST(MetricsSystemReport, DiagnosticRowsFromTheReport) {
    TMetricsRecorder::SetWallClock(FixedWallClock);
    // The report this system writes has all 30 elements.
    TDiagnosticRows full = ReadDiagnosticRows(BuildDiagnosticReport());
    EXPECT_EQ(full.names.size(), 30u);
    ASSERT_EQ(full.values.size(), 30u);
    EXPECT_EQ(full.names[4], "Processor");
    EXPECT_EQ(full.names[7], "Processor");
    for (const std::string& v : full.values) EXPECT_FALSE(v.empty());
    // A missing element and a missing group: "none" and no name.
    const std::string partial =
        "<DxDiag><SystemInformation><MachineName>box</MachineName></SystemInformation>"
        "<DisplayDevices><DisplayDevice><CardName>one</CardName></DisplayDevice>"
        "<DisplayDevice><CardName>two</CardName><MonitorMaxRes>9</MonitorMaxRes></DisplayDevice></DisplayDevices>"
        "</DxDiag>";
    TDiagnosticRows rows = ReadDiagnosticRows(partial);
    EXPECT_EQ(rows.names, (std::vector<std::string>{"MachineName", "CardName"}));
    ASSERT_EQ(rows.values.size(), 30u);
    EXPECT_EQ(rows.values[0], "box");
    // Only the first display device is read, so the second card's name and its MonitorMaxRes are
    // never used.
    EXPECT_EQ(rows.values[8], "one");  // the first display device only
    EXPECT_EQ(rows.values[15], "none");
    EXPECT_EQ(rows.values[29], "none");
    // No report: both rows empty.
    TDiagnosticRows none = ReadDiagnosticRows("");
    EXPECT_TRUE(none.names.empty() && none.values.empty());
    // Without a renderer, one message.
    EXPECT_EQ(RendererInfoValues().size(), 1u);
    TMetricsRecorder::SetWallClock(nullptr);
}

// With the report removed, the run builds one as soon as the folder is known and writes it beside
// the metrics file. Its two report-derived records then carry all 30 fields.
TEST_F(MetricsTest, TheReportIsWrittenOncePerUserFolder) {
    std::filesystem::remove(mFolder + "/dxdiag.xml");
    TGameState* state = Start(TPrevellaHandler::Create());
    state->SetState("userdatadir", mFolder.c_str());
    TGameState::DestroyInstance();
    const std::string report = testharness::ReadFile(mFolder + "/dxdiag.xml");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Mode(mFolder + "/dxdiag.xml"), 0600u);  // it names the machine
    std::vector<Record> records = ReadRecords(Metrics());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].fields.size(), 30u);
    EXPECT_EQ(records[2].fields.size(), 30u);
}
