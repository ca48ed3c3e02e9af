// Watering a grown bed: clicks on its plants as the player gives them (the
// tool click's checks and target cell), with a dead plant among them,
// litter lying in the bed and a refill queued ahead; every accepted
// watering is carried out, or the player hears why not.
#include "game/world/commands/ToolCommands.h"
#include "game/world/items/CItemGarbage.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

class GardenerBed : public GardenerFixture {
public:
    // A bed of full-grown daisies, four tiles by two, anchored at (14, 12):
    // each was sown into its tile and, grown, moved to its lower row.
    void SowBed() {
        for (int32_t ty = 0; ty < 2; ++ty)
            for (int32_t tx = 0; tx < 4; ++tx) {
                const int32_t x = 14 + 2 * tx, y = 12 + 2 * ty;
                CItemPlant* plant = Plant(20, 80, x, y, 5);
                Cell(x, y + 1)->SetItem(plant, 1);
                Cell(x, y)->item1 = nullptr;
                bed[ty][tx] = plant;
            }
    }
    // A click on cell (x, y) as the garden hands it to the tool click.
    bool ClickCell(int32_t x, int32_t y) {
        state.grid.selectedCell = Cell(x, y);
        const TVec2 at = garden::CellCentre(x, y);
        return commands::ToolClick(state, Cell(x, y), grid, int32_t(at.x), int32_t(at.y));
    }
    CItemPlant* bed[2][4] = {};
};

TEST_F(GardenerBed, EveryAcceptedWateringIsCarriedOut) {
    SowBed();
    // A dead daisy among them; litter dropped on a living one.
    bed[0][1]->dead = true;
    auto* litter = new CItemGarbage(50);
    Cell(18, 15)->SetItem(litter, 2);
    // The can is dry; a refill at the well comes first.
    auto* well = new CItemBuild(31, 56);
    Put(well, 30, 12);
    Hold(19, 0, 0, 15);
    ASSERT_TRUE(ClickCell(30, 12));
    ASSERT_EQ(queue->GetActionCount(), 1);
    ASSERT_EQ(queue->records.back()->code, kActionRefill);
    int32_t orders = 0;
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 4; ++tx)
            if (!bed[ty][tx]->dead) {
                ASSERT_TRUE(ClickCell(14 + 2 * tx, 12 + 2 * ty + 1));
                EXPECT_EQ(queue->records.back()->code, kActionWaterPlant) << tx << "," << ty;
                ++orders;
            }
    EXPECT_EQ(queue->GetActionCount(), 1 + orders);
    ASSERT_TRUE(TickUntilIdle(20000));
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 4; ++tx) EXPECT_EQ(bed[ty][tx]->watered, !bed[ty][tx]->dead) << tx << "," << ty;
    EXPECT_EQ(Cell(18, 15)->GetItem(0), litter) << "the litter stays for the bag";
    EXPECT_FALSE(Logged("SetWarningKey(PlantGone)"));
}

// An order that became impossible on the way is answered with its reason:
// the plant died, it was dug out meanwhile, or the can is no longer in his
// hands.
TEST_F(GardenerBed, AWateringThatBecameImpossibleSaysWhy) {
    for (const char* reason : {"PlantDead", "PlantGone", "NoCanInHand"}) {
        SCOPED_TRACE(reason);
        hud.calls.clear();
        hud.messages.warningShown = false;
        SowBed();
        Hold(19, 0, 15, 15);
        ASSERT_TRUE(ClickCell(16, 13));
        if (std::string(reason) == "PlantDead") {
            bed[0][1]->dead = true;
        } else if (std::string(reason) == "NoCanInHand") {
            Hold(CItemTool::kBricks, 0, 1, 1);
        } else {
            Cell(16, 13)->item1 = nullptr;
            delete bed[0][1];
        }
        ASSERT_TRUE(TickUntilIdle(20000));
        EXPECT_TRUE(Logged(std::string("SetWarningKey(") + reason + ")"));
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(grid[i], 0, true);
    }
}

}  // namespace
}  // namespace gardenertest
