// The visitors' balloons with the build's own balloon art: a balloon shown
// long after its visitor was made shows the picture the balloon's animation
// comes to rest on, and holds no script of its own.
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
            if (entry.path().filename().string().rfind("balloon_", 0) == 0) fs::copy(entry.path(), anim);
        Reindex();
        time.Install();
        clock.Reset();
    }

    // The frame a sprite playing the animation's "DoAnim" rests on once its
    // script has run out; -1 when it never does within three seconds.
    int RestFrame(const std::shared_ptr<TAnimatedTexture>& animation) {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetImage(animation);
        sprite->SetClock(&clock);
        clock.SetTime(0);
        sprite->Play("DoAnim");
        for (uint32_t t = 0; t <= 3000 && sprite->IsPlaying(0); t += 5) {
            clock.SetTime(t);
            platform->GetTaskList()->Run(0);
        }
        return sprite->IsPlaying(0) ? -1 : sprite->GetCurrentFrame();
    }

    worldtest::ScriptedGardenTime time;
    TClock clock;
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
        const auto shown = TAnimatedSprite::AsAnimatedSprite(visitor.balloons[b]->GetEngineSprite());
        ASSERT_NE(shown, nullptr) << asset;
        EXPECT_EQ(shown->GetAnimation(), animation) << asset << ": the shared animation, not a copy";
        EXPECT_EQ(shown->GetCurrentFrame(), rest) << asset;
        EXPECT_FALSE(shown->IsPlaying(0)) << asset;
        EXPECT_TRUE(shown->IsFinished(0)) << asset << " runs no script";
    }
}

}  // namespace
