// The player's commands: what each check answers (allowed at a cost, or the
// reason why not) and what the buy and put-down runs change.
#include <gtest/gtest.h>

#include "../fakes/TestItem.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/world/fakes/PlacementGarden.h"

namespace {
using worldtest::TestItem;

// The helpers below put a test building on the fixture's grid and switch on the tutorial at a
// given step.
class CommandsTest : public worldtest::PlacementGarden {
protected:
    // Several checks depend on the count relative to the step: at "BuySprout" a count of 2 accepts
    // only the elm, and a count of 3 lets other trees through.
    void Tutorial(const char* step, int32_t count) {
        state.tutorial.on = true;
        state.tutorial.step = step;
        state.tutorial.count = count;
    }
    // A building of the kind on one cell.
    TestItem* Put(int32_t x, int32_t y, int32_t klass, int32_t cat, int32_t id) {
        // The item goes on layer 0 and the cell's occupant fields repeat its class, category and
        // id. A cleanup therefore has to clear both the layer and the occupant, as the loops below
        // do.
        auto* item = new TestItem(klass, cat, id);
        CMapCell* cell = state.grid.GetCell(x, y);
        cell->SetItem(item, 0);
        cell->occClass = klass;
        cell->occCategory = cat;
        cell->occId = id;
        cell->occSize = 20;
        return item;
    }
    // CHand is one shared instance, so every loop resets it before it sets up a case.
    static CHand& Hand() { return CHand::Get(); }
};

// As examples, a price of 100 with 99 money is refused with cost 0, while 100 money is accepted
// with cost 100. A closed shop refuses a buy, but when the hand holds a lifted item from the
// garden outside buy mode, the answer is allowed at cost 0.
TEST_F(CommandsTest, BuyAnswersTheCostOrWhyNot) {
    const struct {
        const char* what;
        const char* kind;
        int32_t price, money;
        bool shopOpen, buyMode, fromGarden, dragMode;
        const char* step;  // the tutorial's (null: off)
        int32_t count;
        bool ok;
        int32_t cost;
        const char* reason;
    } cases[] = {
        {"enough money", "bench", 100, 250, true, true, false, false, nullptr, 0, true, 100, nullptr},
        {"just enough", "bench", 100, 100, true, true, false, false, nullptr, 0, true, 100, nullptr},
        {"too little", "bench", 100, 99, true, true, false, false, nullptr, 0, false, 0, commands::kTooLittleMoney},
        {"no shop price", "wateringcanbig", -1, 999, true, true, false, false, nullptr, 0, false, 0,
         commands::kNotForSale},
        {"free of charge", "shovel", 0, 0, true, true, false, false, nullptr, 0, true, 0, nullptr},
        {"a lifted item in hand", "bench", 100, 250, true, true, true, true, nullptr, 0, false, 0,
         commands::kPutDownFirst},
        {"the shop still opening", "bench", 100, 250, false, true, false, false, nullptr, 0, false, 0,
         commands::kNotNow},
        {"the picture of a lifted item", "bench", 100, 0, false, false, true, true, nullptr, 0, true, 0, nullptr},
        {"the tutorial waits for the elm", "tree_maple", 10, 250, true, true, false, false, "BuySprout", 2, false, 0,
         commands::kTutorialStep},
        {"the elm the tutorial waits for", "tree_elm", 10, 250, true, true, false, false, "BuySprout", 2, true, 10,
         nullptr},
        {"the tutorial past the purchase", "tree_maple", 10, 250, true, true, false, false, "BuySprout", 3, true, 10,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPurse::Get().Start(c.money);
        Hand().Reset();
        Hand().buyMode = c.buyMode;
        Hand().fromGarden = c.fromGarden;
        state.pointer.dragMode = c.dragMode;
        // The tutorial is switched off explicitly for rows without a step; otherwise the BuySprout
        // state from an earlier row would carry into later ones.
        if (c.step)
            Tutorial(c.step, c.count);
        else
            state.tutorial.on = false;
        const CCommandCheck check = commands::CheckBuy(state, c.kind, c.price, c.shopOpen);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.cost, c.cost);
        EXPECT_STREQ(check.reason, c.reason);
        // Among these rows, only the kPutDownFirst refusal sets warn.
        EXPECT_EQ(check.warn, c.reason == commands::kPutDownFirst);
        EXPECT_EQ(CPurse::Get().Money(), c.money) << "a check pays nothing";
    }
}

TEST_F(CommandsTest, BuyingTheElmMovesTheTutorialOnAndFillsTheHand) {
    Tutorial("BuySprout", 2);
    // The arguments are kind, footprint and price, as the hand's fields below show: footprint 20
    // and price 10. The tutorial count moves from 2 to 3.
    commands::RunBuy(state, "tree_elm", 20, 10);
    EXPECT_EQ(state.tutorial.count, 3);
    EXPECT_STREQ(Hand().kind.CStr(), "tree_elm");
    EXPECT_EQ(Hand().footprint, 20);
    EXPECT_EQ(Hand().price, 10);
    // A kind the hand has no picture for is not taken.
    Hand().Reset();
    commands::RunBuy(state, "nothing", 0, 10);
    EXPECT_TRUE(Hand().IsEmpty());
}

TEST_F(CommandsTest, PutDownAnswersTheCostOrWhyNot) {
    // The two kind codes differ in their last field. With it false, a purchase is accepted at cost
    // 0, as the "shop does not sell" row shows.
    const CKindCode bench{3, 31, 52, true};
    const CKindCode unsold{1, 20, 0, false};
    const struct {
        const char* what;
        const char* kind;
        int32_t footprint, price;
        bool buyMode;
        const CKindCode* code;
        bool blocked;
        bool ok;
        int32_t cost;
    } cases[] = {
        {"a purchase", "bench", 80, 100, true, &bench, false, true, 100},
        {"a purchase without a price", "bench", 80, -1, true, &bench, false, true, 0},
        {"a purchase the shop does not sell", "wateringcanbig", 20, 50, true, &unsold, false, true, 0},
        {"an item carried from the garden", "bench", 80, 100, false, &bench, false, true, 0},
        {"a purchase with no room", "bench", 80, 100, true, &bench, true, false, 0},
    };
    // A purchase costs the hand's price, and a price of -1 gives cost 0. An item carried from the
    // garden (buyMode false) costs nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hand().Reset();
        Hand().Take(c.kind, c.footprint, c.price);
        Hand().buyMode = c.buyMode;
        // The blocker sits at 24,21, inside the area that an 80-footprint bench placed at 20,20
        // needs, so the check answers "PlaceNoRoom" with a warning.
        TestItem* can = c.blocked ? Put(24, 21, 3, 31, 53) : nullptr;  // in the bench's ring
        const CCommandCheck check = commands::CheckPutDown(state, 20, 20, c.code);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.cost, c.cost);
        if (c.blocked) {
            EXPECT_STREQ(check.reason, "PlaceNoRoom");
            EXPECT_TRUE(check.warn);
            // The blocker is removed from both the layer and the occupant so the next row finds
            // room.
            items::ClearLayer(*state.grid.GetCell(24, 21), 0, true);
            state.grid.GetCell(24, 21)->ClearOccupant();
            (void)can;
        }
    }
    Hand().Reset();
    // With the hand reset, the check refuses with kEmptyHand whatever kind code it is given.
    const CCommandCheck empty = commands::CheckPutDown(state, 20, 20, &bench);
    EXPECT_FALSE(empty.ok);
    EXPECT_STREQ(empty.reason, commands::kEmptyHand);
}

// The tutorial's shop step takes the sprout only on its target cell: put
// down elsewhere, nothing is placed or paid and the hand keeps it.
TEST_F(CommandsTest, TheTutorialKeepsAPurchaseOffItsTarget) {
    Tutorial("BuySprout", 3);
    // The target is 30,30 and the put-down goes to 10,10, so the purchase is off target.
    // RunPutDown returns false, the drag stays on, the purse stays at 250 and the tutorial count
    // stays at 3.
    state.tutorial.cell = state.grid.GetCell(30, 30);
    state.grid.selectedCell = state.grid.GetCell(10, 10);
    CPurse::Get().Start(250);
    Hand().Take("tree_elm", 20, 10);
    Hand().buyMode = true;
    state.pointer.dragMode = true;
    const CKindCode elm{2, 21, 33, true};
    bool endedDrag = false;
    EXPECT_FALSE(commands::RunPutDown(state, 10, 10, &elm, &endedDrag));
    EXPECT_FALSE(endedDrag);
    EXPECT_TRUE(state.pointer.dragMode);
    EXPECT_EQ(CPurse::Get().Money(), 250);
    EXPECT_STREQ(Hand().kind.CStr(), "tree_elm");
    EXPECT_EQ(state.tutorial.count, 3);
}

// Each row costs 0. Roads (id 51), the park wall (category 32) and plants (class 2) each get their
// own refusal, and an item in the red gets kInUse.
TEST_F(CommandsTest, MoveTakesToolsAndThePlayersBuildingsOnly) {
    const struct {
        const char* what;
        int32_t klass, category, id;
        bool red, dragMode;
        const char* reason;  // null: allowed
    } cases[] = {
        {"a bench", 3, 31, 52, false, true, nullptr},
        {"a tool", 1, 11, 0, false, true, nullptr},
        {"outside drag mode", 3, 31, 52, false, false, commands::kNothingThere},
        {"an item in the red", 3, 31, 52, true, true, commands::kInUse},
        {"a road", 3, 31, 51, false, true, commands::kMovePath},
        {"the park's wall", 3, 32, 71, false, true, commands::kParkFixed},
        {"a plant", 2, 20, 80, false, true, commands::kMovePlant},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row puts its item at 40,40 and clears it again at the end, so the cell is empty for
        // the final check.
        Put(40, 40, c.klass, c.category, c.id);
        state.pointer.dragMode = c.dragMode;
        const CCommandCheck check = commands::CheckMove(state, 40, 40, c.red);
        EXPECT_EQ(check.ok, c.reason == nullptr);
        EXPECT_EQ(check.cost, 0);
        EXPECT_STREQ(check.reason, c.reason);
        items::ClearLayer(*state.grid.GetCell(40, 40), 0, true);
        state.grid.GetCell(40, 40)->ClearOccupant();
    }
    state.pointer.dragMode = true;
    // With drag mode on and nothing left at 40,40, the answer is kMoveNothing. The drag-mode-off
    // row got kNothingThere even though an item stood there.
    EXPECT_STREQ(commands::CheckMove(state, 40, 40, false).reason, commands::kMoveNothing);
}

// The cost is the refund as a negative number: 60 percent of the price, truncated. A price of 100
// gives -60, 7 gives -4 (from 4.2) and 10 gives -6; a price of -1 gives 0 and is still allowed.
TEST_F(CommandsTest, RemoveGivesBackSixtyPercentOfWhatItMayTake) {
    const struct {
        const char* what;
        int32_t klass, category, id;
        bool reserved, red;
        int32_t price;
        bool ok;
        int32_t cost;
        const char* reason;  // null: allowed
    } cases[] = {
        {"a bench", 3, 31, 52, false, false, 100, true, -60, nullptr},
        {"a trash can, truncated", 3, 31, 53, false, false, 7, true, -4, nullptr},
        {"a kind without a price", 3, 31, 56, false, false, -1, true, 0, nullptr},
        {"a tool", 1, 11, 0, false, false, 10, true, -6, nullptr},
        {"a reserved cell", 3, 31, 52, true, false, 100, false, 0, commands::kOrderWaits},
        {"an item in the red", 3, 31, 52, false, true, 100, false, 0, commands::kInUse},
        {"a road", 3, 31, 51, false, false, 100, false, 0, commands::kRemovePath},
        {"a plant", 2, 20, 80, false, false, 100, false, 0, commands::kRemovePlant},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(40, 40, c.klass, c.category, c.id);
        // The reserved flag is set before the check and cleared after it, so only the "reserved
        // cell" row sees it.
        state.grid.GetCell(40, 40)->reserved = c.reserved;
        const CCommandCheck check = commands::CheckRemove(state, 40, 40, c.price, c.red);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.cost, c.cost);
        EXPECT_STREQ(check.reason, c.reason);
        EXPECT_EQ(check.warn, c.reason != nullptr);
        state.grid.GetCell(40, 40)->reserved = false;
        items::ClearLayer(*state.grid.GetCell(40, 40), 0, true);
        state.grid.GetCell(40, 40)->ClearOccupant();
    }
    // An empty 40,40 and the cell at 0,40 both answer kRemoveNothing.
    EXPECT_STREQ(commands::CheckRemove(state, 40, 40, 100, false).reason, commands::kRemoveNothing);
    EXPECT_STREQ(commands::CheckRemove(state, 0, 40, 100, false).reason, commands::kRemoveNothing);
}

// A sale price of 12 raises 100 to 112 and a price of 0 leaves 100. A price of -1 is refused with
// kNoSalePrice; RunSell still runs for it, yet the money stays at 100. The counter is running
// after every row.
TEST_F(CommandsTest, SellPaysTheSalePriceAndRunsTheCounter) {
    const struct {
        int32_t salePrice;
        bool ok;
        int32_t money;
    } cases[] = {{12, true, 112}, {0, true, 100}, {-1, false, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.salePrice);
        CPurse::Get().Start(100);
        const CCommandCheck check = commands::CheckSell(c.salePrice);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_STREQ(check.reason, c.ok ? nullptr : commands::kNoSalePrice);
        commands::RunSell(c.salePrice);
        EXPECT_EQ(CPurse::Get().Money(), c.money);
        EXPECT_TRUE(CPurse::Get().IsCounting());
    }
}

}  // namespace
