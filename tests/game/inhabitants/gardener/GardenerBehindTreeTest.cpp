// The gardener behind a grown tree stays in sight: the real garden screen
// drawn by the renderer with the build's own elm and gardener. The crown he
// walks behind turns faint round him; a tree he stands in front of, or one
// whose picture only comes near him, stays plain.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/inhabitants/gardener/CGardener.h"
#include "game/inhabitants/gardener/CGardenerStatesLink.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCells.h"
#include "tests/game/world/fakes/GrownElm.h"
#include "tests/game/world/screen/GameWindowFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

using worldtest::Rgb;

int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A garden screen with the real gardener and the full grown elm of
// GrownElm.h in the block of cell (20, 20). The camera shows world (400, 300) at the screen's centre, so
// screen and world points are the same.
class GardenerBehindTreeTest : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        if (!worldtest::UseBuiltArt(mAssets,
                                    {"tree_field_elm.xml", "tree_field_elm.png", "mainchar.xml", "mainchar.png"}))
            GTEST_SKIP() << "the build's art is not in " << testharness::BinDir();
        for (worldtest::CallLog* fake : std::initializer_list<worldtest::CallLog*>{&visitors, &animals, &hud})
            fake->shared = &log;
        visitors.Install();
        animals.Install();
        hud.Install();
        CGardenerLink::Set(&CGardener::Get());
        CGardenerStateLink::Set(&CGardenerStatesLink::Get());
        window = OpenScreen();
        window->tutorial.on = false;
        player = dynamic_cast<CPlayer*>(window->gardener);
        worldtest::OpenDrawnDisplay(platform);
        elm = worldtest::GrownElm(*window);
    }
    void TearDown() override {
        if (elm) {
            items::ClearLayer(*window->grid.GetCell(20, 20), 0, true);
            for (int32_t x = 20; x <= 21; ++x)
                for (int32_t y = 20; y <= 21; ++y) window->grid.GetCell(x, y)->ClearOccupant();
        }
        GameWindowFixture::TearDown();
        CGardener::Get().Reset();
        CGardenerLink::Set(nullptr);
        CGardenerStateLink::Set(nullptr);
    }
    // The pixel at `probe` of the garden presented with the gardener's feet
    // at `feet` and the pointer at `pointer` (by default far from the tree).
    // A few frames are drawn, the game clock moving on, as the game does: a
    // draw pass notes what it draws over him, the next tick looks at it.
    Rgb Frame(const TVec2& feet, const TPoint& probe, const TPoint& pointer = TPoint{700, 80}) {
        player->SetSpritePosition(feet);
        window->pointer.event[0] = pointer.x;
        window->pointer.event[1] = pointer.y;
        window->pointer.screen = TVec2(float(pointer.x), float(pointer.y));
        Rgb pixel{-1, -1, -1};
        for (int i = 0; i < 3; ++i) {
            clock += 200;
            Clock(clock);
            Tick();
            player->SetSpritePosition(feet);
            pixel = worldtest::DrawnPixel(*window, probe);
        }
        return pixel;
    }

    CPlayer* player = nullptr;
    CItemPlant* elm = nullptr;
    int32_t clock = 0;
};

// Each place of the gardener: the probe, a pixel near him, against the same
// pixel with him far off in open lawn (the tree as it is plainly drawn).
TEST_F(GardenerBehindTreeTest, TheCrownHeWalksBehindTurnsFaintRoundHim) {
    ASSERT_NE(player, nullptr);
    const TVec2 away(120, 520);
    const struct {
        const char* what;
        TVec2 feet;
        TPoint probe;
        bool faint;
    } cases[] = {
        // Feet in row 16, above the tree's block: the crown, drawn after
        // him, hides his whole picture; the probe is on his body.
        {"behind the crown", {440, 321}, {440, 290}, true},
        // Feet in row 22, below the block: he is drawn after the tree, in
        // front of its trunk; the probe is on the trunk above his head.
        {"in front of the trunk", {420, 445}, {420, 368}, false},
        // Feet in row 19: behind the tree, his picture in the clear space
        // left of the trunk, under the crown; the probe is on the trunk
        // beside him.
        {"beside the trunk, under the crown", {372, 399}, {420, 385}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb plain = Frame(away, c.probe);
        ASSERT_GE(plain.r, 0) << "a frame was presented";
        const Rgb shown = Frame(c.feet, c.probe);
        if (c.faint) {
            EXPECT_GT(Distance(plain, shown), 40) << "he shows through the crown";
        } else {
            EXPECT_LE(Distance(plain, shown), 2) << "the tree is plain";
        }
    }
}

// The pointer's see-through spot opens over the crown while he walks behind
// another part of it: both spots at once.
TEST_F(GardenerBehindTreeTest, ThePointersSpotOpensBesideHis) {
    ASSERT_NE(player, nullptr);
    const TVec2 away(120, 520), behind(390, 321);
    const TPoint body{390, 290}, pointer{482, 262};
    const Rgb plainBody = Frame(away, body), plainCrown = Frame(away, pointer);
    ASSERT_GE(plainBody.r, 0) << "a frame was presented";
    EXPECT_GT(Distance(plainBody, Frame(behind, body, pointer)), 40) << "he shows through the crown";
    EXPECT_GT(Distance(plainCrown, Frame(behind, pointer, pointer)), 40) << "the crown is faint at the pointer";
}

// The elm with a squirrel and an orchid of the build's own pictures on its
// crown (its guest and its orchid, which it draws over the crown), each
// standing where the test puts it.
class SquirrelOnTheCrownTest : public GardenerBehindTreeTest {
protected:
    class SquirrelLink : public worldtest::FakeAnimalLink {
    public:
        void Draw(CAnimalBase*) override { squirrel->Draw(); }
        const Quel::Sprite* GetSprite(const CAnimalBase*) override { return squirrel; }
        Quel::AnimatedSprite* squirrel = nullptr;
    };
    void SetUp() override {
        GardenerBehindTreeTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(
            worldtest::UseBuiltArt(mAssets, {"monkey.xml", "monkey.png", "orchid_blue.xml", "orchid_blue.png"}));
        link.squirrel = Quel::AnimatedSprite::Create("anim/monkey", 0);
        ASSERT_NE(link.squirrel, nullptr);
        link.squirrel->SetName("monkey");
        link.Install();
        elm->guests.push_back(new worldtest::FakeAnimal(kAnimalMonkey, nullptr));
        elm->AddOrchid(120);
        ASSERT_EQ(elm->orchids.size(), 1u);
        orchid = elm->orchids[0]->sprite;
        ASSERT_NE(orchid, nullptr);
    }
    void TearDown() override {
        if (elm) elm->DeleteGuests();
        GardenerBehindTreeTest::TearDown();
        delete link.squirrel;
    }
    SquirrelLink link;
    Quel::AnimatedSprite* orchid = nullptr;
};

// He walks behind the crown: a squirrel or an orchid on the crown in the
// spot round him turns faint with the crown there (drawn plainly, it floated
// over the faint crown); on the crown away from him it stays plain.
TEST_F(SquirrelOnTheCrownTest, WhatSitsOnTheCrownInHisSpotTurnsFaintWithIt) {
    ASSERT_NE(player, nullptr);
    const TVec2 away(120, 520), behind(440, 321), offCrown(700, 560), overHim(440, 300), farFromHim(372, 262);
    const struct {
        const char* what;
        TVec2 squirrel, orchid;
        bool orchidProbed;
        bool faint;
    } cases[] = {
        {"a squirrel over him", overHim, offCrown, false, true},
        {"a squirrel far from him", farFromHim, offCrown, false, false},
        {"an orchid over him", offCrown, overHim, true, true},
        {"an orchid far from him", offCrown, farFromHim, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link.squirrel->SetPosition(c.squirrel);
        orchid->SetPosition(c.orchid);
        const TRect b = (c.orchidProbed ? orchid : link.squirrel)->GetBounds(nullptr);
        const TPoint probe{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        const Rgb plain = Frame(away, probe);
        ASSERT_GE(plain.r, 0) << "a frame was presented";
        const Rgb shown = Frame(behind, probe);
        if (c.faint) {
            EXPECT_GT(Distance(plain, shown), 40) << "it turns faint with the crown";
        } else {
            EXPECT_LE(Distance(plain, shown), 2) << "it is plain";
        }
    }
}

}  // namespace
