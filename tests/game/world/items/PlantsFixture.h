#pragma once
// A garden for the plant tests: the items' garden with recording visitors,
// animals that exist, an empty hand, the tutorial off and the bonus
// counters fresh. Plants get fixed timers (grow 100 ms, thirst 100 s,
// death 50 ms) unless a test sets its own; the clock moves only when the
// test moves it.
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemPlant.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace worldtest {

class PlantsFixture : public ItemsFixture {
protected:
    PlantsFixture() {
        visitors.Install();
        animals.makeAnimals = true;
        animals.Install();
        hud.Install();
        state.tutorial.on = false;
        CItemPlant::ResetBonus();
    }
    ~PlantsFixture() override {
        CItemPlant::ResetBonus();
        CPlayerActionManager::Release();
    }

    static void FixedTimes(CPlantValues& v, int32_t grow = 100, int32_t thirst = 100000, int32_t die = 50) {
        for (auto& kind : v.grow)
            for (CValuesRange& r : kind) r = {grow, grow};
        for (auto& kind : v.needWater)
            for (CValuesRange& r : kind) r = {thirst, thirst};
        for (auto& kind : v.die)
            for (CValuesRange& r : kind) r = {die, die};
        v.grassGrow = {grow, grow};
    }
    // A plant with fixed timers, placed at (x, y) with its sprites.
    CItemPlant* NewPlant(int32_t category, int32_t id, int32_t x, int32_t y) {
        auto* plant = new CItemPlant(category, id);
        FixedTimes(plant->values);
        plant->updatePending = true;
        return Place(plant, x, y);
    }
    // The plant's anchor row: one lower once a flower or bush has moved.
    static int32_t AnchorRow(const CItemPlant* plant, int32_t y) { return plant->StandsLower() ? y + 1 : y; }
    // Moves the clock by ms and updates the plant once at its anchor.
    void Tick(CItemPlant* plant, int32_t x, int32_t y, int32_t ms = 10) {
        state.clock.gameClock += ms;
        plant->Update(AnchorRow(plant, y), x, grid);
    }
    // Ticks until the plant reaches the stage (at most `limit` ticks).
    void GrowTo(CItemPlant* plant, int32_t x, int32_t y, int32_t stage, int32_t limit = 200) {
        for (int32_t i = 0; i < limit && plant->stage < stage; ++i) Tick(plant, x, y);
    }

    FakeVisitorLink visitors;
    FakeAnimalLink animals;
    FakeHudLink hud;
};

}  // namespace worldtest
