// Saves kept as the game wrote them (tests/data/saves): players' files
// must go on loading, and the same garden must keep saving to the same
// bytes. Each file parses and writes back byte for byte; a garden built
// the same way saves to it; loading it and saving again gives its
// "_loaded" file, which loads and saves back to itself.
#include <gtest/gtest.h>

#include "SampleFile.h"
#include "SaveFixture.h"
#include "game/world/commands/CHand.h"
#include "game/world/items/CItemTool.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/stats/CStatistics.h"
#include "game/world/values/CBuildValues.h"
#include "game/world/values/CGameWindowValues.h"
#include "game/world/values/CPlantValues.h"
#include "game/world/values/CToolValues.h"

namespace {

// The garden's values are read once a process, from wherever the first
// reader finds them: a screen test with the shipped files in reach reads
// them, a garden test in its bare folder reads none. The golden gardens
// were built with none (no random wear or growth timers in their bytes),
// so the process reads them before any test runs, from the bare starting
// folder, whatever tests a shard of the program holds.
class ValuesReadFirstFromNoFiles : public testing::Environment {
public:
    void SetUp() override {
        CBuildValues::Get();
        CPlantValues::Get();
        CToolValues::Get();
        CGameWindowValues::Get();
    }
};
testing::Environment* const kValuesReadFirst = testing::AddGlobalTestEnvironment(new ValuesReadFirstFromNoFiles);

std::string Golden(const std::string& name) { return testharness::DataDir() + "/saves/" + name; }

// The golden file's bytes; a missing one fails the test, and the bytes
// the test has are left beside its own files to look at.
std::string ReadGolden(const std::string& name, const std::string& have) {
    const std::string bytes = testharness::ReadFile(Golden(name));
    if (bytes.empty()) {
        testharness::WriteFile(testharness::TestDir() + "/" + name + ".new", have);
        ADD_FAILURE() << Golden(name) << " is missing; this run's bytes are in " << testharness::TestDir();
    }
    return bytes;
}

// Where two files first differ.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "identical";
    return "first difference at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size());
}

#define EXPECT_SAME_BYTES(expected, actual) EXPECT_TRUE((expected) == (actual)) << FirstDifference(expected, actual)

class GoldenSaveTest : public savetest::SaveFixture {
protected:
    // The rich garden played on: visitors about (one seated, one leaving),
    // the gardener carrying a can, an item in the HUD's hand, the HUD's
    // messages, medals, free items, slots and prices, and the statistics.
    void BuildPlayedGarden() {
        BuildRichGarden();
        garden->tutorial.on = true;
        visitors.CreateInitialVisitors();
        CVisitorRecord& seated = visitors.At(3);
        seated.wishMode = 3;
        seated.actionCode = 5;
        seated.position = TVec2(205, 133);
        seated.temperament = 2;
        seated.stayDeadline = 150000;
        CVisitorRecord& leaving = visitors.At(9);
        leaving.wishMode = 2;
        leaving.stayDeadline = 77000;
        leaving.happiness = -4;
        leaving.zoneIndex = 2;
        leaving.position = TVec2(500, 600);
        visitors.saveValues.totalWish = 55;
        visitors.saveValues.spawnLevel = 1;
        visitors.saveValues.levelSteps[1] = 3;
        visitors.saveValues.spawnCount = 21;
        GiveGardenerACan(TVec2(412, 305));
        handTool = std::make_unique<CItemTool>(15, 0);
        CHand& hand = CHand::Get();
        hand.Take("squeege", 20, -1);
        hand.item = handTool.get();
        hand.cell = TVec2(33, 28);
        hud.saveValues = savetest::SampleFile().hud;
        hud.saveValues.certificates[0][0] = 1;
        CItemPlant::BonusState& bonus = CItemPlant::Bonus();
        bonus.flowerBonusOpen = true;
        bonus.maxBonusFlowers = 3;
        bonus.bonusFlowerCount = 1;
        bonus.nextBonusTime = 95000;
        auto* flower = dynamic_cast<CItemPlant*>(Ground(44, 10));
        ASSERT_NE(nullptr, flower);
        flower->previousStage = 1;
        flower->savedCounters[1] = 4;
        flower->savedCounter = 2;
        flower->irrigated = true;
        flower->irrigationCount = 1;
        auto* irrigation = dynamic_cast<CItemBuild*>(Ground(40, 50));
        ASSERT_NE(nullptr, irrigation);
        irrigation->irrigationRunning = true;
        irrigation->irrigationDeadline = 91000;
        irrigation->irrigatedPlants = 1;
        irrigation->breakDeadline = 200000;
        CStatistics& stats = CStatistics::Instance();
        stats.newWeek = true;
        stats.week = 6;
        stats.plants.flowers = 5;
        stats.score = 99;
        stats.visitors.recyclingPercent = 40;
    }
    // A grown bed beside the well, for the garden's Xvfb run: six daisies
    // (three tiles by two, anchored at columns 20 to 24 and rows 16 and 18)
    // sown together and grown by their own updates as the garden's tick
    // runs them. The middle one of the upper row went thirsty and died;
    // the one below it is thirsty and alive, its open head over the dead
    // one's tile; the others were watered. The gardener stands beside the
    // bed with the empty can. The view is a new garden's first (at 800x600
    // the screen shows the world one to one).
    void BuildGrownBed() {
        StartWithTheWell();
        for (int32_t x : {20, 24})
            for (int32_t y : {16, 18}) Sow(x, y, 600000, 90000);
        Sow(22, 16, 6000, 300);    // thirsty at 6 s, dead 1.8 s later
        Sow(22, 18, 8000, 90000);  // thirsty at 8 s, its first death step 90 s later
        Grow(12000);
        GiveGardenerACan(TVec2(380, 450), 0, CItemTool::kEmpty, "StandWatering");
        static_cast<CItemTool*>(gardenerLink.carried)->capacity = 15;  // the shipped can's
    }
    // Two thirsty daisies at the well, for the garden's Xvfb run: one just
    // below it (its thirst balloon hangs over the well's cells), one behind
    // it (the well's roof over its flower). The gardener stands beside the
    // well with a third of a can. The view is a new garden's first.
    void BuildWellDaisies() {
        StartWithTheWell();
        Sow(8, 22, 8000, 90000);
        Sow(8, 18, 8000, 90000);
        Grow(12000);
        GiveGardenerACan(TVec2(260, 450), 5, CItemTool::kFull, "StandWatering");
        static_cast<CItemTool*>(gardenerLink.carried)->capacity = 15;
    }
    // Ten minutes into a week, the view a new garden's first, the well at
    // the new garden's place.
    void StartWithTheWell() {
        garden->clock.gameClock = 600000;
        garden->clock.weekEndTime = 900000;
        camera = TVec2(400, 300);
        garden->pointer.event[0] = 400;
        garden->pointer.event[1] = 300;
        garden->PlaceItem(20, 8, CItem::kBuilding, CItemBuild::kPlayerBuilt, CItemBuild::kWell, 0);
    }
    // A daisy sown into the tile anchored at (x, y) whose stages each take a
    // second; thirst comes after `thirst` ms, each death step after `die` ms.
    void Sow(int32_t x, int32_t y, int32_t thirst, int32_t die) {
        auto* plant = dynamic_cast<CItemPlant*>(Place(x, y, CItem::kPlant, CItemPlant::kFlower, 80));
        ASSERT_NE(nullptr, plant);
        for (int32_t kind = 0; kind < CPlantValues::kKinds; ++kind)
            for (int32_t stage = 0; stage < CPlantValues::kStages; ++stage) {
                plant->values.grow[kind][stage] = {1000, 1000};
                plant->values.needWater[kind][stage] = {thirst, thirst};
                plant->values.die[kind][stage] = {die, die};
            }
    }
    // `ms` of garden time in the tick's steps, the tick's walk over the
    // grid (a flower moving one row down is updated again there).
    void Grow(int32_t ms) {
        for (int32_t done = 0; done < ms; done += 50) {
            garden->clock.gameClock += 50;
            for (int32_t x = 0; x < 80; ++x)
                for (int32_t y = 0; y < 80; ++y)
                    if (CItem* item = Ground(x, y); item && item->updatePending) item->Update(y, x, garden->grid.cells);
        }
    }
    // The daisy standing at (x, y) once grown (one row below its tile's
    // anchor), or null.
    CItemPlant* GrownDaisy(int32_t x, int32_t y) {
        return dynamic_cast<CItemPlant*>(garden->grid.GetCell(x, y)->GetPlant());
    }
    void DropHand() {
        CHand::Get().Reset();
        handTool.reset();
    }
    // The golden file made the player's, loaded into a fresh garden, and
    // saved again; the bytes of that save.
    std::string LoadAndSave(const std::string& bytes) {
        EXPECT_TRUE(testharness::WriteFile(SavePath(), bytes));
        OpenGarden();
        hud.saveValues = CHudSaveValues();
        visitors.saveValues = CVisitorSaveValues();
        save::LoadGame(*garden);
        EXPECT_TRUE(garden->saveExists) << "loaded, not kept aside";
        EXPECT_EQ(std::string::npos, LogText().find("is damaged"));
        EXPECT_TRUE(save::SaveGame(*garden));
        return SavedBytes();
    }
    // The golden file `name` loaded and saved again gives the golden file
    // `loaded` (the fields a load rebuilds are rebuilt); its bytes.
    std::string LoadsBackTo(const std::string& name, const std::string& loaded) {
        const std::string bytes = LoadAndSave(testharness::ReadFile(Golden(name)));
        const std::string golden = ReadGolden(loaded, bytes);
        EXPECT_SAME_BYTES(golden, bytes) << name;
        return golden;
    }
    ~GoldenSaveTest() override { DropHand(); }

    std::unique_ptr<CItemTool> handTool;
};

TEST(GoldenSave, EachFileParsesAndWritesBackTheSameBytes) {
    for (const char* name : {"new_garden.sav", "new_garden_loaded.sav", "played_garden.sav", "played_garden_loaded.sav",
                             "sample_file.sav", "grown_bed.sav", "well_daisies.sav"}) {
        const std::string bytes = testharness::ReadFile(Golden(name));
        ASSERT_FALSE(bytes.empty()) << name;
        save::CSaveFile file;
        std::string error;
        ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &error))
            << name << ": " << error;
        std::vector<uint8_t> out;
        ASSERT_TRUE(save::WriteSaveFile(file, &out, &error)) << name << ": " << error;
        EXPECT_SAME_BYTES(bytes, std::string(out.begin(), out.end())) << name;
    }
}

TEST(GoldenSave, TheSampleRecordWritesTheSameBytes) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(save::WriteSaveFile(savetest::SampleFile(), &out, nullptr));
    const std::string bytes(out.begin(), out.end());
    EXPECT_SAME_BYTES(ReadGolden("sample_file.sav", bytes), bytes);
}

TEST_F(GoldenSaveTest, ANewGardenSavesTheSameBytesAndLoadsBackToThem) {
    save::LoadGame(*garden);  // no file: a new garden
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string saved = SavedBytes();
    EXPECT_SAME_BYTES(ReadGolden("new_garden.sav", saved), saved);
    const std::string golden = LoadsBackTo("new_garden.sav", "new_garden_loaded.sav");
    ASSERT_NE(nullptr, Ground(8, 20));
    EXPECT_EQ(CItemBuild::kWell, Ground(8, 20)->id);
    EXPECT_EQ(5u, garden->grid.groundTools.size());
    EXPECT_SAME_BYTES(golden, LoadAndSave(golden));
}

TEST_F(GoldenSaveTest, APlayedGardenSavesTheSameBytesAndLoadsBackToThem) {
    BuildPlayedGarden();
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string saved = SavedBytes();
    EXPECT_SAME_BYTES(ReadGolden("played_garden.sav", saved), saved);
    DropHand();

    // The hand's item lies in the garden now.
    const std::string golden = LoadsBackTo("played_garden.sav", "played_garden_loaded.sav");
    EXPECT_EQ(90000, garden->clock.gameClock);
    EXPECT_TRUE(garden->tutorial.on);
    ASSERT_NE(nullptr, Ground(33, 28)) << "the hand's item";
    EXPECT_EQ(15, Ground(33, 28)->category);
    ASSERT_NE(nullptr, dynamic_cast<CItemTool*>(gardenerLink.carried));
    EXPECT_EQ(3, dynamic_cast<CItemTool*>(gardenerLink.carried)->quantity);
    EXPECT_EQ(77000, visitors.At(9).stayDeadline);
    EXPECT_EQ(19u, hud.saveValues.freeItems.size());
    EXPECT_EQ(2u, hud.saveValues.messages.size());
    EXPECT_EQ(99, CStatistics::Instance().score);
    EXPECT_SAME_BYTES(golden, LoadAndSave(golden));
}

// The grown bed the garden's Xvfb run opens: the game's own save of it,
// and what a load makes of it (checked here, where a failure names the
// field; the Xvfb run only sees a watering line that never comes).
TEST_F(GoldenSaveTest, AGrownBedWithADeadDaisySavesTheSameBytes) {
    BuildGrownBed();
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string saved = SavedBytes();
    EXPECT_SAME_BYTES(ReadGolden("grown_bed.sav", saved), saved);

    LoadAndSave(testharness::ReadFile(Golden("grown_bed.sav")));
    for (int32_t x : {20, 22, 24})
        for (int32_t y : {17, 19}) {
            SCOPED_TRACE(testing::Message() << "the daisy at (" << x << ", " << y << ")");
            const CItemPlant* daisy = GrownDaisy(x, y);
            ASSERT_NE(nullptr, daisy);
            EXPECT_EQ(5, daisy->stage);
            EXPECT_EQ(x == 22 && y == 17, daisy->dead);
            EXPECT_EQ(x == 22, daisy->thirsty);
        }
    const CItemPlant* thirsty = GrownDaisy(22, 19);
    EXPECT_GT(thirsty->dieDeadline, garden->clock.gameClock + 60000) << "a minute and more to water it";
    EXPECT_NE(nullptr, thirsty->waterBalloon);
    ASSERT_NE(nullptr, Ground(8, 20));
    EXPECT_EQ(CItemBuild::kWell, Ground(8, 20)->id);
    const auto* can = dynamic_cast<CItemTool*>(gardenerLink.carried);
    ASSERT_NE(nullptr, can);
    EXPECT_EQ(CItemTool::kWateringCan, can->category);
    EXPECT_EQ(0, can->quantity);
    EXPECT_EQ(CItemTool::kEmpty, can->state);
    EXPECT_EQ(TVec2(400, 300), camera);
}

// The daisies at the well the garden's Xvfb run opens: the game's own save
// of them, and what a load makes of them.
TEST_F(GoldenSaveTest, DaisiesAtTheWellSaveTheSameBytes) {
    BuildWellDaisies();
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string saved = SavedBytes();
    EXPECT_SAME_BYTES(ReadGolden("well_daisies.sav", saved), saved);

    LoadAndSave(testharness::ReadFile(Golden("well_daisies.sav")));
    for (int32_t y : {19, 23}) {
        SCOPED_TRACE(testing::Message() << "the daisy at (8, " << y << ")");
        const CItemPlant* daisy = GrownDaisy(8, y);
        ASSERT_NE(nullptr, daisy);
        EXPECT_EQ(5, daisy->stage);
        EXPECT_TRUE(daisy->thirsty);
        EXPECT_FALSE(daisy->dead);
        EXPECT_NE(nullptr, daisy->waterBalloon);
    }
    ASSERT_NE(nullptr, Ground(8, 20));
    EXPECT_EQ(CItemBuild::kWell, Ground(8, 20)->id);
}

}  // namespace
