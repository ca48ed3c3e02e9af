// The gardener's work in a real garden screen: the screen's tick drives the
// queue, the states and the items' own updates, as in the game.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/inhabitants/gardener/CGardener.h"
#include "game/inhabitants/gardener/CGardenerStatesLink.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/fakes/QueuedToolCommand.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

// The gardener with a clip that runs until the test ends it.
class ClipPlayer : public CPlayer {
public:
    bool IsClipFinished(Quel::AnimatedSprite* sprite) override { return sprite != bodySprite || !clipRunning; }
    bool clipRunning = true;
};

// The gardener link making that gardener.
class ClipGardener : public CGardener {
public:
    CGardenerBase* CreatePlayer() override { return new ClipPlayer(); }
};

// The plants' hooks (the factory makes sown flowers) for one test.
struct PlantHooks {
    PlantHooks() { CItemPlant::InstallHooks(); }
    ~PlantHooks() { CPlantHooks::Get() = CPlantHooks(); }
};

class GardenerScreenTest : public worldtest::GameWindowFixture {
protected:
    // The screen of the fixture, with the real gardener in place of the fake.
    void SetUp() override {
        ShellFixture::SetUp();
        for (worldtest::CallLog* fake : std::initializer_list<worldtest::CallLog*>{&visitors, &animals, &hud})
            fake->shared = &log;
        visitors.Install();
        animals.Install();
        hud.Install();
        hud.pointer.hoverMarkerVisible = true;
        CGardenerLink::Set(&link);
        CGardenerStateLink::Set(&CGardenerStatesLink::Get());
        window = OpenScreen();
        window->tutorial.on = false;
        player = dynamic_cast<ClipPlayer*>(window->gardener);
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        link.Reset();
        CGardenerLink::Set(nullptr);
        CGardenerStateLink::Set(nullptr);
    }
    // Ticks the screen, the clock one frame on each time, until the test holds
    // (at most n ticks).
    template <typename Test>
    bool TickUntil(Test done, int n = 3000) {
        for (int i = 0; i < n && !done(); ++i) {
            clock += 16;
            Clock(clock);
            Tick();
        }
        return done();
    }
    void Ticks(int n) {
        TickUntil([] { return false; }, n);
    }
    // A freshly dug hole on the tile at (x, y), in the garden as a dig
    // leaves it; answers its cell.
    CMapCell* DigHole(int32_t x, int32_t y) {
        CMapCell* bed = window->grid.GetCell(x, y);
        window->grid.selectedCell = bed;
        CGameLogic::Instance()->CreateItem(CItem::kHole, 200, bed, 0);
        if (CItem* hole = bed->GetItem(0)) {
            hole->OccupyCells(bed->row, bed->column, window->grid.cells);
            hole->CreateSprites(bed);
        }
        return bed;
    }
    // The point of a click on the cell (x, y).
    static TPoint At(int32_t x, int32_t y) { return TPoint{x * 20 + 5, y * 20 + 5}; }
    // A tool of the category put into the gardener's hands, in place of what
    // he held.
    CItemTool* Hold(int32_t category, int32_t quantity, int32_t capacity, int32_t id = 0) {
        auto* tool = new CItemTool(category, id);
        tool->classCode = CItem::kTool;
        tool->quantity = quantity;
        tool->capacity = capacity;
        tool->state = quantity == capacity ? CItemTool::kFull : CItemTool::kEmpty;
        delete player->carriedItem;
        player->carriedItem = tool;
        return tool;
    }
    // The queue carried out, each dig-or-drop question answered with "dig".
    bool RunQueue() {
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        CChooseDigDrop* choice = CChooseDigDrop::Instance();
        return TickUntil(
            [&] {
                if (queue->state == choice && choice->open) CGardenerStatesLink::Get().StateDig();
                return queue->state == nullptr;
            },
            20000);
    }
    // How often the warning was shown.
    int64_t Warnings(const char* key) const {
        return std::count(hud.calls.begin(), hud.calls.end(), std::string("SetWarningKey(") + key + ")");
    }

    // The tutorial's bed of four holes dug and sown as the tutorial leaves
    // it, by clicks of the gardener holding a packet of daisy seeds (he
    // keeps it, one seed left); answers the packet, or null when the
    // sowing did not end.
    CItemTool* SowTheTutorialBed() {
        for (const auto& b : kTutorialBed) DigHole(b[0], b[1]);
        auto* seeds = new CItemTool(CItemTool::kSeeds, 25);
        seeds->classCode = CItem::kTool;
        seeds->quantity = seeds->capacity = 5;
        player->carriedItem = seeds;
        for (const auto& b : kTutorialBed) window->OnClick(TPoint{b[0] * 20 + 5, b[1] * 20 + 5});
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        return TickUntil([&] { return queue->state == nullptr && queue->GetActionCount() == 0; }, 20000) ? seeds
                                                                                                         : nullptr;
    }
    static constexpr int32_t kTutorialBed[4][2] = {{22, 16}, {24, 16}, {22, 18}, {24, 18}};

    ClipGardener link;
    ClipPlayer* player = nullptr;
    int32_t clock = 0;
};

// A new garden: where the gardener first stands, his picture hides none of
// the tools laid out for him (a brick behind him would seem to appear from
// nowhere once he walks off).
TEST_F(GardenerScreenTest, InANewGardenTheGardenerHidesNoneOfTheTools) {
    ASSERT_NE(player, nullptr);
    if (window->grid.groundTools.empty()) save::NewGarden(*window);
    ASSERT_EQ(window->grid.groundTools.size(), 5u);
    Ticks(2);
    const TRect him = player->bodySprite->GetBounds(nullptr);
    ASSERT_LT(him.left, him.right);
    for (const CItem* tool : window->grid.groundTools) {
        ASSERT_NE(tool->sprite, nullptr);
        const TRect r = tool->sprite->GetBounds(nullptr);
        const bool overlap = r.left < him.right && him.left < r.right && r.top < him.bottom && him.top < r.bottom;
        EXPECT_FALSE(overlap) << "category " << tool->category << " at " << r.left << "," << r.top << " - " << r.right
                              << "," << r.bottom << " behind the gardener at " << him.left << "," << him.top << " - "
                              << him.right << "," << him.bottom;
    }
}

TEST_F(GardenerScreenTest, ShovelDigThroughTheChoiceLeavesAHoleInTheGarden) {
    ASSERT_NE(player, nullptr);
    auto* shovel = new CItemTool(11, 0);
    shovel->classCode = CItem::kTool;
    player->carriedItem = shovel;
    CMapCell* cell = window->grid.GetCell(30, 30);
    ASSERT_EQ(cell->GetItem(0), nullptr);

    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    queue->clickPos = TVec2(610, 610);
    queue->targetCell = cell;
    worldtest::QueueToolCommand(*window, window->grid.cells);
    ASSERT_EQ(queue->GetActionCount(), 1);
    // He stands where he works (the walk is not what this test is about).
    const CActionRecord* record = queue->records[0];
    const TVec2 at = CActionWait::WorkPoint(record->clickPos, record->approachMode, record->targetDesc.id);
    player->SetSpritePosition(at);
    player->position = at;
    CChooseDigDrop* choice = CChooseDigDrop::Instance();
    ASSERT_TRUE(TickUntil([&] { return queue->state == choice && choice->open; }));

    CGardenerStatesLink::Get().StateDig();
    ASSERT_TRUE(TickUntil([&] { return queue->state == CActionDig::Instance(); }));
    // The hole is there while he digs, and stays once he is done.
    Ticks(5);
    EXPECT_EQ(cell->occClass, CMapCell::kHole);
    player->clipRunning = false;
    ASSERT_TRUE(TickUntil([&] { return queue->state == nullptr; }));
    Ticks(20);
    CItem* hole = cell->GetItem(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->classCode, CItem::kHole);
    EXPECT_EQ(hole->category, 200);
    EXPECT_EQ(cell->occClass, CMapCell::kHole);
    EXPECT_NE(std::find(window->grid.items.begin(), window->grid.items.end(), hole), window->grid.items.end());
    EXPECT_EQ(player->carriedItem, shovel);
}

// In the tutorial a quick player clicks the seed packet and, while the
// gardener still fetches it, the first hole: that click is kept and carried
// out once he has the packet (before, it was dropped and he stood with the
// packet). A second click on the packet itself is no order for later.
TEST_F(GardenerScreenTest, TheTutorialKeepsTheClickMadeWhileTheToolIsFetched) {
    ASSERT_NE(player, nullptr);
    CTutorialRun::Reset();
    const PlantHooks hooks;
    // The tutorial's first bed, dug: a hole on the tile at (22, 16).
    CMapCell* bed = DigHole(22, 16);
    ASSERT_NE(bed->GetItem(0), nullptr);
    window->tutorial.on = true;
    window->SetTutorialStep("SeedFourHoles");
    window->tutorial.count = 1;
    window->tutorial.required = 5;
    window->SetTutorialTarget(window->grid.GetCell(18, 18));  // the seed packet of a new garden
    CTutorialRun::Instance().lastShownStep = TString("SeedFourHoles");
    player->clipRunning = false;
    const auto at = [](int32_t x, int32_t y) { return TPoint{x * 20 + 5, y * 20 + 5}; };

    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    window->OnClick(at(18, 18));
    ASSERT_EQ(queue->GetActionCount(), 1);
    window->OnClick(at(18, 18));
    Ticks(3);
    ASSERT_EQ(queue->currentRecord ? queue->currentRecord->code : 0, kActionPick) << "he is on his way";
    window->OnClick(at(22, 16));
    EXPECT_EQ(queue->GetActionCount(), 1) << "the hole waits for the packet";

    ASSERT_TRUE(TickUntil([&] {
        const CItem* top = bed->GetItem(0);
        return top && top->classCode == CItem::kPlant;
    })) << "the kept click sows the hole";
    ASSERT_TRUE(TickUntil([&] { return queue->state == nullptr; }));
    EXPECT_EQ(window->tutorial.count, 3);
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(NoActionYet)"), 0);
    window->tutorial.on = false;
}

// A quick player clicks the step's targets one after the other while the
// gardener still carries out the first (0.15 s apart, faster than he
// walks): each click is kept and carried out in its turn, none is refused
// or lost. Before, only one click made while a tool was fetched was kept:
// a second hole clicked while he dug the first was ignored, and of four
// holes clicked after the seed packet only the last was kept (and refused).
// A click off the targets in the run is answered with a warning in its turn.
TEST_F(GardenerScreenTest, TheTutorialCarriesOutAQuickRunOfClicksInOrder) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    const auto at = [](int32_t x, int32_t y) { return TPoint{x * 20 + 5, y * 20 + 5}; };
    const int32_t bed[5][2] = {{22, 16}, {24, 16}, {22, 18}, {24, 18}, {30, 30}};
    const auto holds = [&](int32_t i, int32_t classCode) {
        const CItem* top = window->grid.GetCell(bed[i][0], bed[i][1])->GetItem(0);
        return top && top->classCode == classCode;
    };
    const struct {
        const char* step;
        int32_t required;
        TPoint first;       // the step's target at count 1
        int32_t beds[4];    // the beds clicked next, in order (-1: none, 4: the lawn)
        int32_t classCode;  // what each clicked bed holds at the end
        const char* after;  // the step the tutorial reaches
        int32_t warnings;   // warnings shown
    } cases[] = {
        {"DigThreeHoles", 3, at(24, 16), {2, 4, 3, -1}, CItem::kHole, "SeedFourHoles", 1},
        {"SeedFourHoles", 5, at(18, 18), {0, 1, 2, 3}, CItem::kPlant, "RefillWateringCan", 0},
    };
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    DigHole(22, 16);  // the tutorial's first hole
    auto* shovel = new CItemTool(CItemTool::kShovel, 0);
    shovel->classCode = CItem::kTool;
    player->carriedItem = shovel;
    CChooseDigDrop* choice = CChooseDigDrop::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        CTutorialRun::Reset();
        hud.calls.clear();
        window->tutorial.on = true;
        window->SetTutorialStep(c.step);
        window->tutorial.count = 1;
        window->tutorial.required = c.required;
        window->SetTutorialTarget(window->grid.GetCell(c.first.x / 20, c.first.y / 20));
        CTutorialRun::Instance().lastShownStep = TString(c.step);
        window->OnClick(c.first);
        ASSERT_EQ(queue->GetActionCount(), 1);
        for (int32_t i : c.beds) {
            if (i < 0) continue;
            Ticks(9);  // 0.15 s
            window->OnClick(at(bed[i][0], bed[i][1]));
        }
        // The player answers each dig-or-drop question with "dig".
        ASSERT_TRUE(TickUntil(
            [&] {
                if (queue->state == choice && choice->open) CGardenerStatesLink::Get().StateDig();
                return std::strcmp(window->tutorial.step.CStr(), c.after) == 0 && queue->state == nullptr;
            },
            20000))
            << "step " << window->tutorial.step.CStr() << ", action " << window->tutorial.count;
        for (int32_t i : c.beds)
            if (i >= 0 && i < 4) {
                EXPECT_TRUE(holds(i, c.classCode)) << bed[i][0] << "," << bed[i][1];
            }
        EXPECT_EQ(std::count_if(hud.calls.begin(), hud.calls.end(),
                                [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; }),
                  c.warnings);
    }
    window->tutorial.on = false;
}

// The tutorial's watering step once the four seedlings have grown: the
// front plant's thirst balloon floats over the marked tile above. Where no
// picture is drawn (this garden draws none) the marked tile's own plant
// takes the click, not the balloon's rectangle: the ring stays on its
// place, and a click on its centre waters the marked plant (before, the
// balloon's rectangle took the click, and the ring had to move up; before
// that, the ring's click answered "Not yet!"). The next seed's ring, at
// once, likewise.
TEST_F(GardenerScreenTest, AClickOnTheRingsCentreWatersTheMarkedGrownSeedling) {
    ASSERT_NE(player, nullptr);
    CTutorialRun::Reset();
    const PlantHooks hooks;
    // Thirsty grown daisies, their balloons where the shipped pictures put
    // them (the tests' pictures are smaller): over the centre of the tile
    // above.
    const auto daisy = [&](int32_t x, int32_t y) {
        CItemPlant* plant = worldtest::GrownDaisy(*window, x, y);
        plant->thirsty = true;
        plant->PlaceWaterBalloon();
        const TVec2 balloon = plant->waterBalloon->GetPosition();
        plant->waterBalloon->SetPositionXY(balloon.x, balloon.y + 15.0f);
        return plant;
    };
    daisy(22, 16);
    daisy(24, 16);
    const CItemPlant* front = daisy(22, 18);
    daisy(24, 18);
    auto* can = new CItemTool(CItemTool::kWateringCan, 0);
    can->quantity = can->capacity = 15;
    can->state = CItemTool::kFull;
    player->carriedItem = can;
    window->tutorial.on = true;
    window->SetTutorialStep("WaterFourSeeds");
    window->SetTutorialTarget(window->grid.GetCell(22, 16));
    window->ShowTutorialStep(TString("WaterFourSeeds"));
    CTutorialRun::Instance().lastShownStep = TString("WaterFourSeeds");
    CMapCell* marked = window->grid.GetCell(22, 17);
    ASSERT_EQ(hud.markers.pointEffectAt.x, 460.0f);
    const TRect balloon = front->waterBalloon->GetBounds(nullptr);
    ASSERT_TRUE(balloon.left <= 460 && balloon.right >= 460 && balloon.top <= 345 && balloon.bottom >= 345)
        << "the front plant's balloon floats over the ring's place";

    Ticks(1);
    const TVec2 ring = hud.markers.pointEffectAt;
    EXPECT_EQ(ring, TVec2(460, 345)) << "the ring stays";
    EXPECT_EQ(window->WaterTargetAt(int32_t(ring.x), int32_t(ring.y)), marked);
    EXPECT_EQ(hud.markers.arrowAt.y - ring.y, -5.0f) << "the arrow goes with the ring";
    hud.calls.clear();
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    window->OnClick(TPoint{int32_t(ring.x), int32_t(ring.y)});
    ASSERT_EQ(queue->GetActionCount(), 1);
    EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
    EXPECT_EQ(queue->records.back()->cell, marked);
    // The next seed's ring at once, at its first place, under the front
    // plant's balloon too: the tap waters the seed of the ring.
    CMapCell* next = window->grid.GetCell(24, 17);
    ASSERT_EQ(hud.markers.pointEffectAt, TVec2(500, 345));
    EXPECT_EQ(window->WaterTargetAt(500, 345), next);
    window->OnClick(TPoint{500, 345});
    ASSERT_EQ(queue->GetActionCount(), 2);
    EXPECT_EQ(queue->records.back()->cell, next);
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(NoActionYet)"), 0);
    CPlayerActionManager::Release();
    player->carriedItem = nullptr;
    delete can;
    window->tutorial.on = false;
}

// A freshly dug hole with a tool lying in it (a bought packet put down
// there, then picked up, leaves the gardener's tool there in its stead):
// seeds of each kind, a sprout or bricks clicked on it are refused with
// what to do: put them down first, and take the tool away with free hands.
// Before, the click picked the lying tool up and laid what he carried into
// the hole, and the next click swapped them back: nothing was ever sown
// there.
TEST_F(GardenerScreenTest, AHoleWithAToolInItRefusesSeedsWithItsReason) {
    ASSERT_NE(player, nullptr);
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CMapCell* bed = DigHole(24, 20);
    ASSERT_NE(bed->GetItem(0), nullptr);
    window->PlaceItem(20, 24, CItem::kTool, CItemTool::kShovel, 0, 0);
    CItem* shovel = bed->GetItem(0);
    ASSERT_TRUE(shovel && shovel->classCode == CItem::kTool);
    queue->MarkCell(24, 20, 1, 1);
    const struct {
        const char* what;
        int32_t category, id;
    } cases[] = {
        {"grass seeds", 12, 21},   {"daisy seeds", 12, 25}, {"bush seeds", 12, 22},
        {"an elm sprout", 13, 33}, {"bricks", 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* carried = new CItemTool(c.category, c.id);
        carried->classCode = CItem::kTool;
        carried->quantity = carried->capacity = 5;
        delete player->carriedItem;
        player->carriedItem = carried;
        hud.calls.clear();
        window->OnClick(TPoint{24 * 20 + 5, 20 * 20 + 5});
        EXPECT_EQ(queue->GetActionCount(), 0) << "no swap is queued";
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(PutDownFirst)"), 1);
        Ticks(20);
        EXPECT_EQ(player->carriedItem, carried);
        EXPECT_EQ(bed->GetItem(0), shovel);
        hud.messages.warningShown = false;
    }
}

// The tutorial's four seeds watered by a quick hand: four taps on the
// rings' places, with no update of the garden between them or one: each
// tap is an order at once with its arrow, and every seed is watered. Before,
// only the first tap gave an order; the others were kept and then judged
// against targets that had moved on ("Not yet!").
TEST_F(GardenerScreenTest, FourQuickTapsWaterTheTutorialsFourSeeds) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const auto& beds = kTutorialBed;
    CItemTool* seeds = SowTheTutorialBed();
    ASSERT_NE(seeds, nullptr);
    for (const auto& b : beds) {
        const CItem* top = window->grid.GetCell(b[0], b[1])->GetItem(0);
        ASSERT_TRUE(top && top->classCode == CItem::kPlant) << b[0] << "," << b[1];
    }
    ASSERT_EQ(player->carriedItem, seeds) << "one seed is left";
    delete seeds;
    auto* can = new CItemTool(CItemTool::kWateringCan, 0);
    can->classCode = CItem::kTool;
    player->carriedItem = can;
    const TPoint rings[4] = {{460, 345}, {500, 345}, {460, 380}, {500, 380}};
    for (int32_t ticksBetween : {0, 1}) {
        SCOPED_TRACE(ticksBetween);
        CTutorialRun::Reset();
        can->quantity = can->capacity = 15;
        can->state = CItemTool::kFull;
        window->tutorial.on = true;
        window->SetTutorialStep("WaterFourSeeds");
        window->tutorial.required = 4;
        window->SetTutorialTarget(window->grid.GetCell(22, 16));
        window->ShowTutorialStep(TString("WaterFourSeeds"));
        CTutorialRun::Instance().lastShownStep = TString("WaterFourSeeds");
        hud.calls.clear();
        for (const TPoint& ring : rings) {
            window->OnClick(ring);
            Ticks(ticksBetween);
        }
        EXPECT_EQ(queue->GetActionCount(), 4);
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "CreateArrow"), 4) << "each order with its arrow";
        std::vector<const CMapCell*> watered;
        for (const CActionRecord* record : queue->records) {
            EXPECT_EQ(record->code, kActionWaterPlant);
            watered.push_back(record->cell);
        }
        for (size_t i = 0; i < watered.size(); ++i)
            for (size_t k = i + 1; k < watered.size(); ++k) EXPECT_NE(watered[i], watered[k]) << "one order a seed";
        ASSERT_TRUE(TickUntil(
            [&] { return std::strcmp(window->tutorial.step.CStr(), "BuySprout") == 0 && queue->state == nullptr; },
            20000))
            << "step " << window->tutorial.step.CStr() << ", action " << window->tutorial.count;
        EXPECT_EQ(can->quantity, 11) << "four waterings poured";
        EXPECT_EQ(std::count_if(hud.calls.begin(), hud.calls.end(),
                                [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; }),
                  0);
    }
    window->tutorial.on = false;
}

// The tutorial's refill by a quick hand, 0.3 s between taps: the can, the
// well while the gardener still fetches the can, then the four seeds. The
// well and the seeds show the hover mark under the pointer (they take an
// order only under it), and between the taps the pointer crosses the lawn,
// where none shows. The kept well tap fills the can and the seed taps,
// kept behind it, water the four seeds. Before, the kept tap was judged by
// the mark where the pointer rested: the well answered "Nothing to do
// there." and the gardener stood by the tools with the empty can.
TEST_F(GardenerScreenTest, TheWellTappedWhileTheCanIsFetchedFillsItForTheSeedTaps) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    if (window->grid.groundTools.empty()) save::NewGarden(*window);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    ASSERT_NE(SowTheTutorialBed(), nullptr);
    // The mark shows over the well's picture and over the bed.
    hud.pointer.hoverAt = [](const TVec2& p) {
        const bool well = p.x >= 160 && p.x < 200 && p.y >= 380 && p.y < 440;
        const bool bed = p.x >= 440 && p.x < 520 && p.y >= 320 && p.y < 400;
        return well || bed;
    };
    CTutorialRun::Reset();
    window->tutorial.on = true;
    window->SetTutorialStep("RefillWateringCan");
    window->tutorial.count = 1;
    window->tutorial.required = 2;
    window->SetTutorialTarget(window->grid.GetCell(16, 18));
    window->ShowTutorialStep(TString("RefillWateringCan"));
    CTutorialRun::Instance().lastShownStep = TString("RefillWateringCan");
    hud.calls.clear();
    const TPoint can{328, 366}, well{180, 402};
    const TPoint taps[] = {can, well, {459, 341}, {500, 341}, {459, 380}, {500, 380}};
    for (const TPoint& tap : taps) {
        window->OnClick(tap);
        if (tap.x == can.x) {
            ASSERT_EQ(queue->GetActionCount(), 1) << "the can is fetched";
        }
        if (tap.x == well.x) {
            ASSERT_EQ(queue->GetActionCount(), 1) << "the well waits for the can";
        }
        // The pointer moves on over the lawn, where no mark shows.
        window->pointer.world = TVec2(300, 500);
        hud.pointer.hoverMarkerVisible = false;
        Ticks(19);
    }
    ASSERT_TRUE(TickUntil(
        [&] { return std::strcmp(window->tutorial.step.CStr(), "BuySprout") == 0 && queue->state == nullptr; }, 20000))
        << "step " << window->tutorial.step.CStr() << ", action " << window->tutorial.count;
    const auto* held = dynamic_cast<const CItemTool*>(player->carriedItem);
    ASSERT_TRUE(held && held->category == CItemTool::kWateringCan);
    EXPECT_EQ(held->quantity, held->capacity - 4) << "filled, then four waterings poured";
    EXPECT_TRUE(CTutorialRun::Instance().keptClicks.empty());
    EXPECT_EQ(std::count_if(hud.calls.begin(), hud.calls.end(),
                            [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; }),
              0);
    window->tutorial.on = false;
}

// A quick hand, 0.3 s between taps: the step's tool, then its targets while
// the gardener still fetches the tool (those taps are kept), and the next
// tap in the very frame after the fetch ended, before the update that
// gives the kept taps back. That tap waits behind them and every target is
// carried out in turn. Before, it was judged at once, ahead of them,
// against the first target and refused ("Not yet!", or "The watering can
// is empty" for a seed), and the tap after it, given on a target it no
// longer matched, too: the tutorial stopped with two holes unsown or two
// seeds unwatered and the gardener idle.
TEST_F(GardenerScreenTest, ATapInTheFrameAfterTheFetchEndedWaitsBehindTheKeptTaps) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    if (window->grid.groundTools.empty()) save::NewGarden(*window);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const struct {
        const char* step;
        int32_t required;
        int32_t count;         // the step's action the tool is
        int32_t toolX, toolY;  // the tool's cell, that action's target
        TPoint taps[6];        // the tool, then the targets, in order
        int32_t duringFetch;   // taps after the tool's made while he fetches it
        const char* after;     // the step the tutorial reaches
    } cases[] = {
        {"SeedFourHoles",
         5,
         1,
         18,
         18,
         {{370, 366}, {459, 341}, {500, 341}, {459, 380}, {500, 380}},
         1,
         "RefillWateringCan"},
        {"RefillWateringCan",
         2,
         1,
         16,
         18,
         {{328, 366}, {180, 402}, {459, 341}, {500, 341}, {459, 380}, {500, 380}},
         2,
         "BuySprout"},
        // The path's ground cleared, the shovel in hand: the bricks, then
        // the five cleared cells from the top.
        {"BuildRoad",
         12,
         7,
         20,
         17,
         {{410, 350}, {539, 223}, {539, 263}, {539, 305}, {539, 344}, {539, 383}},
         2,
         "UseDrag"},
    };
    // The steps in the tutorial's order: the first sows the bed the second
    // waters.
    for (const auto& b : kTutorialBed) DigHole(b[0], b[1]);
    for (int32_t y = 10; y <= 18; y += 2) DigHole(26, y);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        CTutorialRun::Reset();
        window->tutorial.on = true;
        window->SetTutorialStep(c.step);
        window->tutorial.required = c.required;
        window->ShowTutorialStep(TString(c.step));
        window->tutorial.count = c.count;
        window->SetTutorialTarget(window->grid.GetCell(c.toolX, c.toolY));
        CTutorialRun::Instance().lastShownStep = TString(c.step);
        if (c.count > 1) {
            // He stands by the last cell he cleared.
            Hold(CItemTool::kShovel, 0, 0);
            player->SetSpritePosition(garden::CellCentre(27, 19));
            player->position = player->GetSpritePosition();
        }
        hud.calls.clear();
        window->OnClick(c.taps[0]);
        ASSERT_EQ(queue->GetActionCount(), 1) << "the tool is fetched";
        int32_t next = 1;
        for (; next <= c.duringFetch; ++next) {
            Ticks(19);
            ASSERT_EQ(window->tutorial.count, c.count) << "still fetching at tap " << next;
            window->OnClick(c.taps[next]);
        }
        // The update in which he takes the tool moves the tutorial on; the
        // next tap comes before the following update.
        ASSERT_TRUE(TickUntil([&] { return window->tutorial.count == c.count + 1; }));
        window->OnClick(c.taps[next++]);
        for (; next < int32_t(std::size(c.taps)) && c.taps[next].x != 0; ++next) {
            Ticks(19);
            window->OnClick(c.taps[next]);
        }
        EXPECT_TRUE(TickUntil(
            [&] { return std::strcmp(window->tutorial.step.CStr(), c.after) == 0 && queue->state == nullptr; }, 20000))
            << "step " << window->tutorial.step.CStr() << ", action " << window->tutorial.count;
        EXPECT_TRUE(CTutorialRun::Instance().keptClicks.empty());
        EXPECT_EQ(std::count_if(hud.calls.begin(), hud.calls.end(),
                                [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; }),
                  0);
    }
    window->tutorial.on = false;
}

// A quick player digs two holes close together and, while the gardener still
// digs, fills both from the tools lying by: each click is queued at once.
// The first hole takes its planting; a second elm sprout, whose keep-clear
// cross would reach the first tree, is refused at its click with the reason
// and stays in his hands. What grew in the first hole then takes every
// order: the can on its foot cell or on its thirst balloon waters it, and
// once it is dead the shovel digs it up. Before, the dig carried out after
// the planting was queued wrote its hole over the cells the planting had
// planned, and the plant made later never wrote its own: its cells named a
// hole, a tree's tile was closed ground, and the can's and the shovel's
// clicks there were passed over or became walks.
TEST_F(GardenerScreenTest, APlantFromAQuickQueueOfDigsAndPlantingsTakesEveryOrder) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const auto can = [&] { return dynamic_cast<CItemTool*>(player->carriedItem); };
    const struct {
        const char* what;
        int32_t category, id;
        int32_t x, y;        // the first hole's tile; the second is the next one to the right
        bool secondRefused;  // the second filling is refused for want of room
    } cases[] = {
        {"elm sprouts", CItemTool::kSprouts, 33, 16, 44, true},
        {"daisy seeds", CItemTool::kSeeds, 25, 44, 14, false},
        {"bush seeds", CItemTool::kSeeds, 23, 60, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        hud.messages.warningShown = false;
        // Two of them bought and laid by.
        window->PlaceItem(c.y - 4, c.x - 4, CItem::kTool, c.category, c.id, 0);
        window->PlaceItem(c.y - 4, c.x - 3, CItem::kTool, c.category, c.id, 0);
        CItem* second = window->grid.GetCell(c.x - 3, c.y - 4)->GetItem(0);
        ASSERT_NE(second, nullptr);
        Hold(CItemTool::kShovel, 0, -1);
        window->OnClick(At(c.x, c.y));
        window->OnClick(At(c.x + 2, c.y));
        window->OnClick(At(c.x - 4, c.y - 4));
        window->OnClick(At(c.x, c.y));
        ASSERT_EQ(queue->GetActionCount(), 4);
        if (c.secondRefused) window->OnClick(At(c.x - 3, c.y - 4));
        window->OnClick(At(c.x + 2, c.y));
        // Two digs, a pick-up, a filling, and the second filling (or, when
        // it is refused, only the pick-up of the second sprout).
        EXPECT_EQ(queue->GetActionCount(), 5);
        EXPECT_EQ(Warnings("PlaceNoRoom"), c.secondRefused ? 1 : 0);
        ASSERT_TRUE(RunQueue());
        const CItem* secondHole = window->grid.GetCell(c.x + 2, c.y)->GetItem(0);
        ASSERT_NE(secondHole, nullptr);
        EXPECT_EQ(secondHole->classCode, c.secondRefused ? CItem::kHole : CItem::kPlant);
        if (c.secondRefused) {
            EXPECT_EQ(player->carriedItem, second) << "he keeps the sprout he was refused";
        }

        CMapCell* foot = window->grid.GetCell(c.x, c.y);
        auto* plant = dynamic_cast<CItemPlant*>(foot->GetPlant());
        ASSERT_NE(plant, nullptr);
        for (int32_t x = c.x; x <= c.x + 1; ++x)
            for (int32_t y = c.y; y <= c.y + 1; ++y) {
                const CMapCell* cell = window->grid.GetCell(x, y);
                EXPECT_EQ(cell->occClass, CItem::kPlant) << x << "," << y;
                EXPECT_EQ(cell->occCategory, plant->category) << x << "," << y;
            }

        // The can on the plant's foot cell, then on its thirst balloon.
        Hold(CItemTool::kWateringCan, 15, 15);
        window->OnClick(At(c.x + 1, c.y + 1));
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(can()->quantity, 14) << "one watering";
        plant->thirsty = true;
        plant->PlaceWaterBalloon();
        ASSERT_NE(plant->waterBalloon, nullptr);
        const TRect balloon = plant->waterBalloon->GetBounds(nullptr);
        window->OnClick(TPoint{(balloon.left + balloon.right) / 2, (balloon.top + balloon.bottom) / 2});
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
        ASSERT_TRUE(RunQueue());
        EXPECT_EQ(can()->quantity, 13) << "one more";

        // Dead, it is dug up.
        plant->dead = true;
        Hold(CItemTool::kShovel, 0, -1);
        window->OnClick(At(c.x + 1, c.y + 1));
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->records.back()->code, kActionDig);
        ASSERT_TRUE(RunQueue());
        EXPECT_NE(foot->GetPlant(), plant);
        EXPECT_EQ(foot->occClass, CItem::kHole);
        EXPECT_EQ(Warnings("NoAction"), 0);
    }
}

// A visitor drops a paper or a cup on the cell a grown daisy stands on: it
// lies on the daisy, and the cell keeps naming the daisy. The bag's click on
// it picks it up (before, the click was refused as one on the daisy, with
// "take the can"), and the daisy keeps its cell: the can's click there
// waters it afterwards.
TEST_F(GardenerScreenTest, TheBagPicksUpLitterLyingOnAPlant) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    for (const int32_t category : {50, 51}) {
        SCOPED_TRACE(category);
        const int32_t x = category == 50 ? 60 : 64, y = 26;
        CItemPlant* daisy = worldtest::GrownDaisy(*window, x, y);
        CMapCell* cell = window->grid.GetCell(x, y + 1);
        CItem* litter = CGameLogic::Instance()->CreateItem(CItem::kLitter, category, cell, 0);
        ASSERT_NE(litter, nullptr);
        litter->OccupyCells(cell->row, cell->column, window->grid.cells);
        litter->CreateSprites(cell);
        ASSERT_EQ(cell->occClass, CItem::kPlant) << "the cell still names the daisy";
        CItemTool* bag = Hold(CItemTool::kGarbageBag, 0, 10);
        hud.calls.clear();
        hud.messages.warningShown = false;
        window->OnClick(At(x, y + 1));
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->records.back()->code, kActionPickLitter);
        EXPECT_EQ(Warnings("PlantTakeCan"), 0);
        ASSERT_TRUE(RunQueue());
        Ticks(2);
        EXPECT_NE(cell->GetItem(0), litter) << "the litter is in the bag";
        EXPECT_EQ(bag->quantity, 1);
        EXPECT_EQ(cell->GetPlant(), daisy);
        EXPECT_EQ(cell->occClass, CItem::kPlant);
        EXPECT_EQ(cell->occCategory, daisy->category);

        Hold(CItemTool::kWateringCan, 15, 15);
        window->OnClick(At(x, y + 1));
        ASSERT_EQ(queue->GetActionCount(), 1);
        EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
        ASSERT_TRUE(RunQueue());
    }
}

// A dead daisy dug up, then seeds or a sprout fetched from afar and
// clicked on the hole the dig-up will leave, all queued at once: the hole
// waits for the filling, which is carried out (before, the hole closed
// while the gardener fetched the packet, or he looked for it in the daisy's
// row, and the order ended with "Nothing to do there.").
TEST_F(GardenerScreenTest, AFillingQueuedOnTheHoleADigUpLeavesIsCarriedOut) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const struct {
        const char* what;
        int32_t category, id;
        int32_t x;         // the daisy's tile; the packet lies 22 rows above, 10 columns left
        int32_t plant[2];  // what grows there: category and id
    } cases[] = {
        {"daisy seeds", CItemTool::kSeeds, 25, 60, {CItemPlant::kFlower, 80}},
        {"an elm sprout", CItemTool::kSprouts, 33, 68, {CItemPlant::kTree, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hud.calls.clear();
        hud.messages.warningShown = false;
        const int32_t y = 30;
        worldtest::GrownDaisy(*window, c.x, y)->dead = true;
        window->PlaceItem(y - 22, c.x - 10, CItem::kTool, c.category, c.id, 0);
        CItem* packet = window->grid.GetCell(c.x - 10, y - 22)->GetItem(0);
        ASSERT_NE(packet, nullptr);
        Hold(CItemTool::kShovel, 0, -1);
        window->OnClick(At(c.x, y + 1));
        window->OnClick(At(c.x - 10, y - 22));
        window->OnClick(At(c.x, y + 1));
        ASSERT_EQ(queue->GetActionCount(), 3);
        EXPECT_EQ(queue->records.back()->code, c.category == CItemTool::kSeeds ? kActionSow : kActionPlant);
        ASSERT_TRUE(RunQueue());
        const CItem* grown = window->grid.GetCell(c.x, y)->GetPlant();
        ASSERT_NE(grown, nullptr);
        EXPECT_FALSE(CPlantHooks::IsDead(grown));
        EXPECT_EQ(grown->category, c.plant[0]);
        EXPECT_EQ(grown->id, c.plant[1]);
        EXPECT_EQ(Warnings("NoAction"), 0);
    }
}

// A garden saved and loaded marks its trees' ground as the garden had it:
// the keep-clear cross of a growing elm, which keeps another sprout from
// the hole beside it, and the tile a dead elm opened to the walkers. Before,
// the load rebuilt neither: the hole beside the elm took a sprout, and the
// dead elm's tile was closed ground again.
TEST_F(GardenerScreenTest, ALoadedGardenMarksItsTreesGroundAsItWas) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    window->saveFileName = "user:crosses.sav";
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    // An elm sprout laid by, and planted through the gardener's orders in a
    // hole he digs on the tile at (x, y).
    const auto plantElm = [&](int32_t x, int32_t y) {
        window->PlaceItem(y - 4, x - 4, CItem::kTool, CItemTool::kSprouts, 33, 0);
        Hold(CItemTool::kShovel, 0, -1);
        window->OnClick(At(x, y));
        window->OnClick(At(x - 4, y - 4));
        window->OnClick(At(x, y));
        EXPECT_EQ(queue->GetActionCount(), 3);
        EXPECT_TRUE(RunQueue());
        return dynamic_cast<CItemPlant*>(window->grid.GetCell(x, y)->GetPlant());
    };
    CItemPlant* elm = plantElm(16, 44);
    ASSERT_NE(elm, nullptr);
    CItemPlant* dead = plantElm(16, 56);
    ASSERT_NE(dead, nullptr);
    // A hole dug beside the first, and the gardener away from the trees.
    Hold(CItemTool::kShovel, 0, -1);
    window->OnClick(At(18, 44));
    ASSERT_TRUE(RunQueue());
    ASSERT_EQ(window->grid.GetCell(18, 44)->occClass, CItem::kHole);
    player->SetSpritePosition(garden::CellCentre(30, 64));
    player->position = player->GetSpritePosition();
    Ticks(5);
    // The second dies of thirst.
    dead->state = CItemPlant::kThirsty;
    dead->balloonStep = CItemPlant::kBalloonBurst - 1;
    dead->dieDeadline = 0;
    dead->Update(56, 16, window->grid.cells);
    ASSERT_TRUE(dead->dead);

    // A sprout carried to the hole beside the elm is refused with its reason.
    const auto sproutBesideTheElm = [&] {
        hud.calls.clear();
        hud.messages.warningShown = false;
        Hold(CItemTool::kSprouts, 1, 1, 33);
        window->OnClick(At(18, 44));
        EXPECT_EQ(queue->GetActionCount(), 0);
        EXPECT_EQ(Warnings("PlaceNoRoom"), 1);
    };
    // Every cell's terrain mark and walking costs, as text.
    const auto groundMarks = [&] {
        std::vector<std::string> marks;
        for (int32_t x = 0; x < garden::kGridSize; ++x)
            for (int32_t y = 0; y < garden::kGridSize; ++y) {
                std::string mark = std::to_string(x) + "," + std::to_string(y) + ": terrain " +
                                   std::to_string(window->grid.GetCell(x, y)->terrain) + ", costs";
                for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer)
                    mark += " " + std::to_string(CPathManager::GetGridValue(x, y, layer));
                marks.push_back(mark);
            }
        return marks;
    };
    {
        SCOPED_TRACE("before the save");
        sproutBesideTheElm();
    }
    const std::vector<std::string> before = groundMarks();
    EXPECT_EQ(before[size_t(garden::CellIndex(14, 44))], "14,44: terrain 21, costs 100 100 10") << "the elm's cross";
    EXPECT_EQ(before[size_t(garden::CellIndex(16, 56))], "16,56: terrain 0, costs 9 9 9") << "the dead elm's tile";
    ASSERT_TRUE(save::SaveGame(*window));

    window->ClearAll();
    CloseScreen(window);
    window = OpenScreen("user:crosses.sav");
    player = dynamic_cast<ClipPlayer*>(window->gardener);
    ASSERT_NE(player, nullptr);
    player->clipRunning = false;
    queue = CPlayerActionManager::Instance();
    const std::vector<std::string> after = groundMarks();
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (after[i] != before[i]) changed.push_back(before[i] + " -> " + after[i]);
    EXPECT_EQ(changed, std::vector<std::string>{});
    {
        SCOPED_TRACE("after the load");
        sproutBesideTheElm();
    }
}

}  // namespace

namespace {

// A sprout clicked on a hole near a young or grown elm (in its keep-clear
// cross, just beside it, diagonal to it; one hole dug before the elm was
// planted), on the hole's centre and its edges: each click plants it there
// or is refused with a word; none leaves the gardener standing with the
// sprout unanswered.
TEST_F(GardenerScreenTest, ASproutClickedOnAHoleBesideAnElmPlantsItOrSaysWhy) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    window->PlaceItem(40, 12, CItem::kTool, CItemTool::kSprouts, 33, 0);
    DigHole(20, 44);
    Hold(CItemTool::kShovel, 0, -1);
    window->OnClick(At(16, 44));
    window->OnClick(At(12, 40));
    window->OnClick(At(16, 44));
    ASSERT_EQ(queue->GetActionCount(), 3);
    ASSERT_TRUE(RunQueue());
    auto* elm = dynamic_cast<CItemPlant*>(window->grid.GetCell(16, 44)->GetPlant());
    ASSERT_NE(elm, nullptr);
    const struct {
        const char* where;
        int32_t x, y;
    } holes[] = {{"in the cross", 18, 44},
                 {"beside the cross, dug before the elm", 20, 44},
                 {"beside the cross, left", 12, 44},
                 {"below the cross", 16, 48},
                 {"diagonal", 18, 46}};
    for (const int32_t stage : {elm->stage, 5}) {
        elm->stage = stage;
        for (const auto& h : holes) {
            if (window->grid.GetCell(h.x, h.y)->occClass != CItem::kHole) DigHole(h.x, h.y);
            for (const int32_t px : {1, 20, 39})
                for (const int32_t py : {1, 20, 39}) {
                    hud.calls.clear();
                    Hold(CItemTool::kSprouts, 1, 1, 33);
                    window->OnClick(TPoint{h.x * 20 + px, h.y * 20 + py});
                    const bool warned = std::any_of(hud.calls.begin(), hud.calls.end(), [](const std::string& c) {
                        return c.rfind("SetWarningKey(", 0) == 0;
                    });
                    const bool planted = queue->GetActionCount() == 1 && queue->records.back()->code == kActionPlant;
                    EXPECT_TRUE(planted || warned)
                        << h.where << ", stage " << stage << ", at (" << px << ", " << py << ") in the hole";
                    CPlayerActionManager::Release();
                    queue = CPlayerActionManager::Instance();
                }
        }
    }
}

// A row of four seeds sown, the can tapped while the last seed is sown and
// the four seeds quickly after it, while the gardener still stands on the
// last seed's cell: every tap is an order with its arrow, and all four
// seeds are watered. Before, the tap on the seed under him was refused as
// the spot he stands on, though by that order's turn he had fetched the can
// and walked up to the seed like to any other.
TEST_F(GardenerScreenTest, CanTapsWhileTheLastSeedIsSownWaterEverySeed) {
    ASSERT_NE(player, nullptr);
    const PlantHooks hooks;
    player->clipRunning = false;
    if (window->grid.groundTools.empty()) save::NewGarden(*window);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    constexpr int32_t kCanX = 16, kCanY = 18;  // the new garden's can
    for (CItem* item : window->grid.groundTools)
        if (auto* can = dynamic_cast<CItemTool*>(item); can && can->category == CItemTool::kWateringCan) {
            can->quantity = can->capacity = 15;
            can->state = CItemTool::kFull;
            queue->MarkCell(kCanX, kCanY, 15, 15);
        }
    const int32_t row[4] = {6, 8, 10, 12};
    for (int32_t x : row) DigHole(x, 16);
    Hold(CItemTool::kSeeds, 5, 5, 25);
    for (int32_t x : row) window->OnClick(At(x, 16));
    ASSERT_EQ(queue->GetActionCount(), 4);
    // The last seed's sowing runs (its clip goes on), the gardener on its
    // cell; the can is tapped now, the sowing then ends.
    auto sowingLast = [&] {
        const CActionRecord* r = queue->currentRecord;
        return r && r->code == kActionSow && r->cell && r->cell->column == 12;
    };
    ASSERT_TRUE(TickUntil(
        [&] {
            player->clipRunning = sowingLast();
            return sowingLast() && queue->currentRecord->index == -1;
        },
        20000));
    ASSERT_EQ(int32_t(player->position.x) / 20, 12);
    ASSERT_EQ(int32_t(player->position.y) / 20, 16);
    hud.calls.clear();
    window->OnClick(At(kCanX, kCanY));
    player->clipRunning = false;
    for (int32_t x : row) {
        window->OnClick(At(x, 16));
        Ticks(19);  // 0.3 s
    }
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "CreateArrow"), 5) << "the can and four seeds";
    ASSERT_TRUE(RunQueue());
    for (const std::string& call : hud.calls) EXPECT_NE(call.rfind("SetWarningKey(", 0), 0u) << call;
    const auto* held = dynamic_cast<const CItemTool*>(player->carriedItem);
    ASSERT_TRUE(held && held->category == CItemTool::kWateringCan);
    EXPECT_EQ(held->quantity, 11) << "four waterings poured";
}

}  // namespace
