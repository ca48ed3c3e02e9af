/*
 * Tests the portal link, which sends game commands to a host as pairs of 32-bit values and turns
 * the host's window messages into session, pause, mute and restart state. One fake millisecond
 * clock drives both the link's ticks and engine time. A RecordingHost reassembles each chunk it
 * receives into whole commands. Start attaches the portal kinds named in its switch string before
 * it creates the platform and the game-state singleton, so the handlers already exist when
 * "cmdline" is stored. Each test then drives the link only through SetState keys such as
 * "windowmessage", "score" and "gameover", and checks the host's commands, the Query flags and the
 * link's timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TSoundManager.h"
#include "engine/services/TGameState.h"
#include "engine/services/TGameStateHandler.h"
#include "engine/services/TOvxTrevanHandler.h"
#include "engine/services/TPortalLink.h"
#include "tests/engine/services/KeyRecorder.h"

namespace {

// One fake clock for the link's ticks and engine time.
uint32_t gPortalNow = 0;
// Both sources read this one value, so advancing it moves link ticks and engine time together.
// SetUp starts it at 100000 rather than zero.
uint32_t PortalNow() { return gPortalNow; }

// The host's side: every command the game sent, reassembled.
class RecordingHost : public TPortalHostEndpoint {
public:
    // Each call is one chunk. Add returns true only on the chunk that completes a command, and
    // Take then yields the whole text.
    void Receive(uint32_t wParam, uint32_t lParam) override {
        ++chunks;
        if (reader.Add(wParam, lParam)) commands.push_back(reader.Take());
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind at position 0 is a starts-with test, so a bare prefix such as "ScoreBroadcast"
        // counts every broadcast whatever its payload.
        for (const auto& c : commands) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    TPortalCommandReader reader;
    std::vector<std::string> commands;
    int chunks = 0;
};

class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The link is reset before the tick source and host are installed, so nothing from an
        // earlier test's session survives.
        PortalResetLink();
        gPortalNow = 100000;
        PortalSetTickSource(PortalNow);
        SetEngineTimeSource(PortalNow);
        PortalSetHostEndpoint(&host);
        SetCommandLineText("");
    }
    void TearDown() override {
        // The game-state singleton goes before the platform it was created with. The host endpoint
        // points at this fixture's member, so it is detached here along with the clocks.
        TGameState::DestroyInstance();
        delete platform;
        PortalSetHostEndpoint(nullptr);
        PortalSetTickSource(nullptr);
        SetEngineTimeSource(nullptr);
        PortalResetLink();
        SetCommandLineText("");
    }
    // Attaches the switches, then makes the platform and the store.
    TGameState* Start(const char* switches, std::vector<std::string>* seen = nullptr) {
        std::string s = switches;
        // This is a substring search, so one string such as "-ovx -trevan" attaches several kinds,
        // while other switches like "-pq=1" are only stored in "cmdline".
        if (s.find("-ovx") != std::string::npos) PortalAttachOvx();
        if (s.find("-trevan") != std::string::npos) PortalAttachTrevan();
        if (s.find("-ikb") != std::string::npos) PortalAttachIkb();
        // The recorder lists each key that reaches it, which shows which keys the portal handlers
        // consume.
        if (seen) TGameState::AddHandler(new KeyRecorder(seen));
        platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        TGameState* state = TGameState::GetInstance();
        // "cmdline" is stored last, after the handlers exist, so they see the switches.
        state->SetState("cmdline", switches);
        return state;
    }
    RecordingHost host;
    TPlatform* platform = nullptr;
};

}  // namespace

// Each command plus its terminating NUL is cut into 8-byte chunks, giving ceil((length + 1) / 8)
// chunks. For the long case that is 9 bytes of "GameReady", then "(\"", "<data><mode>", 300 bytes,
// "</mode></data>" and "\")", making 339 characters; adding the NUL gives 340 bytes, so 43 chunks.
TEST(PortalTransport, CommandsTravelInEightByteChunksAndArriveWhole) {
    struct Case {
        std::string text;
        size_t chunks;
    } cases[] = {
        {"Restart", 1},                          // 7 characters and the NUL
        {"RestartX", 2},                         // the NUL starts a second chunk
        {"SessionReady(\"<data></data>\")", 4},  // 29 characters
        {"GameReady(\"<data><mode>" + std::string(300, 'm') + "</mode></data>\")", 43},
    };
    for (const Case& c : cases) {
        auto chunks = PortalChunkCommand(c.text);
        EXPECT_EQ(chunks.size(), c.chunks) << c.text;
        TPortalCommandReader reader;
        size_t completed = 0;
        for (size_t i = 0; i < chunks.size(); ++i) {
            // The reader must report completion exactly once, on the last chunk, with the original
            // text.
            if (reader.Add(chunks[i].first, chunks[i].second)) {
                ++completed;
                EXPECT_EQ(i, chunks.size() - 1);
                EXPECT_EQ(reader.Take(), c.text);
            }
        }
        EXPECT_EQ(completed, 1u);
    }
    // Byte 0 is the lowest byte of the first value.
    auto first = PortalChunkCommand("Restart")[0];
    EXPECT_EQ(first.first, 0x74736552u);   // "Rest"
    EXPECT_EQ(first.second, 0x00747261u);  // "art" and the NUL
}

// The OVX handshake sends LoadBroadcast at 100 percent whatever value is stored: 68 characters
// plus the NUL is 69 bytes, so 9 chunks. SessionReady is 30 bytes, so 4 chunks. Play stays
// suspended until the host answers with window message 7.
TEST_F(PortalTest, OvxStartUpHandshakeWaitsForTheHost) {
    std::vector<std::string> seen;
    TGameState* state = Start("-ovx", &seen);
    state->SetStateInt("loadbroadcast", 0);
    EXPECT_TRUE(state->QuerySuspendGame());
    state->SetStateInt("sessionready", 0);
    ASSERT_EQ(host.commands.size(), 2u);
    EXPECT_EQ(host.commands[0], "LoadBroadcast(\"<data><percentcomplete>100</percentcomplete></data>\")");
    EXPECT_EQ(host.commands[1], "SessionReady(\"<data></data>\")");
    EXPECT_EQ(host.chunks, 9 + 4);
    // Sound is held until the host's first new session.
    EXPECT_TRUE(state->QueryMuteGame());
    // Code 7 starts the host's session, which lifts both the suspension and the held mute.
    state->SetStateInt("windowmessage", 7);
    EXPECT_FALSE(state->QuerySuspendGame());
    EXPECT_FALSE(state->QueryMuteGame());
    EXPECT_FALSE(state->QueryRestartMode());  // the first session is no restart
    // The consumed keys never reach a later handler; others do.
    state->SetState("level", "3");
    // "loadbroadcast", "sessionready" and "windowmessage" are absent because the OVX handler
    // consumed them.
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdline", "level"}));
    // A second "sessionready" sends nothing.
    state->SetStateInt("sessionready", 0);
    EXPECT_EQ(host.commands.size(), 2u);
}

// Trevan sends no LoadBroadcast and never suspends play, yet it still sends SessionReady.
TEST_F(PortalTest, TrevanNeverWaitsAndGetsTheLongScore) {
    TGameState* state = Start("-trevan");
    state->SetStateInt("loadbroadcast", 0);
    state->SetStateInt("sessionready", 0);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"SessionReady(\"<data></data>\")"}));
    state->SetStateInt("windowmessage", 7);
    state->SetStateInt("level", 4);
    state->SetStateInt("sublevel", 2);
    // 61500 ms after the session start is reported as <time>61</time>, so whole seconds are
    // truncated.
    gPortalNow += 61500;
    // Of these keys, only "pause" produces a host command: a single GamePause true.
    for (const char* key : {"gamemode", "breaknow", "pause"}) state->SetState(key, "1");
    EXPECT_FALSE(state->QuerySuspendGame());
    state->SetStateInt("score", 1500);
    // Game over sends ScoreSubmit with score, time, level and sublevel, followed by GameEnd.
    state->SetStateInt("gameover", 1);
    EXPECT_FALSE(state->QuerySuspendGame());
    EXPECT_EQ(host.commands.back(), "GameEnd(\"<gamedata></gamedata>\")");
    EXPECT_EQ(host.commands[host.commands.size() - 2],
              "ScoreSubmit(\"<game><score>1500</score><time>61</time><level>4</level><sublevel>2</sublevel></game>\")");
    EXPECT_EQ(host.Count("GamePause(\"<data>true</data>\")"), 1);
}

TEST_F(PortalTest, ScoreBroadcastsAreFiveSecondsApart) {
    TGameState* state = Start("-ovx");
    state->SetStateInt("score", 10);  // no session yet: dropped
    EXPECT_EQ(host.Count("ScoreBroadcast"), 0);
    state->SetStateInt("windowmessage", 7);
    struct Step {
        uint32_t after;
        int total;
    } steps[] = {{0, 1}, {4999, 1}, {1, 2}, {5000, 3}};
    for (const Step& s : steps) {
        gPortalNow += s.after;
        state->SetStateInt("score", 20);
        EXPECT_EQ(host.Count("ScoreBroadcast"), s.total) << s.after;
    }
    EXPECT_EQ(host.commands.back(), "ScoreBroadcast(\"<game><score>20</score><time>10</time></game>\")");
}

TEST_F(PortalTest, HostWaitsLeaveEngineTimeMonotonic) {
    TGameState* state = Start("-ovx");
    state->SetStateInt("windowmessage", 7);
    // Engine time is the fake clock minus the total time spent waiting for the host.
    auto engine = [] { return gPortalNow - PortalGetHostWaitTime(); };
    const uint32_t before = engine();
    // Under OVX a game mode sends GameReady and waits for the host. Code 5 ends the wait, and the
    // 700 ms spent inside it is left out of both engine time and play time.
    state->SetState("gamemode", "garden");  // waits
    ASSERT_TRUE(PortalIsWaiting());
    gPortalNow += 700;
    EXPECT_EQ(engine(), before);  // stands still during the wait
    state->SetStateInt("windowmessage", 5);
    EXPECT_EQ(engine(), before);  // and does not step back at its end
    gPortalNow += 300;
    EXPECT_EQ(engine(), before + 300);
    EXPECT_EQ(PortalGetHostWaitTime(), 700u);
    // The play timer left the wait out too.
    EXPECT_EQ(PortalGetPlayTime(), 300u);
}

TEST_F(PortalTest, MuteHoldAndReleasePerHostKind) {
    struct Case {
        const char* switches;
        bool heldWithoutSession;
    } cases[] = {{"-ovx", true}, {"-trevan", false}};
    for (const Case& c : cases) {
        // Each case builds a fresh link, state and platform.
        PortalResetLink();
        TGameState::DestroyInstance();
        delete platform;
        platform = nullptr;
        TGameState* state = Start(c.switches);
        TSoundManager* sound = new TSoundManager;
        // The master volume is restored exactly after every release, and both "mute" and "pause"
        // drop it to zero while they are held.
        sound->SetMasterVolume(0.6f);
        state->SetStateInt("windowmessage", 99);  // meaningless code: only the mute update
        EXPECT_EQ(PortalIsMuted(), c.heldWithoutSession) << c.switches;
        state->SetStateInt("windowmessage", 7);
        EXPECT_FALSE(PortalIsMuted());
        EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.6f);
        for (const char* hold : {"mute", "pause"}) {
            state->SetStateInt(hold, 1);
            EXPECT_TRUE(PortalIsMuted()) << hold;
            EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);
            state->SetStateInt(hold, 0);
            EXPECT_FALSE(PortalIsMuted()) << hold;
            EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.6f);
        }
        // Code 2 mutes the game through the host and code 3 lifts that mute.
        state->SetStateInt("windowmessage", 2);  // host pause
        EXPECT_TRUE(state->QueryMuteGame());
        state->SetStateInt("windowmessage", 3);
        EXPECT_FALSE(state->QueryMuteGame());
        delete sound;
    }
}

// Each Query reports a request once and then clears it. Code 7 while a session is running asks for
// a restart. Code 7 after a jump to the menu is a fresh start instead, and code 8 asks for a
// restart directly.
TEST_F(PortalTest, RequestsAreReportedOnce) {
    TGameState* state = Start("-ovx");
    state->SetStateInt("windowmessage", 7);
    state->SetStateInt("windowmessage", 7);  // a new session asks for a restart
    EXPECT_TRUE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryRestartMode());
    state->SetStateInt("windowmessage", 1);
    EXPECT_TRUE(state->QueryJumpToMenu());
    EXPECT_FALSE(state->QueryJumpToMenu());
    state->SetStateInt("windowmessage", 7);  // after the menu: a fresh start
    EXPECT_FALSE(state->QueryRestartMode());
    state->SetStateInt("windowmessage", 8);
    EXPECT_TRUE(state->QueryRestartMode());
}

// While the host wait lasts the cursor is hidden and "pause" only sets a flag. If the wait ends
// during that pause, the cursor stays hidden and the play time stays at zero until the pause is
// lifted.
TEST_F(PortalTest, AWaitEndingDuringAPauseShowsTheCursorWhenPlayResumes) {
    TGameState* state = Start("-ovx");
    state->SetStateInt("windowmessage", 7);
    state->SetState("gamemode", "garden");
    EXPECT_FALSE(platform->GetImpl()->IsCursorShown());
    state->SetStateInt("pause", 1);  // during the wait: only the flag
    state->SetStateInt("windowmessage", 5);
    EXPECT_FALSE(platform->GetImpl()->IsCursorShown());
    gPortalNow += 2000;
    EXPECT_EQ(PortalGetPlayTime(), 0u);  // still paused
    state->SetStateInt("pause", 0);
    EXPECT_TRUE(platform->GetImpl()->IsCursorShown());
    gPortalNow += 1000;
    EXPECT_EQ(PortalGetPlayTime(), 1000u);
}

TEST_F(PortalTest, HostIntegrationModePostsNothingAndGameEndEndsTheSession) {
    // With "-pq=1" the session still starts and ends on the usual keys, but nothing is suspended
    // and no command reaches the host.
    TGameState* state = Start("-ovx -pq=1");
    SetCommandLineText("-ovx -pq=1");
    state->SetStateInt("windowmessage", 7);
    state->SetState("gamemode", "garden");
    EXPECT_TRUE(PortalIsSessionRunning());
    EXPECT_FALSE(state->QuerySuspendGame());
    state->SetStateInt("gameover", 1);
    EXPECT_FALSE(PortalIsSessionRunning());
    EXPECT_TRUE(host.commands.empty());
}

// With both OVX and Trevan attached, one break, one ScoreSubmit and one GameEnd are counted.
// "breaknow" and "gameover" still pass on to the recorder.
TEST_F(PortalTest, TwoPortalHandlersActOnceOnEveryKey) {
    std::vector<std::string> seen;
    TGameState* state = Start("-ovx -trevan", &seen);
    state->SetStateInt("windowmessage", 7);
    state->SetStateInt("breaknow", 1);
    state->SetStateInt("gameover", 1);
    EXPECT_EQ(PortalGetBreakCount(), 1);
    EXPECT_EQ(host.Count("ScoreSubmit"), 1);
    EXPECT_EQ(host.Count("GameEnd"), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdline", "breaknow", "gameover"}));
}

TEST_F(PortalTest, SystemModeAnswers) {
    struct Case {
        const char* switches;
        const char* answer;
    } cases[] = {{"-trevan", "trevan"},      {"-ovx", "ovx"},         {"-ikb", "ikb"},
                 {"-trevan -ikb", "trevan"}, {"-ovx -trevan", "ovx"}, {"", "stored"}};
    for (const Case& c : cases) {
        TGameState::DestroyInstance();
        delete platform;
        PortalResetLink();
        TGameState* state = Start(c.switches);
        state->SetState("systemmode", "stored");
        EXPECT_EQ(std::string(state->GetState("systemmode").CStr()), c.answer) << c.switches;
    }
}

TEST(PortalComInterval, ReadFromTheCommandLine) {
    struct Case {
        const char* commandLine;
        int interval;
    } cases[] = {{"-trevan -com_interval=30", 30},
                 {"-com_interval 30 -x", 30},
                 {"-com_interval=x", 0},
                 {"-com_interval=", 0},
                 {"-com_interval", -1},
                 {"-trevan", -1}};
    for (const Case& c : cases) EXPECT_EQ(ReadComInterval(c.commandLine), c.interval) << c.commandLine;
}

// Even with an interval of 0, the restart button reads "0" 999 ms into the session and "1" by 2000
// ms. Pressing it sends Restart only once a score has been submitted, which game over does.
TEST_F(PortalTest, RestartIsOfferedAfterTheComIntervalAndAScore) {
    TGameState* state = Start("-trevan -com_interval=0");
    EXPECT_EQ(PortalGetComInterval(), 0);
    state->SetStateInt("windowmessage", 7);
    gPortalNow += 999;
    EXPECT_EQ(std::string(state->GetState("restartbutton").CStr()), "0");
    gPortalNow += 1001;
    EXPECT_EQ(std::string(state->GetState("restartbutton").CStr()), "1");
    state->SetStateInt("restartbutton", 1);
    EXPECT_EQ(host.Count("Restart"), 0);  // no score was submitted yet
    state->SetStateInt("gameover", 1);
    state->SetStateInt("restartbutton", 1);
    EXPECT_EQ(host.commands.back(), "Restart");
}

TEST(PortalTestHost, AnswersLikeAHost) {
    struct Case {
        const char* command;
        int answer;
    } cases[] = {{"SessionReady(\"<data></data>\")", 7},
                 {"GameReady(\"<data><mode>m</mode></data>\")", 5},
                 {"GameEnd(\"<gamedata></gamedata>\")", 5},
                 {"ScoreBroadcast(\"x\")", 0},
                 {"Restart", 0}};
    for (const Case& c : cases) EXPECT_EQ(TPortalTestHost::AnswerFor(c.command), c.answer) << c.command;
}

TEST_F(PortalTest, LoadBroadcastPercentIsClamped) {
    Start("-ovx");
    struct Case {
        int percent;
        const char* sent;
    } cases[] = {{-5, "0"}, {250, "100"}, {42, "42"}};
    for (const Case& c : cases) {
        PortalLoadBroadcast(c.percent);
        EXPECT_EQ(host.commands.back(),
                  std::string("LoadBroadcast(\"<data><percentcomplete>") + c.sent + "</percentcomplete></data>\")");
    }
}

// IKB alone consumes "mute" without touching the volume, ignores every window message and the game
// mode, and sends nothing.
TEST_F(PortalTest, IkbAloneHasNoHostToTalkTo) {
    TGameState* state = Start("-ikb");
    TSoundManager* sound = new TSoundManager;
    sound->SetMasterVolume(0.5f);
    state->SetStateInt("mute", 1);  // consumed by the handler; no volume change
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.5f);
    EXPECT_TRUE(state->QueryMuteGame());  // from the stored value
    for (int code : {1, 4, 7, 8}) state->SetStateInt("windowmessage", code);
    state->SetState("gamemode", "garden");
    EXPECT_FALSE(state->QuerySuspendGame());
    EXPECT_FALSE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryJumpToMenu());
    EXPECT_TRUE(host.commands.empty());
    delete sound;
}
