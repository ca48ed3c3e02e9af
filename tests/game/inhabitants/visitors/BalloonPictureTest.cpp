// The visitors' pictures with the build's own art: a balloon shown long after
// its visitor was made shows the picture the balloon's animation comes to
// rest on; the highlight shows the body's own frame; the sale's coin exists
// only while it rises. Balloons and highlight hold no script of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "tests/engine/media/ImageFixture.h"
#include "tests/game/world/fakes/ScriptedGardenTime.h"
#include "tests/harness/TestHarness.h"

namespace {

namespace fs = std::filesystem;

class BalloonPictureTest : public mediatest::ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        const fs::path built = fs::path(testharness::BinDir()) / "assets" / "anim";
        if (!fs::exists(built / "balloon_happy.xml")) GTEST_SKIP() << "the build's art is not in " << built;
        const fs::path anim = fs::path(mRoot) / "assets" / "anim";
        fs::create_directories(anim);
        for (const auto& entry : fs::directory_iterator(built))
            for (const char* prefix : {"balloon_", "man_", "woman_", "old_man_", "girl_", "Dollar."})
                if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::copy(entry.path(), anim);
        Reindex();
        time.Install();
        clock->Reset();
    }

    // The frame a sprite playing the animation's "DoAnim" rests on once its
    // script has run out; -1 when it never does within three seconds.
    int RestFrame(const std::shared_ptr<TAnimatedTexture>& animation) {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetImage(animation);
        sprite->SetClock(clock);
        clock->SetTime(0);
        sprite->Play("DoAnim");
        for (uint32_t t = 0; t <= 3000 && sprite->IsPlaying(0); t += 5) {
            clock->SetTime(t);
            platform->GetTaskList()->Run(0);
        }
        return sprite->IsPlaying(0) ? -1 : sprite->GetCurrentFrame();
    }

    void TearDown() override {
        SetEngineTimeSource(nullptr);
        ImageFixture::TearDown();
    }

    // Engine time stands still but for Advance, which runs the sprites'
    // scripts through the given time.
    static uint32_t Now() { return now; }
    void HoldEngineTime() {
        now = 1000;
        SetEngineTimeSource(&Now);
    }
    void Advance(uint32_t ms) {
        for (const uint32_t end = now + ms; now < end;) {
            now += 5;
            platform->GetTaskList()->Run(0);
        }
    }
    static inline uint32_t now = 0;

    worldtest::ScriptedGardenTime time;
    std::shared_ptr<TClock> clock = std::make_shared<TClock>();
};

TEST_F(BalloonPictureTest, EachBalloonShowsTheFrameItsAnimationRestsOn) {
    time.Push({0, 0, 0});
    const CNpc visitor(CNpc::kMan, 0, 2.0f, 1.0f, 0, 1, CNpcValues());
    for (int32_t b = 0; b < CNpc::kBalloonCount; ++b) {
        const char* asset = CNpc::BalloonAsset(b);
        const auto animation = TAnimatedTexture::Get(asset, "", "");
        ASSERT_NE(animation, nullptr) << asset;
        const int rest = RestFrame(animation);
        ASSERT_GE(rest, 0) << asset << " never comes to rest";
        const auto shown = TAnimatedSprite::AsAnimatedSprite(visitor.look.balloons[b]->GetEngineSprite());
        ASSERT_NE(shown, nullptr) << asset;
        EXPECT_EQ(shown->GetAnimation(), animation) << asset << ": the shared animation, not a copy";
        EXPECT_EQ(shown->GetCurrentFrame(), rest) << asset;
        EXPECT_FALSE(shown->IsPlaying(0)) << asset;
        EXPECT_TRUE(shown->IsFinished(0)) << asset << " runs no script";
    }
}

// Every kind of visitor: the body plays its kind's shared animation, and the
// highlight drawn over a served visitor shows that animation at the body's
// frame, without a script, also after the body was made again on a restore.
TEST_F(BalloonPictureTest, TheHighlightShowsTheBodysFrame) {
    HoldEngineTime();
    for (int32_t type = CNpc::kMan; type <= CNpc::kGirl; ++type)
        for (int32_t variant : {CNpc::kOrdinary, CNpc::kSpecial}) {
            const char* asset = CNpc::BodyAsset(type, variant);
            time.Push({0, 0, 0});
            CNpc visitor(type, variant, 2.0f, 1.0f, 0, 1, CNpcValues());
            for (int32_t made = 0; made < 2; ++made) {
                visitor.CreateBody();
                const auto body = visitor.look.bodySprite->GetAnimatedSprite();
                ASSERT_EQ(body->GetAnimation(), TAnimatedTexture::Get(asset, "", "")) << asset;
                EXPECT_EQ(visitor.look.moneySprite, nullptr) << asset << ": no coin before a sale";
                visitor.look.action = CNpc::kWalk;
                visitor.look.facing = CNpc::kRight;
                visitor.PlayAnimation();
                Advance(400);
                visitor.look.animationStarted = true;
                visitor.UpdateStill();
                const auto shown = TAnimatedSprite::AsAnimatedSprite(visitor.look.highlightSprite->GetEngineSprite());
                ASSERT_NE(shown, nullptr) << asset;
                EXPECT_GT(body->GetCurrentFrame(), 0) << asset << ": the walk has moved on";
                EXPECT_EQ(shown->GetAnimation(), body->GetAnimation()) << asset;
                EXPECT_EQ(shown->GetCurrentFrame(), body->GetCurrentFrame()) << asset;
                EXPECT_EQ(visitor.look.highlightSprite->GetPosition(), visitor.look.bodySprite->GetPosition()) << asset;
                EXPECT_TRUE(shown->IsFinished(0)) << asset << ": the highlight runs no script";
            }
        }
}

// A sale makes the coin over the visitor's head; once its rise has run out it
// is drawn no more and deleted, and the next sale makes it again.
TEST_F(BalloonPictureTest, ASalesCoinShowsAndGoes) {
    time.Push({0, 0, 0});
    HoldEngineTime();
    CNpc visitor(CNpc::kWoman, 0, 2.0f, 1.0f, 0, 1, CNpcValues());
    visitor.ShowSaleDollar();
    EXPECT_EQ(visitor.look.moneySprite, nullptr) << "no coin without a body";
    visitor.CreateBody();
    visitor.SetBodyPosition(TVec2(300, 400));
    for (int32_t sale = 0; sale < 2; ++sale) {
        visitor.ShowSaleDollar();
        ASSERT_NE(visitor.look.moneySprite, nullptr) << "sale " << sale;
        EXPECT_EQ(visitor.look.moneySprite->GetAnimation(), TString("Dollar"));
        EXPECT_EQ(visitor.look.moneySprite->GetPosition(), TVec2(300, 330));
        Advance(200);
        visitor.Draw();
        ASSERT_NE(visitor.look.moneySprite, nullptr) << "still rising";
        Advance(1000);
        ASSERT_TRUE(visitor.look.moneySprite->IsFinished());
        visitor.Draw();
        EXPECT_EQ(visitor.look.moneySprite, nullptr) << "sale " << sale << ": the coin is gone once its rise ends";
    }
}

}  // namespace
