// Watering a grown bed: clicks on its plants as the player gives them (the
// tool click's checks and target cell), with a dead plant among them and a
// refill queued ahead; every accepted watering is carried out, or the
// player hears why not.
#include "game/world/commands/ToolCommands.h"
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

class GardenerBed : public GardenerFixture {
public:
    // A bed of full-grown daisies, three tiles by two, anchored at (14, 12):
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
        {
            CMapCell* t = CGameLogic::Instance()->PeekTargetCell(state.grid, TVec2(float(x), float(y)), Cell(x, y));
            const commands::CToolClick c = commands::ReadToolClick(grid, t, queue->GetCurrentAction(), false);
            printf("click %d,%d -> target %d,%d occ %d/%d/%d/%d top %p what %d/%d tool %d q%d cmd %d\n", x, y, t->column, t->row, t->occClass, t->occCategory, t->occId, t->occSize, (void*)c.top, c.what.classCode, c.what.category, c.tool.category, c.tool.value1, int(commands::ChooseToolCommand(state, c).command));
        }
        const TVec2 at = garden::CellCentre(x, y);
        return commands::ToolClick(state, Cell(x, y), grid, int32_t(at.x), int32_t(at.y));
    }
    CItemPlant* bed[2][4] = {};
};

TEST_F(GardenerBed, SixClicksOnAGrownBedWaterSixPlants) {
    SowBed();
    bed[0][1]->dead = true;
    for (int32_t layer = 0; layer < 3; ++layer) CPathManager::StampFootprint(16, 13, Cell(16, 13), 9, layer);
    Hold(19, 0, 15, 15);
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 4; ++tx) if (bed[ty][tx] != bed[0][1]) ASSERT_TRUE(ClickCell(14 + 2 * tx, 12 + 2 * ty + 1)) << tx << "," << ty;
    for (CActionRecord* r : queue->records) printf("rec code %d cell %d,%d target %d/%d/%d carried %d q%d wp %g,%g am %d\n", r->code, r->cell->column, r->cell->row, r->targetDesc.classCode, r->targetDesc.category, r->targetDesc.id, r->carriedDesc.category, r->carriedDesc.value1, r->clickPos.x, r->clickPos.y, r->approachMode);
    CState* last = nullptr;
    for (int i = 0; i < 20000 && queue->state; ++i) { Tick(); if (queue->state != last) { last = queue->state; printf("t%d state %p rec %p cell %d,%d player %g,%g\n", i, (void*)last, (void*)queue->currentRecord, queue->currentRecord && queue->currentRecord->cell ? queue->currentRecord->cell->column : -1, queue->currentRecord && queue->currentRecord->cell ? queue->currentRecord->cell->row : -1, player.GetSpritePosition().x, player.GetSpritePosition().y); } }
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 4; ++tx) EXPECT_EQ(bed[ty][tx]->watered, bed[ty][tx] != bed[0][1]) << tx << "," << ty;
}

}  // namespace
}  // namespace gardenertest
