// The lake: its animals, the outline chosen from the hand and the
// gardener's tree sprout, and its release.
#include <gtest/gtest.h>

#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CLakeManager.h"
#include "tests/game/world/fakes/FakeLinks.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

// This empty gardener type gives the test a real object to put into state.gardener.
struct Gardener : CGardenerBase {};

class Lake : public worldtest::ItemsFixture {
protected:
    // makeAnimals is set before Install, so the lake created by CLakeManager::Instance later gets
    // its animals from the fake link.
    Lake() {
        animals.makeAnimals = true;
        animals.Install();
        hud.Install();
        gardener.Install();
    }
    // Both managers are singletons. Releasing them here keeps one test's lake and action queue
    // from reaching the next test.
    ~Lake() override {
        CLakeManager::Release();
        CPlayerActionManager::Release();
    }
    worldtest::FakeAnimalLink animals;
    worldtest::FakeHudLink hud;
    worldtest::FakeGardenerLink gardener;
};

TEST_F(Lake, AnimalsLiveAtTheirHomes) {
    CLakeManager* lake = CLakeManager::Instance();
    // Creating the lake asks the link for three animals, of kinds 3, 4 and 4, in that order.
    EXPECT_EQ(animals.calls, (std::vector<std::string>{"CreateAnimal(3)", "CreateAnimal(4)", "CreateAnimal(4)"}));
    ASSERT_EQ(lake->animals.size(), 3u);
    EXPECT_EQ(lake->animals[0]->home, Cell(34, 47));
    EXPECT_EQ(lake->animals[2]->home, Cell(38, 24));
    // Overlay 5 is still null before CreateSprites runs.
    EXPECT_EQ(lake->overlays[5], nullptr);
    lake->CreateSprites();
    EXPECT_EQ(lake->overlays[1]->GetAnimation(), TString("NegativeDrag"));
    EXPECT_EQ(lake->overlays[4]->GetPosition(), TVec2(820.0f, 760.0f));
    animals.calls.clear();
    lake->Update();
    EXPECT_EQ(animals.calls, (std::vector<std::string>{"Update", "Update", "Update"}));

    // Released twice: the second only clears the singleton.
    CLakeManager::Release();
    EXPECT_EQ(animals.deletions, 3);
    CLakeManager::Release();
    EXPECT_EQ(animals.deletions, 3);
}

TEST_F(Lake, OutlineByHandAndSprout) {
    Quel::AnimatedSprite* handSprite = Quel::AnimatedSprite::Create("anim/none", 0);
    worldtest::TestItem held(3, 30, 53);
    struct Case {
        bool sprite, item;
        int32_t size;
        const char* name;
        bool blocked;
        int32_t overlay;
    } cases[] = {
        {false, false, 0, "", false, 0},           {true, true, 20, "trashcan", false, 1},
        {true, true, 20, "trashcan", true, 3},     {true, true, 20, "recyclingcan", false, 2},
        {true, true, 20, "recyclingcan", true, 4}, {true, true, 80, "irrigation", true, 3},
        {true, false, 20, "trashcan", false, 0},  // a purchase: no held item
    };
    // ChooseOverlayFor maps the hand to an overlay index. An empty hand gives 0. A trashcan gives
    // 1, or 3 when blocked, and a recyclingcan gives 2, or 4 when blocked. A blocked 80-cell
    // irrigation gives 3. A kind with no held item gives 0.
    for (const Case& c : cases) {
        CHand hand;
        hand.kind = c.sprite ? c.name : "";
        hand.item = c.item ? &held : nullptr;
        hand.footprint = c.size;
        held.placementBlocked = c.blocked;
        EXPECT_EQ(CLakeManager::ChooseOverlayFor(hand), c.overlay) << c.name << " " << c.blocked;
    }
    delete handSprite;

    // Nothing in hand: the outline shows while the gardener handles a sprout.
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    struct Record {
        int32_t code, targetCategory, carriedCategory, quantity, overlay;
    } records[] = {{3, 13, 0, -1, 5}, {3, 12, 13, 1, 0}, {10, 0, 13, 1, 5}, {10, 0, 13, 0, 0}, {7, 0, 13, 1, 0}};
    // Each record becomes the queue's only and current entry. Code 3 aimed at category 13 with
    // quantity -1 gives overlay 5, as does code 10 carrying category 13 with quantity 1. The other
    // rows give 0.
    for (const Record& r : records) {
        auto* record = new CActionRecord;
        record->code = r.code;
        record->targetDesc.category = r.targetCategory;
        record->carriedDesc.category = r.carriedCategory;
        record->carriedDesc.value1 = r.quantity;
        queue->records.push_back(record);
        queue->currentIndex = 0;
        EXPECT_EQ(CLakeManager::ChooseOverlay(), r.overlay) << r.code;
        // The record is freed and the queue cleared before the next case, so the queue never holds
        // a freed pointer.
        delete record;
        queue->records.clear();
    }
    worldtest::TestItem sprout(1, 13, 0);
    Gardener him;
    // With no record queued, a gardener carrying a category-13 item gives overlay 5 and an
    // empty-handed one gives 0. state.gardener is reset afterwards because him lives only in this
    // scope.
    state.gardener = &him;
    gardener.carried = &sprout;
    EXPECT_EQ(CLakeManager::ChooseOverlay(), 5);
    gardener.carried = nullptr;
    EXPECT_EQ(CLakeManager::ChooseOverlay(), 0);
    state.gardener = nullptr;
}

}  // namespace
