// The tools' aim among the pictures as the game draws them (the build's
// daisy, thirst balloon, well, lemonade stand, litter and shovel): a click with the
// can waters the plant whose picture or balloon is drawn in front at the
// pointer, also over a building's cells and in the back row of a bed; a
// building drawn in front keeps its click, also where its picture shows over
// another building's cells; a balloon is never drawn under a building nor
// left out under litter; the bag's click on a litter balloon takes that
// litter; the shovel's click on a dead plant's balloon digs up that plant,
// not the living one whose picture the balloon hangs over, and the can's
// there says the plant is dead; where a shovel and a litter balloon
// overlap, the can's click goes to the one drawn in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "game/shell/QuelSprite.h"
#include "game/world/aim/DrawOrder.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCells.h"
#include "game/world/tutorial/CTutorialRun.h"
#include "platform/directx/DxTest.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/screen/GameWindowFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

// The camera shows world (400, 300) at the screen's centre: screen and
// world points are the same.
class WaterAimTest : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        if (!UseBuiltArt({"Flower_Daisy", "flower_narcissus", "balloon_water", "balloon_dead_plant", "well",
                          "store_lemonade", "trash_paper", "trash_cup", "balloon_trash", "shovel"}))
            GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
        window->tutorial.on = false;
        window->SetTutorialStep("HowToPlay");
        CItemPlant::InstallHooks();
        can = GiveFullCan();
    }
    void TearDown() override {
        gardenerLink.carried = nullptr;
        delete can;
        CPlayerActionManager::Release();
        GameWindowFixture::TearDown();
    }
    // A thirsty grown flower of the given id of the tile anchored at (x, y),
    // standing where the garden puts it (its tile's centre; the shared fake
    // raises it for the tests' smaller pictures).
    CItemPlant* Flower(int32_t x, int32_t y, int32_t id) {
        CItemPlant* plant = worldtest::GrownFlower(*window, x, y, id);
        const TVec2 at = plant->sprite->GetPosition();
        plant->sprite->SetPositionXY(at.x, at.y + 20.0f);
        plant->thirsty = true;
        plant->PlaceWaterBalloon();
        return plant;
    }
    CItemPlant* Daisy(int32_t x, int32_t y) { return Flower(x, y, 80); }
    // A thirsty daisy in bloom in its own picture, swaying, its heads rising
    // over the tile above.
    CItemPlant* OpenDaisy(int32_t x, int32_t y) {
        CItemPlant* plant = Daisy(x, y);
        plant->SwitchToOwnAsset(y, x);
        plant->SetAnimation(plant->StageAnimationName(5));
        plant->PlaceWaterBalloon();
        return plant;
    }
    // A grown daisy of the tile anchored at (x, y) that has died: withered,
    // with its dig-up balloon.
    CItemPlant* DeadDaisy(int32_t x, int32_t y) {
        CItemPlant* plant = Daisy(x, y);
        plant->thirsty = false;
        plant->HideWaterBalloon();
        plant->dead = true;
        plant->SetDeadAnimation();
        plant->PlaceDeadBalloon();
        return plant;
    }
    // A thirsty narcissus (tile (30, 14)) behind a thirsty daisy (tile
    // (30, 16)) whose balloon floats over the narcissus' leaves: a point
    // where the balloon shows over them, and one near it (in the see-through
    // spot round a pointer there) where the leaves show, neither balloon nor
    // daisy.
    bool BalloonOverLeaves(TPoint* onBalloon, TPoint* onLeaves) {
        CItemPlant* narcissus = Flower(30, 14, 82);
        CItemPlant* daisy = Daisy(30, 16);
        Quel::AnimatedSprite* balloon = daisy->waterBalloon;
        if (!Find(
                balloon->GetBounds(nullptr),
                [&](int32_t x, int32_t y) { return Shows(balloon, x, y) && Shows(narcissus->sprite, x, y); },
                onBalloon))
            return false;
        const int32_t reach = PointerInput::kSeeThroughReach / 2;
        return Find(
            TRect(onBalloon->x - reach, onBalloon->y - reach, onBalloon->x + reach, onBalloon->y + reach),
            [&](int32_t x, int32_t y) {
                return Shows(narcissus->sprite, x, y) && !Shows(balloon, x, y) && !Shows(daisy->sprite, x, y) &&
                       !Shows(narcissus->waterBalloon, x, y);
            },
            onLeaves);
    }
    // The gardener holds another tool instead of the can.
    void Hold(int32_t category, int32_t quantity, int32_t capacity) {
        gardenerLink.carried = nullptr;
        delete can;
        can = new CItemTool(category, 0);
        can->quantity = quantity;
        can->capacity = capacity;
        gardenerLink.carried = can;
    }
    CItem* Well(int32_t x, int32_t y) {
        window->PlaceItem(y, x, CItem::kBuilding, CItemBuild::kPlayerBuilt, CItemBuild::kWell, 0);
        return window->grid.GetCell(x, y)->GetItem(0);
    }
    // A piece of litter dropped on the cell, as a visitor drops it: on a
    // plant's cell it lies on the plant (the cell keeps the plant's record).
    CItemGarbage* Litter(int32_t x, int32_t y, int32_t category) {
        CMapCell* cell = window->grid.GetCell(x, y);
        auto* litter = new CItemGarbage(category);
        cell->SetItem(litter, cell->GetItem(0) ? 2 : 0);
        litter->OccupyCells(y, x, window->grid.cells);
        litter->CreateSprites(cell);
        return litter;
    }
    // A cup dropped on the cell and a point where it shows: on its balloon
    // above the cells over the cup (the cup not drawn there), or on the cup.
    bool PointOnLitter(int32_t x, int32_t y, bool onBalloon, TPoint* at) {
        CItemGarbage* cup = Litter(x, y, 51);
        return Find(
            onBalloon ? cup->balloon->GetBounds(nullptr) : window->ItemBounds(cup),
            [&](int32_t px, int32_t py) {
                return onBalloon ? Shows(cup->balloon, px, py) && py < 20 * (y - 1) && !Shows(cup->sprite, px, py)
                                 : Shows(cup->sprite, px, py);
            },
            at);
    }
    // A back flower behind a front one whose balloon reaches over it: where
    // it shows in a clear corner of the front balloon's picture, where the
    // front balloon shows over it, and where its own balloon shows.
    struct BedPoints {
        TPoint clearCorner, frontShown, backBalloon;
    };
    static bool FindBedPoints(CItemPlant* back, CItemPlant* front, BedPoints* at) {
        Quel::AnimatedSprite* balloon = front->waterBalloon;
        const TRect over = balloon->GetBounds(nullptr);
        return Find(
                   over, [&](int32_t x, int32_t y) { return Shows(back->sprite, x, y) && !balloon->IsOpaqueAt(x, y); },
                   &at->clearCorner) &&
               Find(
                   over, [&](int32_t x, int32_t y) { return Shows(back->sprite, x, y) && Shows(balloon, x, y); },
                   &at->frontShown) &&
               Find(
                   back->waterBalloon->GetBounds(nullptr),
                   [&](int32_t x, int32_t y) { return Shows(back->waterBalloon, x, y); }, &at->backBalloon);
    }
    // A world point inside `area` where `wanted` holds.
    static bool Find(const TRect& area, const std::function<bool(int32_t, int32_t)>& wanted, TPoint* at) {
        for (int32_t y = area.top; y <= area.bottom; ++y)
            for (int32_t x = area.left; x <= area.right; ++x)
                if (wanted(x, y)) {
                    *at = TPoint{x, y};
                    return true;
                }
        return false;
    }
    static bool Inside(const TRect& b, int32_t x, int32_t y) {
        return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
    }
    static bool Shows(Quel::AnimatedSprite* sprite, int32_t x, int32_t y) {
        return Inside(sprite->GetBounds(nullptr), x, y) && sprite->IsOpaqueAt(x, y);
    }
    // Shown there in some frame of the picture's loop.
    static bool ShowsInLoop(Quel::AnimatedSprite* sprite, int32_t x, int32_t y) {
        return Inside(sprite->GetLoopBounds(), x, y) && sprite->IsOpaqueInLoopAt(x, y);
    }
    // The order a click at the world point queues (null: none).
    const CActionRecord* Click(const TPoint& at) {
        CPlayerActionManager::Release();
        window->OnClick(at);
        const CPlayerActionManager* queue = CPlayerActionManager::Instance();
        return queue->records.empty() ? nullptr : queue->records.back();
    }
    // A click with the can at each point waters the cell given, as the
    // can's aim (the hover mark's place) shows.
    struct Watering {
        const char* what;
        TPoint at;
        CMapCell* watered;
    };
    void ExpectWaterings(std::initializer_list<Watering> cases) {
        for (const Watering& c : cases) {
            SCOPED_TRACE(c.what);
            const TVec2 aim = window->aim.AimedPoint(TVec2(float(c.at.x), float(c.at.y)));
            EXPECT_EQ(window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20), c.watered);
            const CActionRecord* order = Click(c.at);
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->code, kActionWaterPlant);
            EXPECT_EQ(order->cell, c.watered);
        }
    }
    // The colour the garden's next frame shows at the point.
    uint32_t PixelAt(const TPoint& at) {
        uint32_t rgb = 0;
        EXPECT_TRUE(DrawnPixel(at, &rgb)) << "a frame was presented";
        return rgb;
    }
    static int Distance(uint32_t a, uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum;
    }
    // The hover mark's place: the point the HUD last placed it at (from
    // RecordMark on), and the cell there.
    void RecordMark() {
        hud.pointer.hoverAt = [this](const TVec2& point) {
            marked = point;
            return true;
        };
    }
    CMapCell* CellOf(const TVec2& p) { return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20); }
    // A move the garden hears, with the main loop's pointer there.
    void MoveTo(const TPoint& at) {
        window->pointer.event[0] = at.x;
        window->pointer.event[1] = at.y;
        window->OnMouseMove(at);
    }
    // A frame: the tick, the HUD's own update placing the mark where the
    // tick aimed, the draw.
    void Frame() {
        Clock(frameClock += 16);
        Tick();
        if (const CGameLogic* logic = CGameLogic::Instance(); logic->pointerOverTarget)
            hud.pointer.UpdateHoverAt(window->grid.cells, logic->pointerPos, nullptr);
        window->Draw();
    }
    CItemTool* can = nullptr;
    TVec2 marked{-1.0f, -1.0f};
    int32_t frameClock = 1000;
};

// A thirsty daisy just below the well: its balloon hangs over the well's
// cells, in front of the well's picture; a click there waters the daisy,
// not the can filled at the well. Where the well's picture is in front (its
// roof over the daisy behind it, or nothing else shows) the click is the
// well's.
TEST_F(WaterAimTest, ADaisyBesideTheWellIsWateredWhereItShowsInFront) {
    CItem* well = Well(8, 20);
    CItemPlant* below = Daisy(8, 22);
    CItemPlant* behind = Daisy(8, 18);
    CMapCell* belowCell = window->grid.GetCell(8, 23);
    CMapCell* behindCell = window->grid.GetCell(8, 19);
    const TRect wellCells(160, 400, 199, 439);
    TPoint balloon, wellOnly, roofOverDaisy, daisyOnly;
    ASSERT_TRUE(Find(
        wellCells, [&](int32_t x, int32_t y) { return Shows(below->waterBalloon, x, y); }, &balloon))
        << "the balloon hangs over the well's cells";
    ASSERT_TRUE(Find(
        wellCells,
        [&](int32_t x, int32_t y) { return Shows(well->sprite, x, y) && !below->waterBalloon->IsOpaqueAt(x, y); },
        &wellOnly));
    ASSERT_TRUE(Find(
        TRect(160, 380, 179, 399),
        [&](int32_t x, int32_t y) { return Shows(behind->sprite, x, y) && Shows(well->sprite, x, y); }, &roofOverDaisy))
        << "the well stands in front of the daisy behind it, on the daisy's own cell";
    ASSERT_TRUE(Find(
        window->ItemBounds(behind),
        [&](int32_t x, int32_t y) { return Shows(behind->sprite, x, y) && !well->sprite->IsOpaqueAt(x, y); },
        &daisyOnly));

    const struct {
        const char* what;
        TPoint at;
        CMapCell* watered;  // null: the can is filled at the well
    } cases[] = {
        {"the balloon over the well", balloon, belowCell},
        {"the well", wellOnly, nullptr},
        {"the roof over the daisy behind", roofOverDaisy, nullptr},
        {"the daisy behind, where it shows", daisyOnly, behindCell},
    };
    // A can watered once: the well has water to give it.
    can->quantity = can->capacity - 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(window->WaterTargetAt(c.at.x, c.at.y), c.watered);
        const CActionRecord* order = Click(c.at);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->code, c.watered ? kActionWaterPlant : kActionRefill);
        if (c.watered) {
            EXPECT_EQ(order->cell, c.watered);
        }
    }
}

// A young daisy sown beside the well lies flat, its balloon drawn in its
// row before the well's picture, whose post covered it: the balloon is drawn
// over the well, and a click on it waters the daisy.
TEST_F(WaterAimTest, ABalloonIsDrawnOverTheBuildingThatWouldCoverIt) {
    CItem* well = Well(8, 20);
    auto* young = new CItemPlant(CItemPlant::kFlower, 80);
    CMapCell* cell = window->grid.GetCell(6, 20);
    cell->SetItem(young, 1);
    young->OccupyCells(20, 6, window->grid.cells);
    young->CreateSprites(cell);
    young->stage = 1;
    young->thirsty = true;
    young->PlaceWaterBalloon();
    TPoint post;
    ASSERT_TRUE(Find(
        young->waterBalloon->GetBounds(nullptr),
        [&](int32_t x, int32_t y) { return Shows(young->waterBalloon, x, y) && Shows(well->sprite, x, y); }, &post))
        << "the well's post stands over the balloon";
    const uint32_t both = PixelAt(post);
    young->HideWaterBalloon();
    const uint32_t wellAlone = PixelAt(post);
    young->PlaceWaterBalloon();
    well->sprite->SetVisible(false);
    const uint32_t balloonAlone = PixelAt(post);
    well->sprite->SetVisible(true);
    EXPECT_LT(Distance(both, balloonAlone), Distance(both, wellAlone)) << "the balloon shows over the well";
    EXPECT_EQ(window->WaterTargetAt(post.x, post.y), cell);
}

// A bed of two rows of thirsty daisies: the front row's balloons hang over
// the back row's flowers. A click where a back flower shows in a clear
// corner of a front balloon's picture, or on a back flower's own balloon,
// waters that back flower, as the can's aim (the hover mark's place) shows;
// where the front balloon itself shows, the front flower.
TEST_F(WaterAimTest, TheBackRowOfABedIsWateredWhereItShows) {
    CItemPlant* back[3];
    CItemPlant* front[3];
    for (int32_t i = 0; i < 3; ++i) {
        back[i] = Daisy(30 + 2 * i, 30);
        front[i] = Daisy(30 + 2 * i, 32);
    }
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "column " << 30 + 2 * i);
        CMapCell* backCell = window->grid.GetCell(30 + 2 * i, 31);
        CMapCell* frontCell = window->grid.GetCell(30 + 2 * i, 33);
        BedPoints at;
        ASSERT_TRUE(FindBedPoints(back[i], front[i], &at))
            << "the front balloon's picture reaches over the back flower";
        const TPoint clearCorner = at.clearCorner, frontShown = at.frontShown, backBalloon = at.backBalloon;
        ExpectWaterings({
            {"the back flower in the front balloon's clear corner", clearCorner, backCell},
            {"the back flower's balloon", backBalloon, backCell},
            {"the front balloon over the back flower", frontShown, frontCell},
        });
    }
}

// A narcissus row behind a daisy row, both thirsty: a daisy's balloon
// floats over the narcissus behind it. Where the balloon's rectangle
// reaches over the narcissus' tile and neither the balloon nor any flower
// is drawn at the point (between the narcissus' leaves, at their
// half-clear edges, at its foot), the click is the narcissus', the plant
// the player points at (before, the balloon's rectangle took it and the
// daisy was watered). The balloon itself, and its clear corners over open
// lawn, still water the daisy.
TEST_F(WaterAimTest, TheNarcissusBehindADaisysBalloonIsWateredWhereItIsPointedAt) {
    CItemPlant* narcissus = Flower(30, 14, 82);
    CItemPlant* daisy = Daisy(30, 16);
    CMapCell* narcissusCell = window->grid.GetCell(30, 15);
    CMapCell* daisyCell = window->grid.GetCell(30, 17);
    Quel::AnimatedSprite* balloon = daisy->waterBalloon;
    const TRect over = balloon->GetBounds(nullptr);
    // Nothing drawn there at any moment of the pictures' sway and bob.
    auto shownNowhere = [&](int32_t x, int32_t y) {
        return !ShowsInLoop(balloon, x, y) && !ShowsInLoop(narcissus->sprite, x, y) &&
               !ShowsInLoop(daisy->sprite, x, y) && !ShowsInLoop(narcissus->waterBalloon, x, y);
    };
    auto onNarcissusPicture = [&](int32_t x, int32_t y) { return Inside(narcissus->sprite->GetLoopBounds(), x, y); };
    TPoint onTile, lawnCorner, balloonShown;
    ASSERT_TRUE(Find(
        over,
        [&](int32_t x, int32_t y) {
            return y / 20 >= 14 && y / 20 <= 15 && onNarcissusPicture(x, y) && shownNowhere(x, y);
        },
        &onTile))
        << "the balloon's rectangle reaches over a clear part of the narcissus' picture on its tile";
    ASSERT_TRUE(Find(
        over,
        [&](int32_t x, int32_t y) {
            return x / 20 >= 32 && !onNarcissusPicture(x, y) && !Inside(daisy->sprite->GetLoopBounds(), x, y) &&
                   shownNowhere(x, y);
        },
        &lawnCorner))
        << "a clear corner of the balloon beside the narcissus";
    ASSERT_TRUE(Find(
        over, [&](int32_t x, int32_t y) { return Shows(balloon, x, y) && Shows(narcissus->sprite, x, y); },
        &balloonShown));
    ExpectWaterings({
        {"the narcissus' picture, clear, on its tile", onTile, narcissusCell},
        {"the balloon drawn over the narcissus", balloonShown, daisyCell},
        {"the balloon's clear corner over the lawn", lawnCorner, daisyCell},
    });
}

// The daisy's balloon over the narcissus' leaves, as the player reaches for
// it: with the pointer on the balloon's own pixel the balloon stays whole
// (the others in the spot round the pointer give way), so he sees he is on
// it, and the click waters the daisy. With the pointer on the leaves beside
// it, the balloon gives way, the leaves show, and the click waters the
// narcissus. Before, the balloon faded under the pointer too: the player
// saw the leaves and the click watered the daisy.
TEST_F(WaterAimTest, TheBalloonThePointerIsOnStaysWholeAndItsPlantIsWatered) {
    CMapCell* narcissusCell = window->grid.GetCell(30, 15);
    CMapCell* daisyCell = window->grid.GetCell(30, 17);
    TPoint onBalloon, onLeaves;
    ASSERT_TRUE(BalloonOverLeaves(&onBalloon, &onLeaves));
    // The balloon's pixel in a frame drawn after a tick with the pointer at
    // the point.
    auto balloonWith = [&](const TPoint& pointer) {
        window->pointer.event[0] = pointer.x;
        window->pointer.event[1] = pointer.y;
        window->pointer.screen = TVec2(float(pointer.x), float(pointer.y));
        Tick();
        return PixelAt(onBalloon);
    };
    const uint32_t whole = balloonWith(TPoint{700, 80});
    EXPECT_LE(Distance(balloonWith(onBalloon), whole), 40) << "the pointer on the balloon";
    EXPECT_GT(Distance(balloonWith(onLeaves), whole), 40) << "the pointer on the leaves";
    ExpectWaterings({
        {"on the balloon", onBalloon, daisyCell},
        {"on the leaves beside it", onLeaves, narcissusCell},
    });
}

// The balloon the pointer is on is the front picture's there, of whatever
// kind, with no tool in hand too: a plant's thirst balloon, a dead plant's
// dig-up balloon, litter's balloon; none on a flower's picture or a piece
// of litter.
TEST_F(WaterAimTest, ThePointedBalloonIsTheFrontBalloonOfAnyKind) {
    gardenerLink.carried = nullptr;
    TPoint thirst, leaves, digUp, cupBalloon, cup;
    ASSERT_TRUE(BalloonOverLeaves(&thirst, &leaves));
    const Quel::Sprite* daisyBalloon =
        static_cast<const CItemPlant*>(window->grid.GetCell(30, 17)->GetPlant())->waterBalloon;
    CItemPlant* dead = Daisy(40, 16);
    dead->dead = true;
    dead->HideWaterBalloon();
    dead->PlaceDeadBalloon();
    ASSERT_TRUE(Find(
        dead->deadBalloon->GetBounds(nullptr), [&](int32_t x, int32_t y) { return Shows(dead->deadBalloon, x, y); },
        &digUp));
    ASSERT_TRUE(PointOnLitter(10, 30, true, &cupBalloon));
    ASSERT_TRUE(PointOnLitter(40, 30, false, &cup));
    const Quel::Sprite* cupBalloonSprite =
        static_cast<CItemGarbage*>(window->grid.GetCell(10, 30)->GetItem(0))->balloon;
    const struct {
        const char* what;
        TPoint at;
        const Quel::Sprite* balloon;
    } cases[] = {
        {"a thirst balloon over leaves", thirst, daisyBalloon},
        {"the leaves", leaves, nullptr},
        {"a dead plant's balloon", digUp, dead->deadBalloon},
        {"a cup's balloon", cupBalloon, cupBalloonSprite},
        {"a cup", cup, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->pointer.event[0] = c.at.x;
        window->pointer.event[1] = c.at.y;
        Tick();
        EXPECT_EQ(window->pointer.pointedBalloon, c.balloon);
    }
}

}  // namespace

namespace {

// The garbage bag's aim: cups lie on the lawn, their balloons floating over
// the cells above them. A click on a balloon, or on a cup, queues the
// pick-up of that cup, and the hover mark shows the cup's cell.
TEST_F(WaterAimTest, TheBagOnALitterBalloonPicksThatLitterUp) {
    Hold(CItemTool::kGarbageBag, 0, 10);
    can->state = CItemTool::kEmpty;
    for (const bool onBalloon : {true, false}) {
        SCOPED_TRACE(onBalloon ? "its balloon" : "the cup");
        // A cup of its own for each click: the first order keeps its cup.
        const int32_t x = onBalloon ? 20 : 30, y = 30;
        TPoint at;
        ASSERT_TRUE(PointOnLitter(x, y, onBalloon, &at)) << "the balloon floats over the cells above the cup";
        CMapCell* cell = window->grid.GetCell(x, y);
        const TVec2 aim = window->aim.AimedPoint(TVec2(float(at.x), float(at.y)));
        EXPECT_EQ(window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20), cell) << "the hover mark's cell";
        const CActionRecord* order = Click(at);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->code, kActionPickLitter);
        EXPECT_EQ(order->cell, cell);
    }
}

// Litter's balloon floats over the cells above its own. With the can, a
// click on the cup or where only its balloon shows is the litter's:
// nothing is queued and the player is told how litter is picked up
// (before, a click on the balloon fell on the lawn above and said nothing).
TEST_F(WaterAimTest, TheCanOnLitterAboveItsCellSaysHowLitterIsPickedUp) {
    for (const bool onBalloon : {false, true}) {
        SCOPED_TRACE(onBalloon ? "its balloon" : "the cup");
        const int32_t x = onBalloon ? 20 : 30, y = 30;
        TPoint at;
        ASSERT_TRUE(PointOnLitter(x, y, onBalloon, &at)) << "the balloon floats over the cells above the cup";
        CMapCell* cell = window->grid.GetCell(x, y);
        const TVec2 aim = window->aim.AimedPoint(TVec2(float(at.x), float(at.y)));
        EXPECT_EQ(window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20), cell);
        hud.pointer.hoverMarkerVisible = false;  // the HUD shows no mark over litter with the can
        hud.messages.warningShown = false;
        hud.calls.clear();
        const CActionRecord* order = Click(at);
        EXPECT_EQ(order, nullptr) << "nothing queued";
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), std::string("SetWarningKey(LitterNoBagYet)")), 1);
    }
}

// Between the well's roof and its basin the lawn shows through, between the
// posts, on the cells above the well's own. The hover mark, like the game's,
// shows only where the point it is given lies on the well's cells: every
// point of the well's picture there, drawn or clear, aims at the well: a
// click refills the can, or, with the can full, says so. Beside the picture
// the lawn keeps the click.
TEST_F(WaterAimTest, EveryPartOfTheWellsPictureRefillsTheCan) {
    CItem* well = Well(8, 20);
    auto onWell = [&](const TVec2& p) {
        return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20)->occId == CItemBuild::kWell;
    };
    hud.pointer.hoverAt = onWell;
    const TRect area = window->ItemBounds(well);
    ASSERT_LT(area.top, 400) << "the picture rises above the well's cells";
    int32_t clear = 0, missed = 0;
    TPoint gap{-1, -1}, roof{-1, -1};
    for (int32_t y = area.top; y < 400; ++y)
        for (int32_t x = 160; x <= std::min(area.right, 199); ++x) {
            const bool drawn = Shows(well->sprite, x, y);
            if (!drawn && y > 390 && x > 170 && x < 190) {
                ++clear;
                if (gap.x < 0) gap = TPoint{x, y};
            }
            if (drawn && roof.x < 0) roof = TPoint{x, y};
            if (!onWell(window->aim.AimedPoint(TVec2(float(x), float(y))))) ++missed;
        }
    ASSERT_GT(clear, 20) << "the lawn shows between the posts";
    ASSERT_GE(roof.x, 0);
    EXPECT_EQ(missed, 0) << "points of the well's picture over the lawn aim elsewhere";

    const struct {
        const char* what;
        TPoint at;
        int32_t quantity;
        bool refills;
        const char* warning;  // the one warning shown, null: none
    } cases[] = {
        {"between the posts, a full can", gap, 15, false, "WateringCanFull"},
        {"between the posts, a can watered once", gap, 14, true, nullptr},
        {"the roof", roof, 14, true, nullptr},
        {"the roof, a full can", roof, 15, false, "WateringCanFull"},
        {"the basin", TPoint{180, 418}, 14, true, nullptr},
        {"the basin, a full can", TPoint{180, 418}, 15, false, "WateringCanFull"},
        {"the lawn beside the picture", TPoint{area.right + 6, 398}, 14, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        can->quantity = c.quantity;
        hud.messages.warningShown = false;
        hud.calls.clear();
        const CActionRecord* order = Click(c.at);
        EXPECT_EQ(order && order->code == kActionRefill, c.refills);
        if (c.refills || c.warning) {
            std::vector<std::string> warned;
            for (const std::string& call : hud.calls)
                if (call.rfind("SetWarningKey", 0) == 0) warned.push_back(call);
            EXPECT_EQ(warned, c.warning ? std::vector<std::string>{std::string("SetWarningKey(") + c.warning + ")"}
                                        : std::vector<std::string>{});
        }
    }
}

// In the tutorial a quick hand clicks the well between its posts while the
// gardener still fetches the can: the click, kept, is given after the fetch
// as the refill, whose point lies on the well (the gardener's work point is
// worked out from it: below the well, not on its own cells).
TEST_F(WaterAimTest, TheWellClickedBetweenItsPostsDuringTheFetchIsRefilledAfterIt) {
    CItem* well = Well(8, 20);
    CMapCell* wellCell = window->grid.GetCell(8, 20);
    hud.pointer.hoverAt = [&](const TVec2& p) {
        return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20)->occId == CItemBuild::kWell;
    };
    const TPoint gap{186, 398};
    ASSERT_FALSE(Shows(well->sprite, gap.x, gap.y)) << "the lawn shows between the posts";
    window->tutorial.on = true;
    window->SetTutorialStep("RefillWateringCan");
    window->tutorial.required = 2;
    window->SetTutorialTarget(window->grid.GetCell(16, 18));
    window->ShowTutorialStep(TString("RefillWateringCan"));
    CTutorialRun::Instance().lastShownStep = TString("RefillWateringCan");
    window->AdvanceTutorial();  // the can fetched: the well is the target
    CTutorialRun::Instance().keptClicks.push_back({TVec2(gap.x, gap.y), wellCell, TString(), 0});
    CPlayerActionManager::Release();
    Tick();
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    ASSERT_EQ(queue->records.size(), 1u);
    const CActionRecord* refill = queue->records.back();
    EXPECT_EQ(refill->code, kActionRefill);
    EXPECT_EQ(refill->cell, wellCell);
    const CMapCell* clicked = window->grid.GetCell(int32_t(refill->clickPos.x) / 20, int32_t(refill->clickPos.y) / 20);
    EXPECT_EQ(clicked->occId, CItemBuild::kWell) << refill->clickPos.x << "," << refill->clickPos.y;
    window->tutorial.on = false;
    CTutorialRun::Reset();
}

// A lemonade stand put down in front of the well hides most of it; the
// well's roof shows above it. With the empty can, a click wherever the
// well's picture is in front, over the stand's cells or the lawn, refills
// the can (the hover mark shows the well's cell); a click on the stand is
// the stand's (the gardener fetches its goods, whatever he holds).
TEST_F(WaterAimTest, TheWellsRoofAboveAStandInFrontOfItRefillsTheCan) {
    can->quantity = 0;
    can->state = CItemTool::kEmpty;
    CItem* well = Well(8, 20);
    window->PlaceItem(23, 7, CItem::kBuilding, CItemBuild::kStores, CItemBuild::kLemonadeStore, 0);
    CItem* stand = window->grid.GetCell(7, 23)->GetItem(0);
    ASSERT_NE(stand, nullptr);
    auto offWell = [&](int32_t x, int32_t y) {
        return window->grid.GetCell(x / 20, y / 20)->occId != CItemBuild::kWell;
    };
    // The well's picture off its cells, every third point across and down:
    // where the well shows, the can aims at the well.
    const TRect area = window->ItemBounds(well);
    int32_t roofPoints = 0, missed = 0;
    TPoint roof, onStand;
    bool standFound = false;
    for (int32_t y = area.top; y <= area.bottom; y += 3)
        for (int32_t x = area.left; x <= area.right; x += 3) {
            if (!offWell(x, y)) continue;
            const bool standShows = Shows(stand->sprite, x, y);
            if (standShows && !standFound) {
                onStand = TPoint{x, y};
                standFound = true;
            }
            if (standShows || !Shows(well->sprite, x, y)) continue;
            if (roofPoints++ == 0) roof = TPoint{x, y};
            const TVec2 aim = window->aim.AimedPoint(TVec2(float(x), float(y)));
            if (window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20)->occId != CItemBuild::kWell) ++missed;
        }
    ASSERT_GT(roofPoints, 10) << "the roof shows above the stand";
    ASSERT_TRUE(standFound);
    EXPECT_EQ(missed, 0) << "of " << roofPoints << " points of the roof";
    const struct {
        const char* what;
        TPoint at;
        int32_t code;
    } cases[] = {
        {"the well's roof above the stand", roof, kActionRefill},
        {"the stand over the well", onStand, kActionTakeGoods},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CActionRecord* order = Click(c.at);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->code, c.code);
    }
}

// Litter dropped on a thirsty daisy's own cell lies on it: the daisy and
// its thirst balloon still show, and the can's click on the balloon waters
// the daisy.
TEST_F(WaterAimTest, AThirstyPlantUnderLitterShowsWithItsBalloon) {
    CItemPlant* daisy = Daisy(30, 27);
    CMapCell* cell = window->grid.GetCell(30, 28);
    CItemGarbage* paper = Litter(30, 28, 50);
    ASSERT_EQ(cell->GetItem(0), paper);
    ASSERT_EQ(cell->GetPlant(), daisy);
    TPoint at;
    ASSERT_TRUE(Find(
        daisy->waterBalloon->GetBounds(nullptr),
        [&](int32_t x, int32_t y) {
            return Shows(daisy->waterBalloon, x, y) && !Shows(paper->balloon, x, y) && !Shows(paper->sprite, x, y) &&
                   !Shows(daisy->sprite, x, y);
        },
        &at));
    const uint32_t shown = PixelAt(at);
    daisy->HideWaterBalloon();
    const uint32_t hidden = PixelAt(at);
    daisy->PlaceWaterBalloon();
    EXPECT_GT(Distance(shown, hidden), 60) << "the balloon is drawn";
    // Points spread over where the daisy's picture shows, each drawn with the
    // daisy and without it: the daisy shows at one of them at least. (One
    // alone may have the colour of what lies behind it: the bed's soil.)
    std::vector<TPoint> shows, heads;
    const TRect bounds = window->ItemBounds(daisy);
    for (int32_t y = bounds.top; y <= bounds.bottom && y < 598; ++y)
        for (int32_t x = bounds.left; x <= bounds.right; ++x)
            if (Shows(daisy->sprite, x, y) && !Shows(paper->sprite, x, y) && !Shows(paper->balloon, x, y) &&
                !Shows(daisy->waterBalloon, x, y))
                shows.push_back(TPoint{x, y});
    for (size_t k = 0; k < shows.size(); k += std::max<size_t>(1, shows.size() / 24)) heads.push_back(shows[k]);
    ASSERT_FALSE(heads.empty()) << "the head shows on the screen";
    int farthest = 0;
    for (const TPoint& head : heads) {
        const uint32_t flower = PixelAt(head);
        daisy->sprite->SetVisible(false);
        const uint32_t lawn = PixelAt(head);
        daisy->sprite->SetVisible(true);
        farthest = std::max(farthest, Distance(flower, lawn));
    }
    EXPECT_GT(farthest, 60) << "the daisy is drawn under the litter";
    const CActionRecord* order = Click(at);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->code, kActionWaterPlant);
    EXPECT_EQ(order->cell, cell);
}

}  // namespace

namespace {

// A bed under the shovel: a living daisy (just watered) and, in the tile
// below it, a dead one whose balloon hangs over the living daisy's leaves.
// A click on the dead daisy's balloon, or its withered picture, digs up the
// dead daisy and leaves the living one; where the living daisy shows, the
// click is the living daisy's; the hover mark shows the same plant (before,
// the balloon's click dug up the living daisy behind it).
TEST_F(WaterAimTest, TheShovelDigsUpThePlantWhosePictureOrBalloonShowsInFront) {
    Hold(CItemTool::kShovel, -1, -1);
    enum Spot { kBalloonOverLeaves, kWithered, kLivingLeaves };
    const struct {
        const char* what;
        Spot spot;
        bool digsDead;
    } cases[] = {
        {"the dead daisy's balloon over the living one's leaves", kBalloonOverLeaves, true},
        {"the dead daisy's withered picture", kWithered, true},
        {"the living daisy's leaves", kLivingLeaves, false},
    };
    // Each case digs in a bed of its own, on the lawn left of the pond.
    int32_t column = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        column += 4;
        CItemPlant* living = Daisy(column, 28);
        living->thirsty = false;
        living->HideWaterBalloon();
        CItemPlant* dead = DeadDaisy(column, 30);
        CMapCell* livingCell = window->grid.GetCell(column, 29);
        CMapCell* deadCell = window->grid.GetCell(column, 31);
        Quel::AnimatedSprite* balloon = dead->deadBalloon;
        TPoint at;
        const TRect area = window->ItemBounds(living);
        ASSERT_TRUE(Find(
            c.spot == kWithered ? window->ItemBounds(dead) : area,
            [&](int32_t x, int32_t y) {
                switch (c.spot) {
                    case kBalloonOverLeaves:
                        return Shows(balloon, x, y) && Shows(living->sprite, x, y);
                    case kWithered:
                        return Shows(dead->sprite, x, y) && !Shows(balloon, x, y) && !Shows(living->sprite, x, y);
                    case kLivingLeaves:
                        return Shows(living->sprite, x, y) && !Shows(balloon, x, y) && !Shows(dead->sprite, x, y);
                }
                return false;
            },
            &at));
        CMapCell* dug = c.digsDead ? deadCell : livingCell;
        const TVec2 aim = window->aim.AimedPoint(TVec2(float(at.x), float(at.y)));
        EXPECT_EQ(window->grid.GetCell(int32_t(aim.x) / 20, int32_t(aim.y) / 20), dug) << "the hover mark's cell";
        const CActionRecord* order = Click(at);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->code, kActionDig);
        EXPECT_EQ(deadCell->occClass, c.digsDead ? CMapCell::kHole : CMapCell::kPlant);
        EXPECT_EQ(livingCell->occClass, c.digsDead ? CMapCell::kPlant : CMapCell::kHole);
        if (!c.digsDead) continue;
        // The same balloon clicked again while that dig-up is queued: the
        // order waits there; nothing more is queued, no walk to a hole.
        hud.messages.warningShown = false;
        hud.calls.clear();
        window->OnClick(at);
        EXPECT_EQ(CPlayerActionManager::Instance()->records.size(), 1u);
        EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), std::string("SetWarningKey(OrderWaits)")), 1);
    }
}

}  // namespace

namespace {

// A bed under the can: a thirsty daisy and, in the tile below it, a dead
// one whose dig-up balloon hangs over the living daisy's leaves. A click
// whose front picture is the dead daisy (its withered picture, its balloon
// over the leaves or over the lawn) says the plant is dead and what to do,
// and queues nothing; before, the balloon let the click through, and the
// living daisy behind it was watered or the gardener walked off without a
// word. Where the living daisy shows, it is watered. As in the game, the
// hover mark shows only over a plant the can waters.
TEST_F(WaterAimTest, TheCanOnADeadPlantOrItsBalloonSaysItIsDead) {
    enum Spot { kBalloonOverLeaves, kBalloonOverLawn, kWithered, kLivingLeaves };
    const struct {
        const char* what;
        Spot spot;
    } cases[] = {
        {"the dead daisy's balloon over the living one's leaves", kBalloonOverLeaves},
        {"the dead daisy's balloon over the lawn", kBalloonOverLawn},
        {"the dead daisy's withered picture", kWithered},
        {"the living daisy's leaves", kLivingLeaves},
    };
    hud.pointer.hoverAt = [&](const TVec2& p) {
        const auto* plant =
            dynamic_cast<const CItemPlant*>(window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20)->GetPlant());
        return plant && !plant->dead;
    };
    int32_t column = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        column += 4;
        CItemPlant* living = Daisy(column, 28);
        CItemPlant* dead = DeadDaisy(column, 30);
        CMapCell* livingCell = window->grid.GetCell(column, 29);
        Quel::AnimatedSprite* balloon = dead->deadBalloon;
        auto livingShows = [&](int32_t x, int32_t y) {
            return Shows(living->sprite, x, y) || Shows(living->waterBalloon, x, y);
        };
        TPoint at;
        ASSERT_TRUE(Find(
            TRect(column * 20 - 60, 400, column * 20 + 80, 640),
            [&](int32_t x, int32_t y) {
                switch (c.spot) {
                    case kBalloonOverLeaves:
                        return Shows(balloon, x, y) && Shows(living->sprite, x, y);
                    case kBalloonOverLawn:
                        return Shows(balloon, x, y) && !livingShows(x, y) && !Shows(dead->sprite, x, y) &&
                               !Inside(living->sprite->GetBounds(nullptr), x, y);
                    case kWithered:
                        return Shows(dead->sprite, x, y) && !Shows(balloon, x, y) && !livingShows(x, y);
                    case kLivingLeaves:
                        return Shows(living->sprite, x, y) && !Shows(balloon, x, y) && !Shows(dead->sprite, x, y);
                }
                return false;
            },
            &at));
        hud.messages.warningShown = false;
        hud.calls.clear();
        const CActionRecord* order = Click(at);
        std::vector<std::string> warned;
        for (const std::string& call : hud.calls)
            if (call.rfind("SetWarningKey", 0) == 0) warned.push_back(call);
        if (c.spot == kLivingLeaves) {
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->code, kActionWaterPlant);
            EXPECT_EQ(order->cell, livingCell);
            EXPECT_TRUE(warned.empty());
        } else {
            // The bubble shows the first answer a click raises.
            EXPECT_EQ(order, nullptr) << "nothing queued";
            ASSERT_FALSE(warned.empty());
            EXPECT_EQ(warned.front(), "SetWarningKey(PlantDead)");
        }
    }
}

// A living daisy in front of a dead one, its head leaning over the dead
// one's cell: where the withered picture shows through the rim or a gap of
// the living daisy's picture, the can waters the living daisy.
TEST_F(WaterAimTest, TheCanWatersTheLivingDaisyWhoseRimShowsTheDeadOneBehind) {
    hud.pointer.hoverAt = [&](const TVec2& p) {
        const auto* plant =
            dynamic_cast<const CItemPlant*>(window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20)->GetPlant());
        return plant && !plant->dead;
    };
    const int32_t column = 10;
    CItemPlant* dead = DeadDaisy(column, 28);
    CItemPlant* living = Daisy(column, 30);
    // Its head leans over the tile behind, as a grown daisy's does.
    const TVec2 foot = living->sprite->GetPosition();
    living->sprite->SetPositionXY(foot.x, foot.y - 24.0f);
    CMapCell* livingCell = window->grid.GetCell(column, 31);
    TPoint at;
    ASSERT_TRUE(Find(
        TRect(column * 20 - 60, 400, column * 20 + 80, 640),
        [&](int32_t x, int32_t y) {
            return Shows(dead->sprite, x, y) && !Shows(dead->deadBalloon, x, y) && !Shows(living->sprite, x, y) &&
                   !Shows(living->waterBalloon, x, y) && Inside(living->sprite->GetBounds(nullptr), x, y);
        },
        &at));
    hud.calls.clear();
    const CActionRecord* order = Click(at);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->code, kActionWaterPlant);
    EXPECT_EQ(order->cell, livingCell);
}

}  // namespace

namespace {

// A shovel lies on the lawn with a cup two rows below it, whose balloon is
// drawn over the shovel's blade; a second shovel lies behind the well,
// drawn over the well's roof (lifted over what covers it), and a cup beside
// it, whose balloon that shovel is drawn over. With the can a click goes to
// what is drawn in front at the pointer: a shovel where it shows (also its
// thin soft parts over a balloon behind it) is picked up; a cup's balloon
// in front of a shovel, or over a shovel's cell where the shovel is not
// drawn, says how litter is picked up (before, the shovel took every click
// where it showed and on its cell, and the balloon behind the lifted
// shovel's soft parts took those). As in the game, the hover mark does not
// show over litter with the can.
TEST_F(WaterAimTest, TheCanOnAToolOrALitterBalloonGoesToWhatIsInFront) {
    auto shovelAt = [&](int32_t x, int32_t y) {
        window->PlaceItem(y, x, CItem::kTool, CItemTool::kShovel, 0, 0);
        return window->grid.GetCell(x, y)->GetItem(0);
    };
    CItem* shovel = shovelAt(20, 20);
    CItemGarbage* below = Litter(20, 22, 51);
    Well(8, 20);
    CItem* lifted = shovelAt(7, 18);
    CItemGarbage* beside = Litter(6, 18, 51);
    ASSERT_TRUE(shovel && lifted);
    ASSERT_GE(DrawOrder(*window).LyingCoverRow(lifted, 7, 18), 0) << "the shovel is drawn over the well";
    ASSERT_LT(DrawOrder(*window).LyingCoverRow(beside, 6, 18), 0) << "the cup beside it is not";
    hud.pointer.hoverAt = [&](const TVec2& p) {
        return window->grid.GetCell(int32_t(p.x) / 20, int32_t(p.y) / 20)->occClass != CMapCell::kLitter;
    };
    const TRect area = window->ItemBounds(shovel);
    TPoint both, shovelOnly, balloonOnCell, softOverBalloon;
    ASSERT_TRUE(Find(
        area, [&](int32_t x, int32_t y) { return Shows(shovel->sprite, x, y) && Shows(below->balloon, x, y); }, &both));
    ASSERT_TRUE(Find(
        area,
        [&](int32_t x, int32_t y) {
            return Shows(shovel->sprite, x, y) && !Inside(below->balloon->GetBounds(nullptr), x, y);
        },
        &shovelOnly));
    ASSERT_TRUE(Find(
        TRect(400, 400, 419, 419),
        [&](int32_t x, int32_t y) { return Shows(below->balloon, x, y) && !Shows(shovel->sprite, x, y); },
        &balloonOnCell))
        << "the balloon reaches over the shovel's cell";
    ASSERT_TRUE(Find(
        window->ItemBounds(lifted),
        [&](int32_t x, int32_t y) { return Shows(beside->balloon, x, y) && !Shows(lifted->sprite, x, y); },
        &softOverBalloon))
        << "the lifted shovel's picture reaches over the balloon";
    const struct {
        const char* what;
        TPoint at;
        CMapCell* picked;  // null: the player hears how litter is picked up
    } cases[] = {
        {"the balloon in front of the shovel", both, nullptr},
        {"the shovel", shovelOnly, window->grid.GetCell(20, 20)},
        {"the balloon over the shovel's cell", balloonOnCell, nullptr},
        {"the lifted shovel's picture over a balloon behind it", softOverBalloon, window->grid.GetCell(7, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hud.messages.warningShown = false;
        hud.calls.clear();
        const CActionRecord* order = Click(c.at);
        if (c.picked) {
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->code, kActionPick);
            EXPECT_EQ(order->cell, c.picked);
        } else {
            EXPECT_EQ(order, nullptr) << "nothing queued";
            EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), std::string("SetWarningKey(LitterNoBagYet)")), 1);
        }
    }
}

}  // namespace

// A bed of two rows of thirsty daisies, clicked as a slow hand clicks (the
// pointer rests there a tick and a frame before the press) and as a quick
// one (the move, the press and the release in one batch of events, no tick
// or frame between, the pointer coming from far away): the hover mark shown
// when the press arrives names the flower the click waters, and both hands
// water the same flower. Before, a move the garden heard left the mark
// where the last tick had put it: the press met the mark of the place the
// pointer came from.
TEST_F(WaterAimTest, TheMarkAtThePressNamesTheFlowerWateredHoweverTheHandCame) {
    CItemPlant* back = Daisy(30, 30);
    CItemPlant* front = Daisy(30, 32);
    CMapCell* backCell = window->grid.GetCell(30, 31);
    CMapCell* frontCell = window->grid.GetCell(30, 33);
    BedPoints at;
    ASSERT_TRUE(FindBedPoints(back, front, &at));
    RecordMark();
    auto move = [&](const TPoint& at, bool frame) {
        MoveTo(at);
        if (frame) Frame();
    };
    const struct {
        const char* what;
        TPoint at;
        CMapCell* watered;
    } cases[] = {
        {"the back flower in the front balloon's clear corner", at.clearCorner, backCell},
        {"the back flower's balloon", at.backBalloon, backCell},
        {"the front balloon over the back flower", at.frontShown, frontCell},
    };
    for (const auto& c : cases)
        for (const bool rested : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (rested ? ", rested" : ", quick"));
            CPlayerActionManager::Release();
            // The pointer parked on the lawn far from the bed.
            move(TPoint{700, 550}, true);
            move(c.at, rested);
            window->OnPress(c.at);
            EXPECT_EQ(CellOf(marked), c.watered) << "the mark when the press arrives";
            window->OnRelease(c.at);
            window->OnClick(c.at);
            const CPlayerActionManager* queue = CPlayerActionManager::Instance();
            ASSERT_EQ(queue->records.size(), 1u);
            EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
            EXPECT_EQ(queue->records.back()->cell, c.watered);
        }
}
// The tutorial's watering step over a grown bed: the front daisy's balloon
// floats over the back daisy's tile, the one the step waters first. A click
// where that balloon shows is the front daisy's, as the hover mark there
// says: the step does not take it yet, and the click is answered "Not
// yet!" (before, a click on the tile of the seed to water next watered
// that seed whatever the mark named). Where the back daisy shows, its
// click waters it.
TEST_F(WaterAimTest, InTheTutorialAClickWatersOnlyThePlantItsMarkNames) {
    CItemPlant* back = Daisy(22, 16);
    CItemPlant* front = Daisy(22, 18);
    CMapCell* backCell = window->grid.GetCell(22, 17);
    window->tutorial.on = true;
    window->SetTutorialStep("WaterFourSeeds");
    window->tutorial.required = 4;
    window->tutorial.count = 1;
    window->SetTutorialTarget(window->grid.GetCell(22, 16));
    CTutorialRun::Reset();
    // The ring shows at once where the can waters the back daisy, not at
    // its place in the step's table (460, 345), under the front balloon
    // (moved there; the shipped bed's balloons float a little higher).
    const TRect b = front->waterBalloon->GetBounds(nullptr);
    const TVec2 was = front->waterBalloon->GetPosition();
    front->waterBalloon->SetPositionXY(was.x + 460.0f - float(b.left + b.right) / 2,
                                       was.y + 345.0f - float(b.top + b.bottom) / 2);
    ASSERT_EQ(window->WaterTargetAt(460, 345), window->grid.GetCell(22, 19));
    window->ShowTutorialStep(TString("WaterFourSeeds"));
    const TVec2 ring = hud.markers.pointEffectAt;
    EXPECT_EQ(window->WaterTargetAt(int32_t(ring.x), int32_t(ring.y)), backCell);
    front->waterBalloon->SetPositionXY(was.x, was.y);
    BedPoints at;
    ASSERT_TRUE(FindBedPoints(back, front, &at));
    ASSERT_EQ(at.frontShown.y / 20 / 2, 8) << "the front balloon shows over the back daisy's tile";
    hud.calls.clear();
    EXPECT_EQ(Click(at.frontShown), nullptr);
    EXPECT_EQ(std::count(hud.calls.begin(), hud.calls.end(), "SetWarningKey(NoActionYet)"), 1);
    const CActionRecord* watered = Click(at.backBalloon);
    ASSERT_NE(watered, nullptr);
    EXPECT_EQ(watered->cell, backCell);
    window->tutorial.on = false;
    CTutorialRun::Reset();
}

// The garden may change between the press and the release (a queued
// watering done, its balloon gone): the click does what the mark at the
// press named, not what lies under the pointer by the release.
TEST_F(WaterAimTest, TheClickDoesWhatTheMarkAtItsPressNamed) {
    Daisy(30, 30);
    CItemPlant* front = Daisy(30, 32);
    CMapCell* frontCell = window->grid.GetCell(30, 33);
    Quel::AnimatedSprite* frontBalloon = front->waterBalloon;
    TPoint onBalloon;
    ASSERT_TRUE(Find(
        frontBalloon->GetBounds(nullptr),
        [&](int32_t x, int32_t y) { return Shows(frontBalloon, x, y) && y < 20 * 32; }, &onBalloon));
    CPlayerActionManager::Release();
    window->OnMouseMove(onBalloon);
    window->OnPress(onBalloon);
    front->HideWaterBalloon();
    ASSERT_NE(window->aim.AimedPoint(TVec2(float(onBalloon.x), float(onBalloon.y))), window->aim.current.point)
        << "without its balloon the point aims elsewhere";
    window->OnRelease(onBalloon);
    window->OnClick(onBalloon);
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    ASSERT_EQ(queue->records.size(), 1u);
    EXPECT_EQ(queue->records.back()->cell, frontCell);
}

// The gardener stands on the lawn just above a grown daisy whose head rises
// over his cell, the can in hand. The press on the head shows the daisy's
// mark; the release reports a point just above the picture, on his own cell
// of lawn (the picture scaled to the screen, or the pointer already moving
// on). The click is the press's: it waters the daisy (before, it was aimed
// at the release's point and the can was put down at his feet).
TEST_F(WaterAimTest, AClickReleasedJustOffTheFlowerWatersWhatItsPressNamed) {
    CItemPlant* daisy = worldtest::GrownDaisy(*window, 30, 30);
    CMapCell* daisyCell = window->grid.GetCell(30, 31);
    const TRect b = daisy->sprite->GetBounds(nullptr);
    TPoint onHead;
    // The head's topmost pixel (Find looks row by row from the top).
    ASSERT_TRUE(Find(
        b, [&](int32_t x, int32_t y) { return Shows(daisy->sprite, x, y); }, &onHead));
    // Just above the picture's rectangle.
    const TPoint above{onHead.x, b.top - 1};
    CMapCell* lawn = window->grid.GetCell(above.x / 20, above.y / 20);
    ASSERT_EQ(lawn->occClass, CMapCell::kEmpty) << "the head rises over the lawn above the daisy's tile";
    gardenerLink.position = garden::CellCentre(lawn->column, lawn->row);
    ASSERT_EQ(window->aim.AimedPoint(TVec2(float(above.x), float(above.y))), TVec2(float(above.x), float(above.y)))
        << "nothing to water just above the picture";
    CPlayerActionManager::Release();
    window->OnMouseMove(onHead);
    window->OnPress(onHead);
    window->OnRelease(above);
    window->OnClick(above);
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    ASSERT_EQ(queue->records.size(), 1u);
    EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
    EXPECT_EQ(queue->records.back()->cell, daisyCell);
}

// The tutorial's bed, two rows of two thirsty daisies, the gardener in it
// (between the rows, on the front right tile's upper row) or beside it, and
// moving on between the press and the click: wherever two flowers'
// pictures overlap (the front heads over the back ones' base, the right
// column drawn over the left), the mark shown when the press arrives names
// the flower the click waters, for a rested hand and a quick one.
TEST_F(WaterAimTest, InABedWithTheGardenerInItTheMarkAtThePressNamesTheFlowerWatered) {
    CItemPlant* flowers[] = {OpenDaisy(30, 30), OpenDaisy(32, 30), OpenDaisy(30, 32), OpenDaisy(32, 32)};
    RecordMark();
    const TVec2 standing[] = {garden::CellCentre(32, 32), garden::CellCentre(34, 31)};
    int32_t clicks = 0;
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) {
            const TRect p = flowers[a]->sprite->GetBounds(nullptr), q = flowers[b]->sprite->GetBounds(nullptr);
            if (!TRect::Overlaps(p, q)) continue;
            const TRect overlap(std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
                                std::min(p.bottom, q.bottom));
            for (int32_t y = overlap.top; y <= overlap.bottom; y += 5)
                for (int32_t x = overlap.left; x <= overlap.right; x += 5)
                    for (const bool rested : {true, false}) {
                        const TPoint at{x, y};
                        SCOPED_TRACE(testing::Message() << "at " << x << "," << y << (rested ? ", rested" : ", quick"));
                        gardenerLink.position = standing[clicks % 2];
                        CPlayerActionManager::Release();
                        MoveTo(TPoint{700, 550});
                        Frame();
                        MoveTo(at);
                        if (rested) Frame();
                        marked = TVec2(-1.0f, -1.0f);
                        window->OnPress(at);
                        const CMapCell* markedCell = marked.x < 0.0f ? nullptr : CellOf(marked);
                        // He walks on before the release.
                        gardenerLink.position = standing[(clicks + 1) % 2];
                        Frame();
                        window->OnRelease(at);
                        window->OnClick(at);
                        ++clicks;
                        const CPlayerActionManager* queue = CPlayerActionManager::Instance();
                        ASSERT_EQ(queue->records.size(), 1u);
                        EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
                        EXPECT_EQ(queue->records.back()->cell, markedCell);
                    }
        }
    EXPECT_GT(clicks, 0);
}

// Two rows of daisies in bloom, swaying, the pointer resting where the front
// flower's heads sway over the back flower: in some frames of the sway the
// front head is drawn at the pointer, in others the back flower shows there.
// Frame after frame of the loop the mark stays on one flower, and a click
// at any frame (and the frame after its press) waters the flower the mark
// names. Before, the aim read the frame up now: the mark went back and
// forth between the two, and a click was a coin toss.
TEST_F(WaterAimTest, AtAStillPointerTheMarkStaysOnOneSwayingFlower) {
    CItemPlant* back = OpenDaisy(30, 30);
    CItemPlant* front = OpenDaisy(30, 32);
    OpenDaisy(32, 30);
    OpenDaisy(32, 32);
    std::vector<Quel::AnimatedSprite*> swaying;
    for (int32_t x : {30, 32})
        for (int32_t y : {31, 33}) {
            auto* plant = static_cast<CItemPlant*>(window->grid.GetCell(x, y)->GetPlant());
            swaying.push_back(plant->sprite);
            swaying.push_back(plant->waterBalloon);
        }
    const std::vector<int> loop = front->sprite->GetAnimatedSprite()->GetFrameList();
    ASSERT_GT(loop.size(), 1u) << "the daisy in bloom sways";
    // Every picture shows frame i of its own loop.
    auto showFrame = [&](size_t i) {
        for (Quel::AnimatedSprite* sprite : swaying) {
            const std::vector<int>& list = sprite->GetAnimatedSprite()->GetFrameList();
            if (!list.empty()) sprite->SetCurrentFrame(list[i % list.size()]);
        }
    };
    // Points where the front head is drawn in some frames and only the back
    // flower in others.
    std::vector<TPoint> points;
    const TRect b = back->sprite->GetLoopBounds();
    for (int32_t y = b.top; y <= b.bottom && points.size() < 3; ++y)
        for (int32_t x = b.left; x <= b.right && points.size() < 3; ++x) {
            bool frontShown = false, backAlone = false;
            for (size_t i = 0; i < loop.size(); ++i) {
                showFrame(i);
                const bool f = Shows(front->sprite, x, y);
                frontShown = frontShown || f;
                backAlone = backAlone || (!f && Shows(back->sprite, x, y) && !Shows(back->waterBalloon, x, y) &&
                                          !Shows(front->waterBalloon, x, y));
            }
            if (frontShown && backAlone) points.push_back(TPoint{x, y});
        }
    ASSERT_FALSE(points.empty()) << "the front heads sway over the back flower";
    RecordMark();
    for (const TPoint& at : points) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << "," << at.y);
        showFrame(0);
        MoveTo(TPoint{700, 550});
        Frame();
        MoveTo(at);
        Frame();
        const CMapCell* first = CellOf(marked);
        for (size_t i = 0; i < 2 * loop.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            showFrame(i);
            Frame();
            EXPECT_EQ(CellOf(marked), first) << "the mark at the still pointer";
            CPlayerActionManager::Release();
            window->OnPress(at);
            EXPECT_EQ(CellOf(marked), first) << "the mark when the press arrives";
            window->OnRelease(at);
            window->OnClick(at);
            showFrame(i + 1);
            Frame();
            EXPECT_EQ(CellOf(marked), first) << "the mark in the frame after the press";
            const CPlayerActionManager* queue = CPlayerActionManager::Instance();
            ASSERT_EQ(queue->records.size(), 1u);
            EXPECT_EQ(queue->records.back()->code, kActionWaterPlant);
            EXPECT_EQ(queue->records.back()->cell, first);
        }
    }
}
