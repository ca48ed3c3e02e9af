// The animals: where each starts, the rabbit's decisions, corner routes and
// hops at 0.1 px/ms, and the others' idling.
#include <gtest/gtest.h>

#include <string>

#include "game/inhabitants/animals/CAnimal.h"
#include "game/inhabitants/animals/CAnimalStates.h"
#include "game/inhabitants/animals/CAnimals.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"

namespace {

class Animals : public ::testing::Test {
public:
    Animals() {
        // The scripted clock is installed before any animal exists; the 100 ms frame is the step
        // each Run call adds, so a clock set to 4899 becomes 4999 on the next Run.
        time.Install();
        time.frame = 100;
    }
    // Run creates the animal manager through Instance; releasing it here means each test starts
    // without a manager left over from the last one.
    ~Animals() override { CAnimalManager::Release(); }

    // A rabbit at home in cell (10, 10): its sprite stands on corner 1.
    CAnimal* Rabbit() {
        // Built at whatever the clock reads; with the clock at 0 the first decision falls due at
        // 5000.
        auto* rabbit = new CAnimal(kAnimalRabbit);
        rabbit->CreateSprite(state.grid.GetCell(10, 10));
        // Resetting owned deletes the rabbit from the previous call, so in the looping tests a
        // returned pointer is valid only until the next Rabbit call.
        owned.reset(rabbit);
        return rabbit;
    }
    void Run(CAnimal* animal) {
        time.Advance(time.frame);
        CAnimalManager::Instance()->Update(animal, state.grid.cells);
    }
    static std::string Animation(const CAnimal* animal) { return animal->sprite->GetAnimation().CStr(); }

    CGameWindowState state;
    worldtest::ScriptedGardenTime time;
    std::unique_ptr<CAnimal> owned;
};

TEST_F(Animals, StartPositionsByKindAndOccupant) {
    struct Case {
        int32_t kind, occupantId;
        TVec2 at;
        const char* first;
    } cases[] = {
        {kAnimalMonkey, 90, {236, 165}, "StandRight"},
        {kAnimalMonkey, 91, {219, 103}, "StandRight"},
        {kAnimalMonkey, 94, {234, 142}, "StandRight"},
        {kAnimalMonkey, 95, {0, 0}, "StandRight"},
        {kAnimalRabbit, 0, {250, 190}, "StandFront"},
        {kAnimalBird, 0, {0, 0}, "StandRight"},
        {kAnimalFrog, 0, {220, 220}, "StandRight"},
        {kAnimalFish, 0, {220, 220}, "StandRight"},
        {5, 80, {210, 190}, "StandRight"},
        {5, 83, {207, 187}, "StandRight"},
        {7, 86, {208, 188}, "StandRight"},
        {6, 81, {200, 190}, "StandRight"},
        {6, 85, {200, 176}, "StandRight"},
        {6, 99, {200, 190}, "StandRight"},
    };
    // One cell serves every case, with occId rewritten each time, because the start point of
    // monkeys and kinds 5 to 7 changes with the occupant id (monkey 90 stands at (236, 165), 91 at
    // (219, 103)).
    CMapCell* cell = state.grid.GetCell(10, 10);
    for (const Case& c : cases) {
        cell->occId = c.occupantId;
        CAnimal animal(c.kind);
        animal.CreateSprite(cell);
        EXPECT_EQ(animal.GetSpritePosition(), c.at) << "kind " << c.kind << " id " << c.occupantId;
        EXPECT_EQ(Animation(&animal), c.first) << "kind " << c.kind;
        EXPECT_EQ(animal.sprite->GetName(), TString(CAnimal::KindName(c.kind)));
        EXPECT_EQ(animal.homeCell, cell);
    }
}

// Trace: a run from 4899 reaches 4999, short of 5000, and draws nothing. A draw of 80 at 5099
// keeps it waiting until 5099 + 5000 = 10099. At 10100 a draw of 79 sends it hopping, and the next
// Run spends the route roll 0 on one waypoint.
TEST_F(Animals, ARabbitDecidesEveryFiveSecondsAndStaysOnEighty) {
    CAnimal* rabbit = Rabbit();
    EXPECT_EQ(rabbit->corner, 1);
    EXPECT_EQ(rabbit->nextActionTime, 5000);
    time.clock = 4899;
    Run(rabbit);  // the clock reaches 4999: no decision yet
    EXPECT_TRUE(time.draws.empty());
    time.Push({80});
    Run(rabbit);
    EXPECT_EQ(rabbit->GetState(), CActionWaitAnimal::Instance());
    EXPECT_EQ(rabbit->nextActionTime, 10099);
    time.clock = 10000;
    time.Push({79, 0});  // hop; then the route roll
    Run(rabbit);
    EXPECT_EQ(rabbit->GetState(), CActionMoveAnimal::Instance());
    Run(rabbit);
    EXPECT_EQ(rabbit->waypointCount, 1);
    EXPECT_TRUE(time.rolls.empty());
}

// For each corner the roll falls in one of three bands: 0–33, 34–66 and 67–100. From corner 0
// these give corner 2, corner 1, and then 1 followed by 3; from corner 2 the last band gives a
// route of three corners.
TEST_F(Animals, CornerRoutesByRoll) {
    struct Case {
        int32_t corner, roll;
        std::vector<int32_t> route;
    } cases[] = {
        {0, 0, {2}},      {0, 33, {2}},       {0, 34, {1}}, {0, 66, {1}},    {0, 67, {1, 3}},
        {0, 100, {1, 3}}, {1, 33, {0}},       {1, 34, {3}}, {1, 67, {0, 2}}, {2, 33, {0}},
        {2, 66, {0, 1}},  {2, 67, {0, 1, 3}}, {3, 0, {1}},  {3, 34, {1, 0}}, {3, 100, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        CAnimal* rabbit = Rabbit();
        rabbit->corner = c.corner;
        time.Push({c.roll});
        rabbit->Wander();
        std::vector<int32_t> route;
        for (const AnimalWaypoint& w : rabbit->waypoints) route.push_back(w.corner);
        EXPECT_EQ(route, c.route) << "corner " << c.corner << " roll " << c.roll;
        EXPECT_EQ(rabbit->waypointCount, int32_t(c.route.size()));
    }
    // The corners round the home tile of cell (10, 10).
    CAnimal* rabbit = Rabbit();
    rabbit->corner = 3;
    time.Push({100});
    rabbit->Wander();
    EXPECT_EQ(rabbit->waypoints[0].point, garden::CellCentre(12, 9));
    EXPECT_EQ(rabbit->waypoints[1].point, garden::CellCentre(9, 9));
    EXPECT_EQ(rabbit->waypoints[2].point, garden::CellCentre(9, 12));
}

// 0.1 px/ms over a 100 ms frame gives 10 px a step. From corner 1, roll 0 leads left to corner 0
// and roll 50 leads down to corner 3; each route is 60 px, which is six steps.
TEST_F(Animals, AHopAtATenthOfAPixelPerMillisecond) {
    struct Case {
        int32_t roll;
        TVec2 step;            // per 100 ms frame
        const char* walk;      // while hopping
        const char* standing;  // once there
        int32_t corner;
    } cases[] = {
        {0, {-10, 0}, "WalkLeft", "StandLeft", 0},
        {50, {0, 10}, "WalkDown", "StandFront", 3},  // after a hop down it faces the viewer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        // Resetting the clock to 0 brings the first decision back to 5000, so the first Run after
        // the clock is set to 5000 (landing on 5100) decides.
        time.clock = 0;
        CAnimal* rabbit = Rabbit();
        time.clock = 5000;
        // The first draw, 0, is under 80 and so makes it hop; the second is the route roll from
        // the table's case.
        time.Push({0, c.roll});
        Run(rabbit);  // decides to hop
        Run(rabbit);  // plans the route
        const TVec2 start = rabbit->position;
        for (int32_t k = 1; k <= 5; ++k) {
            Run(rabbit);
            EXPECT_EQ(rabbit->position, TVec2(start.x + c.step.x * float(k), start.y + c.step.y * float(k)));
            EXPECT_EQ(Animation(rabbit), c.walk);
        }
        // 60 pixels: the sixth step is as long as the rest, so the corner is
        // reached there.
        Run(rabbit);
        EXPECT_EQ(rabbit->action, CAnimal::kStand);
        EXPECT_EQ(rabbit->corner, c.corner);
        // Up to three more frames are allowed for the return to the waiting state.
        for (int32_t i = 0; i < 3 && rabbit->GetState() != CActionWaitAnimal::Instance(); ++i) Run(rabbit);
        EXPECT_EQ(rabbit->GetState(), CActionWaitAnimal::Instance());
        Run(rabbit);
        EXPECT_EQ(Animation(rabbit), c.standing);
        EXPECT_TRUE(rabbit->waypoints.empty());
    }
}

// Monkey, bird, frog and kind 6 stay waiting even far past 5000 ms, and none of them draws from
// the scripted rolls.
TEST_F(Animals, OtherKindsIdleWithoutRolls) {
    CMapCell* cell = state.grid.GetCell(10, 10);
    cell->occId = 92;
    for (int32_t kind : {int32_t(kAnimalMonkey), int32_t(kAnimalBird), int32_t(kAnimalFrog), int32_t(6)}) {
        CAnimal animal(kind);
        animal.CreateSprite(cell);
        time.clock = 60000;
        Run(&animal);
        EXPECT_EQ(animal.GetState(), CActionWaitAnimal::Instance());
        EXPECT_EQ(Animation(&animal), "Stand");
    }
    EXPECT_TRUE(time.draws.empty());
}

TEST_F(Animals, TheLinkMakesOnlyKnownKindsAndTurnsTheBird) {
    CAnimals& link = CAnimals::Get();
    // Only known kinds are made: 8 and −1 both return null.
    EXPECT_EQ(link.CreateAnimal(8), nullptr);
    EXPECT_EQ(link.CreateAnimal(-1), nullptr);
    std::unique_ptr<CAnimalBase> bird(link.CreateAnimal(kAnimalBird));
    ASSERT_TRUE(bird);
    EXPECT_EQ(link.GetKind(bird.get()), kAnimalBird);
    link.CreateSprite(bird.get(), state.grid.GetCell(3, 3));
    // Direction 3 turns the bird to StandLeft.
    link.PlayDirectionAnimation(bird.get(), 3);
    EXPECT_EQ(Animation(static_cast<CAnimal*>(bird.get())), "StandLeft");
    link.SetPosition(bird.get(), TVec2(-50, 400));
    EXPECT_EQ(link.GetPosition(bird.get()), TVec2(-50, 400));
    // Reset drops the wait state's shared instance, which Existing then reports as null.
    link.Reset();
    EXPECT_EQ(CActionWaitAnimal::Existing(), nullptr);
}

}  // namespace
