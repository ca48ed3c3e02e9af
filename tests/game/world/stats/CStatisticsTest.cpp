// The garden statistics: every event changes exactly its fields, percents,
// the week roll-over, reading by statistic id, and a fresh start per garden.
#include "game/world/stats/CStatistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/game/world/fakes/FakeLinks.h"

namespace {

using Fields = std::map<std::string, int32_t>;

// Every field by name, so that a test sees what an event left alone too.
Fields AllFields(const CStatistics& s) {
    // Each key must be unique and must match the names the cases below use. A field of CStatistics
    // left out here is invisible to every test, so a stray change to it would pass unnoticed.
    Fields f = {
        {"newWeek", s.newWeek},
        {"week", s.week},
        {"grownPlants", s.plants.grown},
        {"flowers", s.plants.flowers},
        {"trees", s.plants.trees},
        {"bushes", s.plants.bushes},
        {"plantKinds", s.plants.kinds},
        {"flowerKinds", s.plants.flowerKinds},
        {"treeKinds", s.plants.treeKinds},
        {"bushKinds", s.plants.bushKinds},
        {"plantGoodsUnlocked", s.shop.plantGoods},
        {"flowerSeedsUnlocked", s.shop.flowerSeeds},
        {"treeSproutsUnlocked", s.shop.treeSprouts},
        {"bushSeedsUnlocked", s.shop.bushSeeds},
        {"deadPlantsLastWeek", s.lastWeek.deadPlants},
        {"statues", s.buildings.statues},
        {"fountains", s.buildings.fountains},
        {"fountainKinds", s.buildings.fountainKinds},
        {"statueKinds", s.buildings.statueKinds},
        {"statuesUnlocked", s.shop.statues},
        {"decorations", s.buildings.decorations},
        {"decorationKinds", s.buildings.decorationKinds},
        {"decorationsUnlocked", s.shop.decorations},
        {"roadPieces", s.buildings.roadPieces},
        {"trashCans", s.buildings.trashCans},
        {"recyclingCans", s.buildings.recyclingCans},
        {"visitorsInPark", s.visitors.inPark},
        {"visitorsEntered", s.visitors.entered},
        {"visitorsLeft", s.visitors.left},
        {"visitorsLeftThisWeek", s.thisWeek.visitorsLeft},
        {"visitorsEnteredLastWeek", s.lastWeek.visitorsEntered},
        {"satisfiedVisitors", s.visitors.satisfied},
        {"satisfiedThisWeek", s.thisWeek.satisfied},
        {"needsArisen", s.visitors.needsArisen},
        {"needsUnmet", s.visitors.needsUnmet},
        {"litterComplaints", s.visitors.litterComplaints},
        {"litterComplaintsLastWeek", s.lastWeek.litterComplaints},
        {"plantComplaints", s.visitors.plantComplaints},
        {"plantComplaintsLastWeek", s.lastWeek.plantComplaints},
        {"decorationComplaints", s.visitors.decorationComplaints},
        {"roadComplaints", s.visitors.roadComplaints},
        {"garbageThrown", s.visitors.garbageThrown},
        {"garbageThrownThisWeek", s.thisWeek.garbageThrown},
        {"garbageRecycled", s.visitors.garbageRecycled},
        {"garbageRecycledThisWeek", s.thisWeek.garbageRecycled},
        {"visitorsEnteredThisWeek", s.thisWeek.visitorsEntered},
        {"litterComplaintsThisWeek", s.thisWeek.litterComplaints},
        {"plantComplaintsThisWeek", s.thisWeek.plantComplaints},
        {"deadPlantsThisWeek", s.thisWeek.deadPlants},
        {"deadPlants", s.plants.dead},
        {"recyclingPercent", s.visitors.recyclingPercent},
        {"recyclingPercentLastWeek", s.lastWeek.recyclingPercent},
        {"satisfactionPercent", s.visitors.satisfactionPercent},
        {"satisfactionPercentLastWeek", s.lastWeek.satisfactionPercent},
        {"recyclingPercentThisWeek", s.thisWeek.recyclingPercent},
        {"satisfactionPercentThisWeek", s.thisWeek.satisfactionPercent},
        {"score", s.score},
    };
    // Per-kind arrays get one key per index, named prefix plus index, such as flowersPerKind0. The
    // kind-count constants bound both the loop and the array reads, so a key like treesPerKind4
    // exists only while kTreeKinds is above 4.
    for (int i = 0; i < CPlantCounts::kFlowerKinds; ++i)
        f["flowersPerKind" + std::to_string(i)] = s.plants.flowersPerKind[i];
    for (int i = 0; i < CPlantCounts::kTreeKinds; ++i) f["treesPerKind" + std::to_string(i)] = s.plants.treesPerKind[i];
    for (int i = 0; i < CPlantCounts::kBushKinds; ++i)
        f["bushesPerKind" + std::to_string(i)] = s.plants.bushesPerKind[i];
    for (int i = 0; i < CBuildingCounts::kStatueKinds; ++i)
        f["statuesPerKind" + std::to_string(i)] = s.buildings.statuesPerKind[i];
    for (int i = 0; i < CBuildingCounts::kFountainKinds; ++i)
        f["fountainsPerKind" + std::to_string(i)] = s.buildings.fountainsPerKind[i];
    return f;
}

// The fields whose values differ, with the change.
Fields Changes(const Fields& before, const Fields& after) {
    // Unchanged fields are left out, so an empty result means the event touched nothing at all.
    Fields changes;
    // Both maps come from AllFields and share one key set, so at() never misses here. Each entry
    // is after minus before: roadPieces going from -19 to -18 gives 1.
    for (const auto& [name, value] : after)
        if (before.at(name) != value) changes[name] = value - before.at(name);
    return changes;
}

// CStatistics is reached only through Instance(), so its state outlives a single test. Resetting
// both before and after each test keeps one test's events out of the next. stats is only a
// reference to that shared object.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { CStatistics::Instance().Reset(); }
    void TearDown() override { CStatistics::Instance().Reset(); }
    CStatistics& stats = CStatistics::Instance();
};

// A fresh garden reads zero everywhere except the shop counts already unlocked and roadPieces.
// roadPieces starts at -19 so that the fixed roads laid later bring it to 0, as
// SecondGardenStartsFresh checks.
TEST_F(StatisticsTest, StartsFromTheInitialValues) {
    Fields expected = AllFields(stats);
    // Zeroing every name first makes any field added to AllFields default to an expected 0 without
    // editing this test.
    for (auto& [name, value] : expected) value = 0;
    // Two plant goods start unlocked, matching the one flower-seed and one tree-sprout count set
    // next.
    expected["plantGoodsUnlocked"] = 2;
    expected["flowerSeedsUnlocked"] = 1;
    expected["treeSproutsUnlocked"] = 1;
    expected["roadPieces"] = -19;
    EXPECT_EQ(AllFields(stats), expected);
}

TEST_F(StatisticsTest, EachEventChangesExactlyItsFields) {
    using S = CStatistics;
    // before builds the state the event meets and is not measured. changes lists only nonzero
    // differences, so a field absent from it must stay exactly as it was.
    struct Case {
        const char* what;
        std::function<void(S&)> before;  // state the event meets
        std::function<void(S&)> event;
        Fields changes;
    };
    // For events that meet the state Reset leaves.
    const auto none = [](S&) {};
    // Kind counts move only when the first of a kind arrives or the last leaves: the second daisy
    // adds to flowers but not flowerKinds. Removing a statue never placed lowers statues and
    // decorations but no kind count. Percents are recomputed on each leave or throw. After one
    // unhappy leaver, a happy one makes 1 of 2 satisfied, taking the percent from 0 to 50. One
    // recycled piece, then one plain throw, gives 1 of 2, taking the percent from 100 to 50, a
    // change of -50.
    const std::vector<Case> cases = {
        {"first daisy grows up",
         none,
         [](S& s) { s.OnPlantGrown(20, 80); },
         {{"grownPlants", 1}, {"flowers", 1}, {"flowersPerKind0", 1}, {"flowerKinds", 1}, {"plantKinds", 1}}},
        {"second daisy grows up",
         [](S& s) { s.OnPlantGrown(20, 80); },
         [](S& s) { s.OnPlantGrown(20, 80); },
         {{"grownPlants", 1}, {"flowers", 1}, {"flowersPerKind0", 1}}},
        {"a cedar grows up",
         none,
         [](S& s) { s.OnPlantGrown(21, 94); },
         {{"grownPlants", 1}, {"trees", 1}, {"treesPerKind4", 1}, {"treeKinds", 1}, {"plantKinds", 1}}},
        {"a hosta grows up",
         none,
         [](S& s) { s.OnPlantGrown(22, 102); },
         {{"grownPlants", 1}, {"bushes", 1}, {"bushesPerKind2", 1}, {"bushKinds", 1}, {"plantKinds", 1}}},
        {"lawn grows up", none, [](S& s) { s.OnPlantGrown(23, 110); }, {{"grownPlants", 1}}},
        {"one of two daisies goes",
         [](S& s) { s.OnPlantGrown(20, 80), s.OnPlantGrown(20, 80); },
         [](S& s) { s.OnGrownPlantGone(20, 80); },
         {{"grownPlants", -1}, {"flowers", -1}, {"flowersPerKind0", -1}}},
        {"the last elm goes",
         [](S& s) { s.OnPlantGrown(21, 90); },
         [](S& s) { s.OnGrownPlantGone(21, 90); },
         {{"grownPlants", -1}, {"trees", -1}, {"treesPerKind0", -1}, {"treeKinds", -1}, {"plantKinds", -1}}},
        {"a plant dies", none, [](S& s) { s.OnPlantDied(); }, {{"deadPlantsThisWeek", 1}, {"deadPlants", 1}}},
        {"a dead plant is dug up",
         [](S& s) { s.OnPlantDied(); },
         [](S& s) { s.OnDeadPlantDugUp(); },
         {{"deadPlantsThisWeek", -1}, {"deadPlants", -1}}},
        {"a road is laid", none, [](S& s) { s.OnBuildingPlaced(51); }, {{"roadPieces", 1}}},
        {"a trash can", none, [](S& s) { s.OnBuildingPlaced(53); }, {{"trashCans", 1}}},
        {"a recycling can", none, [](S& s) { s.OnBuildingPlaced(54); }, {{"recyclingCans", 1}}},
        {"a store counts nothing", none, [](S& s) { s.OnBuildingPlaced(60); }, {}},
        {"first lion statue",
         none,
         [](S& s) { s.OnBuildingPlaced(48); },
         {{"statues", 1}, {"decorations", 1}, {"statuesPerKind1", 1}, {"statueKinds", 1}, {"decorationKinds", 1}}},
        {"second lion statue",
         [](S& s) { s.OnBuildingPlaced(48); },
         [](S& s) { s.OnBuildingPlaced(48); },
         {{"statues", 1}, {"decorations", 1}, {"statuesPerKind1", 1}}},
        {"first big fountain",
         none,
         [](S& s) { s.OnBuildingPlaced(41); },
         {{"fountains", 1},
          {"decorations", 1},
          {"fountainsPerKind1", 1},
          {"fountainKinds", 1},
          {"decorationKinds", 1}}},
        {"one of two bear statues goes",
         [](S& s) { s.OnBuildingPlaced(47), s.OnBuildingPlaced(47); },
         [](S& s) { s.OnBuildingRemoved(47); },
         {{"statues", -1}, {"decorations", -1}, {"statuesPerKind0", -1}}},
        {"the last bear statue goes",
         [](S& s) { s.OnBuildingPlaced(47); },
         [](S& s) { s.OnBuildingRemoved(47); },
         {{"statues", -1}, {"decorations", -1}, {"statuesPerKind0", -1}, {"statueKinds", -1}, {"decorationKinds", -1}}},
        {"a statue never counted goes: no kind count below zero",
         none,
         [](S& s) { s.OnBuildingRemoved(49); },
         {{"statues", -1}, {"decorations", -1}}},
        {"the small fountain goes",
         [](S& s) { s.OnBuildingPlaced(40); },
         [](S& s) { s.OnBuildingRemoved(40); },
         {{"fountains", -1},
          {"decorations", -1},
          {"fountainsPerKind0", -1},
          {"fountainKinds", -1},
          {"decorationKinds", -1}}},
        {"a road is taken up", none, [](S& s) { s.OnBuildingRemoved(51); }, {{"roadPieces", -1}}},
        {"a visitor enters",
         none,
         [](S& s) { s.OnVisitorEntered(); },
         {{"visitorsInPark", 1}, {"visitorsEntered", 1}, {"visitorsEnteredThisWeek", 1}}},
        {"a happy visitor leaves after an unhappy one",
         [](S& s) { s.OnVisitorEntered(), s.OnVisitorEntered(), s.OnVisitorLeft(0); },
         [](S& s) { s.OnVisitorLeft(3); },
         {{"visitorsInPark", -1},
          {"visitorsLeft", 1},
          {"visitorsLeftThisWeek", 1},
          {"satisfiedVisitors", 1},
          {"satisfiedThisWeek", 1},
          {"satisfactionPercent", 50},
          {"satisfactionPercentThisWeek", 50}}},
        {"an unhappy visitor leaves",
         [](S& s) { s.OnVisitorEntered(); },
         [](S& s) { s.OnVisitorLeft(0); },
         {{"visitorsInPark", -1}, {"visitorsLeft", 1}, {"visitorsLeftThisWeek", 1}}},
        {"a need arises", none, [](S& s) { s.OnNeedArisen(); }, {{"needsArisen", 1}}},
        {"a need stays unmet", none, [](S& s) { s.OnNeedUnmet(); }, {{"needsUnmet", 1}}},
        {"a plant is disliked",
         none,
         [](S& s) { s.OnDislike(S::Dislike::kPlant); },
         {{"plantComplaints", 1}, {"plantComplaintsThisWeek", 1}}},
        {"litter is disliked",
         none,
         [](S& s) { s.OnDislike(S::Dislike::kLitter); },
         {{"litterComplaints", 1}, {"litterComplaintsThisWeek", 1}}},
        {"a road is disliked", none, [](S& s) { s.OnDislike(S::Dislike::kRoad); }, {{"roadComplaints", 1}}},
        {"a statue is disliked",
         none,
         [](S& s) { s.OnDislike(S::Dislike::kDecoration); },
         {{"decorationComplaints", 1}}},
        {"garbage into a recycling can",
         none,
         [](S& s) { s.OnGarbageThrown(true); },
         {{"garbageThrown", 1},
          {"garbageThrownThisWeek", 1},
          {"garbageRecycled", 1},
          {"garbageRecycledThisWeek", 1},
          {"recyclingPercent", 100},
          {"recyclingPercentThisWeek", 100}}},
        {"garbage after one recycled piece",
         [](S& s) { s.OnGarbageThrown(true); },
         [](S& s) { s.OnGarbageThrown(false); },
         {{"garbageThrown", 1},
          {"garbageThrownThisWeek", 1},
          {"recyclingPercent", -50},
          {"recyclingPercentThisWeek", -50}}},
        {"rose seeds unlocked",
         none,
         [](S& s) { s.OnShopUnlock("seedrose"); },
         {{"plantGoodsUnlocked", 1}, {"flowerSeedsUnlocked", 1}}},
        {"a maple unlocked",
         none,
         [](S& s) { s.OnShopUnlock("tree_maple"); },
         {{"plantGoodsUnlocked", 1}, {"treeSproutsUnlocked", 1}}},
        {"fern seeds unlocked",
         none,
         [](S& s) { s.OnShopUnlock("seed_bush_fern_sago_palm"); },
         {{"plantGoodsUnlocked", 1}, {"bushSeedsUnlocked", 1}}},
        {"the peasant statue unlocked",
         none,
         [](S& s) { s.OnShopUnlock("peasantstatue"); },
         {{"statuesUnlocked", 1}, {"decorationsUnlocked", 1}}},
        {"the small fountain unlocked",
         none,
         [](S& s) { s.OnShopUnlock("smallfountain"); },
         {{"decorationsUnlocked", 1}}},
        {"daisy seeds are no unlock", none, [](S& s) { s.OnShopUnlock("seeddaisy"); }, {}},
        {"the bench is no decoration", none, [](S& s) { s.OnShopUnlock("bench"); }, {}},
        {"a kiosk counts nothing", none, [](S& s) { s.OnShopUnlock("lemonade"); }, {}},
        {"an unknown name counts nothing", none, [](S& s) { s.OnShopUnlock("daisy"); }, {}},
    };
    // The fixture resets only per test, so each case resets here itself. The snapshot is taken
    // after before runs, so its effects are not counted.
    for (const Case& c : cases) {
        stats.Reset();
        c.before(stats);
        const Fields before = AllFields(stats);
        c.event(stats);
        // Comparing whole maps fails on a missing or extra change, not only a wrong one, and
        // c.what names the failing case.
        EXPECT_EQ(Changes(before, AllFields(stats)), c.changes) << c.what;
    }
}

// UpdateScore overwrites score rather than adding to it. It drops a stale 5 to 0 before the fake
// link is installed, then reads exactly the fake's totalWish of 42.
TEST_F(StatisticsTest, ScoreIsTheVisitorsTotalWish) {
    stats.score = 5;
    stats.UpdateScore();
    EXPECT_EQ(stats.score, 0) << "no visitors, no wish";
    worldtest::FakeVisitorLink visitors;
    visitors.saveValues.totalWish = 42;
    visitors.Install();
    stats.UpdateScore();
    EXPECT_EQ(stats.score, 42);
}

TEST_F(StatisticsTest, PercentIsZeroWithAZeroOperand) {
    struct Case {
        int32_t numerator, denominator, expected;
    };
    // Percent truncates, so 2 of 3 gives 66, not 67. A zero on either side returns 0, so a zero
    // denominator never divides.
    for (const Case& c : {Case{0, 5, 0}, Case{5, 0, 0}, Case{0, 0, 0}, Case{1, 3, 33}, Case{2, 3, 66}, Case{3, 3, 100}})
        EXPECT_EQ(CStatistics::Percent(c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;
    // Before any visitor has left, the satisfaction percents stay 0.
    stats.OnVisitorEntered();
    EXPECT_EQ(stats.visitors.satisfactionPercent, 0);
    EXPECT_EQ(stats.thisWeek.satisfactionPercent, 0);
}

// The week's events: two visitors in, one leaving with 1, which counts as satisfied, and one of
// two garbage pieces recycled. There are also one plant complaint, two litter complaints and one
// dead plant.
TEST_F(StatisticsTest, WeekRollOverMovesThisWeekIntoLastWeek) {
    stats.OnVisitorEntered();
    stats.OnVisitorEntered();
    stats.OnVisitorLeft(1);
    stats.OnGarbageThrown(true);
    stats.OnGarbageThrown(false);
    stats.OnDislike(CStatistics::Dislike::kPlant);
    stats.OnDislike(CStatistics::Dislike::kLitter);
    stats.OnDislike(CStatistics::Dislike::kLitter);
    stats.OnPlantDied();
    const Fields before = AllFields(stats);

    // RollOverWeek adds 1 to week and copies each thisWeek field that has a lastWeek twin. It then
    // zeros the whole thisWeek block. Left, satisfied, thrown and recycled counts for the week are
    // zeroed without a lastWeek counterpart among these fields. All-time totals such as
    // visitorsInPark and deadPlants do not move.
    stats.RollOverWeek();
    const Fields expected = {{"week", 1},
                             {"visitorsEnteredLastWeek", 2},
                             {"visitorsEnteredThisWeek", -2},
                             {"visitorsLeftThisWeek", -1},
                             {"satisfiedThisWeek", -1},
                             {"satisfactionPercentLastWeek", 100},
                             {"satisfactionPercentThisWeek", -100},
                             {"recyclingPercentLastWeek", 50},
                             {"recyclingPercentThisWeek", -50},
                             {"garbageThrownThisWeek", -2},
                             {"garbageRecycledThisWeek", -1},
                             {"plantComplaintsLastWeek", 1},
                             {"plantComplaintsThisWeek", -1},
                             {"litterComplaintsLastWeek", 2},
                             {"litterComplaintsThisWeek", -2},
                             {"deadPlantsLastWeek", 1},
                             {"deadPlantsThisWeek", -1}};
    EXPECT_EQ(Changes(before, AllFields(stats)), expected);

    // A quiet week still copies, zeros included.
    stats.RollOverWeek();
    // A second roll-over overwrites lastWeek with the zeros the first one left in thisWeek, rather
    // than keeping the older week.
    EXPECT_EQ(stats.week, 2);
    EXPECT_EQ(stats.lastWeek.visitorsEntered, 0);
    EXPECT_EQ(stats.lastWeek.litterComplaints, 0);
    EXPECT_EQ(stats.lastWeek.plantComplaints, 0);
    EXPECT_EQ(stats.lastWeek.deadPlants, 0);
    EXPECT_EQ(stats.lastWeek.recyclingPercent, 0);
    EXPECT_EQ(stats.lastWeek.satisfactionPercent, 0);
    // The all-time values stay.
    EXPECT_EQ(stats.visitors.entered, 2);
    // The all-time percent depends only on all-time counts, so it keeps 1 of 2 recycled, 50,
    // across both roll-overs.
    EXPECT_EQ(stats.visitors.recyclingPercent, 50);
}

// GetById maps each id from 24 through 45 onto one field and answers -1 for any other id.
TEST_F(StatisticsTest, CertificateIdsReadTheirFields) {
    struct Id {
        int32_t id;
        int32_t* field;
    };
    const Id ids[] = {
        {24, &stats.plants.flowers},
        {25, &stats.plants.flowerKinds},
        {26, &stats.plants.trees},
        {27, &stats.plants.treeKinds},
        {28, &stats.plants.bushes},
        {29, &stats.plants.bushKinds},
        {30, &stats.buildings.roadPieces},
        {31, &stats.buildings.statues},
        {32, &stats.buildings.statueKinds},
        {33, &stats.buildings.fountains},
        {34, &stats.buildings.fountainKinds},
        {35, &stats.buildings.decorationKinds},
        {36, &stats.plants.kinds},
        {37, &stats.plants.dead},
        {38, &stats.thisWeek.visitorsEntered},
        {39, &stats.visitors.inPark},
        {40, &stats.thisWeek.satisfactionPercent},
        {41, &stats.thisWeek.litterComplaints},
        {42, &stats.thisWeek.plantComplaints},
        {43, &stats.thisWeek.recyclingPercent},
        {44, &stats.thisWeek.deadPlants},
        {45, &stats.week},
    };
    // Each field gets a distinct 1000 + id, so reading the wrong field for an id fails instead of
    // matching a shared value.
    for (const Id& i : ids) *i.field = 1000 + i.id;
    for (const Id& i : ids) EXPECT_EQ(stats.GetById(i.id), 1000 + i.id) << i.id;
    // 23 and 46 sit just outside the mapped range; 0, -1 and 62 check ids farther off.
    for (int32_t id : {23, 46, 0, -1, 62}) EXPECT_EQ(stats.GetById(id), -1) << id;
}

// Reset must restore every initial value, including the negative roadPieces start, so a second
// garden that lays the same fixed roads reads as new.
TEST_F(StatisticsTest, SecondGardenStartsFresh) {
    auto layFixedScenery = [&] {
        // Each road placement adds 1 to roadPieces, so kFixedRoadPieces placements exactly cancel
        // the -19 start.
        for (int i = 0; i < CBuildingCounts::kFixedRoadPieces; ++i) stats.OnBuildingPlaced(51);
    };
    layFixedScenery();
    EXPECT_EQ(stats.buildings.roadPieces, 0) << "the fixed roads read 0 once they stand";
    stats.OnBuildingPlaced(51);
    stats.OnVisitorEntered();
    stats.OnPlantGrown(21, 92);
    // A roll-over leaves building counts alone, so the one extra road still reads 1 afterwards.
    stats.RollOverWeek();
    EXPECT_EQ(stats.buildings.roadPieces, 1);

    // The garden ends; the next one lays its scenery again.
    stats.Reset();
    layFixedScenery();
    EXPECT_EQ(stats.buildings.roadPieces, 0);
    EXPECT_EQ(stats.visitors.entered, 0);
    EXPECT_EQ(stats.plants.treeKinds, 0);
    EXPECT_EQ(stats.week, 0);
    // Reset clears the existing object in place. Instance still returns the same address, so
    // references such as stats stay valid across gardens.
    EXPECT_EQ(&stats, &CStatistics::Instance());
}

}  // namespace
