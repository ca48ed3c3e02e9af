// The gardener's tool actions: which command a click becomes (or why the
// cell is refused) for the held tool, what stands on the cell and the
// tutorial's step; each action's reasons; and checks that change nothing.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../fakes/TestItem.h"
#include "../grid/QueueFixture.h"
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/ItemCells.h"

namespace {
using commands::ToolCommand;
using worldtest::QueueFixture;

struct HeldTool {
    int32_t category, id, quantity, capacity;
};

class ToolCommandsTest : public QueueFixture {
public:
    // Everything back to a bare lawn with the gardener away from the cells
    // the rows use, the tutorial off and the hover marker shown.
    void Clear() {
        CPlayerActionManager::Release();
        for (int32_t i = 0; i < garden::kCellCount; ++i) {
            items::ClearLayer(grid[i], 0, true);
            grid[i].ClearOccupant();
            grid[i].terrain = 0;
            grid[i].digOrdered = false;
            grid[i].reservations = 0;
            grid[i].reserved = false;
        }
        CPathManager::Release();
        CPathManager::Instance();
        queue = CPlayerActionManager::Instance();
        state.tutorial.on = false;
        hud.pointer.hoverMarkerVisible = true;
        StandAt(20, 60);
    }
    CItemBuild* Road(int32_t x, int32_t y) {
        auto* road = new CItemBuild(31, 51);
        Cell(x, y)->SetItem(road, 0);
        Occupy(x, y, 2, 2, 3, 31, 51, 40);
        return road;
    }
    void Tutorial(const char* step, int32_t count) {
        state.tutorial.on = true;
        state.SetTutorialStep(step);
        state.tutorial.count = count;
    }
    commands::CToolChoice Check(int32_t x, int32_t y) {
        state.grid.selectedCell = Cell(x, y);
        return commands::CheckToolClick(state, Cell(x, y), grid);
    }
};

using RowSetup = std::function<void(ToolCommandsTest&)>;

void PutFlower(ToolCommandsTest& t) { t.Occupy(10, 10, 2, 2, 2, 20, 80, 40); }
void PutHole(ToolCommandsTest& t) { t.Occupy(10, 10, 2, 2, 4, 200, 0, 40); }
void StandOnTheCell(ToolCommandsTest& t) { t.StandAt(10, 10); }
// The can lying on the hole's lower right cell.
void ToolInTheHole(ToolCommandsTest& t) {
    t.Occupy(11, 11, 1, 1, 1, 19, 0, 20);
    t.Cell(11, 11)->underClass = CMapCell::kHole;
    t.queue->MarkCell(11, 11, 1, 5);
}

TEST_F(ToolCommandsTest, AClickBecomesTheCommandOfItsToolAndCell) {
    constexpr HeldTool kHands{0, 0, 1, 1}, kShovel{11, 0, -1, -1}, kSeeds{12, 25, 1, 5}, kSprout{13, 33, 2, 5},
        kBricks{14, 0, 1, 5}, kSqueegee{15, 0, -1, -1}, kBag{16, 0, 1, 3}, kFullBag{16, 0, 3, 3}, kCan{19, 0, 1, 5};
    const struct {
        const char* name;
        HeldTool tool;
        RowSetup setup;
        ToolCommand command;
        int32_t code;        // the record queued (0: none)
        const char* reason;  // why the cell is refused
    } rows[] = {
        {"the shovel on free ground", kShovel, nullptr, ToolCommand::kDig, kActionDig, nullptr},
        {"the shovel on a flower", kShovel, PutFlower, ToolCommand::kDig, kActionDig, nullptr},
        {"the shovel on high grass", kShovel, [](auto& t) { t.Occupy(10, 10, 2, 2, 2, 23, 111, 40); },
         ToolCommand::kDig, kActionDig, nullptr},
        {"the shovel on a full road tile", kShovel, [](auto& t) { t.Road(10, 10); }, ToolCommand::kDig, kActionDig,
         nullptr},
        {"seeds in a hole", kSeeds, PutHole, ToolCommand::kSow, kActionSow, nullptr},
        {"a sprout in a hole", kSprout, PutHole, ToolCommand::kPlant, kActionPlant, nullptr},
        {"bricks in a hole", kBricks, PutHole, ToolCommand::kBuild, kActionPlant, nullptr},
        {"bricks on a road awaiting repair", kBricks, [](auto& t) { t.Road(10, 10)->awaitingRepair = true; },
         ToolCommand::kBuild, kActionRepairRoad, nullptr},
        {"bricks on a sound road", kBricks, [](auto& t) { t.Road(10, 10); }, ToolCommand::kWalk, kActionWalk, nullptr},
        {"the can on a flower", kCan, PutFlower, ToolCommand::kWater, kActionWaterPlant, nullptr},
        {"the can at the well", kCan, [](auto& t) { t.Occupy(10, 10, 2, 2, 3, 31, 56, 40); }, ToolCommand::kWater,
         kActionRefill, nullptr},
        {"the squeegee on a statue", kSqueegee, [](auto& t) { t.Occupy(10, 10, 2, 2, 3, 30, 48, 40); },
         ToolCommand::kClean, kActionClean, nullptr},
        {"the bag on litter", kBag, [](auto& t) { t.Occupy(10, 10, 1, 1, 5, 0, 0, 20); }, ToolCommand::kClean,
         kActionPickLitter, nullptr},
        {"a full bag at the trash can", kFullBag, [](auto& t) { t.Occupy(10, 10, 2, 2, 3, 31, 53, 40); },
         ToolCommand::kClean, kActionEmptyBag, nullptr},
        {"a full bag on litter", kFullBag, [](auto& t) { t.Occupy(10, 10, 1, 1, 5, 0, 0, 20); }, ToolCommand::kWalk,
         kActionWalk, nullptr},
        {"empty hands on free ground", kHands, nullptr, ToolCommand::kWalk, kActionWalk, nullptr},
        {"a tool lying there", kHands, [](auto& t) { t.Occupy(10, 10, 1, 1, 1, 11, 0, 20); }, ToolCommand::kPickUp,
         kActionPick, nullptr},
        {"the can where he stands", kCan, StandOnTheCell, ToolCommand::kDropHere, kActionDrop, nullptr},
        // The refusals.
        {"a lake cell", kShovel, [](auto& t) { t.state.grid.selectedCell = t.Cell(40, 40); }, ToolCommand::kNone, 0,
         commands::kBlocked},
        {"seeds on a flower", kSeeds, PutFlower, ToolCommand::kNone, 0, commands::kNotForPlants},
        {"the squeegee on a flower", kSqueegee, PutFlower, ToolCommand::kNone, 0, commands::kNotForPlants},
        {"the bag on a flower", kBag, PutFlower, ToolCommand::kNone, 0, commands::kPlantTakeCan},
        {"empty hands on a flower", kHands, PutFlower, ToolCommand::kNone, 0, commands::kNotForPlants},
        {"seeds on the flower he stands on", kSeeds,
         [](auto& t) {
             PutFlower(t);
             StandOnTheCell(t);
         },
         ToolCommand::kNone, 0, commands::kSeedsOnPlant},
        {"bricks on the broken road he stands on", kBricks,
         [](auto& t) {
             t.Road(10, 10)->broken = true;
             StandOnTheCell(t);
         },
         ToolCommand::kNone, 0, commands::kBrokenRoad},
        {"bricks on the hole he stands on", kBricks,
         [](auto& t) {
             PutHole(t);
             StandOnTheCell(t);
         },
         ToolCommand::kNone, 0, commands::kBricksOnHole},
        {"the can on a flower without the hover marker", kCan,
         [](auto& t) {
             PutFlower(t);
             t.held->state = CItemTool::kUseOne;  // it holds water
             t.hud.pointer.hoverMarkerVisible = false;
         },
         ToolCommand::kNone, 0, commands::kNoHoverMarker},
        {"a bench", kShovel, [](auto& t) { t.Occupy(10, 10, 4, 2, 3, 31, 52, 80); }, ToolCommand::kNone, 0,
         commands::kNotWorkable},
        {"empty hands where he stands", kHands, StandOnTheCell, ToolCommand::kNone, 0, commands::kGardenerThere},
        // The tutorial's dig gate: its dig steps dig with any tool, before
        // any other action of that tool; its other steps do not dig.
        {"the dig step with the can", kCan, [](auto& t) { t.Tutorial("DigOneHole", 0); }, ToolCommand::kDig, kActionDig,
         nullptr},
        {"the road step's digging with bricks on a hole", kBricks,
         [](auto& t) {
             PutHole(t);
             t.Tutorial("BuildRoad", 3);
         },
         ToolCommand::kDig, kActionDig, nullptr},
        {"the road step's laying with bricks on a hole", kBricks,
         [](auto& t) {
             PutHole(t);
             t.Tutorial("BuildRoad", 7);
         },
         ToolCommand::kBuild, kActionPlant, nullptr},
        {"the tree step's planting", kSprout,
         [](auto& t) {
             PutHole(t);
             t.Tutorial("PlantTree", 1);
         },
         ToolCommand::kPlant, kActionPlant, nullptr},
        {"the tree step's digging with the sprout", kSprout,
         [](auto& t) {
             PutHole(t);
             t.Tutorial("PlantTree", 2);
         },
         ToolCommand::kDig, kActionDig, nullptr},
        {"the shovel in a step that does not dig", kShovel, [](auto& t) { t.Tutorial("Welcome", 0); },
         ToolCommand::kWalk, kActionWalk, nullptr},
        {"the can put down where he stands, even in the dig step", kCan,
         [](auto& t) {
             StandOnTheCell(t);
             t.Tutorial("DigOneHole", 0);
         },
         ToolCommand::kDropHere, kActionDrop, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        state.grid.selectedCell = Cell(10, 10);
        if (row.setup) row.setup(*this);
        CMapCell* clicked = state.grid.selectedCell;
        const commands::CToolChoice choice = commands::CheckToolClick(state, clicked, grid);
        EXPECT_EQ(choice.command, row.command);
        EXPECT_EQ(choice.check.ok, row.reason == nullptr);
        EXPECT_STREQ(choice.check.reason, row.reason);
        EXPECT_EQ(choice.check.cost, 0) << "tool actions cost nothing";
        // A plant clicked with what does not work on plants says why.
        if (row.reason == commands::kNotForPlants || row.reason == commands::kSeedsOnPlant ||
            row.reason == commands::kPlantTakeCan) {
            EXPECT_TRUE(choice.check.warn) << "the refusal is shown";
        }
        EXPECT_EQ(state.grid.selectedCell, clicked) << "the check moves no selection";
        EXPECT_EQ(queue->GetActionCount(), 0);
        // The run queues the record of the command the check chose; a
        // refused click queues nothing.
        EXPECT_EQ(commands::ToolClick(state, clicked, grid, 205, 205), row.reason == nullptr);
        if (row.code == 0) {
            EXPECT_EQ(queue->GetActionCount(), 0);
        } else {
            ASSERT_EQ(queue->GetActionCount(), 1);
            EXPECT_EQ(Newest()->code, row.code);
        }
    }
}

TEST_F(ToolCommandsTest, EachActionSaysWhyItDoesNotFit) {
    using Check = std::function<CCommandCheck(ToolCommandsTest&, const commands::CToolClick&)>;
    const Check dig = [](ToolCommandsTest& t, const commands::CToolClick& c) { return commands::CheckDig(t.state, c); };
    const Check sow = [](ToolCommandsTest&, const commands::CToolClick& c) { return commands::CheckSow(c); };
    const Check build = [](ToolCommandsTest&, const commands::CToolClick& c) { return commands::CheckBuild(c); };
    const Check plant = [](ToolCommandsTest&, const commands::CToolClick& c) { return commands::CheckPlant(c); };
    const Check water = [](ToolCommandsTest&, const commands::CToolClick& c) { return commands::CheckWater(c); };
    const Check clean = [](ToolCommandsTest&, const commands::CToolClick& c) { return commands::CheckClean(c); };
    const CItemDesc ground, hole{4, 200, 0, -1, -1}, flower{2, 20, 80, -1, -1}, road{3, 31, 51, -1, -1},
        litter{5, 0, 0, -1, -1}, fountain{3, 30, 41, -1, -1};
    const struct {
        const char* name;
        Check check;
        CItemDesc tool, what;
        bool workCellsFound;
        const char* reason;
    } rows[] = {
        {"dig: no shovel", dig, {1, 19, 0, 1, 5}, ground, true, commands::kWrongTool},
        {"dig: no room for the hole", dig, {1, 11, 0, -1, -1}, ground, false, commands::kNoRoom},
        {"dig: a step that does not dig", dig, {1, 11, 0, -1, -1}, ground, true, commands::kTutorialStep},
        {"sow: not seeds", sow, {1, 13, 33, 1, 5}, hole, true, commands::kWrongTool},
        {"sow: not a hole", sow, {1, 12, 25, 1, 5}, ground, true, commands::kNotAHole},
        {"sow: the packet used up", sow, {1, 12, 25, 0, 5}, hole, true, commands::kUsedUp},
        {"sow: the tile not all holes", sow, {1, 12, 25, 1, 5}, hole, false, commands::kNoRoom},
        {"plant: no room for the tree", plant, {1, 13, 33, 1, 5}, hole, false, commands::kNoRoom},
        {"build: bricks on a flower", build, {1, 14, 0, 1, 5}, flower, true, commands::kNotAHole},
        {"build: a road not awaiting repair", build, {1, 14, 0, 1, 5}, road, false, commands::kNothingToDo},
        {"build: no bricks left", build, {1, 14, 0, 0, 5}, hole, true, commands::kUsedUp},
        {"water: an empty can on a plant", water, {1, 19, 0, 0, 5}, flower, false, commands::kUsedUp},
        {"water: the can on a hole", water, {1, 19, 0, 1, 5}, hole, false, commands::kNothingToDo},
        {"clean: a full bag on litter", clean, {1, 16, 0, 3, 3}, litter, false, commands::kUsedUp},
        {"clean: the squeegee on litter", clean, {1, 15, 0, -1, -1}, litter, false, commands::kNothingToDo},
        {"clean: the shovel on a fountain", clean, {1, 11, 0, -1, -1}, fountain, false, commands::kWrongTool},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        if (row.reason == commands::kTutorialStep) Tutorial("Welcome", 0);
        commands::CToolClick click;
        click.grid = grid;
        click.target = Cell(10, 10);
        click.tool = row.tool;
        click.what = row.what;
        click.workCellsFound = row.workCellsFound;
        const CCommandCheck check = row.check(*this, click);
        EXPECT_FALSE(check.ok);
        EXPECT_STREQ(check.reason, row.reason);
        EXPECT_FALSE(check.warn);
    }
    // A dead plant takes no water; a living one does.
    Clear();
    auto* living = new worldtest::TestItem(2, 20, 80);
    Cell(10, 10)->SetItem(living, 0);
    commands::CToolClick click;
    click.target = Cell(10, 10);
    click.top = living;
    click.tool = {1, 19, 0, 1, 5};
    click.what = flower;
    EXPECT_TRUE(commands::CheckWater(click).ok);
    CPlantHooks::Get().isDead = [](const CItem*) { return true; };
    EXPECT_STREQ(commands::CheckWater(click).reason, commands::kNothingToDo);
}

// Seeds, a sprout or bricks clicked on open lawn or on a path only walk the
// gardener there: on lawn the player is told to dig first, on a path that
// they do not go there (or that its mending is already ordered), in the
// words of what he carries. The can on a hole with nothing sown in it
// walks him there too, and the player hears that there is nothing to water
// (before, he stood there without a word). Whatever else the click does says nothing; a
// warning already up does not silence it (the bubble keeps or replaces what
// it shows).
TEST_F(ToolCommandsTest, ABedToolOnOpenLawnOrAPathSaysWhyItOnlyWalksInItsOwnWords) {
    const struct {
        const char* name;
        HeldTool tool;
        RowSetup setup;
        int32_t code;         // the record queued
        const char* warning;  // the warning shown (null: none)
    } rows[] = {
        {"bricks on lawn", {14, 0, 1, 5}, nullptr, kActionWalk, "SetWarningKey(DigFirstBricks)"},
        {"seeds on lawn", {12, 25, 1, 5}, nullptr, kActionWalk, "SetWarningKey(DigFirstSeeds)"},
        {"a sprout on lawn", {13, 33, 1, 5}, nullptr, kActionWalk, "SetWarningKey(DigFirstSprout)"},
        {"bricks on a sound road",
         {14, 0, 1, 5},
         [](auto& t) { t.Road(10, 10); },
         kActionWalk,
         "SetWarningKey(PathBricks)"},
        {"seeds on a road", {12, 25, 1, 5}, [](auto& t) { t.Road(10, 10); }, kActionWalk, "SetWarningKey(PathSeeds)"},
        {"a sprout on a road",
         {13, 33, 1, 5},
         [](auto& t) { t.Road(10, 10); },
         kActionWalk,
         "SetWarningKey(PathSprout)"},
        {"bricks on a broken road already to be mended",
         {14, 0, 1, 5},
         [](auto& t) { t.Road(10, 10)->broken = true; },
         kActionWalk,
         "SetWarningKey(PathMendOrdered)"},
        {"the can on a road", {19, 0, 1, 5}, [](auto& t) { t.Road(10, 10); }, kActionWalk, nullptr},
        {"bricks in a hole", {14, 0, 1, 5}, PutHole, kActionPlant, nullptr},
        {"bricks put down where he stands", {14, 0, 1, 5}, StandOnTheCell, kActionDrop, nullptr},
        {"the can on lawn", {19, 0, 1, 5}, nullptr, kActionWalk, nullptr},
        {"the can on a hole with nothing sown", {19, 0, 1, 5}, PutHole, kActionWalk, "SetWarningKey(HoleNotSown)"},
        {"an empty can on a hole with nothing sown", {19, 0, 0, 5}, PutHole, kActionWalk, "SetWarningKey(HoleNotSown)"},
        {"bricks on lawn with a warning up",
         {14, 0, 1, 5},
         [](auto& t) { t.hud.messages.warningShown = true; },
         kActionWalk,
         "SetWarningKey(DigFirstBricks)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        hud.messages.warningShown = false;
        hud.calls.clear();
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        state.grid.selectedCell = Cell(10, 10);
        if (row.setup) row.setup(*this);
        EXPECT_TRUE(commands::ToolClick(state, Cell(10, 10), grid, 205, 205));
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(Newest()->code, row.code);
        const auto warning = std::find_if(hud.calls.begin(), hud.calls.end(),
                                          [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; });
        if (row.warning) {
            ASSERT_NE(warning, hud.calls.end());
            EXPECT_EQ(*warning, row.warning);
        } else {
            EXPECT_EQ(warning, hud.calls.end()) << *warning;
        }
    }
}

// A packet or pile and more holes than it holds, clicked one after
// another: as many orders as it holds are queued; each click past them is
// refused with the word of the used-up tool and queues nothing (before, it
// walked the gardener there to stand with empty hands).
TEST_F(ToolCommandsTest, ClicksPastWhatThePacketOrPileHoldsAreRefusedWithItsWord) {
    const struct {
        const char* name;
        HeldTool tool;
        int32_t holes;
        int32_t code;  // the record each accepted click queues
        const char* warning;
    } rows[] = {
        {"a pile with one brick, five holes", {14, 0, 1, 6}, 5, kActionPlant, "SetWarningKey(BricksUsedUp)"},
        {"a pile of six bricks, seven holes", {14, 0, 6, 6}, 7, kActionPlant, "SetWarningKey(BricksUsedUp)"},
        {"a packet of three seeds, four holes", {12, 25, 3, 8}, 4, kActionSow, "SetWarningKey(SeedsUsedUp)"},
        {"an empty packet in hand", {12, 25, 0, 8}, 1, 0, "SetWarningKey(SeedsUsedUp)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        for (int32_t i = 0; i < row.holes; ++i) Occupy(10 + 2 * i, 20, 2, 2, 4, 200, 0, 40);
        for (int32_t i = 0; i < row.holes; ++i) {
            SCOPED_TRACE(i);
            const int32_t x = 10 + 2 * i;
            const bool accepted = i < row.tool.quantity;
            hud.calls.clear();
            hud.messages.warningShown = false;
            state.grid.selectedCell = Cell(x, 20);
            EXPECT_EQ(commands::ToolClick(state, Cell(x, 20), grid, x * 20 + 5, 405), accepted);
            EXPECT_EQ(queue->GetActionCount(), std::min(i + 1, row.tool.quantity));
            if (accepted) {
                EXPECT_EQ(Newest()->code, row.code);
            }
            EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), row.warning), accepted ? 0 : 1);
        }
    }
}

// A brick pile lying on the lawn, taken up by a click (in exchange for the
// shovel that dug the holes, or into empty hands), then clicked on more
// holes than it holds: a bought pile is full, the one the tutorial leaves
// holds what its paving left. Each click past its bricks is refused with
// the pile's word before the gardener sets out, also when he has already
// laid the last brick (the queue run empty, the pile gone with it): that
// click walked him onto the hole empty-handed, unexplained.
TEST_F(ToolCommandsTest, ClicksPastAPileTakenFromTheLawnAreRefusedWithItsWord) {
    const struct {
        const char* name;
        int32_t inHand;  // the tool he holds when the pile is clicked (0: none)
        int32_t quantity, capacity;
        bool laidFirst;  // the accepted orders are done before the next click
    } rows[] = {
        {"a bought pile, for the shovel", 11, 6, 6, false},
        {"the tutorial's leftover pile, for the shovel", 11, 1, 6, false},
        {"the tutorial's leftover pile, into empty hands", 0, 2, 6, false},
        {"the tutorial's leftover pile, its brick laid", 11, 1, 6, true},
        {"a bought pile, its bricks laid", 0, 6, 6, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        Hold(row.inHand, 0, -1, -1);
        Occupy(30, 30, 1, 1, 1, 14, 0, 20);
        queue->MarkCell(30, 30, row.quantity, row.capacity);
        state.grid.selectedCell = Cell(30, 30);
        ASSERT_TRUE(commands::ToolClick(state, Cell(30, 30), grid, 605, 605));
        const int32_t holes = row.quantity + 1;
        for (int32_t i = 0; i < holes; ++i) Occupy(10 + 2 * i, 20, 2, 2, 4, 200, 0, 40);
        for (int32_t i = 0; i < holes; ++i) {
            SCOPED_TRACE(i);
            const int32_t x = 10 + 2 * i;
            const bool accepted = i < row.quantity;
            if (!accepted && row.laidFirst) {
                Hold(0);
                while (queue->NextAction()) {
                }
            }
            hud.calls.clear();
            hud.messages.warningShown = false;
            state.grid.selectedCell = Cell(x, 20);
            EXPECT_EQ(commands::ToolClick(state, Cell(x, 20), grid, x * 20 + 5, 405), accepted);
            EXPECT_EQ(queue->GetActionCount(), accepted || !row.laidFirst ? 1 + std::min(i + 1, row.quantity) : 0);
            EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(BricksUsedUp)"), accepted ? 0 : 1);
        }
    }
}

// Seeds, a sprout or bricks on a hole without the room around it that what
// they make needs: the order is refused with its reason instead of walking
// the gardener there to stand with it in his hands; with the room it is
// queued as before. A warning already up does not silence the reason.
TEST_F(ToolCommandsTest, ABedToolOnAHoleWithoutRoomIsRefusedWithTheReason) {
    const RowSetup nextToATree = [](auto& t) {
        PutHole(t);
        t.Cell(12, 11)->terrain = 21;  // another tree's keep-clear cross
    };
    const RowSetup halfDug = [](auto& t) {
        PutHole(t);
        t.Cell(11, 11)->ClearOccupant();
    };
    const struct {
        const char* name;
        HeldTool tool;
        RowSetup setup;
        bool warningUp;
        int32_t code;  // 0: refused
    } rows[] = {
        {"a sprout beside another tree", {13, 33, 1, 1}, nextToATree, false, 0},
        {"a sprout beside another tree, a warning up", {13, 33, 1, 1}, nextToATree, true, 0},
        {"a sprout in a free hole", {13, 33, 1, 1}, PutHole, false, kActionPlant},
        {"seeds in a half-dug bed", {12, 25, 1, 5}, halfDug, false, 0},
        {"bricks in a half-dug bed", {14, 0, 1, 5}, halfDug, false, 0},
        {"seeds in a dug bed", {12, 25, 1, 5}, PutHole, false, kActionSow},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        hud.messages.warningShown = row.warningUp;
        hud.calls.clear();
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        row.setup(*this);
        state.grid.selectedCell = Cell(10, 10);
        EXPECT_EQ(commands::ToolClick(state, Cell(10, 10), grid, 205, 205), row.code != 0);
        EXPECT_EQ(queue->GetActionCount(), row.code != 0 ? 1 : 0);
        if (row.code != 0) {
            EXPECT_EQ(Newest()->code, row.code);
        }
        const bool warned =
            std::find(hud.calls.begin(), hud.calls.end(), "SetWarningKey(PlaceNoRoom)") != hud.calls.end();
        EXPECT_EQ(warned, row.code == 0);
    }
}

// A click the cell check refuses says why; none walks the gardener off
// without a word. The hole the path grid blocks is the one a young tree's
// tile left blocked when the gardener stepped out of it. The pond answers
// every tool, and empty hands, the same way, under the hover marker or
// not (a click there once gave neither a walk nor a word).
TEST_F(ToolCommandsTest, EveryRefusedClickSaysWhy) {
    constexpr HeldTool kHands{0, 0, 1, 1}, kShovel{11, 0, -1, -1}, kSeeds{12, 25, 1, 5}, kSprout{13, 33, 1, 1},
        kBricks{14, 0, 1, 5}, kBag{16, 0, 1, 3}, kCan{19, 0, 1, 5};
    struct Row {
        std::string name;
        HeldTool tool;
        RowSetup setup;
        const char* warning;  // null: no click on the garden, none
    };
    std::vector<Row> rows = {
        {"a sprout on a hole the path grid blocks", kSprout,
         [](auto& t) {
             PutHole(t);
             CPathManager::StampFootprint(10, 10, t.Cell(10, 10), CPathManager::kBlocked, 0);
         },
         "Unreachable"},
        {"a sprout on a hole being filled in", kSprout,
         [](auto& t) {
             PutHole(t);
             auto* hole = new CItemHole(200);
             hole->closing = true;
             t.Cell(10, 10)->SetItem(hole, 0);
         },
         "HoleClosing"},
        {"the can on litter another order takes", kCan,
         [](auto& t) {
             t.Occupy(10, 10, 1, 1, 5, 0, 0, 20);
             t.Cell(10, 10)->SetItem(new worldtest::TestItem(CItem::kLitter, 0, 0), 0);
             t.Cell(10, 10)->reserved = true;
         },
         "LitterTaken"},
        {"empty hands where he stands", kHands, StandOnTheCell, "PlaceGardener"},
        {"a bench", kShovel, [](auto& t) { t.Occupy(10, 10, 4, 2, 3, 31, 52, 80); }, "NoAction"},
        {"the shovel on a dug hole", kShovel, PutHole, "DugAlready"},
        {"the shovel on a dug hole off the hover marker", kShovel,
         [](auto& t) {
             PutHole(t);
             t.hud.pointer.hoverMarkerVisible = false;
         },
         "DugAlready"},
        {"bricks on the hole he stands on", kBricks,
         [](auto& t) {
             PutHole(t);
             StandOnTheCell(t);
         },
         "NoAction"},
        {"a warning already up does not silence it", kSprout,
         [](auto& t) {
             PutHole(t);
             CPathManager::StampFootprint(10, 10, t.Cell(10, 10), CPathManager::kBlocked, 0);
             t.hud.messages.warningShown = true;
         },
         "Unreachable"},
    };
    // The can left in a bed's hole by a swap: seeds, a sprout or bricks can
    // neither take it (they would go into the hole in its stead) nor work
    // the hole, whose whole tile they need.
    const struct {
        const char* name;
        HeldTool tool;
    } filling[] = {{"seeds", kSeeds}, {"a sprout", kSprout}, {"bricks", kBricks}};
    for (const auto& tool : filling) {
        rows.push_back({std::string(tool.name) + " on the can lying in a hole", tool.tool,
                        [](auto& t) {
                            PutHole(t);
                            ToolInTheHole(t);
                            t.state.grid.selectedCell = t.Cell(11, 11);
                        },
                        "PutDownFirst"});
        rows.push_back({std::string(tool.name) + " on a hole with the can lying in its tile", tool.tool,
                        [](auto& t) {
                            PutHole(t);
                            ToolInTheHole(t);
                        },
                        "PutDownFirst"});
    }
    const struct {
        const char* name;
        HeldTool tool;
    } tools[] = {{"empty hands", kHands}, {"the shovel", kShovel}, {"seeds", kSeeds}, {"a sprout", kSprout},
                 {"bricks", kBricks},     {"the bag", kBag},       {"the can", kCan}};
    for (const auto& tool : tools)
        for (const bool hover : {true, false})
            rows.push_back({std::string(tool.name) + " on the pond" + (hover ? "" : " off the hover marker"), tool.tool,
                            [hover](auto& t) {
                                t.hud.pointer.hoverMarkerVisible = hover;
                                t.state.grid.selectedCell = t.Cell(40, 40);
                            },
                            "Unreachable"});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        hud.messages.warningShown = false;
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        state.grid.selectedCell = Cell(10, 10);
        row.setup(*this);
        hud.calls.clear();
        CMapCell* clicked = state.grid.selectedCell;
        EXPECT_FALSE(commands::ToolClick(state, clicked, grid, 205, 205));
        EXPECT_EQ(queue->GetActionCount(), 0);
        std::vector<std::string> warned;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey(", 0) == 0) warned.push_back(call);
        if (row.warning) {
            EXPECT_EQ(warned, std::vector<std::string>{std::string("SetWarningKey(") + row.warning + ")"});
        } else {
            EXPECT_TRUE(warned.empty());
        }
    }
}

// A bed sown by orders still queued, then the can lying on the lawn fetched:
// taps with the can on the sown cells, in either row of their tiles (the
// tile's first cell still holds the hole the seed goes into), water the
// plants to come while the can holds water by then. A tap the can's water
// no longer reaches is answered once, with the can being empty (it was
// answered "nothing to do there").
TEST_F(ToolCommandsTest, CanTapsOnCellsWhoseSowingIsQueuedWaterThemOrSayTheCanIsDry) {
    const struct {
        const char* name;
        int32_t x, y;  // the tapped cell of the second tile
    } rows[] = {
        {"the tile's first cell, holding the hole", 12, 20},
        {"the tile's lower row", 12, 21},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        Hold(12, 25, 4, 5);
        for (int32_t x : {10, 12}) {
            Occupy(x, 20, 2, 2, 4, 200, 0, 40);
            Cell(x, 20)->SetItem(new CItemHole(200), 1);
            state.grid.selectedCell = Cell(x, 20);
            ASSERT_TRUE(commands::ToolClick(state, Cell(x, 20), grid, x * 20 + 5, 405));
            ASSERT_EQ(Newest()->code, kActionSow);
        }
        // The can, with water for one plant.
        Occupy(30, 30, 1, 1, 1, 19, 0, 20);
        queue->MarkCell(30, 30, 1, 5);
        state.grid.selectedCell = Cell(30, 30);
        ASSERT_TRUE(commands::ToolClick(state, Cell(30, 30), grid, 605, 605));
        ASSERT_EQ(Newest()->code, kActionPick);

        state.grid.selectedCell = Cell(10, 21);
        ASSERT_TRUE(commands::ToolClick(state, Cell(10, 21), grid, 205, 425));
        EXPECT_EQ(Newest()->code, kActionWaterPlant);
        EXPECT_EQ(queue->GetActionCount(), 4);

        // The can is dry by the next tap's turn: the hover mark says no.
        hud.pointer.hoverMarkerVisible = false;
        hud.calls.clear();
        CMapCell* tapped = Cell(row.x, row.y);
        state.grid.selectedCell = tapped;
        queue->CheckClickWarnings(tapped);
        EXPECT_FALSE(commands::ToolClick(state, tapped, grid, row.x * 20 + 5, row.y * 20 + 5));
        EXPECT_EQ(queue->GetActionCount(), 4);
        std::vector<std::string> warned;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey(", 0) == 0) warned.push_back(call);
        EXPECT_EQ(warned, std::vector<std::string>{"SetWarningKey(WateringCanEmpty)"});
    }
}

// A dead flower clicked with the can while the shovel's pick-up waits in
// the queue ahead: by that click's turn the gardener holds the shovel, so
// the click digs the dead flower up, without a word; the can in hand would
// only have been told that water cannot save it.
TEST_F(ToolCommandsTest, ADeadPlantClickedBehindAQueuedShovelIsJudgedByTheShovel) {
    Clear();
    Hold(CItemTool::kWateringCan, 0, 5, 5);
    Occupy(10, 10, 2, 2, 2, 20, 80, 40);
    Cell(10, 10)->SetItem(new worldtest::TestItem(2, 20, 80), 0);
    CPlantHooks::Get().isDead = [](const CItem*) { return true; };
    // The shovel lying on the lawn, fetched first.
    Occupy(30, 30, 1, 1, 1, CItemTool::kShovel, 0, 20);
    queue->MarkCell(30, 30, 1, 5);
    state.grid.selectedCell = Cell(30, 30);
    ASSERT_TRUE(commands::ToolClick(state, Cell(30, 30), grid, 605, 605));
    ASSERT_EQ(Newest()->code, kActionPick);

    hud.calls.clear();
    state.grid.selectedCell = Cell(10, 10);
    queue->CheckClickWarnings(Cell(10, 10));
    EXPECT_TRUE(commands::ToolClick(state, Cell(10, 10), grid, 205, 205));
    EXPECT_EQ(Newest()->code, kActionDig);
    EXPECT_EQ(queue->GetActionCount(), 2);
    for (const std::string& call : hud.calls) EXPECT_NE(call.rfind("SetWarningKey(", 0), 0u) << call;
}

// The well fills the watering can: clicked with a can that takes water it
// queues the refill; with anything else, or with a can that will be full
// when he gets there, it says why, wherever the gardener stands, and
// sends him nowhere.
TEST_F(ToolCommandsTest, AWellClickRefillsTheCanOrSaysWhyNot) {
    const struct {
        const char* name;
        HeldTool tool;
        const char* warning;  // null: the refill is queued
    } tools[] = {
        {"the shovel", {11, 0, -1, -1}, "WellTakeCan"},   {"the bag", {16, 0, 1, 3}, "WellTakeCan"},
        {"seeds", {12, 25, 1, 5}, "WellTakeCan"},         {"a sprout", {13, 33, 1, 1}, "WellTakeCan"},
        {"bricks", {14, 0, 1, 5}, "WellTakeCan"},         {"empty hands", {0, 0, 1, 1}, "WellTakeCan"},
        {"an empty can", {19, 0, 0, 5}, nullptr},         {"a half-full can", {19, 0, 3, 5}, nullptr},
        {"a full can", {19, 0, 5, 5}, "WateringCanFull"},
    };
    const struct {
        const char* name;
        int32_t x, y;
    } places[] = {{"away", 20, 60}, {"on the work point", 11, 12}};
    for (const auto& tool : tools) {
        for (const auto& place : places) {
            for (const bool hover : {true, false}) {
                // The well's anchor cell and the one across its footprint.
                for (const auto& [x, y] : {std::pair{10, 10}, std::pair{11, 11}}) {
                    SCOPED_TRACE(std::string(tool.name) + " " + place.name + (hover ? "" : " off the hover marker") +
                                 " at " + std::to_string(x) + "," + std::to_string(y));
                    Clear();
                    hud.messages.warningShown = false;
                    Occupy(10, 10, 2, 2, 3, 31, 56, 40);
                    Hold(tool.tool.category, tool.tool.id, tool.tool.quantity, tool.tool.capacity);
                    StandAt(place.x, place.y);
                    hud.pointer.hoverMarkerVisible = hover;
                    state.grid.selectedCell = Cell(x, y);
                    hud.calls.clear();
                    const bool queued = commands::ToolClick(state, Cell(x, y), grid, 20 * x + 5, 20 * y + 5);
                    std::vector<std::string> warned;
                    for (const std::string& call : hud.calls)
                        if (call.rfind("SetWarningKey(", 0) == 0) warned.push_back(call);
                    if (!tool.warning && !hover) {
                        // The can off the hover marker is the marker's own refusal.
                        EXPECT_FALSE(queued);
                    } else if (tool.warning) {
                        EXPECT_FALSE(queued);
                        EXPECT_EQ(queue->GetActionCount(), 0) << "no walk for nothing";
                        EXPECT_EQ(warned, std::vector<std::string>{std::string("SetWarningKey(") + tool.warning + ")"});
                    } else {
                        EXPECT_TRUE(queued);
                        ASSERT_EQ(queue->GetActionCount(), 1);
                        EXPECT_EQ(Newest()->code, kActionRefill);
                        EXPECT_TRUE(warned.empty());
                    }
                }
            }
        }
    }
}

// Asking what a click would do leaves the store's flag, the store state's
// targets and the selection alone; only the run changes them.
TEST_F(ToolCommandsTest, TheChecksChangeNothingTheRunDoes) {
    Clear();
    auto* store = new CItemBuild(33, 61);
    Cell(50, 50)->SetItem(store, 0);
    Occupy(50, 50, 4, 2, 3, 33, 61, 80);
    Occupy(49, 50, 1, 3, 3, 31, 52, 20);  // left
    Occupy(49, 52, 6, 1, 3, 31, 52, 20);  // front
    Occupy(54, 50, 1, 3, 3, 31, 52, 20);  // right, all but one cell
    Cell(54, 51)->ClearOccupant();
    Hold(19, 0, 1, 5);
    const commands::CToolChoice choice = Check(51, 51);
    EXPECT_EQ(choice.command, ToolCommand::kTakeGoods);
    EXPECT_TRUE(gardenerLink.pickSellTargets.empty());
    EXPECT_EQ(state.grid.selectedCell, Cell(51, 51));
    commands::RunToolClick(state, 1025, 1025, choice);
    EXPECT_EQ(Newest()->code, kActionTakeGoods);
    EXPECT_EQ(gardenerLink.pickSellTargets, std::vector<CMapCell*>{Cell(54, 51)});

    // No free cell left beside it: the check finds none and says so, the
    // store's flag waits for the run.
    Clear();
    store = new CItemBuild(33, 61);
    Cell(50, 50)->SetItem(store, 0);
    Occupy(50, 50, 4, 2, 3, 33, 61, 80);
    Occupy(49, 50, 1, 3, 3, 31, 52, 20);
    Occupy(49, 52, 6, 1, 3, 31, 52, 20);
    Occupy(54, 50, 1, 3, 3, 31, 52, 20);
    Hold(19, 0, 1, 5);
    EXPECT_EQ(Check(51, 51).command, ToolCommand::kWalk);
    EXPECT_FALSE(store->noFreePlace);
    commands::ToolClick(state, Cell(51, 51), grid, 1025, 1025);
    EXPECT_TRUE(store->noFreePlace);
    EXPECT_EQ(Newest()->code, kActionWalk);
}

// Litter clicked with the can, with empty hands or with the shovel, under
// the hover mark or not (the mark litter shows for them is the one left
// from the cell before): the click walks the gardener nowhere and says
// where a garbage bag is to be had (under the mark it was a bare walk).
// The bag picks it up.
TEST_F(ToolCommandsTest, LitterClickedWithoutTheBagSaysWhereTheBagIs) {
    const struct {
        const char* name;
        HeldTool tool;
        bool hover;
        int32_t code;  // the record queued (0: none)
        const char* warning;
    } rows[] = {
        {"the can, under the mark", {19, 0, 3, 5}, true, 0, "SetWarningKey(LitterTakeBag)"},
        {"the can, off the mark", {19, 0, 3, 5}, false, 0, "SetWarningKey(LitterTakeBag)"},
        {"empty hands, under the mark", {0, 0, 1, 1}, true, 0, "SetWarningKey(LitterTakeBag)"},
        {"empty hands, off the mark", {0, 0, 1, 1}, false, 0, "SetWarningKey(LitterTakeBag)"},
        {"the shovel, under the mark", {11, 0, -1, -1}, true, 0, "SetWarningKey(LitterTakeBag)"},
        {"the bag", {16, 0, 1, 3}, true, kActionPickLitter, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        // The bag lies in the garden.
        auto* bag = new CItemTool(16, 0);
        bag->classCode = CItem::kTool;
        state.grid.groundTools.push_back(bag);
        Hold(row.tool.category, row.tool.id, row.tool.quantity, row.tool.capacity);
        Occupy(10, 10, 1, 1, 5, 0, 0, 20);
        hud.pointer.hoverMarkerVisible = row.hover;
        hud.calls.clear();
        hud.messages.warningShown = false;
        state.grid.selectedCell = Cell(10, 10);
        EXPECT_EQ(commands::ToolClick(state, Cell(10, 10), grid, 205, 205), row.code != 0);
        EXPECT_EQ(queue->GetActionCount(), row.code != 0 ? 1 : 0);
        if (row.code != 0) {
            EXPECT_EQ(Newest()->code, row.code);
        }
        std::vector<std::string> warned;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey(", 0) == 0) warned.push_back(call);
        EXPECT_EQ(warned, row.warning ? std::vector<std::string>{row.warning} : std::vector<std::string>{});
        state.grid.groundTools.clear();
        delete bag;
    }
}

}  // namespace
