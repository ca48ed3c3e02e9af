// Every figure of the garden at a glance reads the same after the garden is
// saved and loaded by a new start of the game (fresh statistics, latches and
// controller).
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCells.h"
#include "game/world/save/CSaveGame.h"
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

class StatAcrossSave : public certtest::CertificatesFixture {
protected:
    void SetUp() override {
        CertificatesFixture::SetUp();
        COverviewStatWindow::ResetLatches();
        std::filesystem::create_directories(testharness::TestDir() + "/user");
        SetDataFolders((testharness::TestDir() + "/user").c_str(), (testharness::TestDir() + "/common").c_str(),
                       TString());
        CHudLink::Set(&link);
        CloseGarden();  // the registered garden is the one made here
        OpenGarden();
    }
    void TearDown() override {
        CloseGarden();
        CHudLink::Set(nullptr);
        COverviewStatWindow::ResetLatches();
        GetFileAliasMap().erase("user:glance.sav");
        SetDataFolders(TString(), TString(), TString());
        CertificatesFixture::TearDown();
    }
    void OpenGarden() {
        garden = std::make_unique<CGameWindowState>();
        garden->tutorial.on = false;
        garden->saveFileName = "user:glance.sav";
        garden->clock.timeEndWeek = 150000;  // from the values file at every start
    }
    void CloseGarden() {
        if (!garden) return;
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(garden->grid.cells[i], 0, true);
        garden.reset();
    }
    // A new start: the controller, the statistics and the latches begin
    // afresh, then the garden is loaded from its file.
    void SaveAndStartAgain() {
        ASSERT_TRUE(save::SaveGame(*garden));
        CloseGarden();
        CGUIActionManager::Shutdown();
        hud = CGUIActionManager::Instance();
        hud->BindWidgets();
        CStatistics::Instance().Reset();
        COverviewStatWindow::ResetLatches();
        visitors.saveValues = CVisitorSaveValues();
        time.clock = 0;
        OpenGarden();
        save::LoadGame(*garden);
        time.clock = garden->clock.gameClock;  // the screen's clock runs on from the loaded one
    }
    CGuiHudLink link;
};

struct Figure {
    std::string name;
    std::function<double()> read;
};

// What the page shows: its numbers, the six moods, the satisfaction meter
// and the sun clock's face.
std::vector<Figure> Figures() {
    std::vector<Figure> figures;
    for (const COverviewStatWindow::Total& total : COverviewStatWindow::Totals()) {
        const std::string name = total.name;
        figures.push_back({name, [name] {
                               for (const COverviewStatWindow::Total& t : COverviewStatWindow::Totals())
                                   if (name == t.name) return double(t.value);
                               return -1.0;
                           }});
    }
    const char* const levels[] = {
        "Recycling",         "Litter",        "Broken paths", "Dirty statues and fountains", "Dead plants",
        "Wishes left unmet", "Happy visitors"};
    for (int32_t category = 0; category <= 6; ++category)
        figures.push_back({levels[category], [category] { return COverviewStatWindow::GetCategoryLevel(category); }});
    figures.push_back({"Sun clock", [] { return double(COverviewStatWindow::CurrentSunClockIndex()); }});
    return figures;
}

// The visitors' needs of a garden: the unmet ones a share of those that
// arose, which the visitors who left would not give.
struct Needs {
    const char* what;
    int32_t arisen, unmet;
    int32_t unmetLoaded = 0;  // brought by a file without the needs that arose
};
void PrintTo(const Needs& needs, std::ostream* os) { *os << needs.what; }

class StatAcrossSaveOfNeeds : public StatAcrossSave, public testing::WithParamInterface<Needs> {};

TEST_P(StatAcrossSaveOfNeeds, EveryFigureReadsTheSameAfterASaveAndANewStart) {
    CStatistics& s = CStatistics::Instance();
    for (int32_t i = 0; i < 18; ++i) s.OnPlantGrown(CItemPlant::kFlower, 80 + i % 3);
    for (int32_t i = 0; i < 5; ++i) s.OnPlantGrown(CItemPlant::kTree, 90 + i % 2);
    s.OnPlantGrown(CItemPlant::kBush, 101);
    s.OnPlantDied();
    s.buildings.statues = 2;
    s.buildings.fountains = 1;
    s.buildings.roadPieces = 7;
    s.visitors.entered = 40;
    s.visitors.left = 30;
    s.visitors.inPark = 10;
    s.visitors.satisfied = 21;
    s.visitors.satisfactionPercent = 70;
    s.visitors.needsArisen = GetParam().arisen;
    s.visitors.needsUnmet = GetParam().unmet;
    s.visitors.needsUnmetLoaded = GetParam().unmetLoaded;
    s.visitors.litterComplaints = 5;
    s.visitors.roadComplaints = 9;
    s.visitors.decorationComplaints = 2;
    s.visitors.plantComplaints = 13;
    s.visitors.garbageThrown = 12;
    s.visitors.garbageRecycled = 4;
    s.visitors.recyclingPercent = 33;
    s.thisWeek.visitorsEntered = 11;
    ASSERT_NE(hud->mShop.m_tools[7], nullptr);
    hud->mShop.m_tools[7]->m_unlocked = true;  // the recycling can is offered
    visitors.saveValues.totalWish = 173;
    garden->clock.gameClock = time.clock = 120000;
    garden->clock.weekEndTime = 200000;

    std::vector<double> before;
    for (const Figure& figure : Figures()) before.push_back(figure.read());
    SaveAndStartAgain();
    const std::vector<Figure> figures = Figures();
    ASSERT_EQ(figures.size(), before.size());
    for (size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(figures[i].read(), before[i]) << figures[i].name;
}

// 30 visitors left.
INSTANTIATE_TEST_SUITE_P(Gardens, StatAcrossSaveOfNeeds,
                         testing::Values(Needs{"8 of 25 unmet", 25, 8}, Needs{"6 of 60 unmet", 60, 6},
                                         Needs{"50 of 100 unmet", 100, 50}, Needs{"none unmet", 40, 0},
                                         Needs{"none arisen", 0, 0},
                                         Needs{"an older file's 5 unmet, 2 of 12 since", 12, 7, 5},
                                         Needs{"an older file's 5 unmet, none since", 0, 5, 5}),
                         [](const testing::TestParamInfo<Needs>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
