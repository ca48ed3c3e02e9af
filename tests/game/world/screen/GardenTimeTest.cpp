// The garden time source: the garden's own reads the state, an installed
// one replaces it until removed, scripted rolls fail a test that misuses them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"

TEST(GardenTime, TheGardensOwnReadsTheStateAndStaysInBounds) {
    // With no state registered, Clock() falls back to 0; otherwise it reads whatever state is
    // alive.
    EXPECT_EQ(CGardenTime::Clock(), CGameWindowState::Instance() ? CGameWindowState::Instance()->clock.gameClock : 0);
    CGameWindowState state;
    state.clock.gameClock = 1234;
    state.clock.frameTime = 8;
    EXPECT_EQ(CGardenTime::Clock(), 1234);
    EXPECT_EQ(CGardenTime::Frame(), 8);
    for (int i = 0; i < 200; ++i) {
        // The bounds are given in reverse here too, and each roll must still lie in 3..7.
        const int32_t r = CGardenTime::Roll(7, 3);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 7);
    }
}

TEST(GardenTime, AnInstalledSourceReplacesTheGardensOwnUntilItGoes) {
    CGameWindowState state;
    state.clock.gameClock = 50;
    {
        worldtest::ScriptedGardenTime time;
        time.Install();
        // Advance sets both the clock and the frame time of the installed source, so the state's
        // 50 is ignored while that source is installed.
        time.Advance(16);
        time.Push({4, 0});
        EXPECT_EQ(CGardenTime::Clock(), 16);
        EXPECT_EQ(CGardenTime::Frame(), 16);
        // Scripted rolls are returned in the order they were pushed, and each call records its
        // bounds in draws.
        EXPECT_EQ(CGardenTime::Roll(0, 5), 4);
        EXPECT_EQ(CGardenTime::Roll(0, 100), 0);
        ASSERT_EQ(time.draws.size(), 2u);
        EXPECT_EQ(time.draws[1], std::make_pair(0, 100));
    }
    // The scripted source uninstalls itself when it leaves scope, so the garden's own clock of 50
    // is read again.
    EXPECT_EQ(CGardenTime::Clock(), 50);
}

TEST(GardenTime, ScriptedRollsFailTheTestWhenDryOrOutOfBounds) {
    worldtest::ScriptedGardenTime time;
    time.Install();
    // EXPECT_NONFATAL_FAILURE checks that a roll with no values queued reports a non-fatal gtest
    // failure carrying this text.
    EXPECT_NONFATAL_FAILURE(CGardenTime::Roll(0, 3), "no scripted roll left");
    time.Push({9});
    // The queued 9 lies outside 0..3, so that roll fails the test as well.
    EXPECT_NONFATAL_FAILURE(CGardenTime::Roll(0, 3), "outside RandomInt(0, 3)");
}
