// The gardener's work from click to result: the dispatcher, the work point,
// the dig-or-drop choice, digging, digging up, sowing, planting and laying
// road.
#include <algorithm>

#include "engine/media/TLuaParticleSystem.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

// Whether the calls hold the expected ones in that order (others between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& call : calls)
        if (next < expected.size() && call == expected[next]) ++next;
    return next == expected.size();
}

TEST(GardenerWorkPoint, EachApproachModePlacesTheGardener) {
    CGameWindowState state;
    struct Case {
        int32_t mode, id;
        TVec2 click, point;
    } cases[] = {
        {0, 0, {830, 415}, {830, 410}},                                   // the cell's centre
        {0, 53, {830, 415}, {830, 430}},                                  // one cell below a trash can
        {0, 54, {830, 415}, {830, 430}}, {1, 0, {830, 415}, {820, 410}},  // tile (40, 20)
        {3, 0, {830, 415}, {820, 450}},  {4, 0, {830, 415}, {870, 450}},
        {5, 0, {830, 415}, {870, 490}},  {6, 0, {830, 415}, {910, 570}},
    };
    for (const Case& c : cases) {
        const TVec2 at = CActionWait::WorkPoint(c.click, c.mode, c.id);
        EXPECT_EQ(at, c.point) << "mode " << c.mode << " id " << c.id;
    }
}

class GardenerWork : public GardenerFixture {};

TEST_F(GardenerWork, DispatcherHandsEachRecordToItsState) {
    struct Case {
        int32_t code, cursor;
        CState* state;
    } cases[] = {
        {kActionPick, 1, CActionPick::Instance()},
        {kActionDrop, 1, CActionDrop::Instance()},
        {kActionDig, 3, CActionBuild::Instance()},
        {kActionDig, 4, CChooseDigDrop::Instance()},
        {kActionPlant, 1, CActionBuild::Instance()},
        {kActionSow, 1, CActionBuild::Instance()},
        {kActionWaterPlant, 1, CActionPreserve::Instance()},
        {kActionClean, 1, CActionPreserve::Instance()},
        {kActionTakeGoods, 1, CActionPickSell::Instance()},
        {kActionServe, 1, CActionSell::Instance()},
        {kActionPickLitter, 1, CActionPreserve::Instance()},
        {kActionRepairRoad, 1, CActionPreserve::Instance()},
        {kActionRefill, 1, CActionWater::Instance()},
        {kActionEmptyBag, 1, CActionWater::Instance()},
        {kActionWalk, 1, nullptr},  // arrived: nothing more to do
    };
    for (const Case& c : cases) {
        auto* record = new CActionRecord();
        record->code = c.code;
        record->digMode = c.cursor;
        record->cell = Cell(10, 10);
        record->clickPos = garden::CellCentre(10, 10);
        queue->records.push_back(record);
        queue->lastIndex = 0;
        queue->currentIndex = 0;
        queue->currentRecord = record;
        queue->recordStarted = true;
        queue->state = CActionWait::Instance();
        player.arrived = true;
        queue->Update(grid);
        EXPECT_EQ(queue->state, c.state) << "code " << c.code << " cursor " << c.cursor;
        // Back to a clean queue for the next case.
        queue->state = nullptr;
        queue->ClearRecords();
        queue->currentRecord = nullptr;
        queue->lastIndex = queue->currentIndex = -1;
    }
}

TEST_F(GardenerWork, LastRecordDoneClearsTheMarkersAndStands) {
    Click(10, 10);  // empty hands: a walk to where he stands
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_TRUE(Logged("ClearActionMarkers"));
    EXPECT_FALSE(queue->recordStarted);
    EXPECT_EQ(player.action, CPlayer::kStand);
}

// A click that lands on a choice button before the player could see it
// there (it came up under a quick hand's next lawn click) answers nothing,
// whichever button it is: the question still waits and the player hears
// that it does. Once the buttons stood in place, the click answers.
TEST_F(GardenerWork, AClickTooSoonAfterTheButtonsIsNoAnswer) {
    using Answer = void (CGardenerStatesLink::*)();
    const struct {
        const char* button;
        Answer answer;
        CState* (*after)();
        int32_t column;  // each its own tile
    } buttons[] = {
        {"dig", &CGardenerStatesLink::StateDig, [] { return static_cast<CState*>(CActionBuild::Instance()); }, 14},
        {"destroy", &CGardenerStatesLink::StateDestroy, [] { return static_cast<CState*>(CActionBuild::Instance()); },
         20},
        {"drop", &CGardenerStatesLink::StateDrop, [] { return static_cast<CState*>(CActionDrop::Instance()); }, 26},
        {"cancel", &CGardenerStatesLink::StateCancel, [] { return static_cast<CState*>(CActionWait::Instance()); }, 32},
    };
    for (const auto& b : buttons) {
        Hold(11);
        Click(b.column, 10);
        CChooseDigDrop* choice = CChooseDigDrop::Instance();
        ASSERT_TRUE(TickUntil(choice)) << b.button;
        Tick();
        ASSERT_TRUE(choice->open) << b.button;
        hud.calls.clear();
        hud.pointer.choiceAnswerAimed = false;
        (CGardenerStatesLink::Get().*b.answer)();
        EXPECT_TRUE(choice->open) << b.button;
        EXPECT_EQ(queue->state, choice) << b.button;
        EXPECT_TRUE(Logged("SetWarningKey(AnswerFirst)")) << b.button;
        EXPECT_FALSE(Logged("CloseDigDropChoice")) << b.button;
        hud.pointer.choiceAnswerAimed = true;
        (CGardenerStatesLink::Get().*b.answer)();
        EXPECT_FALSE(choice->open) << b.button;
        EXPECT_EQ(queue->state, b.after()) << b.button;
        ASSERT_TRUE(TickUntilIdle()) << b.button;
    }
}

TEST_F(GardenerWork, ShovelOnEmptyTileDigsAHoleThroughTheChoice) {
    Hold(11);
    Click(14, 10);
    ASSERT_EQ(queue->GetActionCount(), 1);
    ASSERT_EQ(queue->records[0]->code, kActionDig);
    CChooseDigDrop* choice = CChooseDigDrop::Instance();
    ASSERT_TRUE(TickUntil(choice));
    Tick();
    ASSERT_TRUE(choice->open);
    EXPECT_FALSE(queue->recordStarted);
    EXPECT_EQ(player.action, CPlayer::kStand);

    CGardenerStatesLink::Get().StateDig();
    EXPECT_EQ(queue->state, CActionBuild::Instance());
    EXPECT_EQ(player.action, CPlayer::kDig);
    // A second click on the closed choice does nothing.
    CGardenerStatesLink::Get().StateDig();
    CGardenerStatesLink::Get().StateCancel();
    EXPECT_EQ(queue->state, CActionBuild::Instance());

    visitors.calls.clear();
    player.bodyRunning = true;
    Tick();
    ASSERT_EQ(queue->state, CActionDig::Instance());
    const CItem* hole = Cell(14, 10)->GetItem(0);
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->classCode, CItem::kHole);
    EXPECT_EQ(hole->category, 200);
    for (auto [x, y] : {std::pair{14, 10}, {15, 11}}) {
        EXPECT_EQ(Cost(x, y, 0), 100);
        EXPECT_EQ(Cost(x, y, 1), 150);
        EXPECT_EQ(Cost(x, y, 2), 14);
    }
    EXPECT_EQ(visitors.calls,
              (std::vector<std::string>{"AddCellClass(1)", "UpdatePlaces", "AddCellClass(2)", "UpdatePlaces"}));
    // The shovel is never used up.
    EXPECT_FALSE(player.carriedItem->updatePending);

    // The rock effect plays while the clip runs.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(queue->state, CActionDig::Instance());
    ASSERT_TRUE(CActionDig::Instance()->effect);
    player.bodyRunning = false;
    Tick();
    EXPECT_NE(queue->state, CActionDig::Instance());
    EXPECT_EQ(CActionDig::Instance()->effect, nullptr);
    EXPECT_TRUE(TickUntilIdle());
}

TEST_F(GardenerWork, ChoiceButtonsFollowTheGardenerWhileTheCameraScrolls) {
    TVec2 camera(400, 300);
    state.view.camera = &camera;
    Hold(11);
    Click(14, 10);
    ASSERT_TRUE(TickUntil(CChooseDigDrop::Instance()));
    Tick();
    hud.calls.clear();
    Tick();
    EXPECT_FALSE(Logged("MoveChoiceButtons"));
    state.view.moving = true;
    Tick();
    ASSERT_TRUE(Logged("MoveChoiceButtons"));
    const TVec2 at = player.GetSpritePosition();
    EXPECT_EQ(hud.pointer.choiceButtons[0], TVec2(float(int32_t(at.x - 57.7f)), float(int32_t(at.y - 40.2f))));
    EXPECT_EQ(hud.pointer.choiceButtons[1], TVec2(float(int32_t(at.x + 15.2f)), float(int32_t(at.y - 40.2f))));
}

TEST_F(GardenerWork, DropIsRefusedOnADugUpHoleWithOneWarning) {
    Hold(11);
    Click(14, 10);
    ASSERT_TRUE(TickUntil(CChooseDigDrop::Instance()));
    Tick();
    // The gardener stands on what is left of something dug up.
    CMapCell* own = Cell(int32_t(player.GetSpritePosition().x) / 20, int32_t(player.GetSpritePosition().y) / 20);
    auto* hole = Put(new CItemHole(216), own->column, own->row);
    (void)hole;
    CGardenerStatesLink::Get().StateDrop();
    CGardenerStatesLink::Get().StateDrop();
    EXPECT_EQ(queue->state, CChooseDigDrop::Instance());
    EXPECT_TRUE(CChooseDigDrop::Instance()->open);
    // One warning a press, naming the cell (no tutorial runs to be followed).
    std::vector<std::string> warnings;
    for (const std::string& c : hud.calls)
        if (c.rfind("SetWarningKey", 0) == 0) warnings.push_back(c);
    EXPECT_EQ(warnings, std::vector<std::string>(2, "SetWarningKey(PlaceGround)"));
}

// A tool lying in the gardener's cell: the shovel is not put down over it
// (both would share one spot and a click could reach only one). It stays in
// hand and the player is told the spot is taken.
TEST_F(GardenerWork, DropOnAToolKeepsTheShovelAndSaysTheSpotIsTaken) {
    CItemTool* shovel = Hold(11);
    Click(14, 10);
    ASSERT_TRUE(TickUntil(CChooseDigDrop::Instance()));
    Tick();
    const TVec2 at = player.GetSpritePosition();
    CMapCell* own = Cell(int32_t(at.x) / 20, int32_t(at.y) / 20);
    auto* bag = new CItemTool(CItemTool::kGarbageBag, 0);
    bag->classCode = CItem::kTool;
    bag->category = CItemTool::kGarbageBag;
    Put(bag, own->column, own->row);
    CGardenerStatesLink::Get().StateDrop();
    EXPECT_EQ(queue->state, CChooseDigDrop::Instance());
    EXPECT_EQ(player.carriedItem, shovel);
    EXPECT_EQ(own->item1, bag);
    EXPECT_EQ(own->item2, nullptr);
    EXPECT_TRUE(Logged("SetWarningKey(PlaceTaken)"));
    EXPECT_FALSE(Logged("SetWarningKey(PlaceGround)"));
}

// In the tutorial the drop answers to the tutorial's gate alone: refused
// before its last step, taken in "HowToPlay" wherever the gardener stands.
// What the drop's cell cannot take safely (a hole about to close, which
// would take the shovel with it) stays in his hands, and he says so.
TEST_F(GardenerWork, TheTutorialsDropFollowsItsGateAndNeverLosesTheShovel) {
    const struct {
        const char* step;
        bool closing;
        bool taken;           // the choice took the drop
        bool lying;           // the shovel lies on the hole afterwards
        const char* warning;  // "": none
    } cases[] = {
        {"DigOneHole", false, false, false, "SetWarningKey(NoActionYet)"},
        {"HowToPlay", false, true, true, ""},
        {"HowToPlay", true, true, false, "SetWarningKey(PlaceGround)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.closing ? ", closing hole" : ""));
        hud.calls.clear();
        hud.messages.warningShown = false;
        state.tutorial.on = true;
        state.SetTutorialStep(c.step);
        CItemTool* shovel = Hold(11);
        Click(14, 10);
        ASSERT_TRUE(TickUntil(CChooseDigDrop::Instance()));
        Tick();
        CMapCell* own = Cell(int32_t(player.GetSpritePosition().x) / 20, int32_t(player.GetSpritePosition().y) / 20);
        auto* hole = Put(new CItemHole(216), own->column, own->row);
        hole->closing = c.closing;
        CGardenerStatesLink::Get().StateDrop();
        EXPECT_EQ(queue->state == CActionDrop::Instance(), c.taken);
        if (c.taken) {
            ASSERT_TRUE(TickUntilIdle());
        } else {
            CGardenerStatesLink::Get().StateCancel();
            ASSERT_TRUE(TickUntilIdle());
        }
        EXPECT_EQ(own->GetItem(0) == shovel, c.lying);
        EXPECT_EQ(player.carriedItem == shovel, !c.lying);
        std::vector<std::string> warnings;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey", 0) == 0) warnings.push_back(call);
        EXPECT_EQ(warnings, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        // A bare lawn for the next case.
        state.grid.RemoveGroundTool(shovel);
        CGameLogic::Instance()->cancelQueueRequested = false;
        for (int32_t x = 12; x <= 18; ++x)
            for (int32_t y = 8; y <= 13; ++y) {
                CMapCell* cell = Cell(x, y);
                items::ClearLayer(*cell, 0, true);
                cell->reservations = 0;
                cell->reserved = false;
                cell->digOrdered = false;
            }
    }
    state.tutorial.on = false;
}

TEST_F(GardenerWork, DropPutsTheShovelInTheGardenersOwnCell) {
    Hold(11);
    Click(14, 10);
    ASSERT_TRUE(TickUntil(CChooseDigDrop::Instance()));
    Tick();
    CItem* shovel = player.carriedItem;
    CMapCell* own = Cell(int32_t(player.GetSpritePosition().x) / 20, int32_t(player.GetSpritePosition().y) / 20);
    CGardenerStatesLink::Get().StateDrop();
    EXPECT_EQ(queue->state, CActionDrop::Instance());
    EXPECT_TRUE(gardener::PathFailure());
    EXPECT_TRUE(CGameLogic::Instance()->cancelQueueRequested || queue->records.empty());
    Tick();
    EXPECT_EQ(player.carriedItem, nullptr);
    EXPECT_EQ(own->GetItem(0), shovel);
    EXPECT_EQ(own->occClass, CItem::kTool);
    EXPECT_EQ(queue->toolTable[garden::CellIndex(own->column, own->row)][1], 1);
    EXPECT_EQ(player.action, CPlayer::kDrop);
}

// Digging up: what each kind of item leaves and changes. Whatever it was,
// the statistics count no grown plant of it afterwards: a full-grown one
// living or dying (its balloon's burst not yet over) is counted until it
// goes; a dead one whose burst is over left the counts then.
TEST_F(GardenerWork, DigUpTable) {
    struct Case {
        const char* name;
        int32_t category, id, stage;
        bool dead;
        int32_t holeCategory;
        int32_t deadPlantsAfter;
        bool counted;  // in the grown plants' counts before the dig
    } cases[] = {
        {"high grass", 23, 111, 1, false, 200, 1, false},
        {"dead flower", 20, 80, 5, true, 216, 0, false},
        {"young flower", 20, 80, 1, false, 216, 1, false},
        {"tree stage 5", 21, 90, 5, false, 216, 1, true},
        {"tree stage 6", 21, 90, 6, false, 216, 1, true},
        {"full-grown tree dying, its burst not over", 21, 90, 5, true, 216, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStatistics& stats = CStatistics::Instance();
        stats.Reset();
        stats.plants.dead = 1;
        stats.thisWeek.deadPlants = 1;
        if (c.counted) stats.OnPlantGrown(c.category, c.id);
        CItemPlant* plant = Plant(c.category, c.id, 14, 10, c.stage);
        plant->dead = c.dead;
        plant->deathSettled = c.dead && !c.counted;
        plant->attractiveness = 0;
        state.grid.items.push_back(plant);
        state.grid.grownTrees.push_back(plant);
        state.grid.extraStageTrees.push_back(plant);
        Hold(11);
        queue->digMode = 3;  // no question
        Click(14, 10);
        ASSERT_EQ(queue->records.back()->code, kActionDig);
        visitors.calls.clear();
        ASSERT_TRUE(TickUntil(CActionDig::Instance()));
        const CItem* hole = Cell(14, 10)->GetItem(0);
        ASSERT_TRUE(hole);
        EXPECT_EQ(hole->classCode, CItem::kHole);
        EXPECT_EQ(hole->category, c.holeCategory);
        EXPECT_EQ(stats.plants.dead, c.deadPlantsAfter);
        EXPECT_EQ(stats.thisWeek.deadPlants, c.deadPlantsAfter);
        EXPECT_EQ(stats.plants.grown, 0);
        EXPECT_EQ(stats.plants.trees, 0);
        EXPECT_EQ(stats.plants.treeKinds, 0);
        EXPECT_EQ(stats.plants.flowers, 0);
        EXPECT_FALSE(Logged("UpdateTotalWish(-)"));
        // Whatever it was, the visitors forget it and no list keeps it.
        EXPECT_TRUE(Logged("ForgetItem"));
        EXPECT_TRUE(state.grid.items.empty() || state.grid.items.back() == hole);
        EXPECT_TRUE(state.grid.grownTrees.empty());
        EXPECT_TRUE(state.grid.extraStageTrees.empty());
        EXPECT_TRUE(CActionBuild::Instance()->pendingTargets.empty());
        EXPECT_EQ(Cost(14, 10, 1), 100);
        ASSERT_TRUE(TickUntilIdle());
        items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
    }
}

TEST_F(GardenerWork, DiggingUpAValuedPlantWithdrawsItsWishes) {
    CItemPlant* plant = Plant(20, 80, 14, 10, 5);
    plant->attractiveness = 30;
    Hold(11);
    queue->digMode = 3;
    Click(14, 10);
    visitors.calls.clear();
    ASSERT_TRUE(TickUntil(CActionDig::Instance()));
    EXPECT_TRUE(Logged("UpdateTotalWish(-)"));
    EXPECT_TRUE(Logged("UpdateAttractiveness(-)"));
    EXPECT_TRUE(Logged("ClassifyCell"));
    const auto* hole = dynamic_cast<const CItemHole*>(Cell(14, 10)->GetItem(0));
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->replacedCategory, 20);
    EXPECT_EQ(hole->replacedId, 80);
    EXPECT_EQ(hole->replacedStage, 5);
    EXPECT_TRUE(hole->closing);
}

TEST_F(GardenerWork, APlainDigWhoseCellGainedAnItemDoesNothing) {
    // Something lands on the tile while he walks: a tool, or a plant that
    // a dig would otherwise dig up.
    for (const bool plant : {false, true}) {
        SCOPED_TRACE(plant ? "a plant" : "a tool");
        Hold(11);
        queue->digMode = 3;
        Click(14, 10);
        CItem* landed = plant ? static_cast<CItem*>(Plant(20, 80, 14, 10, 5)) : Put(new CItemTool(12, 25), 14, 10);
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_EQ(Cell(14, 10)->GetItem(0), landed);
        items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
    }
}

TEST_F(GardenerWork, OfTwoDigUpsTheSecondDigsItsOwnTileWhenTheFirstWentAway) {
    Plant(20, 80, 14, 10, 5);
    CItemPlant* second = Plant(20, 80, 18, 10, 5);
    second->attractiveness = 0;
    Hold(11);
    queue->digMode = 3;
    Click(14, 10);
    Click(18, 10);
    ASSERT_EQ(queue->records.size(), 2u);
    // The first plant goes before he gets there.
    items::ClearLayer(*Cell(14, 10), 0, true);
    ASSERT_TRUE(TickUntil(CActionDig::Instance()));
    const CItem* hole = Cell(18, 10)->GetItem(0);
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->classCode, CItem::kHole);
    EXPECT_EQ(Cell(14, 10)->GetItem(0), nullptr) << "no hole where nothing was dug";
    ASSERT_TRUE(TickUntilIdle());
}

// Sowing, planting and laying road: the carried tool's result.
TEST_F(GardenerWork, PlantByToolTable) {
    struct Case {
        int32_t toolCategory, toolId;
        int32_t classCode, category, id;
        int32_t costs[3];
        const char* targetClass;  // the class recorded before the target's place update; "" none
    } cases[] = {
        {12, 21, CItem::kPlant, 23, 110, {100, 151, 15}, "AddCellClass(1)"},
        {12, 25, CItem::kPlant, 20, 80, {100, 151, 15}, "AddCellClass(3)"},
        {12, 23, CItem::kPlant, 22, 101, {100, 151, 15}, "AddCellClass(3)"},
        {13, 35, CItem::kPlant, 21, 92, {9, 12, 12}, ""},
        {14, 0, CItem::kBuilding, 31, 51, {100, 1, 1}, "AddCellClass(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.toolCategory << "/" << c.toolId);
        auto* hole = new CItemHole(200);
        Put(hole, 14, 10);
        state.grid.items.push_back(hole);
        CItemTool* tool = Hold(c.toolCategory, c.toolId, 2, 2);
        Click(14, 10);
        ASSERT_FALSE(queue->records.empty());
        visitors.calls.clear();
        player.bodyRunning = true;
        ASSERT_TRUE(TickUntil(c.toolCategory == 12 ? static_cast<CState*>(CActionSow::Instance())
                                                   : static_cast<CState*>(CActionRoad::Instance())));
        const CItem* made = Cell(14, 10)->GetItem(0);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->classCode, c.classCode);
        EXPECT_EQ(made->category, c.category);
        EXPECT_EQ(made->id, c.id);
        for (int32_t layer = 0; layer < 3; ++layer) EXPECT_EQ(Cost(14, 10, layer), c.costs[layer]) << layer;
        // One use of the tool is asked for.
        EXPECT_EQ(tool->state, CItemTool::kUseOne);
        EXPECT_TRUE(tool->updatePending);
        // The hole left the garden's list.
        for (const CItem* listed : state.grid.items) EXPECT_NE(listed, static_cast<const CItem*>(hole));
        // The hole's cell is updated first; the target's class comes before
        // its place update; a tree makes none.
        std::vector<std::string> expected = {"AddCellClass(2)", "UpdatePlaces", "ForgetItem"};
        if (*c.targetClass) expected.insert(expected.end(), {c.targetClass, "UpdatePlaces"});
        EXPECT_TRUE(InOrder(visitors.calls, expected));
        if (!*c.targetClass) {
            EXPECT_EQ(std::count(visitors.calls.begin(), visitors.calls.end(), "UpdatePlaces"), 1);
        }
        player.bodyRunning = false;
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_EQ(player.carriedItem, tool);  // one of two used: still in hand
        items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
    }
}

// A planting that cannot be done once the gardener is there (here the
// sprout left his hands on the way): he keeps what he carries, the hole
// takes orders again (no planned tree, no keep-clear cross is left behind)
// and the player hears why nothing grew.
TEST_F(GardenerWork, APlantingThatCannotBeDoneGivesTheHoleBackAndSaysSo) {
    auto* hole = new CItemHole(200);
    Put(hole, 14, 10);
    state.grid.items.push_back(hole);
    Hold(13, 33, 1, 1);
    Click(14, 10);
    ASSERT_EQ(queue->GetActionCount(), 1);
    ASSERT_EQ(Cell(14, 10)->occCategory, 21);  // the tree planned at once
    ASSERT_EQ(Cell(12, 10)->terrain, 21);      // and its cross
    CItemTool* seeds = Hold(12, 25, 1, 5);
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(Cell(14, 10)->GetItem(0), hole);
    for (int32_t x = 14; x <= 15; ++x)
        for (int32_t y = 10; y <= 11; ++y) EXPECT_EQ(Cell(x, y)->occClass, CItem::kHole) << x << "," << y;
    for (int32_t x = 12; x <= 17; ++x) EXPECT_EQ(Cell(x, 10)->terrain, 0) << x;
    EXPECT_EQ(player.carriedItem, seeds);
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(NoAction)"), 1);
    items::ClearLayer(*Cell(14, 10), 0, true);
    state.grid.items.clear();
}

// A sowing or paving order whose packet or pile ran out before its turn
// (the count changed, or the pile left his hands): the hole takes orders
// again and the player hears that the packet or pile is used up, not a
// bare "nothing to do".
TEST_F(GardenerWork, AnOrderWhoseSupplyRanOutOnTheWaySaysItIsUsedUp) {
    const struct {
        const char* name;
        int32_t category, id;
        bool keepsIt;  // an empty one still in hand, else nothing in hand
        const char* warning;
    } cases[] = {
        {"an empty pile in hand", 14, 0, true, "SetWarningKey(BricksUsedUp)"},
        {"no pile in hand", 14, 0, false, "SetWarningKey(BricksUsedUp)"},
        {"an empty packet in hand", 12, 25, true, "SetWarningKey(SeedsUsedUp)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hud.calls.clear();
        hud.messages.warningShown = false;
        auto* hole = new CItemHole(200);
        Put(hole, 14, 10);
        state.grid.items.push_back(hole);
        CItemTool* tool = Hold(c.category, c.id, 2, 6);
        Click(14, 10);
        ASSERT_EQ(queue->GetActionCount(), 1);
        if (c.keepsIt) {
            tool->quantity = 0;
            tool->state = CItemTool::kEmpty;
        } else {
            delete player.carriedItem;
            player.carriedItem = nullptr;
        }
        ASSERT_TRUE(TickUntilIdle());
        EXPECT_EQ(Cell(14, 10)->GetItem(0), hole);
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), c.warning), 1);
        items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
    }
}

// An item of the kind that counts its deletions. A delete leaves its storage
// holding a fresh counting item instead of freeing it, so that a second
// delete is counted too rather than meeting whatever reused the memory;
// End() frees it, whether deleted or not.
template <typename Item, int32_t... arguments>
struct Counted : Item {
    Counted() : Item(arguments...) {}
    ~Counted() override { ++deletions; }
    static void operator delete(void* storage) { ::new (storage) Counted(); }
    static void End(Counted* item) {
        const int counted = deletions;
        item->~Counted();
        ::operator delete(static_cast<void*>(item));
        deletions = counted;
    }
    static inline int deletions = 0;
};
using CountedPlant = Counted<CItemPlant, 20, 80>;
using CountedHole = Counted<CItemHole, 200>;

TEST_F(GardenerWork, ADugUpItemIsDeletedOnceAndNoCellKeepsIt) {
    // The dig-up takes the item out of every cell and list and deletes it
    // once; neither the states' release nor the cells' teardown meets it.
    CountedPlant::deletions = 0;
    auto* weed = Put(new CountedPlant(), 14, 10);
    weed->classCode = CItem::kPlant;
    weed->stage = 5;
    weed->attractiveness = 0;
    Hold(11);
    queue->digMode = 3;
    Click(14, 10);
    ASSERT_TRUE(TickUntil(CActionDig::Instance()));
    for (int32_t i = 0; i < garden::kCellCount; ++i) {
        ASSERT_NE(grid[i].item1, weed) << i;
        ASSERT_NE(grid[i].item2, weed) << i;
        ASSERT_NE(grid[i].item3, weed) << i;
    }
    ASSERT_TRUE(TickUntilIdle());
    EXPECT_EQ(CountedPlant::deletions, 1);
    CGardenerStatesLink::Get().ReleaseStates();
    items::ClearLayer(*Cell(14, 10), 0, true);
    state.grid.items.clear();
    EXPECT_EQ(CountedPlant::deletions, 1);
    CountedPlant::End(weed);
}

TEST_F(GardenerWork, TheHoleARoadOrTreeReplacesIsDeletedOnceAndNoCellKeepsIt) {
    // Laying road or planting a tree deletes the hole there at once; neither
    // the build's exit, the states' release nor the cells' teardown meets it
    // again.
    struct Case {
        int32_t toolCategory, toolId;
    } cases[] = {{14, 0}, {13, 35}};  // bricks, a tree
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.toolCategory << "/" << c.toolId);
        CountedHole::deletions = 0;
        auto* hole = Put(new CountedHole(), 14, 10);
        state.grid.items.push_back(hole);
        Hold(c.toolCategory, c.toolId, 2, 2);
        Click(14, 10);
        player.bodyRunning = true;
        EXPECT_TRUE(TickUntil(CActionRoad::Instance()));
        EXPECT_EQ(CountedHole::deletions, 1);
        bool kept = false;
        for (int32_t i = 0; i < garden::kCellCount; ++i)
            kept = kept || grid[i].item1 == hole || grid[i].item2 == hole || grid[i].item3 == hole;
        EXPECT_FALSE(kept);
        for (const CItem* listed : state.grid.items) EXPECT_NE(listed, hole);
        player.bodyRunning = false;
        EXPECT_TRUE(TickUntilIdle());
        CGardenerStatesLink::Get().ReleaseStates();
        if (!kept) items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
        EXPECT_EQ(CountedHole::deletions, 1);
        // A hole a cell still holds is the fixture's teardown's to delete.
        if (!kept) CountedHole::End(hole);
    }
}

TEST_F(GardenerWork, TheDigEffectIsReleasedOnceHoweverTheDigEnds) {
    // The rock effect belongs to the dig under way. The clip's end releases
    // it, a start over a live effect replaces it, and the garden's reset
    // releases one left running; the reset after a finished dig releases
    // nothing more.
    enum End { kClipEnds, kStartedAgain, kGardenReset };
    const int before = TLuaParticleSystem::GetLiveCount();
    for (End end : {kClipEnds, kStartedAgain, kGardenReset}) {
        SCOPED_TRACE(testing::Message() << "end " << int(end));
        Plant(20, 80, 14, 10, 5)->attractiveness = 0;
        Hold(11);
        queue->digMode = 3;
        Click(14, 10);
        player.bodyRunning = true;
        ASSERT_TRUE(TickUntil(CActionDig::Instance()));
        ASSERT_TRUE(CActionDig::Instance()->effect);
        EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before + 1);
        if (end == kStartedAgain) {
            CActionDig::Instance()->Enter(&player, Cell(14, 10));
            EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before + 1);
        }
        if (end != kGardenReset) {
            player.bodyRunning = false;
            ASSERT_TRUE(TickUntilIdle());
            EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before);
        }
        CPlayerActionManager::Release();
        queue = CPlayerActionManager::Instance();
        EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before);
        items::ClearLayer(*Cell(14, 10), 0, true);
        state.grid.items.clear();
    }
}

TEST_F(GardenerWork, AUsedUpToolGoesWhenItsClipEnds) {
    auto* hole = new CItemHole(200);
    Put(hole, 14, 10);
    CItemTool* bricks = Hold(14, 0, 1, 3);
    Click(14, 10);
    player.bodyRunning = true;
    ASSERT_TRUE(TickUntil(CActionRoad::Instance()));
    // The garden applies the use request.
    bricks->Update(0, 0, grid);
    EXPECT_EQ(bricks->state, CItemTool::kEmpty);
    Tick();
    EXPECT_EQ(player.carriedItem, bricks);
    player.bodyRunning = false;
    Tick();
    EXPECT_EQ(player.carriedItem, nullptr);
}

}  // namespace
}  // namespace gardenertest

namespace gardenertest {
namespace {

TEST_F(GardenerWork, ReleaseFreesAllThirteenStatesAndTheScriptsThenDoNothing) {
    CGardenerStatesLink& link = CGardenerStatesLink::Get();
    for (int32_t i = 0; i < kGardenerStateCount; ++i) ASSERT_TRUE(link.GetState(EGardenerState(i)));
    link.ReleaseStates();
    EXPECT_FALSE(CActionWait::Existing() || CActionMove::Existing() || CActionPick::Existing() ||
                 CActionPickSell::Existing() || CActionDrop::Existing() || CActionDig::Existing() ||
                 CActionSow::Existing() || CActionWater::Existing() || CActionRoad::Existing() ||
                 CActionPreserve::Existing() || CActionBuild::Existing() || CChooseDigDrop::Existing() ||
                 CActionSell::Existing());
    // A button script that outlived the garden finds no choice to answer.
    link.StateDig();
    link.StateDrop();
    link.StateCancel();
    link.StateDestroy();
    EXPECT_EQ(CChooseDigDrop::Existing(), nullptr);
    EXPECT_EQ(queue->state, nullptr);
}

}  // namespace
}  // namespace gardenertest

namespace gardenertest {
namespace {

// The choice answered without digging, through the world controller's tick:
// the planned hole is given back and the queue goes idle.
class GardenerWithController : public GardenerWork {
public:
    void WorldTick() {
        time.Advance(time.frame);
        CGameLogic::Instance()->Update(grid);
    }
    void OpenChoiceAt(int32_t x, int32_t y) {
        Hold(11);
        Click(x, y);
        for (int32_t i = 0; i < 2000 && !CChooseDigDrop::Instance()->open; ++i) WorldTick();
        ASSERT_TRUE(CChooseDigDrop::Instance()->open);
    }
};

TEST_F(GardenerWithController, CancelGivesThePlannedHoleBack) {
    OpenChoiceAt(14, 10);
    EXPECT_EQ(Cell(14, 10)->occClass, CItem::kHole);  // planned
    CGardenerStatesLink::Get().StateCancel();
    for (int32_t i = 0; i < 5; ++i) WorldTick();
    EXPECT_EQ(queue->state, nullptr);
    EXPECT_FALSE(CGameLogic::Instance()->cancelAllRequested);
    for (auto [x, y] : {std::pair{14, 10}, {15, 10}, {14, 11}, {15, 11}}) {
        EXPECT_EQ(Cell(x, y)->occClass, CMapCell::kEmpty) << x << ", " << y;
        EXPECT_EQ(Cell(x, y)->GetItem(0), nullptr);
    }
    EXPECT_EQ(player.carriedItem->category, 11);
}

// An order given while he walked to the question goes with the answers
// drop and cancel (it was planned on the dig): the player is told so, and
// only then.
TEST_F(GardenerWithController, AnAnswerThatCallsOffTheNextOrderSaysSo) {
    const struct {
        bool drop;
        bool nextOrder;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    int32_t y = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drop " << c.drop << ", next order " << c.nextOrder);
        hud.calls.clear();
        StandAt(10, y);
        Hold(11);
        Click(14, y);
        if (c.nextOrder) Click(20, y);
        for (int32_t i = 0; i < 2000 && !CChooseDigDrop::Instance()->open; ++i) WorldTick();
        ASSERT_TRUE(CChooseDigDrop::Instance()->open);
        if (c.drop)
            CGardenerStatesLink::Get().StateDrop();
        else
            CGardenerStatesLink::Get().StateCancel();
        ASSERT_TRUE(RunWorldUntilIdle());
        EXPECT_EQ(Logged("SetWarningKey(OrdersCalledOff)"), c.nextOrder);
        for (int32_t x = 14; x <= 21; ++x) EXPECT_NE(Cell(x, y)->occClass, CItem::kHole) << x;
        y += 6;
    }
}

TEST_F(GardenerWithController, DropLeavesOnlyTheShovel) {
    OpenChoiceAt(14, 10);
    CItem* shovel = player.carriedItem;
    CMapCell* own = gardener::GardenerCell(&player);
    CGardenerStatesLink::Get().StateDrop();
    for (int32_t i = 0; i < 5; ++i) WorldTick();
    EXPECT_EQ(queue->state, nullptr);
    EXPECT_EQ(player.carriedItem, nullptr);
    EXPECT_EQ(own->GetItem(0), shovel);
    EXPECT_EQ(own->occClass, CItem::kTool);
    EXPECT_EQ(own->underClass, 0);  // no planned hole lies under it
    for (auto [x, y] : {std::pair{14, 10}, {15, 10}, {14, 11}, {15, 11}}) {
        if (Cell(x, y) != own) {
            EXPECT_EQ(Cell(x, y)->occClass, CMapCell::kEmpty) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace gardenertest
