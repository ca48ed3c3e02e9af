// Animated sprites: animation functions run as coroutines on the platform's
// task list, timed by a clock the test moves.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/script/TScript.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;
using mediatest::Near;
using mediatest::Rgba;

namespace {

class AnimatedSpriteTest : public ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        clock->Reset();
    }

    // An animation of `count` 32 x 32 frames of the red and blue sheet with
    // its registration point in the middle, and the script given (the
    // default one when empty).
    std::shared_ptr<TAnimatedTexture> Animation(int count, const std::string& script = "") {
        std::string xml = "<sequence><img name=\"sheet.png\"/><framelist>";
        for (int i = 0; i < count; ++i)
            xml +=
                "<frame x=\"" + std::to_string(32 * (i % 2)) + "\" y=\"0\" w=\"32\" h=\"32\" regx=\"16\" regy=\"16\"/>";
        xml += "</framelist>";
        if (!script.empty()) xml += "<script>" + script + "</script>";
        xml += "</sequence>";
        const std::string name = "images/anim/a" + std::to_string(++mCount);
        AddAsset(name + ".xml", xml);
        return TAnimatedTexture::Get(name.c_str(), "", "");
    }

    std::shared_ptr<TAnimatedSprite> Sprite(std::shared_ptr<TAnimatedTexture> animation) {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetImage(std::move(animation));
        sprite->SetClock(clock);
        return sprite;
    }

    // Moves the clock to t and runs the due tasks.
    void At(uint32_t t) {
        clock->SetTime(t);
        platform->GetTaskList()->Run(0);
    }

    std::shared_ptr<TClock> clock = std::make_shared<TClock>();
    int mCount = 0;
};

TEST_F(AnimatedSpriteTest, DefaultScriptShowsEachFrameFor60Ms) {
    auto sprite = Sprite(Animation(3));
    sprite->Play("DoAnim");
    const struct {
        uint32_t time;
        int frame;
    } steps[] = {{0, 0}, {59, 0}, {60, 1}, {119, 1}, {120, 2}, {180, 2}, {400, 2}};
    for (const auto& s : steps) {
        At(s.time);
        EXPECT_EQ(sprite->GetCurrentFrame(), s.frame) << "at " << s.time;
    }
    EXPECT_FALSE(sprite->IsPlaying(0)) << "the coroutine ended";
    EXPECT_FALSE(sprite->IsFinished(0)) << "only a stop finishes a sprite";
    sprite->Die();
    EXPECT_TRUE(sprite->IsFinished(0));
}

TEST_F(AnimatedSpriteTest, LibraryFunctionsStepFramesAndAlpha) {
    auto sprite = Sprite(Animation(8, R"(
        function Loop() delay(10); loop(2, {1, 2}) end
        function Fade() delay(10); fadeout(4); frames{1, 2, 3, 4, 5, 6, 7, 8} end
    )"));
    std::vector<int> frames;
    sprite->Play("Loop");
    for (uint32_t t = 0; t <= 50; t += 10) {
        At(t);
        frames.push_back(sprite->GetCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0, 1, 1, 1}));

    std::vector<float> alphas;
    sprite->Play("Fade");
    for (uint32_t t = 60; t <= 130; t += 10) {
        At(t);
        alphas.push_back(sprite->GetSpec().alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
}

// The frame list a function plays is the sprite's (from 0) as soon as it
// starts, whichever frame is up; numbers past the animation are left out,
// and a function that sets single frames plays no list.
TEST_F(AnimatedSpriteTest, TheFrameListPlayingIsKnown) {
    auto sprite = Sprite(Animation(6, R"(
        function Sway() delay(10); while true do frames{3, 4, 5, 9} end end
        function Still() SetCurrentFrame(1); pause(10) end
    )"));
    EXPECT_TRUE(sprite->GetFrameList().empty());
    sprite->Play("Sway");
    EXPECT_EQ(sprite->GetFrameList(), (std::vector<int>{2, 3, 4}));
    At(10);
    EXPECT_EQ(sprite->GetCurrentFrame(), 3);
    EXPECT_EQ(sprite->GetFrameList(), (std::vector<int>{2, 3, 4}));
    sprite->Play("Still");
    EXPECT_TRUE(sprite->GetFrameList().empty());
}

TEST_F(AnimatedSpriteTest, PauseAndEndlessWaits) {
    auto sprite = Sprite(Animation(4, R"(
        function Run() delay(10); frames{1, 2, 3, 4} end
        function Hold() SetCurrentFrame(2); WaitLuaNextFrame(); SetCurrentFrame(3) end
    )"));
    sprite->Play("Run");
    EXPECT_TRUE(sprite->IsPlaying(0));
    sprite->Pause(true, 0);
    At(50);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0);
    sprite->Pause(false, 0);
    At(50);
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "resumes one millisecond later";
    At(51);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);

    sprite->Play("Hold");
    At(500);
    EXPECT_EQ(sprite->GetCurrentFrame(), 2) << "a wait without a time sleeps";
    EXPECT_TRUE(sprite->IsPlaying(0));
    sprite->Pause(false, 0);
    At(501);
    EXPECT_EQ(sprite->GetCurrentFrame(), 3);
}

// The engine's teardown clears the platform's task list while a sprite
// (one nothing released) still plays: its scripts are the sprite's, which
// deletes them itself, coroutine before state.
TEST_F(AnimatedSpriteTest, SpriteOutlivingItsTaskListKeepsItsScripts) {
    auto sprite = Sprite(Animation(2, "function Loop() while true do pause(10); SetCurrentFrame(1) end end"));
    sprite->Play("Loop");
    At(10);
    ASSERT_EQ(sprite->GetCurrentFrame(), 1);
    platform->GetTaskList()->DeleteAll();
    EXPECT_EQ(platform->GetTaskList()->Size(), 0u);
    EXPECT_TRUE(sprite->IsPlaying(0)) << "its coroutine is still there";
    sprite.reset();
}

TEST_F(AnimatedSpriteTest, ScriptErrorsAreLogged) {
    auto sprite = Sprite(Animation(2, "function Go() end\nNotAFunction = 3\n"));
    sprite->Play("NotAFunction");
    EXPECT_TRUE(LogHas("TAnimatedSprite::Play: lua_resume error: '"));
    EXPECT_TRUE(LogHas("when attempting to call function 'NotAFunction' in 'images/anim/sheet.png.'"));
    EXPECT_FALSE(sprite->IsPlaying(0));
    // Without an animation nothing plays and nothing is logged.
    auto bare = TAnimatedSprite::Create(0);
    bare->Play("DoAnim");
    EXPECT_TRUE(bare->IsFinished(0));
}

TEST_F(AnimatedSpriteTest, RandomStaysInItsRange) {
    auto sprite = Sprite(Animation(1));
    const struct { uint32_t low, high, min, max; } cases[] = {{3, 7, 3, 6}, {5, 5, 5, 5}, {9, 2, 2, 8}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        std::set<uint32_t> seen;
        for (int i = 0; i < 200; ++i) seen.insert(sprite->Random(c.low, c.high));
        EXPECT_EQ(*seen.begin(), c.min) << c.low << ".." << c.high;
        EXPECT_EQ(*seen.rbegin(), c.max) << c.low << ".." << c.high;
    }
}

// A script that kills or drops its own sprite runs on to its next wait and
// is never resumed again.
TEST_F(AnimatedSpriteTest, ScriptsMayEndTheirOwnSprite) {
    const std::string script = R"(
        function Kill() SetCurrentFrame(1); die(); SetCurrentFrame(2); pause(10); SetCurrentFrame(3) end
        function Drop() RemoveSprite(); SetCurrentFrame(2); pause(10); SetCurrentFrame(3) end
    )";
    auto killed = Sprite(Animation(4, script));
    killed->Play("Kill");
    EXPECT_EQ(killed->GetCurrentFrame(), 2);
    EXPECT_TRUE(killed->IsFinished(0));
    At(100);
    EXPECT_EQ(killed->GetCurrentFrame(), 2);

    auto parent = TSprite::Create(0);
    std::weak_ptr<TAnimatedSprite> dropped;
    {
        auto child = Sprite(Animation(4, script));
        parent->AddChild(child);
        dropped = child;
    }
    std::static_pointer_cast<TAnimatedSprite>(parent->GetChildren().front())->Play("Drop");
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(parent->GetChildren().empty());
    At(200);
    At(300);
}

TEST_F(AnimatedSpriteTest, SpritesSharingAnAnimationDrawTheirOwnFrames) {
    auto animation = Animation(2);
    auto left = Sprite(animation), right = Sprite(animation);
    left->GetSpec() = TDrawSpec(TVec2(60, 60), 1.0f, 1.0f, 0);
    right->GetSpec() = TDrawSpec(TVec2(160, 60), 1.0f, 1.0f, 0);
    left->SetCurrentFrame(0);
    right->SetCurrentFrame(1);
    Drawn([&] {
        left->Draw(TDrawSpec(), -1);
        right->Draw(TDrawSpec(), -1);
    });
    EXPECT_TRUE(Near(Presented(60, 60), Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(Near(Presented(160, 60), Rgba{0, 0, 255, 255}));
    EXPECT_EQ(left->GetBounds(TDrawSpec(), 0), TRect(44, 44, 76, 76));
    left->GetSpec().flags = kDrawFlipX;
    EXPECT_EQ(left->GetBounds(TDrawSpec(), 0), TRect(44, 44, 76, 76));
}

TEST_F(AnimatedSpriteTest, AStateStaysNearWhatItsAnimationKeeps) {
    // A sprite lives as long as what it shows (a plant, a lying tool) and
    // its state keeps the memory its garbage once took, while each pass of
    // an animation loop leaves a table behind: the garbage is collected
    // well before the state grows a quarter past what it keeps.
    auto sprite = Sprite(Animation(4, "function Sway() while 1 do frames{1, 2, 3, 4} end end"));
    sprite->Play("Sway");
    At(0);
    lua_State* L = const_cast<TScript*>(sprite->GetMainScript())->GetState();
    const int loaded = lua_getgccount(L);
    int most = loaded;
    for (uint32_t t = 60; t <= 60 * 3000; t += 60) {
        At(t);
        most = std::max(most, lua_getgccount(L));
    }
    EXPECT_TRUE(sprite->IsPlaying(0));
    EXPECT_LE(most, loaded + loaded / 4 + 1) << "loaded at " << loaded << " KB";
}

}  // namespace
