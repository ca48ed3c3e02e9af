#pragma once
// A garden for the visitor tests: the shared garden state with its grid and
// fixed scenery on demand, the path grid from the game's own path script,
// fresh statistics, the recording HUD and gardener links, and a garden time
// the test drives: a settable clock with scripted rolls (ScriptedGardenTime)
// or with the garden's real draw from a fixed seed sequence (SeededTime).
// The visitor manager is released at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/CVisitorsAttractionLink.h"
#include "game/inhabitants/visitors/CVisitorsLink.h"
#include "game/inhabitants/visitors/CVisitorsRecordLink.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"
#include "tests/harness/TestHarness.h"

namespace visitorstest {

// The garden's real RandomInt drawn from a fixed sequence of seeds, with a
// settable clock.
class SeededTime final : public CGardenTime {
public:
    explicit SeededTime(uint32_t seed) : mSeeds(seed) {}
    ~SeededTime() override { CGardenTime::Set(nullptr); }
    void Install() { CGardenTime::Set(this); }
    int32_t GetGameClock() override { return clock; }
    int32_t GetFrameTime() override { return frame; }
    int32_t RandomInt(int32_t lo, int32_t hi) override {
        return CGameWindowState::RandomIntFromSeed(uint32_t(mSeeds()), lo, hi);
    }
    void Advance(int32_t ms) {
        clock += ms;
        frame = ms;
    }
    int32_t clock = 0;
    int32_t frame = 0;

private:
    std::mt19937 mSeeds;
};

// The inhabitants' three visitor links, installed together as
// InstallInhabitants installs them; Remove (and the destructor) takes out
// those still installed.
struct VisitorLinks {
    ~VisitorLinks() { Remove(); }
    void Install() {
        CVisitorLink::Set(&manager);
        CVisitorRecordLink::Set(&records);
        CAttractionLink::Set(&attraction);
    }
    void Remove() {
        if (CVisitorLink::Get() == &manager) CVisitorLink::Set(nullptr);
        if (CVisitorRecordLink::Get() == &records) CVisitorRecordLink::Set(nullptr);
        if (CAttractionLink::Get() == &attraction) CAttractionLink::Set(nullptr);
    }
    CVisitorsLink manager;
    CVisitorsRecordLink records;
    CVisitorsAttractionLink attraction;
};

// The source tree's assets folder.
inline std::string SourceAssets() { return testharness::DataDir() + "/../../assets"; }

// Values of type T (CNpcValues, CNPCActionValues) loaded from a values file
// holding the text, as the game loads them by their script name.
template <class T>
T LoadValuesText(const std::string& text) {
    const std::string file = testharness::TestDir() + "/values.lua";
    EXPECT_TRUE(testharness::WriteFile(file, text));
    GetFileAliasMap()["scripts/values/valuestest.lua"] = file.c_str();
    const T values = T::Load("scripts/values/valuestest.lua");
    GetFileAliasMap().erase("scripts/values/valuestest.lua");
    return values;
}

class VisitorsFixture : public ::testing::Test {
protected:
    VisitorsFixture() {
        InitLog(testharness::TestDir().c_str());
        // The game's own path script and values files.
        GetFileAliasMap()["scripts/path.lua"] = (SourceAssets() + "/scripts/path.lua").c_str();
        GetFileAliasMap()["scripts/values/npcvalues.lua"] = (SourceAssets() + "/scripts/values/npcValues.lua").c_str();
        GetFileAliasMap()["scripts/values/npcactionvalues.lua"] =
            (SourceAssets() + "/scripts/values/npcActionValues.lua").c_str();
        GetFileAliasMap()["scripts/values/itemvalues.lua"] =
            (SourceAssets() + "/scripts/values/itemValues.lua").c_str();
        garden = std::make_unique<CGameWindowState>();
        garden->tutorial.on = false;
        grid = garden->grid.cells;
        CPathManager::Release();
        CPathManager::Instance();
        CStatistics::Instance().Reset();
        hud.Install();
        gardener.Install();
        hud.salePrices = {{"ticket", 5}, {"lemonade", 4}, {"hotdog", 5}, {"shirt", 10}, {"toy", 8}};
    }
    ~VisitorsFixture() override {
        CNPCActionManager::Release();
        for (int32_t i = 0; i < 80 * 80; ++i) items::ClearLayer(grid[i], 0, true);
        CPathManager::Release();
        CPlayerActionManager::Release();
        CGameLogic::Release();
        CStatistics::Instance().Reset();
        for (const char* name :
             {"scripts/path.lua", "scripts/values/npcvalues.lua", "scripts/values/npcactionvalues.lua"})
            GetFileAliasMap().erase(name);
        garden.reset();
        InitLog(nullptr);
    }

    CNPCActionManager* Manager() { return CNPCActionManager::Instance(); }
    CMapCell* Cell(int32_t x, int32_t y) { return garden->grid.GetCell(x, y); }

    std::unique_ptr<CGameWindowState> garden;
    CMapCell* grid = nullptr;
    worldtest::FakeHudLink hud;
    worldtest::FakeGardenerLink gardener;
};

}  // namespace visitorstest
