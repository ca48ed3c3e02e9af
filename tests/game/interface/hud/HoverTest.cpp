// The hover mark: the gardener's tool, his queue, the hovered occupant and
// its neighbours decide the classification, the mark's sprite and place.
#include <vector>

#include "game/interface/hud/CGuiPointerLink.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using interfacetest::HudFixture;

struct Occupant {
    int32_t klass = 0, category = 0, id = 0, size = 0;
    bool digOrdered = false;
    int32_t under = 0;  // the class of what lies under it
};

class Hover : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        gardenerLink.Install();
        CPathManager::Instance();
        hud = CGUIActionManager::Instance();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        CPlayerActionManager::Release();
        CPathManager::Release();
        HudFixture::TearDown();
        CGardenerLink::Set(nullptr);
    }
    void Put(int32_t x, int32_t y, const Occupant& o) {
        CMapCell* cell = garden->grid.GetCell(x, y);
        cell->occClass = o.klass;
        cell->occCategory = o.category;
        cell->occId = o.id;
        cell->occSize = o.size;
        cell->digOrdered = o.digOrdered;
        cell->underClass = o.under;
    }
    worldtest::FakeGardenerLink gardenerLink;
    CGardenerBase* gardener = reinterpret_cast<CGardenerBase*>(&gardenerLink);
    CGUIActionManager* hud = nullptr;
};

TEST_F(Hover, ToolQueueOccupantAndNeighboursGiveTheMarkAndItsPlace) {
    const Occupant empty, hole{4, 200, 0, 40}, litter{5, 0, 0, 20}, trashCan{3, 31, 53, 20}, well{3, 30, 56, 40},
        groundShovel{1, 11, 0, 20}, dugOut{3, 30, 47, 40, true}, shovelInHole{1, 11, 0, 20, false, 4};
    struct Case {
        const char* name;
        int32_t carried, carriedState;  // category, 0 none; the fill state
        int32_t queued[2];              // the queued can's quantity and capacity; {0, 0} no queue
        int32_t previous;
        Occupant hovered, neighbour;
        int32_t mark;  // 1: hidden
        float x, y;
        int32_t size;
        TVec2 point = TVec2(410, 410);
        bool drag = false;
        bool onShop = false;
    } cases[] = {
        {"empty hands over an empty cell", 0, 0, {0, 0}, 1, empty, empty, 1, 0, 0, 0},
        {"empty hands over a tool on the ground", 0, 0, {0, 0}, 1, groundShovel, empty, 3, 410, 410, 0},
        {"empty hands over a tool lying in a hole", 0, 0, {0, 0}, 1, shovelInHole, empty, 3, 410, 410, 0},
        // A bed tool is never swapped for a tool lying in a hole: the click is refused.
        {"seeds over a tool lying in a hole", 12, 0, {0, 0}, 3, shovelInHole, empty, 1, 0, 0, 0},
        {"a sprout over a tool lying in a hole", 13, 0, {0, 0}, 3, shovelInHole, empty, 1, 0, 0, 0},
        {"bricks over a tool lying in a hole", 14, 0, {0, 0}, 3, shovelInHole, empty, 1, 0, 0, 0},
        {"a can over a tool lying in a hole", 19, 0, {0, 0}, 1, shovelInHole, empty, 3, 410, 410, 0},
        {"shovel beside a hole", 11, 0, {0, 0}, 1, empty, hole, 3, 420, 420, 1},
        {"shovel beside an item ordered dug out", 11, 0, {0, 0}, 1, empty, dugOut, 3, 420, 420, 1},
        {"shovel with nothing around", 11, 0, {0, 0}, 1, empty, empty, 4, 420, 420, 1},
        {"shovel over a hole", 11, 0, {0, 0}, 3, hole, empty, 1, 0, 0, 0},
        {"full bag over litter", 16, 1, {0, 0}, 1, litter, empty, 1, 0, 0, 0},
        {"bag with room over litter", 16, 0, {0, 0}, 1, litter, empty, 3, 410, 410, 0},
        {"full bag over a trash can", 16, 1, {0, 0}, 1, trashCan, empty, 3, 410, 410, 0},
        {"queued empty can over ground", 19, 0, {0, 8}, 3, empty, empty, 1, 0, 0, 0},
        {"queued empty can over a well", 19, 0, {0, 8}, 3, well, empty, 3, 420, 420, 1},
        {"shovel over the fence", 11, 0, {0, 0}, 3, empty, empty, 1, 0, 0, 0, TVec2(410, 50)},
        {"shovel in drag mode", 11, 0, {0, 0}, 3, empty, empty, 1, 0, 0, 0, TVec2(410, 410), true},
        // The pointer on the open shop: the garden keeps its last point
        // (it hears no moves over the tray), and its mark goes. Where the
        // pointer is counts, not where the last update saw it: a click
        // comes right after the move that brought it there (the rows run
        // with the tray open and the last update's word the opposite).
        {"shovel with the pointer on the shop",
         11,
         0,
         {0, 0},
         4,
         empty,
         empty,
         1,
         0,
         0,
         0,
         TVec2(410, 410),
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(20, 20, c.hovered);
        Put(22, 20, c.neighbour);
        worldtest::TestItem tool(1, c.carried, 0);
        tool.state = c.carriedState;
        gardenerLink.carried = c.carried ? &tool : nullptr;
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        if (c.queued[1]) {
            auto* record = new CActionRecord;
            record->code = kActionWaterPlant;
            record->carriedDesc = {1, c.carried, 0, c.queued[0], c.queued[1]};
            queue->records.push_back(record);
            queue->currentRecord = record;
        }
        garden->pointer.dragMode = c.drag;
        hud->mShop.m_shopOpen = 1;
        hud->mShop.m_pointerOverShop = !c.onShop;
        garden->pointer.event[0] = 400;
        garden->pointer.event[1] = c.onShop ? 560 : 300;
        hud->m_hoverVerdict = c.previous;
        hud->m_selectionSize = 4;
        hud->m_selectionSprite = hud->m_selectSprites[4];
        hud->UpdateHover(c.point, garden->grid.GetCell(0, 0), gardener);

        EXPECT_EQ(hud->m_hoverVerdict, c.mark);
        ASSERT_NE(hud->m_selectionSprite, nullptr);
        EXPECT_EQ(hud->m_selectionSprite->IsVisible(), c.mark != 1);
        if (c.mark != 1) {
            EXPECT_EQ(hud->m_selectionSprite, hud->m_selectSprites[c.size]);
            EXPECT_EQ(hud->m_selectionSprite->GetPosition(), TVec2(c.x, c.y));
            EXPECT_EQ(queue->digMode, c.mark);
        }
        queue->ClearRecords();
        queue->currentRecord = nullptr;
    }
}

// The tool the gardener is predicted to hold: the newest queued record's
// (what a pick-up takes, none after fetching goods, else what he carries
// for it), or the item in hand with nothing queued. The garden's pointer
// test asks it for the shovel, so that the hover mark can show again over
// empty ground once it has been hidden.
TEST_F(Hover, ThePredictedToolIsTheNewestRecordsOrTheOneInHand) {
    constexpr int32_t kShovel = 11, kCan = 19, kBag = 16;
    struct Case {
        const char* name;
        int32_t inHand;              // category, 0 none
        std::vector<int32_t> codes;  // queued records, oldest first
        int32_t queueTarget, queueCarried;
        int32_t asked;
        bool answer;
    } cases[] = {
        {"shovel in hand, nothing queued", kShovel, {}, 0, 0, kShovel, true},
        {"can in hand, asked for the shovel", kCan, {}, 0, 0, kShovel, false},
        {"empty hands", 0, {}, 0, 0, kShovel, false},
        {"a swap for the can queued last", kShovel, {kActionDig, kActionPick}, kCan, kShovel, kCan, true},
        {"... which is not the shovel", kShovel, {kActionDig, kActionPick}, kCan, kShovel, kShovel, false},
        {"a dig queued last", kCan, {kActionPick, kActionDig}, 0, kShovel, kShovel, true},
        {"goods fetched last", kBag, {kActionTakeGoods}, 0, kBag, kBag, false},
    };
    CGuiPointerLink link;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        for (int32_t code : c.codes) {
            auto* record = new CActionRecord;
            record->code = code;
            queue->records.push_back(record);
        }
        queue->targetDesc = {1, c.queueTarget, 0, -1, -1};
        queue->carriedDesc = {1, c.queueCarried, 0, -1, -1};
        worldtest::TestItem tool(1, c.inHand, 0);
        CItem* held = c.inHand ? &tool : nullptr;
        EXPECT_EQ(CGUIActionManager::IsCellInGardenerAction(held, c.asked), c.answer);
        EXPECT_EQ(link.IsCellInGardenerAction(held, c.asked), c.answer);
        queue->ClearRecords();
    }
}

}  // namespace

namespace {

// The can over a grown plant: the mark says what a click would do with the
// water the can holds once the queue has run (a refill queued ahead counts,
// waterings queued ahead use it up), whatever lies in the plant's tile; a
// dead plant takes none.
TEST_F(Hover, TheCanOverAPlantCountsTheWaterQueuedAhead) {
    CItemPlant::InstallHooks();
    auto* plant = new CItemPlant(20, 80);
    plant->classCode = CItem::kPlant;
    garden->grid.GetCell(20, 21)->SetItem(plant, 1);
    const Occupant daisy{2, 20, 80, 40}, litter{5, 0, 0, 20};
    const struct {
        const char* name;
        int32_t now, after;  // the can's water for the running order, and once the queue has run
        bool dead, litterInTile;
        int32_t mark;
    } cases[] = {
        {"a refill queued ahead", 0, 15, false, false, 3},
        {"the water used up by the waterings queued ahead", 5, 0, false, false, 1},
        {"a dead plant", 15, 15, true, false, 1},
        {"litter lying in the plant's tile", 15, 15, false, true, 3},
    };
    worldtest::TestItem can(1, 19, 0);
    can.state = 1;
    gardenerLink.carried = &can;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t x = 20; x <= 21; ++x)
            for (int32_t y = 20; y <= 21; ++y) Put(x, y, daisy);
        if (c.litterInTile) Put(21, 20, litter);
        plant->dead = c.dead;
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        auto* running = new CActionRecord;
        running->code = kActionRefill;
        running->carriedDesc = {1, 19, 0, c.now, 15};
        queue->records.push_back(running);
        queue->currentRecord = running;
        queue->carriedDesc = {1, 19, 0, c.after, 15};
        hud->m_hoverVerdict = 1;
        hud->UpdateHover(TVec2(410, 410), garden->grid.GetCell(0, 0), gardener);
        EXPECT_EQ(hud->m_hoverVerdict, c.mark);
        queue->ClearRecords();
        queue->currentRecord = nullptr;
    }
    gardenerLink.carried = nullptr;
    items::ClearLayer(*garden->grid.GetCell(20, 21), 0, true);
    CPlantHooks::Get() = CPlantHooks();
}

// In the tutorial's watering step the can's mark over a seed the step does
// not take yet shows the refusal (the click there is answered "Not yet!"),
// over the seed it waits for the watering; the gardener's queue keeps the
// can's own classification. Before, both seeds showed the watering mark,
// and the click on the other seed was refused or watered the marked one.
TEST_F(Hover, InTheTutorialTheMarkOverASeedNotTakenYetShowsTheRefusal) {
    CItemPlant::InstallHooks();
    CTutorialRun::Reset();
    const Occupant daisy{2, 20, 80, 40};
    for (int32_t x = 20; x <= 23; ++x)
        for (int32_t y = 20; y <= 21; ++y) Put(x, y, daisy);
    worldtest::TestItem can(1, 19, 0);
    can.state = 1;
    gardenerLink.carried = &can;
    garden->tutorial.on = true;
    garden->SetTutorialStep("WaterFourSeeds");
    garden->tutorial.required = 4;
    garden->tutorial.count = 1;
    garden->tutorial.cell = garden->grid.GetCell(20, 20);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const struct {
        const char* name;
        float x;
        const char* look;
    } cases[] = {{"the seed the step waits for", 410, "PositiveNoQuest"}, {"another seed", 450, "Negative"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* running = new CActionRecord;
        running->code = kActionRefill;
        running->carriedDesc = {1, 19, 0, 0, 15};
        queue->records.push_back(running);
        queue->currentRecord = running;
        queue->carriedDesc = {1, 19, 0, 15, 15};
        hud->m_hoverVerdict = 1;
        hud->UpdateHover(TVec2(c.x, 410), garden->grid.GetCell(0, 0), gardener);
        EXPECT_EQ(hud->m_hoverVerdict, 3);
        EXPECT_EQ(queue->digMode, 3);
        ASSERT_NE(hud->m_selectionSprite, nullptr);
        EXPECT_TRUE(hud->m_selectionSprite->IsVisible());
        EXPECT_STREQ(hud->m_selectionSprite->GetAnimation().CStr(), c.look);
        queue->ClearRecords();
        queue->currentRecord = nullptr;
    }
    garden->tutorial.on = false;
    CTutorialRun::Reset();
    gardenerLink.carried = nullptr;
    CPlantHooks::Get() = CPlantHooks();
}

// Litter dropped on a flower's own cell lies on the flower, and the cell's
// record names the flower. With the bag the mark is the litter's: at once
// while the bag has room (before, none: a click there was refused), small,
// on the litter's cell, its glow lit; with a full bag none.
TEST_F(Hover, TheBagMarksLitterLyingOnAPlant) {
    const Occupant daisy{2, 20, 80, 40};
    for (int32_t x = 20; x <= 21; ++x)
        for (int32_t y = 20; y <= 21; ++y) Put(x, y, daisy);
    worldtest::TestItem paper(5, 50, 0);
    garden->grid.GetCell(20, 21)->SetItem(&paper, 2);
    worldtest::TestItem bag(1, 16, 0);
    gardenerLink.carried = &bag;
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full bag" : "a bag with room");
        bag.state = full ? 1 : 0;
        hud->m_hoverVerdict = 1;
        hud->UpdateHover(TVec2(410, 430), garden->grid.GetCell(0, 0), gardener);
        EXPECT_EQ(hud->m_hoverVerdict, full ? 1 : 3);
        ASSERT_NE(hud->m_selectionSprite, nullptr);
        EXPECT_EQ(hud->m_selectionSprite->IsVisible(), !full);
        if (!full) {
            EXPECT_EQ(hud->m_selectionSprite, hud->m_selectSprites[0]);
            EXPECT_EQ(hud->m_selectionSprite->GetPosition(), TVec2(410, 430));
            EXPECT_EQ(hud->m_hoveredItem, &paper);
        }
    }
    hud->HideHoverMark();
    gardenerLink.carried = nullptr;
    garden->grid.GetCell(20, 21)->item2 = nullptr;
}

}  // namespace
