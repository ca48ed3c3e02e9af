// Plants: kinds and construction, the timer table and the thirst gate,
// growth through the stages with their looks, thirst, death, statistics,
// high grass, positions and names.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "game/shell/QuelSprite.h"
#include "game/world/InstallWorld.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCells.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/items/PlantsFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

using Plants = worldtest::PlantsFixture;

// Each row is built on the stack and never placed, so only what the constructor sets is checked.
// The class code, size value, stage 1, state 0 and refresh flag are the same for every kind.
TEST_F(Plants, KindsAtConstruction) {
    struct Case {
        int32_t category, id;
        const char* name;
        const char* asset;
        int32_t shapeCode;
    } cases[] = {
        {20, 80, "flower", "anim/hole_seed", 0},
        {21, 93, "tree", "anim/tree_red_sunset_maplem", 70},
        {21, 94, "tree", "anim/tree_cedar_do_lebanon", 70},
        {22, 101, "bush", "anim/hole_seed", 0},
        {23, 110, "grass", "anim/hole_seed", 0},
        {23, 111, "grass", "anim/grass_high", 0},
        {24, 121, "orchid", "anim/orchid_pink", 0},
        {20, 99, "flower", "", 0},  // unknown id: the category's name only
        {30, 80, "", "", 0},        // unknown category: neither
    };
    for (const Case& c : cases) {
        CItemPlant plant(c.category, c.id);
        // The id is streamed into every failure because all rows share one loop.
        EXPECT_EQ(plant.name, TString(c.name)) << c.id;
        EXPECT_EQ(plant.animationName, TString(c.asset)) << c.id;
        EXPECT_EQ(plant.shapeCode, c.shapeCode) << c.id;
        EXPECT_EQ(plant.classCode, 2);
        EXPECT_EQ(plant.sizeValue, 40);
        EXPECT_EQ(plant.stage, 1);
        EXPECT_EQ(plant.state, 0);
        EXPECT_TRUE(plant.refreshAllowed);
    }
}

TEST_F(Plants, TheFactoryMakesPlantsOnceTheWorldIsInstalled) {
    // Resets the plant hooks to a default-constructed value before the world is installed.
    CPlantHooks::Get() = CPlantHooks();
    // The world has to be installed before the game logic's factory is asked for an item.
    InstallWorld();
    CItem* item = CGameLogic::Instance()->CreateItem(2, 20, Cell(8, 8), 84);
    // The item stays reachable through the cell after the game logic is released, and that is what
    // the checks below rely on.
    CGameLogic::Release();
    auto* flower = dynamic_cast<CItemPlant*>(item);
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(Cell(8, 8)->item1, item);
    EXPECT_EQ(flower->id, 84);
    // The grid's item list holds the new seed.
    EXPECT_EQ(state.grid.items.size(), 1u) << "seeds are listed";
}

// TimerRange(which, &range) returns whether timer `which` is armed and fills the range if it is.
// In the rows, 0 reads the grow table, 1 the need-water table and 2 the die table. A grow or
// thirst entry comes from index stage − 1. For example, a flower at stage 3 with timer 1 reads
// needWater[3][2] = {30 + 20, 31 + 20} = {50, 51}. The die rows shown all come out at entry 0.
// Lawn and high grass use their own ranges: lawn grow takes grassGrow, and its thirst and death
// give {1000, 2000}.
TEST_F(Plants, TimerPairsByKindWithTheThirstGate) {
    struct Case {
        int32_t category, id, stage, which;
        bool tutorialAtWelcome;
        bool armed;
        CValuesRange range;
    } cases[] = {
        // Flowers take the daisy's keys, trees the elm's, bushes the Bush's.
        {20, 85, 2, 0, false, true, {11, 12}},
        {20, 85, 6, 0, false, false, {}},
        {20, 85, 3, 1, false, true, {50, 51}},
        {20, 85, 6, 1, false, true, {80, 81}},
        {20, 85, 3, 1, true, true, {4000, 8000}},
        {20, 85, 4, 2, false, true, {70, 71}},
        {21, 91, 1, 0, false, true, {210, 211}},
        {21, 91, 6, 0, false, false, {}},
        {21, 91, 4, 1, true, true, {2000, 2000}},
        {21, 91, 6, 1, false, true, {280, 281}},
        {21, 91, 3, 2, false, true, {270, 271}},
        {22, 102, 4, 0, false, true, {13, 14}},
        {22, 102, 5, 0, false, false, {}},
        {22, 102, 3, 1, true, true, {50, 51}},  // bushes have no gate
        {22, 102, 5, 2, false, true, {70, 71}},
        {23, 110, 1, 0, false, true, {900, 901}},
        {23, 110, 1, 1, false, true, {1000, 2000}},
        {23, 110, 1, 2, false, true, {1000, 2000}},
        {23, 111, 2, 0, false, true, {10000, 30000}},
        {23, 111, 2, 1, false, false, {}},
        {24, 120, 1, 0, false, true, {5000, 10000}},
        {24, 120, 1, 2, false, false, {}},
    };
    for (const Case& c : cases) {
        CItemPlant plant(c.category, c.id);
        // Distinct numbers per table: the daisy (index 3), the elm (11)
        // and the Bush (0) differ from the kinds asked about.
        for (int32_t k = 0; k < CPlantValues::kKinds; ++k)
            for (int32_t s = 0; s < CPlantValues::kStages; ++s) {
                // With base 200 for the elm, 0 for the daisy and the Bush, and 5000 for every
                // other index, a value read from the wrong table shows up as 5000 or more.
                // Example: tree 91 at stage 1, timer 0, gives grow[11][0] = {210, 211}.
                const int32_t base = k == 11 ? 200 : k == 3 ? 0 : k == 0 ? 0 : 5000;
                plant.values.grow[k][s] = {base + 10 + s, base + 11 + s};
                plant.values.needWater[k][s] = {base + 30 + 10 * s, base + 31 + 10 * s};
                plant.values.die[k][s] = {base + 70 + s, base + 71 + s};
            }
        // Lawn's grow timer comes from grassGrow, not from the per-kind table.
        plant.values.grassGrow = {900, 901};
        plant.stage = c.stage;
        // The step stays at "Welcome", so turning the tutorial on is what closes the thirst gate.
        // The gated rows then return {4000, 8000} for flowers and {2000, 2000} for trees instead
        // of the table.
        state.tutorial.on = c.tutorialAtWelcome;
        state.tutorial.step = "Welcome";
        CValuesRange range;
        EXPECT_EQ(plant.TimerRange(c.which, &range), c.armed) << c.id << " stage " << c.stage << " timer " << c.which;
        // Unarmed rows carry an empty range and are not compared.
        if (c.armed) {
            EXPECT_EQ(range, c.range) << c.id << " stage " << c.stage << " timer " << c.which;
        }
    }
    // The gate opens at "HowToPlay".
    CItemPlant tree(21, 90);
    // Tree 90 reads the elm table (index 11) at stage 1, entry 0.
    tree.values.needWater[11][0] = {7, 8};
    state.tutorial.on = true;
    state.tutorial.step = "HowToPlay";
    CValuesRange range;
    // At "HowToPlay" the table value comes back instead of the gated range.
    ASSERT_TRUE(tree.TimerRange(1, &range));
    EXPECT_EQ(range, (CValuesRange{7, 8}));
}

TEST_F(Plants, AFlowerGrowsThroughItsStagesAndMovesDownAtThree) {
    // The flower is placed with fixed timers: grow 100 ms, so each stage needs about ten 10 ms
    // ticks.
    auto* flower = NewPlant(20, 85, 10, 20);
    EXPECT_EQ(flower->sprite->GetAnimation(), TString("holeSeed"));
    EXPECT_EQ(flower->sprite->GetPosition(), TVec2(220.0f, 420.0f));
    // The looks are indexed by stage − 1. The first entry is the seed hole shown before any
    // growth.
    const char* looks[] = {"holeSeed", "Flower_Tulip_SecondStage", "Flower_Tulip_ThirdStage", "Flower_Tulip_ForthStage",
                           "Flower_Tulip_Open"};
    for (int32_t stage = 2; stage <= 5; ++stage) {
        GrowTo(flower, 10, 20, stage);
        ASSERT_EQ(flower->stage, stage);
        EXPECT_EQ(flower->sprite->GetAnimation(), TString(looks[stage - 1])) << stage;
        if (stage == 2) {
            // From stage 2 on, the flower plays its own asset instead of the seed hole's.
            EXPECT_EQ(flower->animationName, TString("anim/flower_tulip"));
        }
        if (stage == 3) {
            // At stage 3 the flower moves one row down. From here on, Tick updates it at y + 1
            // through AnchorRow.
            EXPECT_EQ(Cell(10, 20)->item1, nullptr) << "the old anchor is empty";
            EXPECT_EQ(Cell(10, 21)->item1, flower);
            EXPECT_TRUE(flower->ContainsCell(21, 10, 20, 11));
            EXPECT_FALSE(flower->ContainsCell(21, 10, 22, 10));
        }
    }
    // At stage 5 the flower counts as grown and is listed among the bonus flowers.
    EXPECT_TRUE(flower->grown);
    EXPECT_EQ(flower->attractiveness, flower->values.attractiveWeight[8]);
    EXPECT_EQ(state.grid.bonusFlowers, std::vector<CItem*>{flower});

    // Without the extra stage it stays at 5, re-arming its timer.
    for (int32_t i = 0; i < 100; ++i) Tick(flower, 10, 20);
    EXPECT_EQ(flower->stage, 5);
    // The deadline must lie within the last 200 ms, which shows it was re-armed during the ticks
    // rather than left at an old value.
    EXPECT_GT(flower->growDeadline, state.clock.gameClock - 200);
}

TEST_F(Plants, TreeStagesAndTheExtraStage) {
    auto* tree = NewPlant(21, 93, 30, 30);
    EXPECT_EQ(tree->sprite->GetAnimation(), TString("Tree_Maple_FirstStage"));
    EXPECT_EQ(Cost(31, 31, 0), 12);
    const char* looks[] = {"Tree_Maple_FirstStage",  "Tree_Maple_SecondStage", "Tree_Maple_ThirdStage",
                           "Tree_Maple_FourthStage", "Tree_Maple_FifthStage",  "Tree_Maple_ExtraStage"};
    for (int32_t stage = 2; stage <= 5; ++stage) {
        GrowTo(tree, 30, 30, stage);
        EXPECT_EQ(tree->sprite->GetAnimation(), TString(looks[stage - 1]));
    }
    // By stage 5 the tree has a leaf particle effect.
    ASSERT_NE(tree->leafEffect, nullptr);
    EXPECT_NE(tree->leafEffect->GetEnvironment(), LUA_GLOBALSINDEX)
        << "every growing plant's leaves in one hosted state, not a state each";
    EXPECT_EQ(Cell(30, 30)->item1, tree) << "trees never move";
    // The extra stage lets the tree grow to stage 6, which has its own look, its own
    // attractiveness weight and the bonus leaf script.
    tree->extraStage = true;
    GrowTo(tree, 30, 30, 6);
    EXPECT_EQ(tree->sprite->GetAnimation(), TString(looks[5]));
    EXPECT_EQ(tree->attractiveness, tree->values.extraAttractiveWeight[3]);
    EXPECT_EQ(tree->LeafScript(6), TString("fx/leafs_sunset_bonus.lua"));
}

// The garden's Trees and Bushes counts hold the living full-grown ones: a
// young elm or a bush still growing adds nothing yet, and a grown one that
// dies of thirst leaves the count once its balloon has burst.
TEST_F(Plants, TreesAndBushesCountFromFullGrownWhileTheyLive) {
    // The statistics are shared across cases and plants are never removed, so each row compares
    // differences from its own baseline.
    const CStatistics& stats = CStatistics::Instance();
    struct Case {
        int32_t category, id, stage;
        bool dies;
        int32_t trees, bushes;
    } cases[] = {
        {21, 90, 1, false, 0, 0},  {21, 90, 3, false, 0, 0},  {21, 90, 4, false, 0, 0},
        {21, 90, 5, false, 1, 0},  {21, 90, 5, true, 0, 0},   {22, 100, 2, false, 0, 0},
        {22, 100, 4, false, 0, 0}, {22, 100, 5, false, 0, 1}, {22, 100, 5, true, 0, 0},
    };
    // Each plant gets a column 8 cells to the right of the last one, so the plants do not share
    // cells.
    int32_t x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " at stage " << c.stage << (c.dies ? ", dead" : ""));
        const int32_t trees = stats.plants.trees, bushes = stats.plants.bushes;
        auto* plant = NewPlant(c.category, c.id, x, 40);
        GrowTo(plant, x, 40, c.stage);
        ASSERT_EQ(plant->stage, c.stage);
        if (c.dies) {
            // A zero water deadline makes thirst due on the next tick.
            plant->waterDeadline = 0;
            for (int32_t i = 0; i < 200 && !plant->dead; ++i) Tick(plant, x, 40);
            ASSERT_TRUE(plant->dead);
            // Moves the clock past the balloon's burst time. The next tick then takes the plant
            // out of the counts.
            Tick(plant, x, 40, CItemPlant::kBurstTime + 10);
            Tick(plant, x, 40);
        }
        EXPECT_EQ(stats.plants.trees - trees, c.trees);
        EXPECT_EQ(stats.plants.bushes - bushes, c.bushes);
        x += 8;
    }
}

TEST_F(Plants, MaturityAndDeathInTheStatistics) {
    CStatistics& stats = CStatistics::Instance();
    auto* bush = NewPlant(22, 101, 40, 40);
    // Setting this weight to 7 is what makes the dead bush's attractiveness −7 at the end.
    bush->values.attractiveWeight[1] = 7;
    GrowTo(bush, 40, 40, 5);
    EXPECT_EQ(stats.plants.grown, 1);
    EXPECT_EQ(stats.plants.bushes, 1);
    EXPECT_EQ(stats.plants.bushesPerKind[1], 1);
    EXPECT_EQ(stats.plants.bushKinds, 1);
    EXPECT_EQ(stats.plants.kinds, 1);
    // At maturity the visitors are told once to add the bush's wish and attractiveness.
    EXPECT_EQ(visitors.calls, (std::vector<std::string>{"UpdateTotalWish(+)", "UpdateAttractiveness(+)"}));

    // Six death steps from the full balloon to the burst, then it leaves
    // the living garden.
    const char* balloon[] = {"Balloon_FullStage",  "Balloon_SecondStage", "Balloon_ThirdStage", "Balloon_ForthStage",
                             "Balloon_EmptyStage", "Balloon_RadStage",    "Balloon_Explode"};
    bush->waterDeadline = 0;
    // Records each balloon animation once per run of equal frames and skips empty names, so the
    // list holds only the sequence of changes.
    std::vector<std::string> seen;
    for (int32_t i = 0; i < 200 && !bush->dead; ++i) {
        Tick(bush, 40, 40);
        const std::string playing = bush->waterBalloon->GetAnimation().CStr();
        if (!playing.empty() && (seen.empty() || seen.back() != playing)) seen.push_back(playing);
    }
    ASSERT_TRUE(bush->dead);
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(balloon), std::end(balloon)));
    EXPECT_TRUE(bush->deadBalloon->IsVisible());
    EXPECT_EQ(bush->sprite->GetAnimation(), TString("Bush_Fern_Sago_Palm_Open_Dead"));
    EXPECT_EQ(stats.plants.dead, 1);
    EXPECT_EQ(Cost(40, 41, 1), 9);
    EXPECT_EQ(stats.plants.grown, 1) << "counted out once its balloon has burst";
    // Clearing the calls leaves only what the removal itself sends.
    visitors.calls.clear();
    // Only kBurstTime − 10 ms has passed since death, so the bush is still counted.
    Tick(bush, 40, 40, CItemPlant::kBurstTime - 10);
    EXPECT_EQ(stats.plants.grown, 1) << "the burst is not over yet";
    EXPECT_TRUE(visitors.calls.empty());
    // Five more 10 ms ticks bring the total to kBurstTime + 40 ms, past the burst, and the bush
    // leaves every count.
    for (int32_t i = 0; i < 5; ++i) Tick(bush, 40, 40);
    EXPECT_EQ(stats.plants.grown, 0);
    EXPECT_EQ(stats.plants.bushes, 0);
    EXPECT_EQ(stats.plants.bushKinds, 0);
    EXPECT_EQ(stats.plants.kinds, 0);
    EXPECT_EQ(bush->attractiveness, -7) << "a dead plant repels";
    // Once it leaves the living garden, the dead plant stops asking for updates.
    EXPECT_FALSE(bush->updatePending);
    EXPECT_EQ(visitors.calls, (std::vector<std::string>{"UpdateTotalWish(-)", "UpdateAttractiveness(-)"}))
        << "the visitors forget it once";
}

// A plant of the player's that dies of thirst is told once, by its name; the
// deaths that come while another warning is read are told together in one
// line with their count; high grass and orchids grow by themselves and are
// not told. Each death is logged with the plant, the cell it was sown in
// and its cause.
TEST_F(Plants, ADeathOfThirstIsToldOnceAndDeathsTogetherInOneLine) {
    InitLog(testharness::TestDir().c_str());
    auto dieOfThirst = [this](CItemPlant* plant, int32_t x, int32_t y) {
        plant->waterDeadline = 0;
        for (int32_t i = 0; i < 200 && !plant->dead; ++i) Tick(plant, x, y);
        ASSERT_TRUE(plant->dead);
    };
    // Keeps only the SetWarningKey calls, cut at the first comma, so a warning compares by its key
    // alone.
    auto told = [this] {
        std::vector<std::string> out;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey", 0) == 0) out.push_back(call.substr(0, call.find(',')));
        return out;
    };
    CItemPlant* daisy = NewPlant(20, 80, 10, 10);
    GrowTo(daisy, 10, 10, 5);
    dieOfThirst(daisy, 10, 10);
    EXPECT_EQ(state.plantDeaths.nameLabel, TString("PlantName_Daisy"));
    // The second call finds nothing new to tell.
    state.TellPlantDeaths();
    state.TellPlantDeaths();
    EXPECT_EQ(told(), std::vector<std::string>{"SetWarningKey(PlantDied"});

    // Two more die while that warning is still read: one line for both.
    hud.calls.clear();
    CItemPlant* tree = NewPlant(21, 90, 30, 30);
    CItemPlant* bush = NewPlant(22, 101, 50, 50);
    GrowTo(tree, 30, 30, 5);
    GrowTo(bush, 50, 50, 5);
    dieOfThirst(tree, 30, 30);
    dieOfThirst(bush, 50, 50);
    // The first warning is still shown, so nothing is told yet.
    state.TellPlantDeaths();
    EXPECT_TRUE(told().empty());
    // Marking the warning as read lets the two waiting deaths be told together with their count.
    hud.messages.warningShown = false;
    state.TellPlantDeaths();
    EXPECT_EQ(hud.calls, std::vector<std::string>{"SetWarningKey(PlantsDied, 2)"});
    const std::string log = testharness::ReadFile(GetLogPath().CStr());
    InitLog(nullptr);
    // The parentheses are escaped because each death line is matched as a regular expression.
    for (const char* death : {R"(Plants: flower 80 at cell \(10, 10\) died of thirst)",
                              R"(Plants: tree 90 at cell \(30, 30\) died of thirst)",
                              R"(Plants: bush 101 at cell \(50, 50\) died of thirst)"})
        EXPECT_TRUE(std::regex_search(log, std::regex(death))) << death << " in\n" << log;

    // High grass and orchids have no name label, so a death noted with an empty name adds nothing
    // to the waiting count.
    EXPECT_EQ(CItemPlant(23, CItemPlant::kHighGrass).NameLabel(), TString());
    EXPECT_EQ(CItemPlant(24, 0).NameLabel(), TString());
    state.NotePlantDeath(TString());
    EXPECT_EQ(state.plantDeaths.count, 0);
}

TEST_F(Plants, WaterCancelsTheCountdownAndTheTutorialHoldsThirst) {
    auto* flower = NewPlant(20, 80, 10, 10);
    // A zero thirst range for the daisy table makes the flower thirsty on its first tick.
    flower->values.needWater[3][0] = {0, 0};
    state.tutorial.on = true;
    state.tutorial.step = "Welcome";
    // Fifty one-second ticks at "Welcome": thirst is held, so the balloon stays full and the
    // flower does not die.
    for (int32_t i = 0; i < 50; ++i) Tick(flower, 10, 10, 1000);
    EXPECT_TRUE(flower->thirsty);
    EXPECT_TRUE(flower->thirstHeld);
    EXPECT_FALSE(flower->dead) << "no death before HowToPlay";
    EXPECT_EQ(flower->waterBalloon->GetAnimation(), TString("Balloon_FullStage"));

    state.tutorial.step = "HowToPlay";
    // After the gate opens, up to six 60 ms ticks move the balloon past full without killing the
    // flower within them.
    for (int32_t i = 0; i < 6 && !flower->dead; ++i) Tick(flower, 10, 10, 60);
    EXPECT_FALSE(flower->dead);
    EXPECT_NE(flower->waterBalloon->GetAnimation(), TString("Balloon_FullStage"));
    // Watering clears thirst within three ticks and hides the balloon.
    flower->watered = true;
    for (int32_t i = 0; i < 3; ++i) Tick(flower, 10, 10);
    EXPECT_FALSE(flower->thirsty);
    EXPECT_FALSE(flower->waterBalloon->IsVisible());
}

TEST_F(Plants, HighGrassGrowsOnByChance) {
    // These are the two extremes. Chance 0 leaves the grass at stage 1, and 101 carries it to
    // stage 4.
    for (int32_t chance : {0, 101}) {
        auto* grass = NewPlant(23, 111, 50, 50);
        for (int32_t& c : grass->values.highGrassChance) c = chance;
        // 40-second ticks, up to 40 of them, until the grass stops asking for updates.
        for (int32_t i = 0; i < 40 && grass->updatePending; ++i) Tick(grass, 50, 50, 40000);
        EXPECT_FALSE(grass->updatePending) << chance;
        EXPECT_TRUE(grass->grown);
        EXPECT_EQ(grass->stage, chance == 0 ? 1 : 4);
        EXPECT_EQ(grass->sprite->GetAnimation(), TString(chance == 0 ? "Grass_FirstStage" : "Grass_ForthStage"));
        // Empties the cell so the next pass can place fresh grass at the same spot.
        items::ClearLayer(*Cell(50, 50), 0, true);
    }
}

TEST_F(Plants, LawnTurnsIntoAHoleAtStageTwo) {
    auto* lawn = NewPlant(23, 110, 60, 60);
    GrowTo(lawn, 60, 60, 2);
    // Lawn ends at stage 2 by closing into a hole.
    EXPECT_TRUE(lawn->closing);
    EXPECT_EQ(lawn->state, 0) << "grass never checks water";
}

TEST_F(Plants, PositionsAndOrchidOffsets) {
    auto* flower = NewPlant(20, 81, 11, 7);
    EXPECT_EQ(flower->sprite->GetPosition(), TVec2(220.0f, 140.0f));
    struct Case {
        int32_t treeId;
        float dy;
    } cases[] = {{90, -30}, {91, -40}, {92, -20}, {93, -30}, {94, -30}, {0, 0}};
    for (const Case& c : cases) {
        // The occupant id of the cell picks the orchid's offset. Any tree id shifts it 7 to the
        // right, with a height that depends on the tree. Id 0 leaves no offset.
        Cell(20, 20)->occId = c.treeId;
        CItemPlant orchid(24, 120);
        orchid.CreateSprites(Cell(20, 20));
        EXPECT_EQ(orchid.sprite->GetPosition(), TVec2(420.0f + (c.treeId ? 7.0f : 0.0f), 420.0f + c.dy)) << c.treeId;
        EXPECT_EQ(orchid.sprite->GetAnimation(), TString("Orchid_Leaf"));
        // Orchids get no water balloon.
        EXPECT_EQ(orchid.waterBalloon, nullptr);
    }
}

TEST_F(Plants, DeadLooksAndLeafScripts) {
    struct Case {
        int32_t category, id, stage;
        const char* dead;
    } cases[] = {
        {20, 85, 4, "Flower_Tulip_ForthStage_Dead"},
        {20, 87, 5, "Flower_AfricanLily_Open_Dead"},
        {20, 80, 1, ""},
        {21, 91, 1, "Tree_Palm_FirstStage_Dead"},
        {21, 94, 6, "Tree_Cedar_FifthStage_Dead"},
        {22, 100, 2, "Bush_FirstStage_Dead"},
        {22, 100, 5, "Bush_Dead"},
        {22, 102, 5, "Bush_Hosta_Gold_Standard_Open_Dead"},
        {22, 101, 1, ""},
        {23, 111, 3, ""},
    };
    for (const Case& c : cases) {
        CItemPlant plant(c.category, c.id);
        plant.stage = c.stage;
        // Flowers and bushes at stage 1 and high grass have no dead look. Cedar at stage 6 uses
        // its fifth-stage dead look.
        EXPECT_EQ(plant.DeadAnimationName(), TString(c.dead)) << c.id << " at " << c.stage;
    }
    struct Leaves {
        int32_t id, stage;
        const char* script;
    } leaves[] = {{90, 5, "fx/leafs.lua"},        {91, 5, ""}, {92, 5, "fx/leafs_jacaranda.lua"},
                  {93, 5, "fx/leafs_sunset.lua"}, {93, 4, ""}, {94, 6, "fx/leafs_lebanon.lua"}};
    // Not every tree or stage has leaves: tree 91 has none, and tree 93 has none before stage 5.
    for (const Leaves& l : leaves) EXPECT_EQ(CItemPlant(21, l.id).LeafScript(l.stage), TString(l.script)) << l.id;
}

// Every look a plant plays, alive and dead, and every leaf script, is in the
// list of what the art provides ("asset : animation ...", plain file lines).
TEST_F(Plants, EveryLookIsInTheArtList) {
    std::ifstream file(testharness::DataDir() + "/world/art_names_plants.txt");
    ASSERT_TRUE(file.is_open());
    std::set<std::string> provided;
    // For each line that is not empty or a comment, the first word is the asset. Every other word
    // except ":" adds "asset animation", cut at its first ':'. For example, "a : B C:2" yields
    // "a", "a B" and "a C".
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string asset, word;
        words >> asset;
        provided.insert(asset);
        while (words >> word)
            if (word != ":") provided.insert(asset + " " + word.substr(0, word.find(':')));
    }
    // Each kind's id range and stage count. Every id is checked at every stage.
    struct Kind {
        int32_t category, first, last, stages;
    } kinds[] = {{20, 80, 87, 5},   {21, 90, 94, 6},   {22, 100, 102, 5},
                 {23, 110, 110, 1}, {23, 111, 111, 4}, {24, 120, 122, 2}};
    for (const Kind& kind : kinds)
        for (int32_t id = kind.first; id <= kind.last; ++id)
            for (int32_t stage = 1; stage <= kind.stages; ++stage) {
                CItemPlant plant(kind.category, id);
                plant.stage = stage;
                const TString own = plant.OwnAsset();
                // From stage 2 on, a plant with its own asset plays its looks from it. Otherwise
                // they come from the constructed animation name.
                const std::string asset = (stage >= 2 && own.Length() > 0 ? own : plant.animationName).CStr();
                // Both the stage look and the dead look must be listed under that asset.
                for (const TString& look : {plant.StageAnimationName(stage), plant.DeadAnimationName()})
                    if (look.Length() > 0) {
                        EXPECT_TRUE(provided.count(asset + " " + look.CStr())) << asset << " " << look.CStr();
                    }
                const TString leaves = plant.LeafScript(stage);
                if (leaves.Length() > 0) {
                    // Leaf scripts are listed as entries of their own, with no asset prefix.
                    EXPECT_TRUE(provided.count(leaves.CStr())) << leaves.CStr();
                }
            }
}

}  // namespace

namespace {

// The shipped thirst balloon is small enough that the balloons of a bed of
// thirsty flowers (40 pixels apart, each balloon 10 right of and 20 above
// its flower) stand side by side instead of covering the bed: every frame is
// at most 32 pixels wide and 40 high.
TEST(ShippedBalloon, ABedsBalloonsDoNotHideIt) {
    const std::string xml = testharness::ReadFile(testharness::BinDir() + "/assets/anim/balloon_water.xml");
    ASSERT_FALSE(xml.empty()) << "the built balloon sheet is missing";
    // Matches only frames whose w attribute comes before h.
    const std::regex frame("<frame [^>]*w=\"([0-9]+)\" h=\"([0-9]+)\"");
    int frames = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), frame); it != std::sregex_iterator(); ++it) {
        EXPECT_LE(std::stoi((*it)[1]), 32) << (*it)[0];
        EXPECT_LE(std::stoi((*it)[2]), 40) << (*it)[0];
        ++frames;
    }
    // A frame count above 20 shows the pattern matched the sheet's frames rather than nothing.
    EXPECT_GT(frames, 20);
}

}  // namespace
