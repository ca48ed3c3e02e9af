// Garden zones formed by the tests: the orchid and monkey walks, the share
// and rabbit chances, the wild-grass pass, removing a member and dissolving.
#include <gtest/gtest.h>

#include <algorithm>

#include "../fakes/FakeLinks.h"
#include "../fakes/TestItem.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/CZone.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"

namespace {
using worldtest::TestItem;

// A plant with the two lists a zone reads of a tree.
class TestPlant : public TestItem {
public:
    // Plant hooks installed by the fixture read the zone list and watcher count straight from
    // these fields.
    TestPlant(int32_t cat, int32_t kindId) : TestItem(CItem::kPlant, cat, kindId) {}
    std::vector<CZone*> zones;
    int32_t watchers = 0;
};

// A recording animal link that makes real (empty) animals.
struct Animal : CAnimalBase {
    // Keeps the kind it was created with, so a test can tell a monkey from a rabbit.
    int32_t kind;
    explicit Animal(int32_t k) : kind(k) {}
};
class AnimalLink : public worldtest::FakeAnimalLink {
public:
    // Notes each request and returns a real Animal that carries the requested kind.
    CAnimalBase* CreateAnimal(int32_t kind) override {
        Note("CreateAnimal(" + std::to_string(kind) + ")");
        return new Animal(kind);
    }
};

// Counts calls to the removeFromCells hook. The fixture resets it to 0 for every test.
int gRemovals = 0;

class ZoneTest : public ::testing::Test {
protected:
    ZoneTest() {
        grid = state.grid.cells;
        CPathManager::Instance();
        animals.Install();
        CPlantHooks& hooks = CPlantHooks::Get();
        // Each hook casts the tree to TestPlant, so every tree reaching a zone must be one. The
        // removal hook clears the given layer at CellIndex(column, row).
        hooks.create = [](int32_t c, int32_t i) -> CItem* { return new TestPlant(c, i); };
        hooks.zonesOf = [](CItem* tree) { return &static_cast<TestPlant*>(tree)->zones; };
        hooks.watcherCount = [](const CItem* tree) { return static_cast<const TestPlant*>(tree)->watchers; };
        hooks.removeFromCells = [](CItem*, int32_t row, int32_t column, CMapCell* g, int32_t layer) {
            ++gRemovals;
            items::ClearLayer(g[garden::CellIndex(column, row)], layer, true);
        };
        gRemovals = 0;
    }
    ~ZoneTest() override {
        // The zone is dissolved before the trees are deleted, because dissolving also empties each
        // tree's zone list.
        zone.Dissolve(grid, 1);
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
        for (TestPlant* tree : trees) delete tree;
        CGameLogic::Release();
        CPathManager::Release();
        // The hooks are reset to a default CPlantHooks so that no later test runs with these
        // lambdas.
        CPlantHooks::Get() = CPlantHooks();
    }

    // A grown tree joins the zone with the cells of the rectangle.
    TestPlant* AddTree(int32_t x, int32_t y, int32_t stage = 5, int32_t w = 2, int32_t h = 2) {
        // Category 21 with id 90 is the tree kind. The default stage 5 counts as grown for the
        // orchid and monkey walks.
        auto* tree = new TestPlant(21, 90);
        tree->stage = stage;
        trees.push_back(tree);
        tree->zones.push_back(&zone);
        auto* member = new CZoneMember();
        member->tree = tree;
        // member->cell is the rectangle's top-left corner. Each cell of the w × h rectangle is
        // listed and points back at the zone.
        member->cell = state.grid.GetCell(x, y);
        for (int32_t cx = x; cx < x + w; ++cx)
            for (int32_t cy = y; cy < y + h; ++cy) {
                member->cells.push_back(state.grid.GetCell(cx, cy));
                state.grid.GetCell(cx, cy)->zone = &zone;
            }
        zone.members.push_back(member);
        // memberCount is kept by hand, next to the members vector.
        ++zone.memberCount;
        return tree;
    }
    // Ticks the zone at the clock.
    void TickAt(int32_t clock) {
        state.clock.gameClock = clock;
        zone.Update(grid);
    }
    // Runs the orchid walk through one member: start, arm, grow.
    void RunOrchidStep(int32_t& clock) {
        // The first tick starts the walk and the second arms the member's timer. The third,
        // kOrchidWait later, is due, and the clock is advanced through the reference.
        TickAt(clock);
        TickAt(clock);
        clock += CZone::kOrchidWait;
        TickAt(clock);
    }

    CGameWindowState state;
    CMapCell* grid = nullptr;
    AnimalLink animals;
    CZone zone;
    std::vector<TestPlant*> trees;
};

TEST_F(ZoneTest, OrchidGrowsWhenTheDeadlinePassesOnAGrownTree) {
    AddTree(10, 10);
    int32_t clock = 1000;
    TickAt(clock);  // the walk starts
    EXPECT_TRUE(zone.orchidSpawning);
    TickAt(clock);  // the member's timer is armed
    EXPECT_TRUE(zone.orchidTimerArmed);
    // One tick before the deadline grows nothing; the tick exactly at the deadline does.
    TickAt(clock + CZone::kOrchidWait - 1);
    EXPECT_EQ(zone.members[0]->orchid, nullptr) << "not before the deadline";
    TickAt(clock + CZone::kOrchidWait);
    CItem* orchid = zone.members[0]->orchid;
    ASSERT_NE(orchid, nullptr) << "share 0 always passes";
    EXPECT_EQ(orchid->category, 24);
    // The orchid kind is category 24, with an id from 120 to 122.
    EXPECT_GE(orchid->id, 120);
    EXPECT_LE(orchid->id, 122);
    EXPECT_TRUE(orchid->updatePending);
    EXPECT_EQ(zone.orchidCount, 1);
    EXPECT_EQ(zone.orchidsDone, 1);
    EXPECT_FALSE(zone.orchidSpawning);
}

TEST_F(ZoneTest, ATreeBelowStageFiveHoldsTheWalksAtItsMember) {
    AddTree(10, 10, 4);
    AddTree(20, 10);
    int32_t clock = 0;
    // Member 0 is at stage 4, so five full steps leave both cursors at 0 and member 1 empty. Once
    // the tree reaches stage 5, one more step moves orchidCursor to 1.
    for (int i = 0; i < 5; ++i) RunOrchidStep(clock);
    EXPECT_EQ(zone.orchidCursor, 0);
    EXPECT_EQ(zone.animalCursor, 0);
    EXPECT_EQ(zone.members[1]->orchid, nullptr) << "the member after it waits";
    trees[0]->stage = 5;
    RunOrchidStep(clock);
    EXPECT_EQ(zone.orchidCursor, 1);
}

TEST_F(ZoneTest, NoSecondOrchidWhenAnotherZoneOfTheTreeGrewOne) {
    TestPlant* tree = AddTree(10, 10);
    CZone other;
    auto* elsewhere = new CZoneMember();
    elsewhere->tree = tree;
    elsewhere->orchid = new TestPlant(24, 120);
    other.members.push_back(elsewhere);
    other.memberCount = 1;
    // The tree now belongs to two zones, and the other zone already holds an orchid for it.
    tree->zones.push_back(&other);
    int32_t clock = 0;
    RunOrchidStep(clock);
    EXPECT_EQ(zone.members[0]->orchid, nullptr);
    EXPECT_EQ(zone.orchidsDone, 1) << "the walk still moves on";
    // The local zone is dissolved so the tree no longer lists its address when the fixture tears
    // down.
    other.Dissolve(grid, 1);
}

TEST_F(ZoneTest, MonkeyComesAfterThirtySeconds) {
    AddTree(10, 10);
    TickAt(0);
    TickAt(0);
    // The monkey arrives at exactly kAnimalWait after the walk starts at 0, and not one tick
    // earlier.
    TickAt(CZone::kAnimalWait - 1);
    EXPECT_EQ(zone.members[0]->animal, nullptr);
    TickAt(CZone::kAnimalWait);
    ASSERT_NE(zone.members[0]->animal, nullptr);
    EXPECT_EQ(static_cast<Animal*>(zone.members[0]->animal)->kind, kAnimalMonkey);
    EXPECT_EQ(zone.animalCount, 1);
}

TEST_F(ZoneTest, ShareChanceByBand) {
    for (int i = 0; i < 5; ++i) AddTree(4 + 4 * i, 10);
    // share = count * 100 / 5; the pass rate over many rolls of 0..100.
    const struct {
        int32_t count;
        double rate;  // expected share of passes
    } rows[] = {{1, 1.0}, {2, 71.0 / 101}, {3, 51.0 / 101}, {4, 31.0 / 101}, {5, 31.0 / 101}};
    for (const auto& row : rows) {
        int passes = 0;
        for (int i = 0; i < 4000; ++i) passes += zone.ShareChancePasses(row.count);
        EXPECT_NEAR(passes / 4000.0, row.rate, 0.04) << "count " << row.count;
    }
}

TEST_F(ZoneTest, RabbitChanceByWatcherCount) {
    TestPlant* a = AddTree(10, 10);
    TestPlant* b = AddTree(20, 10);
    const struct {
        int32_t watchers;
        double rate;
    } rows[] = {{0, 1.0}, {1, 1.0}, {3, 71.0 / 101}, {6, 51.0 / 101}, {7, 31.0 / 101}, {8, 0.0}};
    for (const auto& row : rows) {
        a->watchers = row.watchers;
        b->watchers = 1;
        int passes = 0;
        for (int i = 0; i < 4000; ++i) passes += zone.RabbitChancePasses();
        EXPECT_NEAR(passes / 4000.0, row.rate, 0.04) << "watchers " << row.watchers;
    }
}

TEST_F(ZoneTest, RabbitsOnDenseCellsOfTheZoneOnly) {
    AddTree(10, 10);
    // A rabbit needs two things: treeCover of at least 3 and a cell that names this zone. (10, 11)
    // fails on cover and (11, 10) on zone, which leaves 2 rabbits.
    state.grid.GetCell(10, 10)->treeCover = 3;
    state.grid.GetCell(11, 11)->treeCover = 4;
    state.grid.GetCell(10, 11)->treeCover = 2;  // too few trees
    state.grid.GetCell(11, 10)->treeCover = 3;
    state.grid.GetCell(11, 10)->zone = nullptr;  // names no zone
    zone.rabbitPending = true;
    zone.rabbitTime = 500;
    TickAt(499);
    EXPECT_TRUE(zone.animals.empty()) << "not before its time";
    TickAt(500);
    EXPECT_EQ(zone.animals.size(), 2u);
    EXPECT_TRUE(state.grid.GetCell(10, 10)->rabbitPlaced);
    EXPECT_TRUE(state.grid.GetCell(11, 11)->rabbitPlaced);
    EXPECT_FALSE(zone.rabbitPending);
    zone.rabbitPending = true;
    // rabbitPlaced marks the two cells, so a second pending pass finds no cell left.
    TickAt(600);
    EXPECT_EQ(zone.animals.size(), 2u) << "one rabbit per cell";
}

TEST_F(ZoneTest, NoRabbitWhenATreeHasMoreThanSevenWatchers) {
    AddTree(10, 10);
    trees.back()->watchers = 8;
    for (CMapCell* cell : zone.members[0]->cells) cell->treeCover = 3;
    zone.rabbitPending = true;
    TickAt(0);
    EXPECT_TRUE(zone.animals.empty());
}

TEST_F(ZoneTest, WildGrassGrowsOnFreeBlocksOnly) {
    AddTree(10, 10, 5, 1, 2);                                // cells (10, 10) and (10, 11)
    // A hole at (11, 12) lies inside the 2×2 block that starts at (10, 11).
    state.grid.GetCell(11, 12)->occClass = CMapCell::kHole;  // the block of (10, 11) is taken
    zone.grassPending = true;
    TickAt(0);
    CItem* grass = state.grid.GetCell(10, 10)->GetItem(1);
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->id, 111);
    EXPECT_TRUE(grass->updatePending);
    // The grass record covers the whole block from (10, 10): class 2, id 111, size 40. The item
    // itself sits only in (10, 10)'s layer 1.
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) {
        const CMapCell* cell = state.grid.GetCell(x, y);
        EXPECT_EQ(cell->occClass, 2);
        EXPECT_EQ(cell->occId, 111);
        EXPECT_EQ(cell->occSize, 40);
    }
    // Grass sets the path value at (10, 10) to 102 on layer 1 and 11 on layer 2.
    EXPECT_EQ(CPathManager::GetGridValue(10, 10, 1), 102);
    EXPECT_EQ(CPathManager::GetGridValue(10, 10, 2), 11);
    EXPECT_EQ(state.grid.GetCell(10, 11)->GetItem(1), nullptr) << "the block of (10, 11) now holds grass";
    EXPECT_FALSE(zone.grassPending);
}

TEST_F(ZoneTest, WildGrassIsNotRecordedWhenNoPlantCanBeMade) {
    // With no create hook, no plant can be made. The request is still consumed, so grassPending
    // ends false.
    CPlantHooks::Get().create = nullptr;
    AddTree(10, 10, 5, 1, 1);
    zone.grassPending = true;
    TickAt(0);
    EXPECT_EQ(state.grid.GetCell(10, 10)->occClass, 0);
    EXPECT_FALSE(zone.grassPending);
}

TEST_F(ZoneTest, RemovingATreeThatIsNoMemberChangesNothing) {
    AddTree(10, 10);
    TestPlant stranger(21, 90);
    // A tree that is not a member leaves both memberCount and the members list unchanged.
    zone.RemoveMember(&stranger, grid);
    EXPECT_EQ(zone.memberCount, 1);
    EXPECT_EQ(zone.members.size(), 1u);
}

TEST_F(ZoneTest, RemovingAMemberTakesItsGuestsAndGrass) {
    TestPlant* first = AddTree(10, 10);
    AddTree(20, 10);
    zone.members[0]->animal = new Animal(kAnimalMonkey);
    zone.members[0]->orchid = new TestPlant(24, 121);
    state.grid.GetCell(10, 10)->treeCover = 3;
    zone.denseCells = 1;
    zone.grassPending = true;
    // This tick grows the wild grass that the removal must take away again.
    TickAt(0);
    ASSERT_NE(state.grid.GetCell(10, 10)->GetItem(1), nullptr);
    // Removing the first member has five effects. It drops the member's monkey, orchid and wild
    // grass, and empties the tree's zone list. It lowers denseCells from 1 to 0, calls the removal
    // hook, and shifts trees[1] into slot 0.
    zone.RemoveMember(first, grid);
    EXPECT_EQ(zone.memberCount, 1);
    EXPECT_EQ(zone.members[0]->tree, trees[1]);
    EXPECT_EQ(zone.denseCells, 0);
    EXPECT_TRUE(first->zones.empty());
    EXPECT_EQ(state.grid.GetCell(10, 10)->GetItem(1), nullptr) << "its wild grass goes";
    EXPECT_GT(gRemovals, 0);
}

TEST_F(ZoneTest, DissolvingFreesCellsAndEveryGuest) {
    TestPlant* tree = AddTree(10, 10);
    zone.members[0]->animal = new Animal(kAnimalMonkey);
    state.grid.GetCell(10, 10)->rabbitPlaced = true;
    zone.animals.push_back(new Animal(kAnimalRabbit));
    // Dissolving empties members and animals and unlinks the tree. It clears the cell's zone
    // pointer and its rabbitPlaced mark.
    zone.Dissolve(grid, 1);
    EXPECT_TRUE(zone.members.empty());
    EXPECT_TRUE(zone.animals.empty());
    EXPECT_TRUE(tree->zones.empty());
    EXPECT_EQ(state.grid.GetCell(10, 10)->zone, nullptr);
    EXPECT_FALSE(state.grid.GetCell(10, 10)->rabbitPlaced);
}

}  // namespace

namespace {

// With the plants' own hooks: a real tree leaves the zone, and the zone's
// wild grass is a real high-grass plant.
TEST(ZoneWithPlantsTest, ARealTreeLeavesTheZoneAndTheGrassIsHighGrass) {
    CGameWindowState state;
    CPathManager::Instance();
    // The plants' own hooks replace test lambdas here. The grass is therefore a real CItemPlant,
    // and RemoveMember unlinks a real tree.
    CItemPlant::InstallHooks();
    CItemPlant tree(21, 90);
    tree.stage = 5;
    CZone zone;
    auto* member = new CZoneMember();
    member->tree = &tree;
    member->cells.push_back(state.grid.GetCell(10, 10));
    zone.members.push_back(member);
    zone.memberCount = 1;
    tree.zones.push_back(&zone);
    zone.grassPending = true;
    zone.Update(state.grid.cells);
    CItem* grass = state.grid.GetCell(10, 10)->GetItem(1);
    ASSERT_NE(dynamic_cast<CItemPlant*>(grass), nullptr);
    EXPECT_EQ(grass->id, 111);
    // The member is removed while the local tree is still alive, leaving its zone list empty.
    zone.RemoveMember(&tree, state.grid.cells);
    EXPECT_TRUE(tree.zones.empty());
    EXPECT_TRUE(zone.members.empty());
    // With no fixture to tidy up, the test itself clears layer 0, releases the singletons and
    // resets the hooks.
    for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(state.grid.cells[i], 0, true);
    CGameLogic::Release();
    CPathManager::Release();
    CPlantHooks::Get() = CPlantHooks();
}

}  // namespace
