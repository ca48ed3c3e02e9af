// Textures: loading by name with fallbacks, options and masks, the cache,
// storage sizes, restore after a device loss, draw specs and drawing.
#include <cmath>
#include <string>

#include "engine/foundation/TAssetManager.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TTexture.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;
using mediatest::Near;
using mediatest::Rgba;

namespace {

TEST_F(ImageFixture, NamesFallBackToTheFirstExistingImage) {
    // No PNG of the name, a JPEG: the colour name records what loaded.
    auto photo = TTexture::GetWithFlags("images/photo?alpha", 0);
    ASSERT_TRUE(photo);
    // The suffix that loaded is placed before the options, which stay at the end of the name.
    EXPECT_STREQ(photo->GetData()->mColourFile.CStr(), "images/photo.jpg?alpha");
    EXPECT_EQ(photo->GetWidth(), 20);
    EXPECT_EQ(photo->GetHeight(), 12);
    EXPECT_TRUE(photo->HasAlpha());
    // A name that names its extension is not extended further.
    EXPECT_FALSE(TTexture::GetWithFlags("images/quad.png.png", 0));
    // No image exists under any suffix, so the load fails.
    EXPECT_FALSE(TTexture::GetWithFlags("images/nothing", 0));
}

// A key is the name with backslashes turned into forward slashes, then ":a" for kGetAlpha, ":m"
// for kGetMipmap, then ":tex". Options after "?" stay in the key as written, whether split by a
// comma or a space. kGetNoAlpha leaves pal_trns.png opaque, while "?simple" gives it alpha and a
// simple texture.
TEST_F(ImageFixture, OptionsSetFlagsAndStayInTheKey) {
    const struct {
        const char* name;
        uint32_t getFlags;
        const char* key;
        bool alpha, mipmaps, simple;
    } cases[] = {
        {"images/one.png?mipmap,alpha", 0, "images/one.png?mipmap,alpha:tex", true, true, false},
        {"images/one.png?alpha mipmap", 0, "images/one.png?alpha mipmap:tex", true, true, false},
        {"images/one.png", 0, "images/one.png:tex", false, false, false},
        {"images\\one.png", TTexture::kGetAlpha | TTexture::kGetMipmap, "images/one.png:a:m:tex", true, true, false},
        {"images/pal_trns.png", TTexture::kGetNoAlpha, "images/pal_trns.png:tex", false, false, false},
        {"images/pal_trns.png?simple", 0, "images/pal_trns.png?simple:tex", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TTexture::GetWithFlags(c.name, c.getFlags);
        ASSERT_TRUE(t);
        // The cache must return this very texture for the exact key.
        EXPECT_EQ(TAssetManager::Get()->Find(c.key), t);
        const uint8_t flags = t->GetData()->mFlags;
        EXPECT_EQ(bool(flags & kTexAlpha), c.alpha);
        EXPECT_EQ(bool(flags & kTexMipmaps), c.mipmaps);
        EXPECT_EQ(t->IsSimple(), c.simple);
    }
    // The plain-surface getter keys with ":s".
    auto cursor = TTexture::Get("images/one.png");
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->IsSimple());
    EXPECT_EQ(TAssetManager::Get()->Find("images/one.png:s:tex"), cursor);
}

TEST_F(ImageFixture, CacheSharesWhileHeldAndReloadsAfter) {
    // The weak_ptr watches the first texture without keeping it alive.
    std::weak_ptr<TTexture> first;
    {
        auto a = TTexture::GetWithFlags("images/quad.png", 0);
        auto b = TTexture::GetWithFlags("images/quad.png", 0);
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b);
        first = a;
    }
    // Once a and b are gone the texture is freed, so the cache kept no owning reference; the next
    // request loads it again.
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(TTexture::GetWithFlags("images/quad.png", 0));
}

// The image is 1025 wide and is refused unless "slow" is given. It is then stored 2048 wide, the
// next power of two, while GetWidth still reports 1025.
TEST_F(ImageFixture, StorageBeyond1024NeedsSlow) {
    EXPECT_FALSE(TTexture::GetWithFlags("images/wide1025.png", 0));
    EXPECT_TRUE(LogHas("textures beyond 1024 pixels need the option \"slow\""));
    auto slow = TTexture::GetWithFlags("images/wide1025.png?slow", 0);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->GetData()->mSurfaceWidth, 2048u);
    EXPECT_EQ(slow->GetData()->mSurfaceHeight, 16u);
    EXPECT_EQ(slow->GetWidth(), 1025);
}

class SquareDeviceTest : public ImageFixture {
protected:
    // The square-only adapter is set before the base SetUp, which brings up the device, so the
    // device is made with that cap.
    void SetUp() override {
        dx::AdapterInfo a = dx::test::GLAdapter();
        a.textureCaps |= dx::D3DPTEXTURECAPS_SQUAREONLY;
        dx::test::SetAdapters({a});
        ImageFixture::SetUp();
    }
};

// Worked: the borders imply a 300 x 100 image in a 512 x 512 surface, since (512 - 300) / 2 = 106
// and (512 - 100) / 2 = 206. (299, 99) is its last pixel, read past the borders.
TEST_F(SquareDeviceTest, SquareDevicesGetSquareStorageWithBorders) {
    ASSERT_TRUE(renderer->NeedsSquareTextures());
    auto t = TTexture::GetWithFlags("images/rect300.png", 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetData()->mSurfaceWidth, 512u);
    EXPECT_EQ(t->GetData()->mSurfaceHeight, 512u);
    EXPECT_EQ(t->GetData()->mBorderX, 106u);
    EXPECT_EQ(t->GetData()->mBorderY, 206u);
    EXPECT_TRUE(Near(Texel(t, 299, 99), Rgba{90, 60, 30, 255}));
}

// With automergemask on, a JPEG picks up photo.mask.png as its alpha: near opaque along the top
// row, near transparent along the bottom. With the setting off and "?simple", no alpha is taken.
TEST_F(ImageFixture, JpegTakesItsMaskWhenMergingIsOn) {
    SetSetting(Setting("automergemask"), "1");
    auto masked = TTexture::GetWithFlags("images/photo.jpg", 0);
    ASSERT_TRUE(masked);
    EXPECT_TRUE(masked->HasAlpha());
    EXPECT_STREQ(masked->GetData()->mAlphaFile.CStr(), "images/photo.mask.png");
    EXPECT_GE(Texel(masked, 5, 0).a, 250) << "white mask row";
    EXPECT_LE(Texel(masked, 5, 11).a, 5) << "black mask row";

    SetSetting(Setting("automergemask"), "0");
    auto plain = TTexture::GetWithFlags("images/photo.jpg?simple", 0);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->HasAlpha());
    // A mask whose square differs in size is ignored.
    auto ignored = TTexture::GetWithAlpha("images/photo.jpg", "images/smallmask.mask.png", false);
    ASSERT_TRUE(ignored);
    // The mask is dropped, so the texel stays fully opaque.
    EXPECT_EQ(Texel(ignored, 5, 11).a, 255);
    // A missing alpha image fails the load.
    EXPECT_FALSE(TTexture::GetWithAlpha("images/photo.jpg", "images/nomask.png", false));
}

// Device loss: every live texture drops its surface and reloads its pixels
// from the recorded names when the device is back.
TEST_F(ImageFixture, TexturesComeBackAfterADeviceLoss) {
    SetSetting(Setting("automergemask"), "1");
    auto quad = TTexture::GetWithFlags("images/quad.png?alpha", 0);
    auto masked = TTexture::GetWithFlags("images/photo", 0);
    ASSERT_TRUE(quad && masked);
    // Read before the loss, to compare with the reloaded texel.
    const Rgba before = Texel(masked, 3, 11);
    // Surfaces lose their pixels with the device.
    dx::test::LoseDevice(dx::DDERR_NOEXCLUSIVEMODE);
    // MarkBroken leaves the device not ready until Restore brings it back.
    data->MarkBroken();
    EXPECT_FALSE(data->IsDeviceReady());
    dx::test::EndDeviceLoss();
    State()->mWorkingCount = 3;
    data->Restore();
    ASSERT_TRUE(data->IsDeviceReady());
    // Restore must have made the surface again.
    ASSERT_NE(static_cast<TDxTextureData*>(quad->GetData())->GetSurface(), nullptr);
    EXPECT_TRUE(Near(Texel(quad, 1, 0), Rgba{0, 0, 255, 255}));
    const Rgba after = Texel(masked, 3, 11);
    EXPECT_TRUE(Near(after, before));
    // Alpha is compared exactly, so the merged mask must come back unchanged.
    EXPECT_EQ(after.a, before.a);
    EXPECT_FALSE(LogHas("Failed to restore"));
}

// Worked: alphas 0.5 and 0.5 give 0.25. FlipX toggles against the parent's, so both having it
// cancels, while FlipY and SourceRect pass through. kDrawUseOrigin is not carried over. A blend
// mode of -1 takes the parent's 3, and 5 stays.
TEST(DrawSpec, CombineMultipliesTogglesAndInherits) {
    TDrawSpec parent(TVec2(10, 20), 0.5f, 2.0f, kDrawFlipX | kDrawUseOrigin);
    parent.blendMode = 3;
    const struct {
        uint32_t ownFlags;
        int32_t ownBlend;
        uint32_t flags;
        int32_t blend;
    } cases[] = {
        {0, -1, kDrawFlipX, 3},
        {kDrawFlipX, -1, 0, 3},
        {kDrawFlipX | kDrawFlipY | kDrawSourceRect, 5, kDrawFlipY | kDrawSourceRect, 5},
    };
    for (const auto& c : cases) {
        // The second argument is the alpha and the third the scale, as the 0.25 alpha and the
        // scale of 2 below show.
        TDrawSpec own(TVec2(1, 1), 0.5f, 1.0f, c.ownFlags);
        own.blendMode = c.ownBlend;
        const TDrawSpec s = TDrawSpec::Combine(own, parent);
        EXPECT_EQ(s.flags, c.flags);
        EXPECT_EQ(s.blendMode, c.blend);
        EXPECT_FLOAT_EQ(s.alpha, 0.25f);
        // Own transform first: (1, 1) scaled by 2, moved by (10, 20).
        const TVec2 p = TransformPoint(TVec2(0, 0), s.transform);
        EXPECT_FLOAT_EQ(p.x, 12.0f);
        EXPECT_FLOAT_EQ(p.y, 22.0f);
    }
}

// The 2 x 2 texture (red, blue / green, white) drawn 40 pixels wide around
// (100, 100), mirrored as asked.
TEST_F(ImageFixture, DrawingMirrorsAsFlagged) {
    auto quad = TTexture::GetWithFlags("images/quad.png", 0);
    ASSERT_TRUE(quad);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    const struct {
        uint32_t flags;
        Rgba topLeft, bottomRight;
    } cases[] = {
        {0, red, white},
        {kDrawFlipX, blue, green},
        {kDrawFlipY, green, blue},
        {kDrawFlipX | kDrawFlipY, white, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Scale 20 makes the 2 x 2 texture 40 x 40, covering 80 to 120 each way, so (83, 83) and
        // (117, 117) fall in the top-left and bottom-right texels.
        Drawn([&] { quad->DrawAt(100, 100, 1.0f, 20.0f, 0.0f, c.flags); });
        EXPECT_TRUE(Near(Presented(83, 83), c.topLeft));
        EXPECT_TRUE(Near(Presented(117, 117), c.bottomRight));
    }
}

// Culling is on but the clip rectangle is all zero, and the quad must still be drawn.
TEST_F(ImageFixture, CullingWithoutAClipRectangleCullsNothing) {
    SetSetting(Setting("softwaretextureculling"), "1");
    auto quad = TTexture::GetWithFlags("images/quad.png", 0);
    ASSERT_TRUE(quad);
    ASSERT_EQ(renderer->GetClipRect(), TRect(0, 0, 0, 0));
    Drawn([&] { quad->DrawAt(100, 100, 1.0f, 20.0f, 0.0f, 0); });
    EXPECT_TRUE(Near(Presented(83, 83), Rgba{255, 0, 0, 255}));
}

}  // namespace
