#pragma once
// A bare garden state for the placement check and the commands that use it:
// the recording HUD and gardener links installed, the gardener standing at
// cell (60, 60), and the path grid the check asks. The cells' items are
// deleted afterwards.
#include <gtest/gtest.h>

#include "game/world/grid/CPathManager.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"
#include "tests/game/world/fakes/FakeLinks.h"

namespace worldtest {

class PlacementGarden : public ::testing::Test {
protected:
    struct Gardener : CGardenerBase {};

    PlacementGarden() {
        hud.Install();
        gardenerLink.Install();
        state.gardener = &player;
        gardenerLink.position = garden::CellCentre(60, 60);
        CPathManager::Instance();
    }
    ~PlacementGarden() override {
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(state.grid.cells[i], 0, true);
        CPathManager::Release();
    }

    CGameWindowState state;
    FakeHudLink hud;
    FakeGardenerLink gardenerLink;
    Gardener player;
};

}  // namespace worldtest
