#pragma once
// A garden to save and load: the shared state with its fixed scenery, the
// recording fakes of the HUD and the gardener, a pool of visitors with ids
// (as the visitor manager makes them), and the log. OpenGarden ends the garden there is
// (as the garden's teardown and reset list do) and starts a fresh screen.
// The save file is "user:" + the test's name + ".sav".
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../../harness/TestHarness.h"
#include "../fakes/FakeLinks.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "game/shell/QuelSprite.h"
#include "game/world/GardenReset.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CGameWindowState.h"

namespace savetest {

class TestGardener : public CGardenerBase {};

// Visitors with ids 1 to 48 once CreateInitialVisitors ran; each keeps its
// own record, and SaveVisitors hands over those the file keeps.
class VisitorPool : public worldtest::FakeVisitorLink {
public:
    struct Visitor : CVisitorBase {
        CVisitorRecord record;
    };
    void CreateInitialVisitors() override {
        Note("CreateInitialVisitors");
        pool.clear();
        for (int32_t id = 1; id <= 48; ++id) {
            pool.push_back(std::make_unique<Visitor>());
            pool.back()->record.id = id;
        }
    }
    CVisitorBase* FindVisitorById(int32_t id) override {
        for (auto& v : pool)
            if (v->record.id == id) return v.get();
        return nullptr;
    }
    CVisitorRecord GetRecord(const CVisitorBase* v) override { return static_cast<const Visitor*>(v)->record; }
    void SetRecord(CVisitorBase* v, const CVisitorRecord& r) override { static_cast<Visitor*>(v)->record = r; }
    void SaveVisitors(std::vector<CVisitorRecord>* out) override {
        for (auto& v : pool)
            if (v->record.wishMode != 0 && v->record.wishMode != 1) out->push_back(v->record);
    }
    CVisitorRecord& At(int32_t id) { return static_cast<Visitor*>(FindVisitorById(id))->record; }
    std::vector<std::unique_ptr<Visitor>> pool;
};

class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() {
        InitLog(testharness::TestDir().c_str());
        std::filesystem::create_directories(testharness::TestDir() + "/user");
        SetDataFolders((testharness::TestDir() + "/user").c_str(), (testharness::TestDir() + "/common").c_str(),
                       TString());
        hud.Install();
        visitors.Install();
        gardenerLink.Install();
        CItemPlant::InstallHooks();
        OpenGarden();
    }
    ~SaveFixture() override {
        if (HasFailure()) std::fprintf(stderr, "log:\n%s\n", LogText().c_str());
        CloseGarden();
        ResetGarden();
        CPlantHooks::Get() = CPlantHooks();
        SetDataFolders(TString(), TString(), TString());
    }
    void CloseGarden() {
        if (!garden) return;
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(garden->grid.cells[i], 0, true);
        delete gardenerLink.carried;
        gardenerLink.carried = nullptr;
        garden.reset();
    }
    void OpenGarden() {
        CloseGarden();
        ResetGarden();
        CPathManager::Instance();
        garden = std::make_unique<CGameWindowState>();
        garden->view.camera = &camera;
        garden->gardener = &gardener;
        garden->saveFileName = SaveName().c_str();
        garden->tutorial.on = false;
        garden->CreateFixedScenery();
    }
    // The engine keeps the folders a name resolved to, so every test saves
    // under a name of its own.
    static std::string SaveName() {
        return std::string("user:") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sav";
    }
    // Where the engine puts it (engine names are lower-cased).
    std::string SavePath() const {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        return testharness::TestDir() + "/user/" + name + ".sav";
    }
    std::string SavedBytes() const { return testharness::ReadFile(SavePath()); }
    std::string LogText() const { return testharness::ReadFile(GetLogPath().CStr()); }

    CItem* Ground(int32_t x, int32_t y) { return garden->grid.GetCell(x, y)->GetItem(1); }
    CItem* Upper(int32_t x, int32_t y) { return garden->grid.GetCell(x, y)->GetItem(2); }
    CItem* Place(int32_t x, int32_t y, int32_t classCode, int32_t category, int32_t id, int32_t mode = 0) {
        garden->PlaceItem(y, x, classCode, category, id, mode);
        return garden->grid.GetCell(x, y)->GetItem(mode == 1 ? 2 : 1);
    }
    // A garden with every kind, stage, tail and hole the file knows.
    void BuildRichGarden() {
        save::NewGarden(*garden);
        garden->clock.gameClock = 90000;
        garden->clock.weekEndTime = 180000;
        garden->pointer.event[0] = 321;
        garden->pointer.event[1] = 123;
        const int32_t flowers[][2] = {{80, 1}, {81, 2}, {82, 3}, {83, 4}, {84, 5}};
        int32_t x = 40;
        for (const auto& f : flowers) {
            auto* plant = dynamic_cast<CItemPlant*>(Place(x, 10, 2, 20, f[0]));
            ASSERT_NE(nullptr, plant);
            plant->stage = f[1];
            plant->growDeadline = 100000 + x;
            plant->waterDeadline = 110000 + x;
            plant->dieDeadline = 120000 + x;
            plant->thirsty = x % 4 == 0;
            x += 4;
        }
        auto* tree = dynamic_cast<CItemPlant*>(Place(40, 20, 2, 21, 90));
        ASSERT_NE(nullptr, tree);
        tree->stage = 5;
        Place(46, 20, 2, 22, 101);
        Place(50, 20, 2, 23, 110);
        auto* dead = dynamic_cast<CItemPlant*>(Place(54, 20, 2, 21, 93));
        dead->stage = 3;
        dead->dead = true;
        auto* hole = dynamic_cast<CItemHole*>(Place(22, 16, 4, 200, 0));
        ASSERT_NE(nullptr, hole);
        hole->sprite->SetAnimation("hole_72");  // a shape refresh gave it another look
        auto* big = dynamic_cast<CItemHole*>(Place(24, 16, 4, 216, 0));
        big->big = true;
        big->replacedClass = 2;
        big->replacedCategory = 20;
        big->replacedId = 81;
        Place(30, 30, 5, 50, 0);
        Place(31, 33, 5, 51, 0);
        auto* road = dynamic_cast<CItemBuild*>(Place(60, 40, 3, 31, 51));
        ASSERT_NE(nullptr, road);
        road->broken = true;
        road->interactions = 7;
        Place(50, 40, 3, 31, 52);
        Place(44, 44, 3, 31, 53);
        Place(45, 46, 3, 31, 54);
        Place(40, 50, 3, 31, 55);
        Place(50, 50, 3, 30, 47);
        Place(56, 56, 3, 30, 40);
        Place(64, 60, 3, 33, 60);
        // A tool lying over a hole: the upper layer.
        Place(26, 16, 4, 200, 0);
        Place(26, 16, 1, 15, 0, 1);
    }

    // The gardener at `at`, playing `animation`, carrying a watering can
    // that holds `quantity` of 5 in fill state `fill`.
    void GiveGardenerACan(TVec2 at, int32_t quantity = 3, int32_t fill = 1, const char* animation = "walk_down") {
        auto* can = new CItemTool(19, 0);
        can->quantity = quantity;
        can->capacity = 5;
        can->state = fill;
        gardenerLink.carried = can;
        gardenerLink.animation = animation;
        gardenerLink.position = at;
    }

    worldtest::FakeHudLink hud;
    VisitorPool visitors;
    worldtest::FakeGardenerLink gardenerLink;
    TestGardener gardener;
    TVec2 camera{800, 640};
    std::unique_ptr<CGameWindowState> garden;
};

}  // namespace savetest
