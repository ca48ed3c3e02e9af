/*
 * Exercises TDxTextureData surfaces: sizes and borders, refused sizes, locks that convert to ARGB,
 * pixel reads and writes, render targets with their z-buffers, format fallbacks, image-name
 * suffixes and restore from a missing file. Data gives a texture data object with only its flags
 * set. SurfaceFormats first brings up a 640 x 480 display whose depth follows mLowMemory, then
 * creates the surface. Tests set the adapter and display before CreateSurface, because the
 * device's caps and formats decide the surface's size and format.
 */
#include "engine/foundation/TFile.h"
#include "engine/media/TDxTextureData.h"
#include "platform/directx/PixelFormat.h"
#include "tests/engine/media/DisplayFixture.h"

using mediatest::DisplayFixture;

namespace {

// Only mFlags is set; the caller owns the result through the unique_ptr.
std::unique_ptr<TDxTextureData> Data(uint8_t flags) {
    auto d = std::make_unique<TDxTextureData>();
    d->mFlags = flags;
    return d;
}

// Texture data whose surface is made on a display of a depth (16 or 32 bits).
class SurfaceFormats : public DisplayFixture {
protected:
    std::unique_ptr<TDxTextureData> Made(int bits, uint8_t flags, uint32_t width, uint32_t height) {
        // A 16-bit request sets mLowMemory, which selects the 16-bit display and surfaces; the
        // cases pass either 16 or 32.
        State()->mLowMemory = bits == 16;
        data->SetDisplay(640, 480, true, true, true, false);
        EXPECT_TRUE(State()->mCreated);
        auto d = Data(flags);
        EXPECT_TRUE(d->CreateSurface(width, height, true));
        return d;
    }
};

// Worked: a 100 x 60 image goes into a 128 x 128 surface, the power of two above its larger side.
// It is centred with borders (128 - 100) / 2 = 14 and (128 - 60) / 2 = 34, while the image keeps
// its own size.
TEST_F(DisplayFixture, SquareOnlyDeviceGetsSquareSurfacesWithBorders) {
    dx::AdapterInfo a = dx::test::GLAdapter();
    a.textureCaps |= dx::D3DPTEXTURECAPS_SQUAREONLY;
    dx::test::SetAdapters({a});
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mSquareTextures);
    auto d = Data(0);
    ASSERT_TRUE(d->CreateSurface(100, 60, true));
    EXPECT_EQ(d->mSurfaceWidth, 128u);
    EXPECT_EQ(d->mSurfaceHeight, 128u);
    EXPECT_EQ(d->mBorderX, 14u);
    EXPECT_EQ(d->mBorderY, 34u);
    EXPECT_EQ(d->mImageWidth, 100u);
    EXPECT_EQ(d->mImageHeight, 60u);
    EXPECT_TRUE(d->IsMadeByD3DX());
    // d gives up its pointer to the TTexture, whose allocated size is the surface's, not the
    // image's.
    TTexture texture(d.release());
    uint32_t w = 0, h = 0;
    texture.GetAllocatedSize(&w, &h);
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 128u);
}

TEST_F(DisplayFixture, ImpossibleImageSizesAreRefused) {
    data->SetDisplay(320, 240, false, false, false, false);
    // Zero sides, a width of 0x80000001 (2147483649, as in the log line below) and a height of
    // 20000 must all fail and leave no surface.
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 16}, {16, 0}, {0x80000001u, 4}, {4, 20000}};
    for (auto [w, h] : sizes) {
        auto d = Data(kTexGenerated);
        EXPECT_FALSE(d->CreateSurface(w, h, true)) << w << "x" << h;
        EXPECT_EQ(d->GetSurface(), nullptr);
    }
    EXPECT_TRUE(LogHas("TDxTextureData::CreateSurface: refused image size 2147483649x4"));
}

// With no SetDisplay there is no device. A generated texture still succeeds, with its image
// rounded up to powers of two (100 to 128, 60 to 64). One without kTexGenerated fails.
TEST_F(DisplayFixture, WithoutADeviceOnlyGeneratedTexturesSucceed) {
    auto generated = Data(kTexGenerated), loaded = Data(0);
    EXPECT_TRUE(generated->CreateSurface(100, 60, true));
    EXPECT_EQ(generated->mImageWidth, 128u);
    EXPECT_EQ(generated->mImageHeight, 64u);
    EXPECT_FALSE(loaded->CreateSurface(100, 60, true));
}

// Lock hands out ARGB pixels whatever the surface format, and Unlock writes
// them back.
TEST_F(SurfaceFormats, LockRoundTripsPerFormat) {
    // tolerance is the largest difference allowed per 8-bit channel. 16-bit formats keep fewer
    // bits per channel, so written values come back rounded.
    const struct {
        const char* name;
        int bits;  // display depth
        uint8_t flags;
        int tolerance;
    } cases[] = {{"32-bit with alpha", 32, kTexAlpha, 0},
                 {"32-bit opaque", 32, 0, 0},
                 {"16-bit opaque", 16, 0, 8},
                 {"16-bit with alpha", 16, kTexAlpha, 17},
                 {"16-bit plain surface", 16, kTexSimple, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Made(c.bits, c.flags, 8, 4);
        uint32_t* px = nullptr;
        uint32_t pitch = 0;
        ASSERT_TRUE(d->Lock(&px, &pitch));
        // A new surface locks as all zero with alpha, and as opaque black without, because the
        // lock reports alpha 0xFF for a texture without kTexAlpha.
        EXPECT_EQ(px[0], (c.flags & kTexAlpha) ? 0u : 0xFF000000u);  // cleared surface
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 8; ++x) px[y * pitch + x] = 0x80000000u | (x * 32) << 16 | (y * 64) << 8 | 0x40;
        d->Unlock();
        uint32_t* again = nullptr;
        ASSERT_TRUE(d->Lock(&again, &pitch));
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 8; ++x) {
                const uint32_t want =
                    ((c.flags & kTexAlpha) ? 0x80000000u : 0xFF000000u) | (x * 32) << 16 | (y * 64) << 8 | 0x40;
                const uint32_t got = again[y * pitch + x];
                // The four bytes are compared one at a time, at shifts 0, 8, 16 and 24.
                for (int s = 0; s < 32; s += 8)
                    EXPECT_NEAR(int((got >> s) & 0xFF), int((want >> s) & 0xFF), c.tolerance) << x << "," << y;
            }
        d->Unlock();
        // A 32-bit format without alpha stores 0 in its unused top byte.
        dx::DDSURFACEDESC2 raw{};
        raw.dwSize = sizeof(raw);
        // This locks the surface directly, without the converting Lock, to see the stored bytes.
        ASSERT_EQ(d->GetSurface()->Lock(nullptr, &raw, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr), dx::DD_OK);
        const dx::DDPIXELFORMAT& pf = raw.ddpfPixelFormat;
        if (pf.dwRGBBitCount == 32 && !(pf.dwFlags & dx::DDPF_ALPHAPIXELS)) {
            const auto* bytes = static_cast<const uint8_t*>(raw.lpSurface);
            EXPECT_EQ(bytes[3], 0);
            // lPitch counts bytes, unlike the pixel pitch above. Byte 3 of a little-endian 4-byte
            // pixel is its top byte, checked for pixel (0, 0) and pixel (7, 3).
            EXPECT_EQ(bytes[3 * raw.lPitch + 7 * 4 + 3], 0);
        }
        d->GetSurface()->Unlock(nullptr);
    }
}

// A lock of a surface larger than its image (a device of square textures)
// hands out zero beyond the image, whatever an earlier lock wrote there.
TEST_F(DisplayFixture, LockedPixelsBeyondTheImageReadZero) {
    dx::AdapterInfo a = dx::test::GLAdapter();
    a.textureCaps |= dx::D3DPTEXTURECAPS_SQUAREONLY;
    dx::test::SetAdapters({a});
    State()->mLowMemory = true;  // 16-bit surfaces: the converting lock
    data->SetDisplay(320, 240, false, false, false, false);
    auto d = Data(0);
    ASSERT_TRUE(d->CreateSurface(6, 3, true));
    // The square device makes the 6 x 3 image's surface taller than the image, so there is area
    // outside it to check.
    ASSERT_GT(d->mSurfaceHeight, d->mImageHeight);
    // Pass 0 writes 0xFFFFFFFF everywhere, including outside the image. Pass 1 must then read zero
    // there before writing again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        uint32_t* px = nullptr;
        uint32_t pitch = 0;
        ASSERT_TRUE(d->Lock(&px, &pitch));
        for (uint32_t y = 0; y < d->mSurfaceHeight; ++y) {
            // x runs up to pitch, so any padding after a row's last surface pixel is written and
            // checked too.
            for (uint32_t x = 0; x < pitch; ++x) {
                if (pass == 1 && (x >= d->mImageWidth || y >= d->mImageHeight)) {
                    EXPECT_EQ(px[y * pitch + x], 0u) << x << "," << y;
                }
                px[y * pitch + x] = 0xFFFFFFFFu;
            }
        }
        d->Unlock();
    }
}

// An image written into the surface reads back as written, its alpha kept
// by an alpha texture and opaque otherwise, whatever the surface format.
TEST_F(SurfaceFormats, WrittenPixelsReadBackPerFormat) {
    const struct {
        const char* name;
        int bits;
        uint8_t flags;
        int tolerance;
    } cases[] = {{"32-bit with alpha", 32, kTexAlpha, 0},
                 {"32-bit opaque", 32, 0, 0},
                 {"16-bit with alpha", 16, kTexAlpha, 31}};  // 4 bits a channel, cut off
    // Worked: pixel 17 is alpha 0x20 + 221 = 253, red 238, green 255 - 153 = 102, blue 85. Since i
    // stays at most 17, no channel passes 255.
    uint32_t image[6 * 3];
    for (uint32_t i = 0; i < 18; ++i) image[i] = (0x20u + i * 13) << 24 | (i * 14) << 16 | (255 - i * 9) << 8 | i * 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Made(c.bits, c.flags, 6, 3);
        ASSERT_TRUE(d->WritePixels(6, 3, image));
        uint32_t back[6 * 3] = {};
        ASSERT_TRUE(d->ReadPixels(6, 3, back));
        for (uint32_t i = 0; i < 18; ++i) {
            // Opaque textures read back with alpha forced to 0xFF.
            const uint32_t want = (c.flags & kTexAlpha) ? image[i] : (image[i] | 0xFF000000u);
            for (int s = 0; s < 32; s += 8)
                EXPECT_NEAR(int((back[i] >> s) & 0xFF), int((want >> s) & 0xFF), c.tolerance) << i;
        }
    }
}

// A render target gets a z-buffer attached (found below), but creation fails once the device's
// back buffer has none.
TEST_F(DisplayFixture, RenderTargetWithoutZBufferFails) {
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mCreated);
    auto ok = Data(kTexRenderTarget);
    EXPECT_TRUE(ok->CreateSurface(64, 64, true));
    dx::DDSCAPS2 zcaps{dx::DDSCAPS_ZBUFFER, 0, 0, 0};
    dx::IDirectDrawSurface7* z = nullptr;
    ASSERT_EQ(ok->GetSurface()->GetAttachedSurface(&zcaps, &z), dx::DD_OK);
    // GetAttachedSurface added a reference, which is released here.
    z->Release();

    // Take the z-buffer off the device's target.
    dx::IDirectDrawSurface7* back = Context()->GetBackBuffer();
    ASSERT_EQ(back->GetAttachedSurface(&zcaps, &z), dx::DD_OK);
    // Detaching drops the back buffer's hold on the z-buffer; the Release after it drops the
    // reference from GetAttachedSurface.
    back->DeleteAttachedSurface(0, z);
    z->Release();
    auto bad = Data(kTexRenderTarget);
    EXPECT_FALSE(bad->CreateSurface(64, 64, true));
    EXPECT_EQ(bad->GetSurface(), nullptr);
}

// The adapter offers only an R5G6B5 texture format and two surface creations fail. An alpha render
// target still gets a surface, but with kTexRenderTarget cleared from its flags.
TEST_F(DisplayFixture, AlphaRenderTargetFallsBackWithoutTheTargetFlag) {
    State()->mLowMemory = true;  // 16-bit display
    data->SetDisplay(640, 480, true, true, true, false);
    ASSERT_TRUE(State()->mCreated);
    dx::AdapterInfo a = dx::test::GLAdapter();
    a.textureFormats = {dx::MakePixelFormat(dx::FormatKind::R5G6B5)};  // no alpha format
    dx::test::SetAdapters({a});
    // The cache is cleared so the format is chosen again from the new one-format list.
    TDxTextureData::ClearFormatCache();
    // The 4444 surface is refused twice (system, then video memory).
    dx::test::FailNext(dx::test::Call::CreateSurface, dx::DDERR_OUTOFVIDEOMEMORY, 2);
    auto d = Data(kTexRenderTarget | kTexAlpha);
    EXPECT_TRUE(d->CreateSurface(32, 32, true));
    EXPECT_FALSE(d->mFlags & kTexRenderTarget);
}

// pic.png exists under the user directory. A name with options after "?" finds it through an image
// suffix, and a name already ending in .png finds it as written.
TEST_F(DisplayFixture, ImageNamesWithSuffixes) {
    ASSERT_TRUE(testharness::WriteFile(testharness::TestDir() + "/user/pic.png", "x"));
    EXPECT_TRUE(FileExistsWithImageSuffix("user:pic?alpha=1"));
    EXPECT_TRUE(FileExistsWithImageSuffix("user:pic.png"));
    EXPECT_FALSE(FileExistsWithImageSuffix("user:other?x"));
}

// A missing colour file during Restore is logged and must not set dxbroken to "1".
TEST_F(DisplayFixture, RestoreOfAMissingFileOnlyLogs) {
    data->SetDisplay(320, 240, false, false, false, false);
    auto d = Data(0);
    d->mColourFile = "user:gone";
    d->Restore();
    EXPECT_TRUE(LogHas("TDxTextureData::Restore: Failed to restore from file "));
    EXPECT_NE(GetSetting(Setting("dxbroken")), TString("1"));
}

}  // namespace
