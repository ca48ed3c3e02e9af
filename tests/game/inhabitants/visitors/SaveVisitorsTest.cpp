// Real visitors through the garden's save file: who is kept, where a
// seated visitor is written, and what a loaded garden gives back by id.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "game/world/GardenReset.h"
#include "game/world/items/ItemCells.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::SeededTime;
using visitorstest::VisitorsFixture;

class SaveVisitorsTest : public VisitorsFixture {
protected:
    SaveVisitorsTest() {
        std::filesystem::create_directories(testharness::TestDir() + "/user");
        SetDataFolders((testharness::TestDir() + "/user").c_str(), (testharness::TestDir() + "/common").c_str(),
                       TString());
        link.Install();
        garden->saveFileName = "user:visitors.sav";
        garden->view.camera = &camera;
    }
    ~SaveVisitorsTest() override {
        CNPCActionManager::Release();
        link.Remove();
        // The file system remembers where a written name went; the next
        // test's user folder is another.
        GetFileAliasMap().erase("user:visitors.sav");
        SetDataFolders(TString(), TString(), TString());
    }
    // Saves the garden and has the independent Python reader decode the
    // file's visitors and compare them with what the manager and its visitors
    // held at the save: the manager's four values and one record per visitor
    // kept, in list order (none, and no markers, when none is kept).
    void SaveAndCompareWithReader(const std::vector<std::vector<int32_t>>& npcs) {
        CNPCActionManager* m = Manager();
        const int32_t step = m->groupIndex >= 0 && m->groupIndex < 2 ? m->groupCounter[m->groupIndex] : 0;
        std::string expected = "manager " + std::to_string(m->totalWish) + " " + std::to_string(m->groupIndex) + " " +
                               std::to_string(step) + " " + std::to_string(m->releaseIndex) + "\n";
        for (const std::vector<int32_t>& record : npcs) {
            expected += "npc";
            for (int32_t field : record) expected += " " + std::to_string(field);
            expected += "\n";
        }
        ASSERT_TRUE(save::SaveGame(*garden));
        const std::string expectedPath = testharness::TestDir() + "/visitors-expected.txt";
        ASSERT_TRUE(testharness::WriteFile(expectedPath, expected));
        if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
        const std::string command = "python3 " + testharness::DataDir() +
                                    "/../game/inhabitants/visitors/read_visitors.py " + testharness::TestDir() +
                                    "/user/visitors.sav " + expectedPath;
        EXPECT_EQ(0, std::system(command.c_str())) << command << "\n" << expected;
    }
    // The garden's visitors played for a while at a given total wish.
    CNPCActionManager* PlayGarden(SeededTime& time, int32_t totalWish, int32_t ms) {
        time.Install();
        garden->CreateFixedScenery();
        CNPCActionManager* m = Manager();
        m->Init();
        m->totalWish = totalWish;
        m->UpdateTicketWish();
        for (int32_t t = 0; t < ms; t += 20) {
            time.Advance(20);
            garden->clock.gameClock = time.clock;
            m->Update(grid);
        }
        return m;
    }
    static std::vector<int32_t> RecordOf(const CNpc* v, TVec2 position) {
        return {v->id,
                v->temperament,
                v->look.facing,
                v->timers.stayDeadline,
                v->walk.zone,
                v->walk.goalsInZone,
                v->wishes.happiness,
                int32_t(position.x),
                int32_t(position.y)};
    }
    visitorstest::VisitorLinks link;
    TVec2 camera{800, 640};
};

TEST_F(SaveVisitorsTest, APythonReaderDecodesTheVisitorsKeptInTheFile) {
    SeededTime time(11);
    CNPCActionManager* m = PlayGarden(time, 100, 6 * 60 * 1000);
    // Visitors inside (one of them seated), walking in and on the streets.
    int32_t walkingIn = 0, outside = 0;
    CNpc* seated = nullptr;
    for (CNpc* v : m->visitors) {
        if (!v->look.bodySprite) continue;
        if (v->wishes.wishMode == CNpc::kEnteringGarden) ++walkingIn;
        if (v->wishes.wishMode == CNpc::kOutside) ++outside;
        if (!seated && v->wishes.wishMode != CNpc::kOutside && v->wishes.wishMode != CNpc::kEnteringGarden) seated = v;
    }
    ASSERT_NE(seated, nullptr);
    ASSERT_GT(outside, 0);
    seated->look.action = CNpc::kSit;
    seated->SetBodyPosition(TVec2(433, 517));
    if (walkingIn == 0) {
        // Send one walker on the streets through the gate.
        for (CNpc* v : m->visitors)
            if (v->look.bodySprite && v->wishes.wishMode == CNpc::kOutside) {
                v->wishes.wishMode = CNpc::kEnteringGarden;
                break;
            }
    }
    std::vector<std::vector<int32_t>> records;
    for (CNpc* v : m->visitors) {
        if (v->wishes.wishMode == CNpc::kOutside || v->wishes.wishMode == CNpc::kEnteringGarden) continue;
        // The seated visitor is written at the middle of the cell below its seat.
        records.push_back(RecordOf(v, v == seated ? TVec2(21 * 20 + 10, 26 * 20 + 10) : v->BodyPosition()));
    }
    ASSERT_GE(records.size(), 2u);
    SaveAndCompareWithReader(records);
}

TEST_F(SaveVisitorsTest, NoVisitorKeptWritesNoMarkers) {
    // Visitors on the streets and walking in, none further.
    SeededTime time(13);
    CNPCActionManager* m = PlayGarden(time, 40, 30 * 1000);
    for (CNpc* v : m->visitors)
        if (v->wishes.wishMode != CNpc::kOutside) v->wishes.wishMode = CNpc::kEnteringGarden;
    SaveAndCompareWithReader({});
}

TEST_F(SaveVisitorsTest, KeptVisitorsComeBackByIdWithTheirStay) {
    // Six minutes of visitors, then one inside sits down.
    SeededTime time(11);
    CNPCActionManager* m = PlayGarden(time, 100, 6 * 60 * 1000);
    std::vector<CNpc*> inside;
    for (CNpc* v : m->visitors)
        if (v->look.bodySprite && v->wishes.wishMode != CNpc::kOutside && v->wishes.wishMode != CNpc::kEnteringGarden)
            inside.push_back(v);
    ASSERT_GE(inside.size(), 2u);
    CNpc* seated = inside[0];
    seated->look.action = CNpc::kSit;
    seated->SetBodyPosition(TVec2(433, 517));
    const TVec2 seatedAt = seated->BodyPosition();
    struct Kept {
        int32_t id, temperament, stay, happiness;
    };
    std::vector<Kept> kept;
    for (CNpc* v : inside) kept.push_back({v->id, v->temperament, v->timers.stayDeadline, v->wishes.happiness});
    const int32_t wish = m->totalWish;

    ASSERT_TRUE(save::SaveGame(*garden));
    EXPECT_EQ(seated->BodyPosition(), seatedAt) << "the seated visitor stays on the bench";
    // The file's records: one per visitor inside, the seated one a cell lower.
    const std::string bytes = testharness::ReadFile(testharness::TestDir() + "/user/visitors.sav");
    save::CSaveFile file;
    std::string error;
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &error))
        << error;
    ASSERT_EQ(file.npcs.size(), inside.size());
    EXPECT_EQ(file.npcs[0].id, seated->id);
    EXPECT_EQ(file.npcs[0].x, 21 * 20 + 10);
    EXPECT_EQ(file.npcs[0].y, 26 * 20 + 10);
    EXPECT_EQ(file.visitors.totalWish, wish);

    // A second garden loads it: the same pool, the kept visitors back by id.
    CNPCActionManager::Release();
    for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(grid[i], 0, true);
    garden.reset();
    CPathManager::Release();
    CPathManager::Instance();
    garden = std::make_unique<CGameWindowState>();
    grid = garden->grid.cells;
    garden->tutorial.on = false;
    garden->view.camera = &camera;
    garden->saveFileName = "user:visitors.sav";
    garden->CreateFixedScenery();
    save::LoadGame(*garden);
    m = Manager();
    ASSERT_EQ(m->visitors.size(), 48u);
    EXPECT_EQ(m->totalWish, wish);
    for (const Kept& k : kept) {
        CNpc* v = m->FindVisitorById(k.id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->state, CActionVisit::Instance()) << k.id;
        EXPECT_EQ(v->wishes.wishMode, CNpc::kWandering);
        EXPECT_EQ(v->temperament, k.temperament);
        EXPECT_EQ(v->timers.stayDeadline, k.stay) << "the saved stay deadline";
        EXPECT_EQ(v->wishes.happiness, k.happiness);
        EXPECT_NE(v->look.bodySprite, nullptr);
    }
    EXPECT_EQ(m->FindVisitorById(kept[0].id)->BodyPosition(), TVec2(21 * 20 + 10, 26 * 20 + 10));
}

TEST_F(SaveVisitorsTest, ADamagedRecordIsSkipped) {
    SeededTime time(12);
    time.Install();
    CNPCActionManager* m = Manager();
    m->CreateInitialVisitors();
    CNpc* v = m->FindVisitorById(5);
    CVisitorRecord record = link.records.GetRecord(v);
    const int32_t temperament = v->temperament;
    const struct {
        int32_t temperament, facing;
        TVec2 position;
    } damaged[] = {{5, 0, TVec2(100, 100)},
                   {-1, 0, TVec2(100, 100)},
                   {1, 4, TVec2(100, 100)},
                   {1, 0, TVec2(5000, 100)},
                   {1, 0, TVec2(100, -40)}};
    for (const auto& d : damaged) {
        record.temperament = d.temperament;
        record.facing = d.facing;
        record.position = d.position;
        record.stayDeadline = 777;
        link.records.SetRecord(v, record);
        EXPECT_EQ(v->temperament, temperament);
        EXPECT_NE(v->timers.stayDeadline, 777);
    }
    record.temperament = 2;
    record.facing = 3;
    record.position = TVec2(-100, 60);  // the top street's left end
    link.records.SetRecord(v, record);
    EXPECT_EQ(v->timers.stayDeadline, 777);
}

}  // namespace
