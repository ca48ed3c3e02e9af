/*
 * Tests PostExitStatistics, which sends the metrics file to the configured site as a form POST and
 * deletes the file, or keeps the part not accepted. SetUp points the metrics path at a file under
 * the test directory and sets the game handle, version and computer id. Each test starts a
 * loopback server, whose Reply decides success, and makes its URL the site setting. TearDown
 * resets the metrics path, the exit-statistics timeout and the settings, so no test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/foundation/TSettings.h"
#include "engine/services/TExitStatistics.h"
#include "engine/services/TMetricsRecorder.h"
#include "engine/services/TSimpleHttp.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/harness/TestHarness.h"

namespace {

class ExitStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mPath = testharness::TestDir() + "/metrics.txt";
        SetMetricsFilePath(mPath);
        SetSetting(Setting("nbgamehandle"), "verdalune");
        SetSetting(Setting("version"), "1.0.3");
        SetSetting(Setting("computerid"), "00aa11bb22cc33dd");
    }
    void TearDown() override {
        SetMetricsFilePath("");
        SetExitStatisticsTimeout(20000);
        ClearSettings();
    }
    void UseServer(loopback::Server& server) {
        SetSetting(Setting("site"), ("http://127.0.0.1:" + std::to_string(server.Port())).c_str());
    }
    bool Exists() { return std::filesystem::exists(mPath); }
    std::string mPath;
};

// Two records ending in CRLF, the first with a bare newline inside a field; the tests check these
// bytes survive the form encoding unchanged.
const char kTwoRows[] =
    "SessionData,The current date/time is: Fri Jan 02 01:01:01 1970\n,1.0.3,603500,1500,\"\"\r\n"
    "DxInfo,The current date/time is: Fri Jan 02 01:01:01 1970\n,\"Max Texture Size 4096x4096\"\r\n";

}  // namespace

TEST_F(ExitStatisticsTest, PostsTheFormAndDeletesTheFileOnSuccess) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    UseServer(server);
    testharness::WriteFile(mPath, kTwoRows);
    EXPECT_TRUE(PostExitStatistics());
    EXPECT_FALSE(Exists());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/servlet/exitStats");
    const std::string& body = requests[0].body;
    // The fixed fields come first in this order, taken from the settings, with game_variant always
    // "windows" here.
    EXPECT_EQ(body.rfind("game=verdalune&game_version=1.0.3&game_variant=windows&guid=00aa11bb22cc33dd&game_data=", 0),
              0u);
    // Commas, quotes, blanks and colons are encoded; the line ends are not.
    EXPECT_NE(body.find("SessionData%2CThe%20current%20date%2Ftime%20is%3A%20Fri"), std::string::npos);
    // This is the end of the first row, a comma and two quotes, followed by its raw CRLF.
    EXPECT_NE(body.find("%2C%22%22\r\nDxInfo"), std::string::npos);
    // Decoding gives back the file byte for byte, because ParseForm passes the unescaped CR and LF
    // through as plain characters.
    EXPECT_EQ(loopback::ParseForm(body)["game_data"], kTwoRows);
    server.Stop();
}

TEST_F(ExitStatisticsTest, KeepsTheFileWhenTheServerRefusesOrIsSilent) {
    struct Case {
        loopback::Reply reply;
        const char* what;
    } cases[] = {
        {{500, "<html>error</html>"}, "error page"}, {{404, ""}, "not found"}, {{200, "", 1, 0, true}, "stall"}};
    // A short timeout keeps the stall case brief; Stop at the end of each pass releases the
    // stalled server.
    SetExitStatisticsTimeout(400);
    for (const Case& c : cases) {
        // c is captured by reference; it stays valid because each server lives only for one pass
        // of the loop.
        loopback::Server server([&](const loopback::Request&) { return c.reply; });
        UseServer(server);
        testharness::WriteFile(mPath, kTwoRows);
        EXPECT_FALSE(PostExitStatistics()) << c.what;
        EXPECT_EQ(testharness::ReadFile(mPath), kTwoRows) << c.what;
        server.Stop();
    }
}

TEST_F(ExitStatisticsTest, NothingIsSentWithoutAFile) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    UseServer(server);
    // No file and then an empty file both fail without any request reaching the server.
    EXPECT_FALSE(PostExitStatistics());
    testharness::WriteFile(mPath, "");
    EXPECT_FALSE(PostExitStatistics());
    EXPECT_TRUE(server.Requests().empty());
    server.Stop();
}

TEST_F(ExitStatisticsTest, ALargeFileGoesInPartsAndKeepsWhatWasNotAccepted) {
    // 1200 records of about 100 bytes: two parts, cut after a line end.
    std::string data;
    for (int i = 0; i < 1200; ++i) {
        std::string row = "Row" + std::to_string(i) + ",The current date/time is: Fri Jan 02 01:01:01 1970\n,";
        data += row + std::string(40, 'a' + i % 26) + "\r\n";
    }
    // Over 65536 bytes, so the data cannot go in one part.
    ASSERT_GT(data.size(), 65536u);
    for (bool secondFails : {false, true}) {
        int served = 0;
        loopback::Server server([&](const loopback::Request&) {
            // served is incremented on the server thread; with secondFails, the second request
            // gets 503.
            return loopback::Reply{(++served == 2 && secondFails) ? 503 : 200, "ok"};
        });
        UseServer(server);
        testharness::WriteFile(mPath, data);
        EXPECT_EQ(PostExitStatistics(), !secondFails);
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        std::string first = loopback::ParseForm(requests[0].body)["game_data"];
        std::string second = loopback::ParseForm(requests[1].body)["game_data"];
        EXPECT_LE(first.size(), 65536u);
        EXPECT_EQ(first.back(), '\n');
        EXPECT_EQ(first + second, data);
        // When the second part is refused, exactly that part stays in the file and the call
        // returns false.
        if (secondFails)
            EXPECT_EQ(testharness::ReadFile(mPath), second);
        else
            EXPECT_FALSE(Exists());
        server.Stop();
    }
}

TEST_F(ExitStatisticsTest, ASiteWithoutSchemeIsReachedOverHttps) {
    // A plain HTTP server sees no readable request: the client speaks TLS.
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    SetSetting(Setting("site"), ("127.0.0.1:" + std::to_string(server.Port())).c_str());
    // Short client timeouts end the failed TLS exchange quickly; the next lines put back the
    // larger values.
    TSimpleHttp::SetTimeouts(500, 800);
    testharness::WriteFile(mPath, kTwoRows);
    EXPECT_FALSE(PostExitStatistics());
    EXPECT_EQ(testharness::ReadFile(mPath), kTwoRows);
    // The server may record bytes it took for a request, but never a POST.
    for (const auto& r : server.Requests()) EXPECT_NE(r.method, "POST");
    TSimpleHttp::SetTimeouts(10000, 30000);
    server.Stop();
}
