// The game's sprite wrappers: the look rules, culling against the camera's
// view, the wrapper tree, hover tracking, rotation and animations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TSprite.h"
#include "engine/media/TTexture.h"
#include "game/shell/QuelGardenView.h"
#include "game/shell/QuelSprite.h"
#include "tests/engine/media/ImageFixture.h"

namespace {

// A 10 x 10 texture, centred on its sprite's position, that keeps the spec of
// its last draw instead of drawing.
class SpecTexture : public TTexture {
public:
    SpecTexture() : TTexture(new TDxTextureData()) {
        GetData()->mImageWidth = 10;
        GetData()->mImageHeight = 10;
    }
    void Draw(const TDrawSpec& spec) override {
        ++mDraws;
        mLast = spec;
    }
    int mDraws = 0;
    TDrawSpec mLast;
};

struct Garden : Quel::GardenView {
    bool IsSeeThrough() const override { return seeThrough; }
    bool GetSeeThroughSpot(TRect* out) const override {
        if (hasSpot) *out = spot;
        return hasSpot;
    }
    bool BalloonsGiveWay() const override { return balloonsGiveWay; }
    bool IsPointedBalloon(const Quel::Sprite* sprite) const override { return sprite && sprite == pointed; }
    const Quel::Sprite* GetAimedTree() const override { return aimed; }
    bool GetGardenerSpot(const Quel::Sprite*, TRect*) const override { return false; }
    bool HasDraggedItem() const override { return dragging; }
    const Quel::Sprite* GetDraggedMarker() const override { return marker; }
    bool GetCamera(TVec2* position) const override {
        if (hasCamera) *position = camera;
        return hasCamera;
    }
    bool seeThrough = false;
    bool hasSpot = false;
    TRect spot;
    bool balloonsGiveWay = true;
    const Quel::Sprite* pointed = nullptr;
    const Quel::Sprite* aimed = nullptr;
    bool dragging = false;
    const Quel::Sprite* marker = nullptr;
    bool hasCamera = false;
    TVec2 camera{400, 300};
};

class QuelSpriteTest : public ::testing::Test {
protected:
    void TearDown() override { Quel::SetGardenView(nullptr); }

    std::unique_ptr<Quel::Sprite> Make(const char* name, std::shared_ptr<SpecTexture>* texture = nullptr) {
        auto t = std::make_shared<SpecTexture>();
        if (texture) *texture = t;
        auto sprite = std::make_unique<Quel::Sprite>(TSprite::Create(0, t));
        sprite->SetName(name);
        return sprite;
    }
    Garden garden;
};

TEST_F(QuelSpriteTest, LookRules) {
    enum Marker { kNone, kThis, kOther };
    struct Case {
        bool hasGarden, seeThrough, dragging;
        Marker marker;
        const char* name;
        bool highlight;
        int blend;
        float alpha;
    };
    // Every sprite starts with blend mode 3 and alpha 0.5, so that a case that
    // changes nothing shows.
    const Case cases[] = {
        {false, false, false, kNone, "bench", false, 3, 0.5f},  // no garden: unchanged
        {false, false, false, kNone, "tree", false, 3, 0.5f},
        {true, true, false, kNone, "orchid", false, 2, 0.1f},  // see-through fades trees and the like
        {true, true, false, kNone, "monkey", false, 2, 0.1f},
        {true, true, false, kNone, "tree", false, 2, 0.1f},
        {true, true, false, kNone, "bench", false, 0, 1.0f},
        {true, true, true, kOther, "monkey", false, 0, 1.0f},  // while dragging only trees stay faint
        {true, true, true, kOther, "tree", false, 2, 0.1f},
        {true, true, true, kThis, "marker", false, 2, 0.1f},  // the marker itself fades
        {true, true, true, kNone, "bench", false, 0, 1.0f},
        {true, false, true, kThis, "marker", false, 3, 0.5f},  // the marker keeps its drag look
        {true, false, true, kThis, "tree", false, 0, 1.0f},
        {true, false, false, kNone, "tree", false, 0, 1.0f},
        {true, false, false, kNone, "bench", false, 0, 1.0f},
        {false, false, false, kNone, "npc", false, 0, 1.0f},  // visitors: normal unless highlighted
        {true, true, false, kNone, "npc", false, 0, 1.0f},
        {true, true, false, kNone, "npc", true, 3, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.hasGarden ? " garden" : "") + (c.seeThrough ? " see-through" : "") +
                     (c.dragging ? " dragging" : "") + " marker " + std::to_string(c.marker));
        auto sprite = Make(c.name);
        auto other = Make("other");
        sprite->SetHighlight(c.highlight);
        TDrawSpec& spec = sprite->GetEngineSprite()->GetSpec();
        spec.blendMode = 3;
        spec.alpha = 0.5f;
        garden.seeThrough = c.seeThrough;
        garden.dragging = c.dragging;
        garden.marker = c.marker == kThis ? sprite.get() : c.marker == kOther ? other.get() : nullptr;
        Quel::SetGardenView(c.hasGarden ? &garden : nullptr);
        sprite->Draw();
        EXPECT_EQ(spec.blendMode, c.blend);
        EXPECT_FLOAT_EQ(spec.alpha, c.alpha);
    }
}

TEST_F(QuelSpriteTest, CullingAgainstTheViewIsInclusive) {
    struct Case {
        TVec2 position;  // the 10 x 10 image spans position -5 to +5
        bool drawn;
    };
    const Case cases[] = {
        {{-5, 300}, true},   // right edge at x = 0
        {{-6, 300}, false},  // right edge at x = -1
        {{805, 300}, true},  // left edge at x = 800
        {{806, 300}, false}, {{400, -5}, true}, {{400, -6}, false}, {{400, 605}, true}, {{400, 606}, false},
    };
    garden.hasCamera = true;
    garden.camera = TVec2(1400, 2300);  // world = screen + (1000, 2000)
    Quel::SetGardenView(&garden);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position.x) + "," + std::to_string(c.position.y));
        std::shared_ptr<SpecTexture> texture;
        auto sprite = Make("bench", &texture);
        const TVec2 world = c.position + TVec2(1000, 2000);
        sprite->SetPosition(world);
        sprite->Draw();
        EXPECT_EQ(texture->mDraws, c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_EQ(TVec2(texture->mLast.transform.m[2].x, texture->mLast.transform.m[2].y), c.position);
        }
        EXPECT_EQ(sprite->GetPosition(), world) << "the world position comes back";
    }
}

TEST_F(QuelSpriteTest, WithoutCameraSpritesDrawAtTheirOwnPosition) {
    std::shared_ptr<SpecTexture> texture;
    auto sprite = Make("bench", &texture);
    sprite->SetPositionXY(5000, -70);
    Quel::SetGardenView(&garden);  // a garden without a camera
    sprite->Draw();
    ASSERT_EQ(texture->mDraws, 1);
    EXPECT_EQ(texture->mLast.transform.m[2].x, 5000.0f);
}

TEST_F(QuelSpriteTest, ChildrenBelongToOneParent) {
    auto parent = Make("parent");
    auto other = Make("other");
    Quel::Sprite* child = Make("child").release();
    ASSERT_TRUE(parent->AddChild(child));
    EXPECT_FALSE(other->AddChild(child));
    EXPECT_FALSE(parent->AddChild(child));
    EXPECT_EQ(child->GetParent(), parent.get());
    EXPECT_EQ(parent->GetChildren(), std::vector<Quel::Sprite*>{child});
    EXPECT_TRUE(other->GetChildren().empty());
    EXPECT_EQ(child->GetEngineSprite()->GetParent(), parent->GetEngineSprite().get());
    EXPECT_TRUE(other->GetEngineSprite()->GetChildren().empty());

    // The parent's death takes the child and unlinks the engine tree.
    std::shared_ptr<TSprite> engineChild = child->GetEngineSprite();
    parent.reset();
    EXPECT_EQ(engineChild->GetParent(), nullptr);
}

class HoverSprite : public Quel::Sprite {
public:
    using Quel::Sprite::Sprite;
    void OnHoverEnter() override { calls.push_back("enter"); }
    void OnHoverStay() override { calls.push_back("stay"); }
    void OnHoverOutside() override { calls.push_back("outside"); }
    std::vector<std::string> calls;
};

TEST_F(QuelSpriteTest, HoverEntersStaysAndReportsEveryMiss) {
    HoverSprite sprite(TSprite::Create(0, std::make_shared<SpecTexture>()));
    sprite.SetPositionXY(100, 100);  // spans 95 to 105
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {95, 104}, {105, 100}, {0, 0}, {100, 100}})
        sprite.UpdateHover(x, y);
    EXPECT_EQ(sprite.calls, (std::vector<std::string>{"enter", "stay", "outside", "outside", "enter"}));
    EXPECT_TRUE(sprite.IsHovered());
}

TEST_F(QuelSpriteTest, RotationKeepsThePosition) {
    auto sprite = Make("s");
    sprite->SetPositionXY(30, 40);
    sprite->SetColor(TVec4(1, 0.5f, 0.25f, 0.75f));
    sprite->SetRotation(float(M_PI / 2));
    const TMat3& m = sprite->GetEngineSprite()->GetSpec().transform;
    EXPECT_NEAR(m.At(0, 0), 0.0f, 1e-6);
    EXPECT_NEAR(m.At(0, 1), 1.0f, 1e-6);
    EXPECT_NEAR(m.At(1, 0), -1.0f, 1e-6);
    EXPECT_EQ(sprite->GetPosition(), TVec2(30, 40));
    EXPECT_FLOAT_EQ(sprite->GetRotation(), float(M_PI / 2));
    EXPECT_FLOAT_EQ(sprite->GetColor().y, 0.5f);
    TRect bounds;
    sprite->GetBounds(&bounds);
    EXPECT_EQ(bounds, TRect(25, 35, 35, 45));
}

// Animations need the display to load their images. A renderer left by an
// earlier test of the same process would not be this display's.
class QuelAnimatedSpriteTest : public mediatest::ImageFixture {
protected:
    void SetUp() override {
        TRenderer::Destroy();
        ImageFixture::SetUp();
    }
};

TEST_F(QuelAnimatedSpriteTest, SetAnimationDoesNotRestartTheRunningOne) {
    AddAsset("images/anim/walker.xml",
             "<sequence><img name=\"sheet.png\"/><framelist>"
             "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/><frame x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>"
             "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\"/></framelist>"
             "<script>function DoAnim() SetCurrentFrame(1); WaitLuaNextFrame() end "
             "function Walk() SetCurrentFrame(2); WaitLuaNextFrame() end</script></sequence>");
    std::unique_ptr<Quel::AnimatedSprite> sprite(Quel::AnimatedSprite::Create("images/anim/walker", 0));
    ASSERT_EQ(sprite->GetFrameCount(), 3);
    EXPECT_EQ(sprite->GetAnimation(), TString("DoAnim"));
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    EXPECT_TRUE(sprite->IsPlaying());

    sprite->SetAnimation("Walk");
    EXPECT_EQ(sprite->GetCurrentFrame(), 2);
    sprite->SetCurrentFrame(0);
    sprite->SetAnimation("Walk");
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "the same name does not restart";
    sprite->SetAnimation("DoAnim");
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    EXPECT_EQ(sprite->GetAnimation(), TString("DoAnim"));

    sprite->SetVisible(false);
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_FALSE(sprite->IsFinished());
}

// A sprite swaying between two frames, one right of its position and one
// left of it, shows at a point where either frame does, whichever is up;
// the answer follows the picture when it moves or hides.
TEST_F(QuelAnimatedSpriteTest, ThePictureAsItPlaysIsEveryFrameOfItsLoop) {
    AddAsset("images/anim/sway.xml",
             "<sequence><img name=\"sheet.png\"/><framelist>"
             "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\" regx=\"0\" regy=\"16\"/>"
             "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\" regx=\"32\" regy=\"16\"/></framelist>"
             "<script>function DoAnim() delay(100); while true do frames{1, 2} end end</script></sequence>");
    std::unique_ptr<Quel::AnimatedSprite> sprite(Quel::AnimatedSprite::Create("images/anim/sway", 0));
    sprite->SetPosition(TVec2(100, 100));
    ASSERT_EQ(sprite->GetCurrentFrame(), 0);
    EXPECT_TRUE(sprite->IsOpaqueAt(110, 100));
    EXPECT_FALSE(sprite->IsOpaqueAt(90, 100)) << "the other frame's side";
    EXPECT_TRUE(sprite->IsOpaqueInLoopAt(90, 100));
    EXPECT_TRUE(sprite->IsOpaqueInLoopAt(110, 100));
    EXPECT_FALSE(sprite->IsOpaqueInLoopAt(140, 100));
    EXPECT_EQ(sprite->GetCurrentFrame(), 0) << "the frame up stays";
    const TRect loop = sprite->GetLoopBounds();
    EXPECT_EQ(loop.left, 68);
    EXPECT_EQ(loop.right, 132);
    // Asked again at the same point, the answer follows the picture.
    EXPECT_TRUE(sprite->IsOpaqueInLoopAt(110, 100));
    sprite->SetPosition(TVec2(200, 100));
    EXPECT_FALSE(sprite->IsOpaqueInLoopAt(110, 100)) << "moved away";
    EXPECT_TRUE(sprite->IsOpaqueInLoopAt(190, 100));
    sprite->SetVisible(false);
    EXPECT_FALSE(sprite->IsOpaqueInLoopAt(190, 100)) << "hidden";
}

// While the pointer is over a crown a tree is faint only in the spot around
// the pointer, so what stands behind shows there and the tree stays plain
// around it; the tree the held tool is aimed at is plain all over. Balloons
// and bubbles give way in the spot wherever the pointer is, unless the garden
// keeps them whole, but only in part: the player aiming there still reads
// them (which flower is thirsty), well above half their strength.
TEST_F(QuelAnimatedSpriteTest, ASeeThroughSpriteIsFaintOnlyInTheSpot) {
    std::shared_ptr<TTexture> red = MakeTarget(64, 64, false);
    ASSERT_TRUE(red);
    const float colour[4] = {1, 0, 0, 1};
    renderer->FillRect(TRect(0, 0, 64, 64), colour, red);
    Quel::Sprite sprite(TSprite::Create(0, red));
    sprite.SetPosition(TVec2(100, 100));  // centred: it covers 68 to 132
    Garden garden;
    garden.hasSpot = true;
    garden.spot = TRect(90, 90, 110, 110);
    Quel::SetGardenView(&garden);
    // One frame of the sprite under the window's clip, as the garden draws.
    auto draw = [&] {
        Drawn([&] {
            renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
            sprite.Draw();
            renderer->PopClipRect();
        });
    };
    enum Look { kPlain, kFaint, kReadableSeeThrough };
    const struct {
        const char* name;
        bool crown, aimed;
        int x, y;
        Look look;
    } cases[] = {
        {"tree", true, false, 100, 100, kFaint},                   // in the spot
        {"tree", true, false, 75, 75, kPlain},                     // the crown around it
        {"tree", true, false, 125, 100, kPlain},                   // beside the spot
        {"tree", true, false, 100, 125, kPlain},                   // below it
        {"tree", true, true, 100, 100, kPlain},                    // the tree the tool is aimed at
        {"tree", false, false, 100, 100, kPlain},                  // the pointer is not over a crown
        {"Balloon", false, false, 100, 100, kReadableSeeThrough},  // it gives way whole,
        {"Balloon", false, false, 75, 75, kReadableSeeThrough},    // but stays readable
        {"Balloon", true, false, 100, 100, kReadableSeeThrough},   // over a crown too
        {"bench", true, false, 100, 100, kPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.x) + "," + std::to_string(c.y) +
                     (c.crown ? " crown" : "") + (c.aimed ? " aimed" : ""));
        sprite.SetName(c.name);
        garden.seeThrough = c.crown;
        garden.aimed = c.aimed ? &sprite : nullptr;
        draw();
        const mediatest::Rgba pixel = Presented(c.x, c.y);
        switch (c.look) {
            case kFaint:
                EXPECT_LT(pixel.r, 80);
                break;
            case kPlain:
                EXPECT_GT(pixel.r, 200);
                break;
            case kReadableSeeThrough:
                // Over the black backdrop: well above half its strength,
                // and short of whole, so what it covers shows.
                EXPECT_GT(pixel.r, 165);
                EXPECT_LT(pixel.r, 235);
                break;
        }
    }
    // A balloon the garden keeps whole is plain in the spot, so is the one
    // the pointer is on, and one away from the spot is plain.
    sprite.SetName("Balloon");
    garden.balloonsGiveWay = false;
    draw();
    EXPECT_GT(Presented(100, 100).r, 200);
    garden.balloonsGiveWay = true;
    garden.pointed = &sprite;
    draw();
    EXPECT_GT(Presented(100, 100).r, 200);
    garden.pointed = nullptr;
    garden.spot = TRect(200, 200, 220, 220);
    draw();
    EXPECT_GT(Presented(100, 100).r, 200);
    // The look the rules gave stays on the sprite.
    sprite.SetName("tree");
    garden.seeThrough = true;
    draw();
    EXPECT_EQ(sprite.GetEngineSprite()->GetSpec().blendMode, 2);
    Quel::SetGardenView(nullptr);
}

}  // namespace
