// The sprite tree: layer order, depth, bounds, rectangle and pixel hit
// tests, parent links and the live count.
#include <string>
#include <vector>

#include "engine/foundation/TSettings.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TSprite.h"
#include "engine/media/TTexture.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;

namespace {

// A texture that records its draws instead of drawing.
class RecordingTexture : public TTexture {
public:
    // The image size is written straight into the texture data, so bounds and hit tests see w x h
    // without a file.
    RecordingTexture(std::vector<int>* log, int id, int w = 10, int h = 10)
        : TTexture(new TDxTextureData()), mLog(log), mId(id) {
        GetData()->mImageWidth = uint32_t(w);
        GetData()->mImageHeight = uint32_t(h);
    }
    // Each draw appends this texture's id and keeps the spec it was given, so tests can check both
    // draw order and inherited flags.
    void Draw(const TDrawSpec& spec) override {
        mLog->push_back(mId);
        mLast = spec;
    }
    TDrawSpec mLast;

private:
    std::vector<int>* mLog;
    int mId;
};

std::shared_ptr<TSprite> Recorded(std::vector<int>* log, int id, int layer) {
    return TSprite::Create(layer, std::make_shared<RecordingTexture>(log, id));
}

TEST(Sprite, ChildrenDrawInLayerOrderAroundTheImage) {
    std::vector<int> log;
    auto parent = Recorded(&log, 100, 0);
    for (auto [id, layer] : std::vector<std::pair<int, int>>{{5, 5}, {0, 0}, {-1, -1}, {1, 0}, {-2, -2}})
        parent->AddChild(Recorded(&log, id, layer));
    parent->Draw(TDrawSpec(), -1);
    // Children on negative layers draw before the parent's image, and layer 0 and above draw after
    // it. Children on the same layer keep the order they were added, so 0 comes before 1.
    EXPECT_EQ(log, (std::vector<int>{-2, -1, 100, 0, 1, 5}));
    log.clear();
    // A second argument of 0 draws the sprite's own image alone, without any child.
    parent->Draw(TDrawSpec(), 0);
    EXPECT_EQ(log, std::vector<int>{100});
    // A layer change re-sorts the parent's list; a hidden child draws nothing.
    log.clear();
    parent->GetChildren().back()->SetLayer(-3);
    // The re-sort has already moved child 5, now on layer -3, to the front, so front() is that
    // child. That is why 5 vanishes from the log and -2 still draws.
    parent->GetChildren().front()->SetVisible(false);
    parent->Draw(TDrawSpec(), -1);
    EXPECT_EQ(log, (std::vector<int>{-2, -1, 100, 0, 1}));
}

TEST(Sprite, MirroringTogglesDownTheTree) {
    std::vector<int> log;
    auto parent = Recorded(&log, 0, 0);
    auto plain = Recorded(&log, 1, 0), mirrored = Recorded(&log, 2, 0);
    mirrored->GetSpec().flags = kDrawFlipX;
    parent->AddChild(plain);
    parent->AddChild(mirrored);
    parent->GetSpec().flags = kDrawFlipX;
    // Flip flags combine by toggling: the plain child inherits the parent's flip, while the
    // mirrored child's own flip cancels it to 0.
    parent->Draw(TDrawSpec(), -1);
    EXPECT_EQ(static_cast<RecordingTexture*>(plain->GetImage().get())->mLast.flags, uint32_t(kDrawFlipX));
    EXPECT_EQ(static_cast<RecordingTexture*>(mirrored->GetImage().get())->mLast.flags, 0u);
}

TEST(Sprite, BoundsCoverImagesAndChildren) {
    std::vector<int> log;
    auto empty = TSprite::Create(0);
    // With nothing to measure, the bounds stay at their inverted starting extremes.
    EXPECT_EQ(empty->GetBounds(TDrawSpec(), -1), TRect(10000000, 10000000, -10000000, -10000000));
    auto sprite = Recorded(&log, 0, 0);  // 10 x 10, centred on its position
    sprite->GetSpec() = TDrawSpec(TVec2(50, 50), 1.0f, 2.0f, 0);
    EXPECT_EQ(sprite->GetBounds(TDrawSpec(), -1), TRect(40, 40, 60, 60));
    auto child = Recorded(&log, 1, 0);
    child->GetSpec() = TDrawSpec(TVec2(20, 0), 1.0f, 1.0f, kDrawUseOrigin);
    sprite->AddChild(child);
    // The child's own 10 x 10 from its position, scaled by the parent.
    EXPECT_EQ(sprite->GetBounds(TDrawSpec(), -1), TRect(40, 40, 110, 70));
    EXPECT_EQ(sprite->GetBounds(TDrawSpec(), 0), TRect(40, 40, 60, 60));
    sprite->GetSpec().flags = kDrawSourceRect;
    sprite->GetSpec().sourceRect = TRect(0, 0, 4, 2);
    // The 4 x 2 source rectangle scaled by 2 gives 8 x 4, centred on (50, 50).
    EXPECT_EQ(sprite->GetBounds(TDrawSpec(), 0), TRect(46, 48, 54, 52));
}

TEST(Sprite, RectangleHitTestsIncludeLeftAndTopEdgesOnly) {
    std::vector<int> log;
    auto sprite = Recorded(&log, 0, 0);
    sprite->GetSpec() = TDrawSpec(TVec2(50, 50), 1.0f, 1.0f, 0);  // (45, 45)-(55, 55)
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{45, 45, true}, {54, 54, true}, {55, 50, false}, {50, 55, false}, {44, 50, false}};
    for (const auto& c : cases) EXPECT_EQ(sprite->HitTest(c.x, c.y, TDrawSpec(), -1, -1), c.hit) << c.x << "," << c.y;
    sprite->SetVisible(false);
    EXPECT_FALSE(sprite->HitTest(50, 50, TDrawSpec(), -1, -1));
    // Without an image only "hittestchildren" lets the children answer.
    auto holder = TSprite::Create(0);
    auto child = Recorded(&log, 1, 0);
    child->GetSpec() = TDrawSpec(TVec2(50, 50), 1.0f, 1.0f, 0);
    holder->AddChild(child);
    EXPECT_FALSE(holder->HitTest(50, 50, TDrawSpec(), -1, -1));
    SetSetting(Setting("hittestchildren"), "1");
    EXPECT_TRUE(holder->HitTest(50, 50, TDrawSpec(), -1, -1));
    // The setting is cleared so it cannot reach later tests.
    ClearSettings();
}

TEST(Sprite, ParentLinksAndTheLiveCount) {
    {
        auto a = TSprite::Create(0), b = TSprite::Create(0), c = TSprite::Create(0);
        // The live count is published through a setting and rises with each sprite created.
        EXPECT_EQ(GetSetting(Setting("current_sprite_count")), TString("3"));
        a->AddChild(c);
        // Adding the same child again keeps a single entry, and adding it to another parent takes
        // it away from the first.
        a->AddChild(c);
        EXPECT_EQ(a->GetChildren().size(), 1u);
        b->AddChild(c);
        EXPECT_TRUE(a->GetChildren().empty());
        EXPECT_EQ(c->GetParent(), b.get());
        // RemoveChild returns false here because c now belongs to b.
        EXPECT_FALSE(a->RemoveChild(c.get()));
        b.reset();
        EXPECT_EQ(c->GetParent(), nullptr) << "a dying parent lets its children go";
    }
    EXPECT_EQ(GetSetting(Setting("current_sprite_count")), TString("0"));
    ClearSettings();
}

// Pixel tests: the 5 x 3 palette image drawn ten times as large from
// (100, 100); its pixel (0, 0) is opaque and (0, 1) transparent.
TEST_F(ImageFixture, PixelHitTestsReadTheDrawnAlpha) {
    auto sprite = TSprite::Create(0, TTexture::GetWithFlags("images/pal_trns.png", 0));
    ASSERT_TRUE(sprite->GetImage());
    sprite->GetSpec() = TDrawSpec(TVec2(100, 100), 1.0f, 10.0f, kDrawUseOrigin);
    // At scale 10 from the origin, screen point (105, 105) reads pixel (0, 0) and (105, 115) reads
    // pixel (0, 1). A threshold of -1 skips the pixel test entirely.
    EXPECT_TRUE(sprite->HitTest(105, 105, TDrawSpec(), 128, -1));
    EXPECT_FALSE(sprite->HitTest(105, 115, TDrawSpec(), 128, -1));
    EXPECT_TRUE(sprite->HitTest(105, 115, TDrawSpec(), -1, -1)) << "the rectangle test alone";
    // Alpha 245 misses a threshold of 255 unless 16-bit mode lowers the
    // threshold to 240.
    sprite->SetImage(TTexture::GetWithFlags("images/alpha245.png", 0));
    EXPECT_FALSE(sprite->HitTest(105, 105, TDrawSpec(), 255, -1));
    EXPECT_TRUE(sprite->HitTest(105, 105, TDrawSpec(), 245, -1));
    // Low-memory mode turns on the renderer's 16-bit hint, and that hint lowers the threshold.
    State()->mLowMemory = true;
    ASSERT_EQ(renderer->GetHint("16bitmode"), TString("1"));
    EXPECT_TRUE(sprite->HitTest(105, 105, TDrawSpec(), 255, -1));
}

}  // namespace
