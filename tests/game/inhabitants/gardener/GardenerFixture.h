#pragma once
// A headless garden for the gardener: the shared state with its grid and
// path grid, the real gardener link and states, a gardener whose clips end
// when the test says so, recording fakes of the HUD and the visitors, a
// scripted clock, fresh statistics, plants that the factory can make, and
// the tutorial off.
#include <gtest/gtest.h>

#include "engine/foundation/TFile.h"
#include "engine/media/TAnimatedSprite.h"
#include "game/inhabitants/gardener/CGardener.h"
#include "game/inhabitants/gardener/CGardenerStatesLink.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/QueuedToolCommand.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"
#include "tests/harness/TestHarness.h"

namespace gardenertest {

// The gardener with clips the test holds open: the body's while
// bodyRunning, any other sprite's while otherRunning.
class TestPlayer : public CPlayer {
public:
    bool IsClipFinished(Quel::AnimatedSprite* sprite) override {
        return sprite == bodySprite ? !bodyRunning : !otherRunning;
    }
    bool bodyRunning = false;
    bool otherRunning = false;
};

// A body sprite whose clips behave like the shipped gardener's: the standing
// and walking clips loop for ever, every work clip ends a second after it
// started, and asking for the clip already playing does not restart it.
class LoopingBody : public Quel::AnimatedSprite {
public:
    explicit LoopingBody(const int32_t* clock) : Quel::AnimatedSprite(TAnimatedSprite::Create(0)), clock(clock) {}
    void SetAnimation(TString name) override {
        if (name == animation) return;
        animation = name;
        startedAt = *clock;
    }
    TString GetAnimation() override { return animation; }
    bool IsFinished() override {
        const std::string name = animation.CStr();
        if (name.rfind("Stand", 0) == 0 || name.rfind("Walk", 0) == 0 || name == "DoAnim") return false;
        return *clock - startedAt >= 1000;
    }
    const int32_t* clock;
    TString animation = "DoAnim";
    int32_t startedAt = 0;
};

// The gardener with the real clip test and a looping body.
class LoopingPlayer : public CPlayer {
public:
    explicit LoopingPlayer(const int32_t* clock) {
        delete bodySprite;
        bodySprite = body = new LoopingBody(clock);
    }
    LoopingBody* body = nullptr;
};

class GardenerFixture : public ::testing::Test {
public:
    GardenerFixture() {
        grid = state.grid.cells;
        state.tutorial.on = false;
        state.gardener = &player;
        CGardenerLink::Set(&CGardener::Get());
        CGardenerStateLink::Set(&CGardenerStatesLink::Get());
        hud.Install();
        visitors.Install();
        hud.pointer.hoverMarkerVisible = true;
        time.Install();
        time.frame = 16;
        CItemPlant::InstallHooks();
        CStatistics::Instance().Reset();
        // The shipped walking grid, for the detour searches.
        GetFileAliasMap()["scripts/path.lua"] = (testharness::DataDir() + "/../../assets/scripts/path.lua").c_str();
        CPathManager::Instance();
        queue = CPlayerActionManager::Instance();
        // Row 10 lies well above the lake.
        StandAt(10, 10);
    }
    ~GardenerFixture() override {
        CPlayerActionManager::Release();
        CGameLogic::Release();
        CPathManager::Release();
        GetFileAliasMap().erase("scripts/path.lua");
        CGardener::Get().Reset();
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
        CPlantHooks::Get() = CPlantHooks();
        CStatistics::Instance().Reset();
        CGardenerLink::Set(nullptr);
        CGardenerStateLink::Set(nullptr);
    }

    CMapCell* Cell(int32_t x, int32_t y) { return state.grid.GetCell(x, y); }
    void StandAt(int32_t x, int32_t y) {
        player.SetSpritePosition(garden::CellCentre(x, y));
        player.position = player.GetSpritePosition();
    }
    // A tool of the category and id in the gardener's hands.
    CItemTool* Hold(int32_t category, int32_t id = 0, int32_t quantity = 1, int32_t capacity = 1) {
        delete player.carriedItem;
        auto* tool = new CItemTool(category, id);
        tool->classCode = CItem::kTool;
        tool->category = category;
        tool->id = id;
        tool->quantity = quantity;
        tool->capacity = capacity;
        // At rest a tool is empty (0), full (1) or holds the last request it
        // was given (3: one used).
        tool->state =
            quantity == 0 ? CItemTool::kEmpty : (quantity == capacity ? CItemTool::kFull : CItemTool::kUseOne);
        tool->updatePending = false;
        player.carriedItem = tool;
        return tool;
    }
    // Puts the item into the cell's layer and writes its footprint, as the
    // garden's placement does.
    template <typename T>
    T* Put(T* item, int32_t x, int32_t y, int32_t layer = 1) {
        Cell(x, y)->SetItem(item, layer);
        item->OccupyCells(y, x, grid);
        return item;
    }
    CItemPlant* Plant(int32_t category, int32_t id, int32_t x, int32_t y, int32_t stage) {
        auto* plant = new CItemPlant(category, id);
        plant->classCode = CItem::kPlant;
        plant->stage = stage;
        return Put(plant, x, y);
    }
    // An accepted click on cell (x, y), as the world controller sends it.
    void Click(int32_t x, int32_t y) {
        CGameLogic::Instance()->pointerPos = TVec2(float(x), float(y));
        if (!queue->records.empty()) queue->lastRecord = queue->GetCurrentAction();
        queue->clickPos = garden::CellCentre(x, y);
        queue->targetCell = Cell(x, y);
        worldtest::QueueToolCommand(state, grid);
    }
    // One world tick of the gardener; the clock moves one frame first.
    void Tick() {
        time.Advance(time.frame);
        queue->Update(grid);
    }
    // Ticks until the gardener runs the state (at most n ticks).
    bool TickUntil(CState* wanted, int32_t n = 2000) {
        for (int32_t i = 0; i < n && queue->state != wanted; ++i) Tick();
        return queue->state == wanted;
    }
    // Ticks until the queue is idle again.
    bool TickUntilIdle(int32_t n = 2000) {
        for (int32_t i = 0; i < n && queue->state; ++i) Tick();
        return queue->state == nullptr;
    }
    // An order at cell (x, y), then a watering of a grown flower at
    // (px, py) that the first order's outcome decides.
    void ClickThenWater(int32_t x, int32_t y, int32_t px, int32_t py) {
        Plant(CItemPlant::kFlower, 80, px, py, 5);
        Click(x, y);
        Click(px, py);
        ASSERT_EQ(queue->records.size(), 2u);
        ASSERT_EQ(queue->records.back()->code, kActionWaterPlant);
    }
    // Ticks the world controller, which carries out the queue's cancels,
    // until the queue is idle and empty again (at most n ticks).
    bool RunWorldUntilIdle(int32_t n = 3000) {
        for (int32_t i = 0; i < n && queue->state; ++i) {
            time.Advance(time.frame);
            CGameLogic::Instance()->Update(grid);
        }
        return queue->state == nullptr && queue->records.empty();
    }
    // Whether the HUD was given a call that starts so (a warning with words).
    bool LoggedPrefix(const std::string& prefix) const {
        for (const std::string& call : hud.calls)
            if (call.rfind(prefix, 0) == 0) return true;
        return false;
    }
    static int32_t Cost(int32_t x, int32_t y, int32_t layer) { return CPathManager::GetGridValue(x, y, layer); }
    bool Logged(const std::string& call) const {
        for (const std::string& c : visitors.calls)
            if (c == call) return true;
        for (const std::string& c : hud.calls)
            if (c == call) return true;
        return false;
    }

    CGameWindowState state;
    CMapCell* grid = nullptr;
    TestPlayer player;
    worldtest::FakeHudLink hud;
    worldtest::FakeVisitorLink visitors;
    worldtest::ScriptedGardenTime time;
    CPlayerActionManager* queue = nullptr;
};

}  // namespace gardenertest
