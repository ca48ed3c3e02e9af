// The portal link and the play metrics in a whole engine run (child
// processes, as the engine entry takes the process over).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/app/TEngineMain.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/services/TGameState.h"
#include "engine/services/TPortalLink.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Time.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/harness/TestHarness.h"

namespace {

template <typename Fn>
int RunChild(Fn fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Dispatches window messages, as the event pump does during a host wait,
// until the condition holds (at most about 10 s).
template <typename Cond>
bool PumpUntil(Cond cond) {
    for (int i = 0; i < 5000 && !cond(); ++i) {
        win::MSG msg{};
        if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE))
            win::DispatchMessageA(&msg);
        else
            win::Sleep(2);
    }
    return cond();
}

}  // namespace

TEST(PortalEngine, AxTestRunsTheHandshakeInProcess) {
    int result = RunChild([] {
        static int code = 1;
        EngineMain(
            nullptr, nullptr, "--axtest -ovx --multiple", 1,
            [](TPlatform*, const char*) {
                // The pump's first pass: LoadBroadcast, then SessionReady;
                // the host ends the wait and starts a session.
                TGameState* state = TGameState::GetInstance();
                state->SetStateInt("loadbroadcast", 0);
                if (!state->QuerySuspendGame()) return code = 6;
                state->SetStateInt("sessionready", 0);
                if (!PumpUntil([] { return PortalIsSessionRunning(); })) return code = 2;
                if (PortalIsWaiting() || PortalIsMuted()) return code = 3;
                TGameState::GetInstance()->SetState("gamemode", "garden");
                if (!PortalIsWaiting()) return code = 4;
                if (!PumpUntil([] { return !PortalIsWaiting(); })) return code = 5;
                return code = 0;
            },
            false);
        return code;
    });
    EXPECT_EQ(result, 0);
}

TEST(PortalEngine, PostMetricsSessionIsUploadedAtExit) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    const std::string site = "http://127.0.0.1:" + std::to_string(server.Port());
    int result = RunChild([&] {
        ClearSettings();
        SetSetting(Setting("postmetrics"), "1");
        SetSetting(Setting("site"), site.c_str());
        SetSetting(Setting("nbgamehandle"), "verdalune");
        EngineMain(
            nullptr, nullptr, "--multiple", 1,
            [](TPlatform*, const char*) {
                TGameState* state = TGameState::GetInstance();
                state->SetStateInt("SessionTime", 1);
                state->SetState("begin-session", "SessionData");
                state->SetState("add-value", "1.0.3");
                state->SetState("add-timer", "SessionTime");
                state->SetState("add-state", "LastGameHiScore");
                state->SetState("end-session", "SessionData");
                state->SetStateInt("LastGameHiScore", 4200);
                return 0;
            },
            false);
        return 0;
    });
    EXPECT_EQ(result, 0);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/servlet/exitStats");
    auto form = loopback::ParseForm(requests[0].body);
    EXPECT_EQ(form["game"], "verdalune");
    const std::string& data = form["game_data"];
    EXPECT_EQ(data.rfind("SessionData,The current date/time is: ", 0), 0u);
    EXPECT_NE(data.find(",4200\r\n"), std::string::npos);
    for (const char* row : {"\r\nDxInfo,", "\r\nDxDiagNames,", "\r\nDxDiag,"})
        EXPECT_NE(data.find(row), std::string::npos) << row;
    // Accepted: the file is gone; the play time stays for the next run.
    const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune";
    struct stat st;
    EXPECT_NE(stat((folder + "/metrics.txt").c_str(), &st), 0);
    EXPECT_EQ(stat((folder + "/time.dat").c_str(), &st), 0);
    EXPECT_EQ(stat((folder + "/dxdiag.xml").c_str(), &st), 0);
    server.Stop();
}

TEST(PortalEngine, ASecondCopyStartedDuringTheExitUploadLeavesAtOnce) {
    // The metrics server answers the upload slowly; the first copy still
    // holds the single-instance lock while it waits. The server runs in a
    // process of its own, so that the copies are forked from a process
    // without threads. It writes its port, then one byte per request.
    int news[2];
    ASSERT_EQ(pipe(news), 0);
    pid_t serverProcess = fork();
    if (serverProcess == 0) {
        close(news[0]);
        static int out;
        out = news[1];
        loopback::Server server([](const loopback::Request&) {
            ssize_t w = write(out, "u", 1);
            (void)w;
            return loopback::Reply{200, "ok", 2, 3000};
        });
        int port = server.Port();
        ssize_t w = write(out, &port, sizeof port);
        (void)w;
        for (;;) pause();
    }
    close(news[1]);
    auto readWithin = [&](void* buffer, size_t size, int ms) {
        pollfd p{news[0], POLLIN, 0};
        return poll(&p, 1, ms) > 0 && read(news[0], buffer, size) == static_cast<ssize_t>(size);
    };
    int port = 0;
    ASSERT_TRUE(readWithin(&port, sizeof port, 10000));
    const std::string site = "http://127.0.0.1:" + std::to_string(port);
    pid_t first = fork();
    if (first == 0) {
        ClearSettings();
        SetSetting(Setting("postmetrics"), "1");
        SetSetting(Setting("site"), site.c_str());
        EngineMain(
            nullptr, nullptr, "", 1,
            [](TPlatform*, const char*) {
                TGameState* state = TGameState::GetInstance();
                state->SetState("begin-session", "SessionData");
                state->SetState("add-value", "1.0.3");
                state->SetState("end-session", "SessionData");
                return 0;
            },
            false);
        _exit(0);
    }
    char request = 0;
    const bool uploading = readWithin(&request, 1, 20000);
    int second = -2;
    uint32_t took = 0;
    if (uploading) {
        const uint32_t start = win::timeGetTime();
        second = RunChild([] {
            EngineMain(
                nullptr, nullptr, "", 1, [](TPlatform*, const char*) { return 0; }, false);
            return 7;  // only reached when the second copy was allowed to run
        });
        took = win::timeGetTime() - start;
    }
    int status = 0;
    const pid_t firstEnded = waitpid(first, &status, WNOHANG);
    if (!uploading) kill(first, SIGKILL);
    ASSERT_EQ(waitpid(first, &status, 0) == first || firstEnded == first, true);
    kill(serverProcess, SIGKILL);
    waitpid(serverProcess, nullptr, 0);
    close(news[0]);
    ASSERT_TRUE(uploading) << "the first copy posted its exit statistics";
    EXPECT_EQ(firstEnded, 0) << "the first copy is still uploading";
    EXPECT_EQ(second, 0);
    EXPECT_LT(took, 5000u);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// "options=" pairs are applied after the engine initialisation, where the
// metrics handler is chosen: given there, "postmetrics" and "prevella" make
// no handler, so this run records nothing. The upload is decided at exit, so
// "postmetrics" still sends (and, once accepted, deletes) what an earlier
// run left in the metrics file.
TEST(PortalEngine, MetricsSwitchesGivenWithOptionsOnlyReachTheExitUpload) {
    loopback::Server server([](const loopback::Request&) { return loopback::Reply{200, "ok"}; });
    const std::string folder = std::string(getenv("XDG_DATA_HOME")) + "/Nimbrel/Verdalune";
    ASSERT_TRUE(win::MakeFolders(folder));
    const std::string earlier = "EarlierSession,1,2\r\n";
    ASSERT_TRUE(testharness::WriteFile(folder + "/metrics.txt", earlier));
    unlink((folder + "/time.dat").c_str());
    const std::string line =
        "--multiple options=prevella=1&postmetrics=1&site=http://127.0.0.1:" + std::to_string(server.Port());
    int result = RunChild([&] {
        ClearSettings();
        static int code = 1;
        EngineMain(
            nullptr, nullptr, line.c_str(), 1,
            [](TPlatform*, const char*) {
                if (!IsEnabled(Setting("postmetrics")) || !IsEnabled(Setting("prevella"))) return code = 2;
                TGameState* state = TGameState::GetInstance();
                state->SetState("begin-session", "SessionData");
                state->SetState("add-value", "1.0.3");
                state->SetState("end-session", "SessionData");
                return code = 0;
            },
            false);
        return code;
    });
    EXPECT_EQ(result, 0);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/servlet/exitStats");
    EXPECT_EQ(loopback::ParseForm(requests[0].body)["game_data"], earlier);
    struct stat st;
    EXPECT_NE(stat((folder + "/metrics.txt").c_str(), &st), 0);
    EXPECT_NE(stat((folder + "/time.dat").c_str(), &st), 0);
    server.Stop();
}
