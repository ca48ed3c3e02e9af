/*
 * Tests the TGameState store: it exists only once a platform does, runs writes, reads and queries
 * through its chain of handlers, handles the "++" key form, and mutes through the sound manager.
 * Recorder logs each call into the shared gCalls, which fixture tests clear in SetUp, and
 * expectations compare that list in order. Handlers are handed over as raw pointers and deleted by
 * the store in DestroyInstance, each right after its Shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TSoundManager.h"
#include "engine/services/TGameState.h"
#include "engine/services/TGameStateHandler.h"

namespace {

// Shared by every Recorder and every test; tests that skip the fixture clear it themselves.
std::vector<std::string> gCalls;

// Records every call; consumes writes of its own key; answers reads of its
// own key with a buffer it reuses.
class Recorder : public TGameStateHandler {
public:
    // The consumed key is compared exactly, so an empty consumes string would still match the
    // empty key.
    Recorder(std::string name, std::string consumes = "", bool restart = false)
        : mName(std::move(name)), mConsumes(std::move(consumes)), mRestart(restart) {}
    ~Recorder() override { gCalls.push_back(mName + " deleted"); }
    bool SetState(const char* key, const char* value) override {
        gCalls.push_back(mName + " set " + key + "=" + value);
        return mConsumes == key;
    }
    // Answers only "<name>.answer", appending "+<name>" to the current value: "v" becomes "v+b".
    // mBuffer keeps the returned text valid until this handler's next such read.
    const char* GetState(const char* key, const char* current) override {
        if (mName + ".answer" != key) return current;
        mBuffer = std::string(current) + "+" + mName;
        return mBuffer.c_str();
    }
    bool QueryRestartMode() override {
        gCalls.push_back(mName + " restart?");
        return mRestart;
    }
    // Logs first, then calls the base Shutdown, so "shutdown" always precedes "deleted" in the
    // log.
    void Shutdown() override {
        gCalls.push_back(mName + " shutdown");
        TGameStateHandler::Shutdown();
    }

private:
    std::string mName, mConsumes, mBuffer;
    bool mRestart;
};

// The platform as the engine entry builds it (several copies allowed).
TPlatform* MakePlatform() { return new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true)); }

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        mPlatform = MakePlatform();
    }
    void TearDown() override {
        TGameState::DestroyInstance();
        delete mPlatform;
    }
    TPlatform* mPlatform = nullptr;
};

}  // namespace

// With no platform GetInstance returns null, yet AddHandler keeps the handler and attaches it to
// the store created later.
TEST(GameStateNoPlatform, NotCreatedBeforeThePlatformButHandlersWait) {
    gCalls.clear();
    ASSERT_EQ(TPlatform::Get(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    TGameState::AddHandler(new Recorder("early"));
    TPlatform* platform = MakePlatform();
    TGameState* state = TGameState::GetInstance();
    ASSERT_NE(state, nullptr);
    state->SetState("k", "v");
    TGameState::DestroyInstance();
    delete platform;
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early set k=v", "early shutdown", "early deleted"}));
}

TEST_F(GameStateTest, HandlersInOrderUntilOneConsumes) {
    TGameState::AddHandler(new Recorder("a"));
    TGameState::AddHandler(new Recorder("b", "x"));
    TGameState::AddHandler(new Recorder("c"));
    TGameState* state = TGameState::GetInstance();
    state->SetState("x", "1");
    state->SetState("y", "2");
    // b consumes x, so c never sees it; no one consumes y, so all three see it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a set x=1", "b set x=1", "a set y=2", "b set y=2", "c set y=2"}));
    // A consumed write is stored all the same.
    EXPECT_STREQ(state->GetState("x").CStr(), "1");
    // Reads pass through every handler in order.
    state->SetState("b.answer", "v");
    // Each handler gets the value the one before it returned; only b rewrites it.
    EXPECT_STREQ(state->GetState("b.answer").CStr(), "v+b");
    EXPECT_STREQ(state->GetState("never").CStr(), "");

    gCalls.clear();
    TGameState::DestroyInstance();
    // Each handler is shut down and deleted before the next one, in the order they were added.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a shutdown", "a deleted", "b shutdown", "b deleted", "c shutdown",
                                                "c deleted"}));
}

TEST_F(GameStateTest, QueriesStopAtTheFirstYes) {
    TGameState::AddHandler(new Recorder("a"));
    TGameState::AddHandler(new Recorder("b", "", true));
    TGameState::AddHandler(new Recorder("c", "", true));
    EXPECT_TRUE(TGameState::GetInstance()->QueryRestartMode());
    // c is never asked once b says yes.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a restart?", "b restart?"}));
    EXPECT_FALSE(TGameState::GetInstance()->QueryJumpToMenu());
    EXPECT_FALSE(TGameState::GetInstance()->QuerySuspendGame());
}

TEST_F(GameStateTest, IncrementForm) {
    TGameState* state = TGameState::GetInstance();
    struct Case {
        const char* before;
        const char* after;
    };
    // The old value is read as a number from its start and incremented. "7.9" counts as 7 and
    // gives 8, text gives 1, leading blanks are skipped, and the largest int stays as it is. The
    // value written with "++" is ignored.
    const Case cases[] = {{"4", "5"},   {"7.9", "8"},      {"word", "1"},
                          {"-3", "-2"}, {"  12abc", "13"}, {"2147483647", "2147483647"}};
    for (const Case& c : cases) {
        state->SetState("n", c.before);
        state->SetState("++n", "ignored");
        EXPECT_STREQ(state->GetState("n").CStr(), c.after) << c.before;
    }
    state->SetState("++fresh", "");
    EXPECT_STREQ(state->GetState("fresh").CStr(), "1");
    state->SetState("++", "");
    EXPECT_STREQ(state->GetState("").CStr(), "1");
    state->SetState("+single", "x");  // an ordinary key
    EXPECT_STREQ(state->GetState("+single").CStr(), "x");
}

TEST_F(GameStateTest, MuteFallbackKeepsTheVolume) {
    TGameState* state = TGameState::GetInstance();
    struct Case {
        const char* mute;
        bool query;
    };
    // Only a value read as a nonzero number mutes: "2" does, while "0", "" and "word" do not.
    const Case cases[] = {{"2", true}, {"0", false}, {"", false}, {"word", false}};
    for (const Case& c : cases) {
        state->SetState("mute", c.mute);
        EXPECT_EQ(state->QueryMuteGame(), c.query) << c.mute;
    }
}

TEST(GameStateMute, SavesAndRestoresTheMasterVolume) {
    // The store reaches the sound manager that exists.
    TPlatform* platform = MakePlatform();
    TSoundManager* sound = new TSoundManager;
    sound->SetMasterVolume(0.8f);
    TGameState* state = TGameState::GetInstance();
    // The first mute saves 0.8 and sets the volume to 0. Muting again leaves even the newly set
    // 0.3 as it is, and unmuting restores the saved 0.8.
    state->SetState("mute", "1");
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);
    sound->SetMasterVolume(0.3f);
    state->SetState("mute", "1");  // already muted: nothing changes
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.3f);
    state->SetState("mute", "0");
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.8f);
    state->SetState("mute", "0");
    EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.8f);
    // The store goes before the sound manager and the platform it reaches.
    TGameState::DestroyInstance();
    delete sound;
    delete platform;
}
