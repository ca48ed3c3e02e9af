// Wear of roads, statues and fountains: interaction bands, the break delay
// stretched by the park's size, wear steps, the quiet check and the reset
// after cleaning or repair.
#include <gtest/gtest.h>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemBuild.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

// Adds a helper that loads known wear values into a building, so every timer in a test has a fixed
// length.
class WearTest : public worldtest::ItemsFixture {
protected:
    // Bands (lower, upper, weight): 0-5 -> 0, 5-10 -> 1, 10-20 -> 2,
    // 20-30 -> 3, above 40 -> 4; fixed timers so that draws are known (the
    // quiet spell 500 ms, re-armed from now).
    static void SetValues(CItemBuild* b, int32_t breakDelay = 1000, int32_t chance = 100) {
        // The bands leave 30 to 40 uncovered. A count there, such as 35 or 40, matches no band and
        // keeps the previous class.
        const int32_t bands[5][3] = {{0, 5, 0}, {5, 10, 1}, {10, 20, 2}, {20, 30, 3}, {40, 50, 4}};
        for (int i = 0; i < 5; ++i) b->values.bands[i] = {{bands[i][0], bands[i][1]}, bands[i][2]};
        // Each break and quiet range has equal low and high ends, so every draw gives exactly that
        // delay.
        for (auto& kind : b->values.breakTime)
            for (auto& weight : kind) weight = {breakDelay, breakDelay};
        for (auto& quiet : b->values.quietTime) quiet = {500, 500};
        for (auto& c : b->values.breakChance) c = chance;
        // The quiet timer is re-armed from the current clock, after these new values are in place.
        b->ArmQuietTimer();
    }
};

TEST_F(WearTest, InteractionBandsTakeTheirLowerBoundOut) {
    const struct {
        int32_t n, previous, expected;
    } cases[] = {{0, 9, 0},  {5, 9, 0},  {6, 9, 1},  {10, 9, 1}, {11, 9, 2},
                 {30, 9, 3}, {35, 9, 9}, {40, 9, 9}, {41, 9, 4}, {1000, 9, 4}};
    // Bands exclude their lower bound: 5 gives class 0 and 6 gives 1, 10 gives 1 and 11 gives 2. A
    // count of 1000 lands in the open top band and gives 4. previousClass always ends equal to the
    // new class.
    for (const auto& c : cases) {
        CItemBuild statue(30, 47);
        SetValues(&statue);
        statue.interactions = c.n;
        statue.interactionClass = c.previous;
        statue.UpdateInteractionClass();
        EXPECT_EQ(statue.interactionClass, c.expected) << "n = " << c.n;
        EXPECT_EQ(statue.previousClass, c.expected);
    }
}

TEST_F(WearTest, TheBreakTimerIsReArmedOnAChangeOrTheFirstInteraction) {
    CItemBuild statue(30, 47);
    SetValues(&statue);
    // Clock 100 plus delay 1000 gives 1100. At clock 200, two interactions leave class 0, so the
    // deadline is not touched. Six interactions move to class 1 and re-arm from clock 200, giving
    // 1200.
    state.clock.gameClock = 100;
    statue.interactions = 1;
    statue.UpdateInteractionClass();
    EXPECT_EQ(statue.breakDeadline, 1100) << "n = 1 arms even when the class stays";
    state.clock.gameClock = 200;
    statue.interactions = 2;
    statue.UpdateInteractionClass();
    EXPECT_EQ(statue.breakDeadline, 1100) << "same class: not re-armed";
    statue.interactions = 6;
    statue.UpdateInteractionClass();
    EXPECT_EQ(statue.breakDeadline, 1200);

    // A class outside 0 to 4 arms at once; a bench does not wear.
    for (int32_t cls : {5, -1}) {
        statue.interactionClass = cls;
        statue.ArmBreakTimer();
        EXPECT_EQ(statue.breakDeadline, 200);
    }
    // A bench, 31/52, arms neither timer, so both deadlines stay 0.
    CItemBuild bench(31, 52);
    bench.ArmBreakTimer();
    bench.ArmQuietTimer();
    EXPECT_EQ(bench.breakDeadline, 0);
    EXPECT_EQ(bench.quietDeadline, 0);
}

TEST_F(WearTest, TheParkSizeStretchesTheBreakDelay) {
    CStatistics& stats = CStatistics::Instance();
    const struct {
        bool road;
        int32_t count, delay;
    } cases[] = {
        {false, 3, 1001},  {false, 4, 1501},  {false, 6, 1501},  {false, 7, 2002},  {false, 10, 2002},
        {false, 11, 3003}, {false, 15, 3003}, {false, 16, 4004}, {true, 25, 1001},  {true, 26, 1501},
        {true, 50, 1501},  {true, 51, 2002},  {true, 76, 3003},  {true, 100, 3003}, {true, 101, 4004},
    };
    // The delay of 1001 is scaled by the count of decorations or road pieces. Decorations: up to 3
    // gives ×1, 4–6 gives ×1.5 (1501.5 truncated to 1501), 7–10 gives ×2, 11–15 gives ×3 and 16 or
    // more gives ×4. Roads: up to 25 gives ×1, 26–50 gives ×1.5, from 51 gives ×2, 76–100 gives ×3
    // and 101 gives ×4.
    for (const auto& c : cases) {
        // Road tiles are 31/51; the decoration is 30/41.
        CItemBuild building(c.road ? 31 : 30, c.road ? 51 : 41);
        SetValues(&building, 1001);
        (c.road ? stats.buildings.roadPieces : stats.buildings.decorations) = c.count;
        state.clock.gameClock = 10;
        building.ArmBreakTimer();
        EXPECT_EQ(building.breakDeadline, 10 + c.delay) << (c.road ? "roads " : "decorations ") << c.count;
    }
}

TEST_F(WearTest, AStatueGetsDirtyStageByStageAndIsCleaned) {
    auto* statue = Place(new CItemBuild(30, 48), 10, 10);
    SetValues(statue);
    EXPECT_EQ(statue->stage, 1);
    EXPECT_TRUE(statue->updatePending);
    EXPECT_EQ(statue->sprite->GetAnimation(), TString("Statue_Lion_FirstStage"));

    // No interaction: no wear, however late.
    state.clock.gameClock = 1000000;
    // Reaching the deadline with zero interactions still leaves the stage at 1.
    statue->Update(10, 10, grid);
    EXPECT_EQ(statue->stage, 1);

    const char* stages[] = {"Statue_Lion_SecondStage", "Statue_Lion_ThirdStage", "Statue_Lion_ForthStage"};
    // Each round adds one interaction and sets the clock to the current deadline. That moves the
    // stage up one, from 2 through 4, and changes the sprite. The ghost keeps showing the first
    // stage.
    for (int step = 0; step < 3; ++step) {
        statue->interactions += 1;
        state.clock.gameClock = statue->breakDeadline;
        statue->Update(10, 10, grid);
        EXPECT_EQ(statue->stage, step + 2);
        EXPECT_EQ(statue->sprite->GetAnimation(), TString(stages[step]));
        EXPECT_EQ(statue->ghostSprite->GetAnimation(), TString("Statue_Lion_FirstStage"));
    }
    EXPECT_TRUE(statue->broken);
    EXPECT_TRUE(statue->dirtBalloon->IsVisible());
    state.clock.gameClock = statue->breakDeadline;
    statue->Update(10, 10, grid);
    EXPECT_EQ(statue->stage, 4) << "a dirty statue wears no further";

    // Cleaning clears broken, the interaction count and the dirt balloon, and restores the
    // first-stage sprite. The stage value itself is left at 4.
    statue->ResetWear();
    EXPECT_FALSE(statue->broken);
    EXPECT_EQ(statue->interactions, 0);
    EXPECT_FALSE(statue->dirtBalloon->IsVisible());
    EXPECT_EQ(statue->sprite->GetAnimation(), TString("Statue_Lion_FirstStage"));
    EXPECT_EQ(statue->stage, 4) << "the cleaning action sets the stage";
}

TEST_F(WearTest, ABreakChanceBelowEveryDrawOnlyReArms) {
    auto* fountain = Place(new CItemBuild(30, 40), 10, 10);
    // A chance of -1 lies below every draw, so the step does not wear the fountain. It only
    // re-arms the deadline: 50 + 1000 gives 1050.
    SetValues(fountain, 1000, -1);  // below every draw
    fountain->interactions = 3;
    state.clock.gameClock = fountain->breakDeadline = 50;
    fountain->WearStep(10, 10, grid);
    EXPECT_EQ(fountain->stage, 1);
    EXPECT_EQ(fountain->breakDeadline, 1050);
}

TEST_F(WearTest, ARoadBreaksOnlyOnAFullTile) {
    auto* road = Place(new CItemBuild(31, 51), 10, 10);
    SetValues(road);
    // The first Update fixes the road's shape before any wear runs.
    road->Update(10, 10, grid);  // first update: its shape
    road->interactions = 2;
    // The tile's lower cells are not road: due checks only re-arm.
    Cell(10, 11)->occId = 0;
    state.clock.gameClock = road->breakDeadline;
    road->Update(10, 10, grid);
    EXPECT_FALSE(road->broken);
    EXPECT_EQ(road->breakDeadline, state.clock.gameClock + 1000);

    // Once the road id is restored, the tile is full again and the next due check breaks it.
    Cell(10, 11)->occId = 51;
    state.clock.gameClock = road->breakDeadline;
    road->Update(10, 10, grid);
    EXPECT_TRUE(road->broken);
    EXPECT_TRUE(road->awaitingRepair);
    EXPECT_TRUE(road->roadBalloon->IsVisible());
    EXPECT_EQ(road->sprite->GetAnimation(), TString("RoadBroken"));
    // A broken road changes the path costs at (11, 11): layers 1 and 2 become 2, and layer 0
    // becomes 100.
    for (int32_t layer : {1, 2}) EXPECT_EQ(Cost(11, 11, layer), 2);
    EXPECT_EQ(Cost(11, 11, 0), 100);

    // Repair clears broken, awaitingRepair and the balloon, and returns the sprite to "Road".
    road->ResetWear();
    EXPECT_FALSE(road->broken);
    EXPECT_FALSE(road->awaitingRepair);
    EXPECT_FALSE(road->roadBalloon->IsVisible());
    EXPECT_EQ(road->sprite->GetAnimation(), TString("Road"));
}

TEST_F(WearTest, TheQuietCheckForgetsInteractionsOfAQuietSpell) {
    auto* road = Place(new CItemBuild(31, 51), 10, 10);
    // A break delay of 1000000 keeps the break timer far from the clocks used here.
    SetValues(road, 1000000);
    state.clock.gameClock = 0;
    road->ArmQuietTimer();
    road->interactions = 4;
    state.clock.gameClock = 499;
    road->QuietCheck();
    EXPECT_EQ(road->interactionsAtCheck, 0) << "not due yet";
    state.clock.gameClock = 500;
    // At 500 the check records the 4 interactions and re-arms to 1000. At 1000 the count is still
    // 4, equal to the snapshot, so the spell was quiet and both values drop to 0.
    road->QuietCheck();
    EXPECT_EQ(road->interactionsAtCheck, 4);
    EXPECT_EQ(road->quietDeadline, 1000);
    state.clock.gameClock = 1000;
    road->QuietCheck();
    EXPECT_EQ(road->interactions, 0);
    EXPECT_EQ(road->interactionsAtCheck, 0);
}

}  // namespace
