// Work with a body whose clips behave like the shipped ones (standing and
// walking loop for ever, work clips end): every task ends and the queue
// empties, one task after another, also in a garden opened after another.
#include "tests/game/inhabitants/gardener/GardenerFixture.h"

namespace gardenertest {
namespace {

class GardenerClips : public GardenerFixture {
public:
    GardenerClips() : real(&time.clock) { UseGardener(); }
    ~GardenerClips() override { state.gardener = &player; }
    void UseGardener() {
        state.gardener = &real;
        queue->gardener = &real;
        real.SetSpritePosition(garden::CellCentre(10, 10));
        real.position = real.GetSpritePosition();
    }
    CItemTool* HoldReal(int32_t category, int32_t quantity, int32_t capacity) {
        delete real.carriedItem;
        auto* tool = new CItemTool(category, 0);
        tool->classCode = CItem::kTool;
        tool->quantity = quantity;
        tool->capacity = capacity;
        tool->state = quantity == capacity ? CItemTool::kFull : CItemTool::kUseOne;
        real.carriedItem = tool;
        return tool;
    }
    // Ticks until the queue is idle; false when the gardener is still busy
    // after a minute of garden time.
    bool WorkDone() { return TickUntilIdle(60000 / 16); }

    LoopingPlayer real;
};

TEST_F(GardenerClips, WateringSeveralPlantsInARowEndsEachTask) {
    HoldReal(19, 5, 5);
    for (int32_t x : {14, 16, 18}) Plant(20, 80, x, 10, 3);
    for (int32_t x : {14, 16, 18}) Click(x, 10);
    ASSERT_EQ(queue->GetActionCount(), 3);
    ASSERT_TRUE(WorkDone()) << "still in " << real.body->GetAnimation().CStr();
    EXPECT_EQ(real.action, CPlayer::kStand);
}

}  // namespace
}  // namespace gardenertest
