#include <cstring>
#include <iterator>

#include "tests/platform/directx/DxFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

using namespace dx;
using dxtest::DxFixture;
using dxtest::Near;

namespace {

struct FormatCase {
    const char* name;
    FormatKind kind;
    bool alpha;
};

const FormatCase kFormats[] = {
    {"ARGB8888", FormatKind::Argb8888, true},
    {"XRGB8888", FormatKind::Xrgb8888, false},
    {"R5G6B5", FormatKind::R5G6B5, false},
    {"A4R4G4B4", FormatKind::A4R4G4B4, true},
};

const uint32_t kColours[] = {0xFF000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x4000FF00u, 0xC00000FFu, 0xFF336699u};

uint32_t Expect(const FormatCase& f, uint32_t c) { return f.alpha ? c : (c | 0xFF000000u); }

// Pixels written through Lock survive a trip to GL and back: they are drawn
// as a texture onto a render target (upload), copied by GL into a plain
// surface of the same format, and locked again (download).
TEST_F(DxFixture, LockedPixelsSurviveTheTripThroughGL) {
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.name);
        const DDPIXELFORMAT pf = MakePixelFormat(f.kind);
        IDirectDrawSurface7* tex = Surface(6, 1, DDSCAPS_TEXTURE, &pf);
        IDirectDrawSurface7* rt = Surface(6, 1, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE, &pf);
        ASSERT_TRUE(tex && rt);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        ASSERT_EQ(tex->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int i = 0; i < 6; ++i)
            EncodePixel(pf, kColours[i], static_cast<uint8_t*>(d.lpSurface) + i * BytesPerPixel(pf));
        ASSERT_EQ(tex->Unlock(nullptr), DD_OK);

        // GL copy (the target is GL-current after a device clear).
        IDirect3DDevice7* dev = Device(rt);
        ASSERT_NE(dev, nullptr);
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
        ASSERT_EQ(rt->BltFast(0, 0, tex, nullptr, DDBLTFAST_WAIT), DD_OK);
        const int tolerance = pf.dwRGBBitCount == 16 ? 18 : 2;
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(Near(Pixel(rt, i, 0), Expect(f, kColours[i]), tolerance))
                << i << ": " << std::hex << Pixel(rt, i, 0);
    }
}

// Whole rows convert exactly as pixel by pixel, in every format, and the
// unused top byte of X8R8G8B8 is stored as 0.
TEST(PixelRows, RowsConvertLikeSinglePixels) {
    const uint32_t row[] = {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x4000FF00u, 0xC00000FFu,
                            0x7F336699u, 0x01FEDCBAu, 0xFE123456u, 0x10808080u};
    constexpr size_t n = std::size(row);
    for (FormatKind kind : {FormatKind::Argb8888, FormatKind::Xrgb8888, FormatKind::R5G6B5, FormatKind::A4R4G4B4,
                            FormatKind::X1R5G5B5, FormatKind::A1R5G5B5}) {
        SCOPED_TRACE(int(kind));
        const DDPIXELFORMAT pf = MakePixelFormat(kind);
        const size_t bpp = size_t(BytesPerPixel(pf));
        uint8_t rowBytes[n * 4], pixelBytes[n * 4];
        EncodeRow(pf, row, rowBytes, n);
        for (size_t i = 0; i < n; ++i) EncodePixel(pf, row[i], pixelBytes + i * bpp);
        EXPECT_EQ(std::memcmp(rowBytes, pixelBytes, n * bpp), 0);
        uint32_t decoded[n];
        DecodeRow(pf, rowBytes, decoded, n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(decoded[i], DecodePixel(pf, rowBytes + i * bpp)) << i;
        if (kind == FormatKind::Xrgb8888) {
            EXPECT_EQ(rowBytes[2 * 4 + 3], 0);
            EXPECT_EQ(decoded[2], 0xFFFF0000u);
        }
    }
}

// A new surface holds zeros, whichever side first needs its pixels: a lock,
// or GL drawing it as a source or into it as a target (then read back).
TEST_F(DxFixture, NewSurfacesAreZeroOnEitherSide) {
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.name);
        const DDPIXELFORMAT pf = MakePixelFormat(f.kind);
        const uint32_t zero = Expect(f, 0);

        IDirectDrawSurface7* locked = Surface(5, 3, DDSCAPS_TEXTURE, &pf);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(Pixel(locked, 4, 2), zero);

        // Drawn by GL over a filled target without ever being locked.
        IDirectDrawSurface7* source = Surface(5, 3, DDSCAPS_TEXTURE, &pf);
        IDirectDrawSurface7* rt = Surface(5, 3, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE, &pf);
        IDirect3DDevice7* dev = Device(rt);
        ASSERT_TRUE(source && rt && dev);
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(rt->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT), DD_OK);
        EXPECT_EQ(Pixel(rt, 2, 1), zero);
        EXPECT_EQ(Pixel(source, 2, 1), zero);

        // A target GL draws into first, then read back whole.
        IDirectDrawSurface7* target = Surface(5, 3, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE, &pf);
        IDirect3DDevice7* second = Device(target);
        ASSERT_TRUE(target && second);
        ASSERT_EQ(second->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
        EXPECT_TRUE(Near(Pixel(target, 4, 2), 0xFF0000FFu, 18));
        if (f.kind == FormatKind::Xrgb8888) {
            DDSURFACEDESC2 d{};
            d.dwSize = sizeof(d);
            ASSERT_EQ(target->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            EXPECT_EQ(static_cast<uint8_t*>(d.lpSurface)[3], 0);
            target->Unlock(nullptr);
        }
    }
}

// A colour fill covers exactly its rectangle in every format, and a fill
// with zero clears what an earlier fill wrote.
TEST_F(DxFixture, ColourFillCoversItsRectangleInEachFormat) {
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.name);
        const DDPIXELFORMAT pf = MakePixelFormat(f.kind);
        IDirectDrawSurface7* s = Surface(5, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
        ASSERT_NE(s, nullptr);
        DDBLTFX fx{sizeof(DDBLTFX), 0, PackColor(pf, 0xFF00FF00u)};
        RECT inner{1, 1, 4, 3};
        ASSERT_EQ(s->Blt(&inner, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        EXPECT_EQ(Pixel(s, 1, 1), 0xFF00FF00u);
        EXPECT_EQ(Pixel(s, 3, 2), 0xFF00FF00u);
        EXPECT_EQ(Pixel(s, 4, 2), Expect(f, 0));
        EXPECT_EQ(Pixel(s, 1, 3), Expect(f, 0));
        fx.dwFillColor = 0;
        ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        EXPECT_EQ(Pixel(s, 2, 2), Expect(f, 0));
    }
}

// Pixels written in memory after the surface went to GL reach GL wherever
// they fall, with the rest kept: two fills far apart, then a fill of the
// whole surface with zero and a small fill on top, each time drawn by GL
// into a render target that is then read back pixel by pixel. The surface
// is large enough to take more than one band of a converted upload.
TEST_F(DxFixture, MemoryWritesReachGLWhereverTheyFall) {
    constexpr int kW = 300, kH = 260;
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.name);
        const DDPIXELFORMAT pf = MakePixelFormat(f.kind);
        IDirectDrawSurface7* s = Surface(kW, kH, DDSCAPS_OFFSCREENPLAIN, &pf);
        IDirectDrawSurface7* rt = Surface(kW, kH, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE, &pf);
        ASSERT_TRUE(s && rt);
        IDirect3DDevice7* dev = Device(rt);
        ASSERT_NE(dev, nullptr);
        auto fill = [&](RECT* r, uint32_t argb) {
            DDBLTFX fx{sizeof(DDBLTFX), 0, argb ? PackColor(pf, argb) : 0};
            ASSERT_EQ(s->Blt(r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        };
        const uint8_t zeros[4] = {};
        const uint32_t zero = DecodePixel(pf, zeros);
        // Draws `s` by GL into the target (made GL-only by a clear first)
        // and compares every pixel read back with `want`.
        auto drawnAs = [&](auto want) {
            ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
            ASSERT_EQ(rt->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
            DDSURFACEDESC2 d{};
            d.dwSize = sizeof(d);
            ASSERT_EQ(rt->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const uint32_t got =
                        DecodePixel(pf, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * BytesPerPixel(pf));
                    if (got != want(x, y) && wrong++ < 5)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " not " << want(x, y);
                }
            rt->Unlock(nullptr);
            EXPECT_EQ(wrong, 0);
        };
        auto packed = [&](uint32_t argb) {
            uint8_t raw[4] = {};
            EncodePixel(pf, argb, raw);
            return DecodePixel(pf, raw);
        };
        const uint32_t a = packed(0xFF336699u), b = packed(0xFFFF0000u), c = packed(0xFF0000FFu);
        auto inside = [](int x, int y, const RECT& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        };

        fill(nullptr, 0xFF336699u);
        drawnAs([&](int, int) { return a; });
        RECT first{10, 5, 40, 30}, second{250, 200, 290, 255};
        fill(&first, 0xFFFF0000u);
        fill(&second, 0xFF0000FFu);
        drawnAs([&](int x, int y) { return inside(x, y, first) ? b : inside(x, y, second) ? c : a; });

        fill(nullptr, 0);
        RECT small{100, 120, 103, 124};
        fill(&small, 0xFFFF0000u);
        drawnAs([&](int x, int y) { return inside(x, y, small) ? b : zero; });
        EXPECT_EQ(Pixel(s, kW - 1, kH - 1), zero);
        EXPECT_EQ(Pixel(s, 101, 121), b);
    }
}

// A copy out of a picture GL drew into a surface in memory lands at its place
// in that surface's format, the rest of it kept.
TEST_F(DxFixture, CopiesOutOfGLLandInPlace) {
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(f.name);
        const DDPIXELFORMAT pf = MakePixelFormat(f.kind);
        IDirectDrawSurface7* rt = Surface(12, 8, DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE, &pf);
        IDirectDrawSurface7* plain = Surface(12, 8, DDSCAPS_OFFSCREENPLAIN, &pf);
        ASSERT_TRUE(rt && plain);
        IDirect3DDevice7* dev = Device(rt);
        ASSERT_NE(dev, nullptr);
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040C0u, 1.0f, 0), D3D_OK);
        D3DRECT corner{4, 3, 12, 8};
        ASSERT_EQ(dev->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFE0A020u, 1.0f, 0), D3D_OK);
        DDBLTFX fx{sizeof(DDBLTFX), 0, PackColor(pf, 0xFF10F010u)};
        ASSERT_EQ(plain->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        const uint32_t kept = Pixel(plain, 0, 0);

        RECT from{2, 1, 8, 6}, to{5, 2, 11, 7};
        ASSERT_EQ(plain->Blt(&to, rt, &from, DDBLT_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
                EXPECT_EQ(Pixel(plain, x, y), inside ? Pixel(rt, x - 3, y - 1) : kept) << x << "," << y;
            }
        EXPECT_TRUE(Near(Pixel(plain, 10, 6), Expect(f, 0xFFE0A020u), 18)) << std::hex << Pixel(plain, 10, 6);
        if (f.kind == FormatKind::Xrgb8888) {
            DDSURFACEDESC2 d{};
            d.dwSize = sizeof(d);
            ASSERT_EQ(plain->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            EXPECT_EQ(static_cast<uint8_t*>(d.lpSurface)[6 * d.lPitch + 10 * 4 + 3], 0);
            plain->Unlock(nullptr);
        }
    }
}

TEST_F(DxFixture, ColourFillAndStretchBlit) {
    const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Xrgb8888);
    IDirectDrawSurface7* a = Surface(4, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
    IDirectDrawSurface7* b = Surface(8, 8, DDSCAPS_OFFSCREENPLAIN, &pf);
    DDBLTFX fx{sizeof(DDBLTFX), 0, 0x00FF0000u};
    RECT left{0, 0, 2, 4};
    ASSERT_EQ(a->Blt(&left, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    fx.dwFillColor = 0x000000FFu;
    RECT right{2, 0, 4, 4};
    ASSERT_EQ(a->Blt(&right, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    ASSERT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);  // 2x stretch
    EXPECT_EQ(Pixel(b, 3, 7) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(b, 4, 0) & 0xFFFFFF, 0x0000FFu);

    // Rectangles outside either surface are refused and change nothing.
    RECT outside{6, 6, 10, 10};
    EXPECT_EQ(b->Blt(&outside, a, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(b->BltFast(6, 6, a, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(Pixel(b, 7, 7) & 0xFFFFFF, 0x0000FFu);
}

// Unscaled copies between surfaces in memory, in a 16- and a 32-bit format:
// each pixel lands at its place, nothing outside the rectangle changes, a
// copy within one surface reads the pixels as they were before it, and a
// surface never written copies as zeros into pixels that were written.
TEST_F(DxFixture, UnscaledBlitCopiesRowsInPlace) {
    for (FormatKind kind : {FormatKind::Argb8888, FormatKind::R5G6B5}) {
        const DDPIXELFORMAT pf = MakePixelFormat(kind);
        SCOPED_TRACE(pf.dwRGBBitCount);
        IDirectDrawSurface7* a = Surface(6, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
        IDirectDrawSurface7* b = Surface(6, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
        IDirectDrawSurface7* unwritten = Surface(6, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
        ASSERT_TRUE(a && b && unwritten);
        auto colour = [&](int x, int y) {
            uint8_t raw[4] = {};
            EncodePixel(pf, 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 | 0x20u, raw);
            return DecodePixel(pf, raw);
        };
        const uint8_t zeros[4] = {};
        const uint32_t zero = DecodePixel(pf, zeros);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        ASSERT_EQ(a->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EncodePixel(pf, colour(x, y),
                            static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * BytesPerPixel(pf));
        ASSERT_EQ(a->Unlock(nullptr), DD_OK);
        DDBLTFX fx{sizeof(DDBLTFX), 0, PackColor(pf, 0xFFFFFFFFu)};
        ASSERT_EQ(b->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);

        RECT from{0, 2, 3, 4}, to{2, 1, 5, 3};
        ASSERT_EQ(b->Blt(&to, a, &from, DDBLT_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
                EXPECT_EQ(Pixel(b, x, y), inside ? colour(x - 2, y + 1) : 0xFFFFFFFFu) << x << "," << y;
            }

        RECT left{0, 0, 4, 2}, right{2, 0, 6, 2};
        ASSERT_EQ(a->Blt(&right, a, &left, DDBLT_WAIT, nullptr), DD_OK);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(a, x, 1), colour(x < 2 ? x : x - 2, 1)) << x;

        ASSERT_EQ(b->Blt(nullptr, unwritten, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(Pixel(b, 3, 2), zero);
        ASSERT_EQ(a->Blt(nullptr, unwritten, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        IDirectDrawSurface7* fresh = Surface(6, 4, DDSCAPS_OFFSCREENPLAIN, &pf);
        ASSERT_EQ(fresh->Blt(nullptr, unwritten, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(Pixel(fresh, 5, 3), zero);
        EXPECT_EQ(Pixel(a, 0, 0), zero);
    }
}

TEST_F(DxFixture, LockIsExclusiveAndUnlockNeedsALock) {
    IDirectDrawSurface7* s = Surface(4, 4, DDSCAPS_OFFSCREENPLAIN);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->BltFast(0, 0, s, nullptr, 0), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
}

TEST_F(DxFixture, WindowedPrimaryShowsTheBackBufferInTheWindow) {
    IDirectDrawSurface7* primary = WindowedPrimary();
    ASSERT_NE(primary, nullptr);
    IDirectDrawSurface7* back = Surface(320, 240, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    IDirect3DDevice7* dev = Device(back);
    ASSERT_NE(dev, nullptr);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040C0u, 1.0f, 0), D3D_OK);

    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    RECT to{x, y, x + 320, y + 240};
    ASSERT_EQ(primary->Blt(&to, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(test::ReadPresentedFrame(frame, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(Near(frame[0], 0xFF2040C0u));
    EXPECT_TRUE(Near(frame[size_t(h - 1) * w + w - 1], 0xFF2040C0u));
}

// The front surface of a new full-screen flip chain of 320 x 240 at the
// given depth, or null.
IDirectDrawSurface7* FullScreenChain(IDirectDraw7* dd, SDL_Window* window, DWORD bits) {
    if (dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
        dd->SetDisplayMode(320, 240, bits, 0, 0) != DD_OK)
        return nullptr;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.dwBackBufferCount = 1;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    IDirectDrawSurface7* front = nullptr;
    return dd->CreateSurface(&d, &front, nullptr) == DD_OK ? front : nullptr;
}

TEST_F(DxFixture, FullScreenFlipSwapsFrontAndBack) {
    IDirectDrawSurface7* front = Keep(FullScreenChain(dd, window, 16));
    ASSERT_NE(front, nullptr);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    Keep(back);
    EXPECT_EQ(back->Format().dwRGBBitCount, 16u);

    DDBLTFX fx{sizeof(DDBLTFX), 0, 0xF800u};  // red in R5G6B5
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(test::ReadPresentedFrame(frame, w, h));
    EXPECT_TRUE(Near(frame[size_t(120) * w + 160], 0xFFFF0000u));
    EXPECT_EQ(Pixel(back, 0, 0) & 0xFFFFFF, 0u);  // the old front
    EXPECT_EQ(back->Flip(nullptr, 0), DDERR_INVALIDOBJECT);
}

// A box copied onto a screen of the flip chain that was never written (the
// mouse pointer drawn before the first frame) lands in its GL copy: the
// screen gets no CPU copy of its own, and reads back the box over zeros.
TEST_F(DxFixture, ABoxCopiedOntoANewScreenMakesNoCpuCopyOfIt) {
    test::SetDisplayModes({{320, 240, 16}, {320, 240, 32}});
    for (const DWORD bits : {16u, 32u}) {
        SCOPED_TRACE(bits);
        IDirectDrawSurface7* front = FullScreenChain(dd, window, bits);
        ASSERT_NE(front, nullptr);
        // The next depth makes a chain of its own.
        struct Release {
            IDirectDrawSurface7* s;
            ~Release() { s->Release(); }
        } release{front};
        IDirectDrawSurface7* box = Surface(3, 2, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
        ASSERT_NE(box, nullptr);
        DDSURFACEDESC2 l{};
        l.dwSize = sizeof(l);
        ASSERT_EQ(box->Lock(nullptr, &l, DDLOCK_WAIT, nullptr), DD_OK);
        const uint32_t colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u, 0xFF102030u};
        for (int i = 0; i < 6; ++i)
            EncodePixel(
                l.ddpfPixelFormat, colours[i],
                static_cast<uint8_t*>(l.lpSurface) + (i / 3) * l.lPitch + (i % 3) * BytesPerPixel(l.ddpfPixelFormat));
        ASSERT_EQ(box->Unlock(nullptr), DD_OK);

        RECT to{10, 20, 13, 22};
        ASSERT_EQ(front->Blt(&to, box, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_FALSE(test::HoldsCpuCopy(front));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Pixel(front, 10 + i % 3, 20 + i / 3), Pixel(box, i % 3, i / 3)) << i;
        EXPECT_EQ(Pixel(front, 9, 20) & 0xFFFFFFu, 0u);
        EXPECT_EQ(Pixel(front, 10, 22) & 0xFFFFFFu, 0u);
    }
}

// The window's own pixels after a present, rows top first (GL reads them
// bottom up).
std::vector<uint32_t> WindowPixels(SDL_Window* window, int& w, int& h) {
    SDL_GL_GetDrawableSize(window, &w, &h);
    std::vector<uint32_t> rows(size_t(w) * h), pixels(rows.size());
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) std::copy_n(&rows[size_t(h - 1 - y) * w], w, &pixels[size_t(y) * w]);
    return pixels;
}

// What the window (320 x 240) shows, in a window and full screen with bands
// at the sides: the picture upright, pixel for pixel, and black outside it.
// The picture is red above and blue below, with one green pixel at its top
// left.
TEST_F(DxFixture, PresentShowsThePictureUprightAndBlackAroundIt) {
    struct Case {
        const char* name;
        bool fullScreen;
        int width;  // the picture's width; it is 240 high
        int left;   // where it starts in the window
    };
    for (const Case& c : {Case{"window", false, 320, 0}, Case{"full screen, bands", true, 160, 80}}) {
        SCOPED_TRACE(c.name);
        IDirectDrawSurface7* shown = nullptr;
        IDirectDrawSurface7* back = nullptr;
        if (c.fullScreen) {
            // A desktop of the window's size, so that the window keeps it.
            test::SetDesktop(320, 240, 32);
            test::SetDisplayModes({{c.width, 240, 32}});
            ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
            ASSERT_EQ(dd->SetDisplayMode(DWORD(c.width), 240, 32, 0, 0), DD_OK);
            DDSURFACEDESC2 d{};
            d.dwSize = sizeof(d);
            d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
            d.dwBackBufferCount = 1;
            d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
            ASSERT_EQ(dd->CreateSurface(&d, &shown, nullptr), DD_OK);
            Keep(shown);
            DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
            ASSERT_EQ(shown->GetAttachedSurface(&caps, &back), DD_OK);
            Keep(back);
        } else {
            shown = Surface(0, 0, DDSCAPS_PRIMARYSURFACE);
            back = Surface(DWORD(c.width), 240, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
            ASSERT_TRUE(shown && back);
        }
        DDBLTFX fx{sizeof(DDBLTFX), 0, 0x00FF0000u};
        RECT top{0, 0, c.width, 120}, bottom{0, 120, c.width, 240}, corner{0, 0, 1, 1};
        ASSERT_EQ(back->Blt(&top, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        fx.dwFillColor = 0x000000FFu;
        ASSERT_EQ(back->Blt(&bottom, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        fx.dwFillColor = 0x0000FF00u;
        ASSERT_EQ(back->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        if (c.fullScreen) {
            ASSERT_EQ(shown->Flip(nullptr, 0), DD_OK);
        } else {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            RECT to{x, y, x + c.width, y + 240};
            ASSERT_EQ(shown->Blt(&to, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        }
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowPixels(window, w, h);
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 240);
        auto at = [&](int x, int y) { return pixels[size_t(y) * w + x] & 0xFFFFFFu; };
        const int right = c.left + c.width - 1;
        EXPECT_EQ(at(c.left, 0), 0x00FF00u);
        EXPECT_EQ(at(c.left + 1, 0), 0xFF0000u);
        EXPECT_EQ(at(right, 119), 0xFF0000u);
        EXPECT_EQ(at(c.left, 120), 0x0000FFu);
        EXPECT_EQ(at(right, 239), 0x0000FFu);
        for (int x = 0; x < c.left; ++x) {
            EXPECT_EQ(at(x, 0), 0u) << x;
            EXPECT_EQ(at(w - 1 - x, 239), 0u) << x;
        }
        dd->RestoreDisplayMode();
        ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    }
}

// X moves and resizes a window with the pixels it shows: a switch into or
// out of full screen first blanks the window, so that no picture of before
// shows at the window's old place or cut to its new size before the first
// frame at the new size (the window's picture, read back, is all black).
TEST_F(DxFixture, SwitchingDisplayBlanksTheWindowBeforeItMoves) {
    test::SetDesktop(320, 240, 32);
    test::SetDisplayModes({{160, 120, 32}});
    auto showRed = [&] {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    };
    auto allBlack = [&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowPixels(window, w, h);
        return !pixels.empty() &&
               std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0; });
    };
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    showRed();
    ASSERT_FALSE(allBlack());
    ASSERT_EQ(dd->SetDisplayMode(160, 120, 32, 0, 0), DD_OK);
    EXPECT_TRUE(allBlack()) << "entering full screen";
    showRed();
    ASSERT_EQ(dd->RestoreDisplayMode(), DD_OK);
    EXPECT_TRUE(allBlack()) << "leaving it";
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
}

TEST_F(DxFixture, DeviceLossLosesSurfacesUntilRestored) {
    IDirectDrawSurface7* s = Surface(4, 4, DDSCAPS_OFFSCREENPLAIN);
    DDBLTFX fx{sizeof(DDBLTFX), 0, 0x123456u};
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);

    test::LoseDevice(DDERR_NOEXCLUSIVEMODE);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    EXPECT_EQ(dd->TestCooperativeLevel(), DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(s->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(dd->RestoreAllSurfaces(), DDERR_NOEXCLUSIVEMODE);

    test::EndDeviceLoss();
    EXPECT_EQ(dd->TestCooperativeLevel(), DD_OK);
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);  // still lost until restored
    EXPECT_EQ(dd->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(s->IsLost(), DD_OK);
    EXPECT_EQ(Pixel(s, 0, 0) & 0xFFFFFF, 0u);  // the pixels did not come back
}

TEST_F(DxFixture, VideoMemoryRunsOut) {
    AdapterInfo small = test::GLAdapter();
    small.videoMemory = 64 * 64 * 4 + 16;
    test::SetAdapters({small});
    HRESULT hr;
    ASSERT_NE(Surface(64, 64, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, nullptr, &hr), nullptr);
    EXPECT_EQ(Surface(64, 64, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, nullptr, &hr), nullptr);
    EXPECT_EQ(hr, DDERR_OUTOFVIDEOMEMORY);
    // Without a memory flag the surface lands in system memory.
    IDirectDrawSurface7* s = Surface(64, 64, DDSCAPS_OFFSCREENPLAIN, nullptr, &hr);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Caps() & DDSCAPS_SYSTEMMEMORY);

    DDCAPS caps{};
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
    EXPECT_EQ(caps.dwVidMemFree, 16u);

    test::FailNext(test::Call::CreateSurface, DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Surface(4, 4, DDSCAPS_SYSTEMMEMORY, nullptr, &hr), nullptr);
    EXPECT_EQ(hr, DDERR_OUTOFVIDEOMEMORY);
    EXPECT_NE(Surface(4, 4, DDSCAPS_SYSTEMMEMORY, nullptr, &hr), nullptr);
}

TEST_F(DxFixture, DisplayModesComeFromTheTableAndTheWindow) {
    test::SetDisplayModes({{640, 480, 8}, {640, 480, 16}, {640, 480, 32}});
    std::vector<std::pair<DWORD, DWORD>> seen;  // width, bits
    dd->EnumDisplayModes(0, nullptr, &seen, [](DDSURFACEDESC2* d, void* ctx) -> HRESULT {
        static_cast<std::vector<std::pair<DWORD, DWORD>>*>(ctx)->push_back(
            {d->dwWidth, d->ddpfPixelFormat.dwRGBBitCount});
        return DDENUMRET_OK;
    });
    const std::vector<std::pair<DWORD, DWORD>> want{{640, 8}, {640, 16}, {640, 32}, {320, 16}, {320, 32}};
    EXPECT_EQ(seen, want);

    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(1000, 700, 32, 0, 0), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    DDSURFACEDESC2 mode{};
    dd->GetDisplayMode(&mode);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(DxFixture, DesktopDepthDecidesTheColourCount) {
    const std::pair<int, int> cases[] = {{4, 16}, {8, 256}, {16, -1}, {32, -1}};
    for (auto [bits, colours] : cases) {
        test::SetDesktop(1024, 768, bits);
        EXPECT_EQ(DesktopColourCount(), colours) << bits;
    }
}

}  // namespace
