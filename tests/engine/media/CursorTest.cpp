#include "engine/media/TDxTextureData.h"
#include "platform/win32/Win32Window.h"

#include <SDL2/SDL.h>
#include "platform/directx/PixelFormat.h"
#include "tests/engine/media/DisplayFixture.h"

using mediatest::DisplayFixture;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kKey = 0xFFF800FFu;

// Opaque cursor pixels blend as (c * 0 + 255 * 255) >> 8, one level under full.
bool IsRed(uint32_t v) { return (v & 0xFFFFFF) == 0xFE0000u; }

// The address of a pixel of a locked surface.
uint8_t* PixelAt(const dx::DDSURFACEDESC2& d, int x, int y) {
    return static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * dx::BytesPerPixel(d.ddpfPixelFormat);
}

// The mouse moves to (x, y) in the window; the platform hears of it.
void MoveMouse(win::HWND window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(win::GetSDLWindow(window));
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    win::MSG m;
    for (int i = 0; i < 100 && win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE); ++i) {
    }
}

uint32_t Background(int x, int y) { return 0xFF000000u | uint32_t((x * 7) & 0xFF) << 8 | uint32_t((y * 3) & 0xFF); }

// Paints the background pattern over a whole surface.
void FillWithBackground(dx::IDirectDrawSurface7* surface) {
    dx::DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(surface->Lock(nullptr, &d, dx::DDLOCK_WAIT, nullptr), dx::DD_OK);
    for (int y = 0; y < int(d.dwHeight); ++y)
        for (int x = 0; x < int(d.dwWidth); ++x) dx::EncodePixel(d.ddpfPixelFormat, Background(x, y), PixelAt(d, x, y));
    surface->Unlock(nullptr);
}

class CursorFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        data->SetDisplay(640, 480, true, true, true, false);
        ASSERT_TRUE(State()->mCreated);
        front = Context()->GetFrontBuffer();
        dx::DDPIXELFORMAT format{};
        ASSERT_EQ(front->GetPixelFormat(&format), dx::DD_OK);
        ASSERT_EQ(format.dwRGBBitCount, 32u);
        FillWithBackground(front);
    }

    // An 8x8 cursor: red, with its rightmost column the colour key.
    std::shared_ptr<TTexture> Cursor() {
        auto t = TTexture::Create(8, 8, false);
        uint32_t* px = nullptr;
        uint32_t pitch = 0;
        if (!t || !t->Lock(&px, &pitch)) return nullptr;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) px[y * pitch + x] = x == 7 ? kKey : kRed;
        t->Unlock();
        return t;
    }

    uint32_t Front(int x, int y) {
        dx::DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        front->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr);
        const uint32_t v = dx::DecodePixel(d.ddpfPixelFormat, PixelAt(d, x, y));
        front->Unlock(nullptr);
        return v;
    }

    int Differences() {
        dx::DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        front->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr);
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += dx::DecodePixel(d.ddpfPixelFormat, PixelAt(d, x, y)) != Background(x, y);
        front->Unlock(nullptr);
        return n;
    }

    dx::IDirectDrawSurface7* front = nullptr;
};

TEST_F(CursorFixture, SaveUnderRestoresTheBackgroundExactly) {
    auto cursor = Cursor();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(Context()->SetMouseImage(cursor, 0, 0, false));
    win::POINT p;
    Context()->UpdateFrame(&p, 100, 100, false);
    ASSERT_TRUE(Context()->mCursorDrawn);
    EXPECT_TRUE(IsRed(Front(100, 100)));
    EXPECT_TRUE(IsRed(Front(106, 107)));
    EXPECT_EQ(Front(107, 100), Background(107, 100));  // keyed column
    EXPECT_EQ(Differences(), 7 * 8);

    // Move by less than the cursor's size: the overlap keeps the background.
    Context()->UpdateFrame(&p, 104, 102, false);
    EXPECT_EQ(Front(100, 100), Background(100, 100));
    EXPECT_TRUE(IsRed(Front(104, 102)));
    EXPECT_EQ(Differences(), 7 * 8);

    Context()->EraseMouseImage();
    EXPECT_FALSE(Context()->mCursorDrawn);
    EXPECT_EQ(Differences(), 0);
}

// Before a full-screen frame the shown picture is copied into the back
// buffer without the cursor that is on screen.
TEST_F(CursorFixture, SyncBackBufferCopiesTheFrameWithoutTheCursor) {
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 0, 0, false));
    win::POINT p;
    Context()->UpdateFrame(&p, 200, 150, false);
    ASSERT_TRUE(Context()->mCursorDrawn);
    ASSERT_TRUE(Context()->SyncBackBuffer());
    EXPECT_TRUE(Context()->mCursorDrawn);  // still on the front buffer
    EXPECT_TRUE(IsRed(Front(200, 150)));
    dx::IDirectDrawSurface7* back = Context()->GetBackBuffer();
    dx::DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(back->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr), dx::DD_OK);
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            changed += dx::DecodePixel(d.ddpfPixelFormat, PixelAt(d, x, y)) != Background(x, y);
    back->Unlock(nullptr);
    EXPECT_EQ(changed, 0);
}

// Right after a switch to full screen the window may still report the place
// it had as a window (X has not yet told of its move to the desktop's
// corner): the cursor is drawn at the pointer's point on the picture, not as
// far off as the window had been.
TEST_F(CursorFixture, TheCursorKeepsThePointersPointWhileTheWindowIsMoving) {
    const win::HWND window = impl->GetWindow();
    SDL_Window* sdl = win::GetSDLWindow(window);
    MoveMouse(window, 200, 150);
    const win::POINT before = Context()->GetMousePosition();
    const win::POINT picture = win::ClientToPicture(window, win::POINT{200, 150});
    EXPECT_EQ(before.x, picture.x);
    EXPECT_EQ(before.y, picture.y);
    const Uint32 flags = SDL_GetWindowFlags(sdl) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowFullscreen(sdl, 0);  // so that the place below is taken
    SDL_SetWindowPosition(sdl, 112, 84);
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    ASSERT_EQ(x, 112);
    const win::POINT now = Context()->GetMousePosition();
    EXPECT_EQ(now.x, picture.x);
    EXPECT_EQ(now.y, picture.y);
    SDL_SetWindowPosition(sdl, 0, 0);
    SDL_SetWindowFullscreen(sdl, flags);
}

TEST_F(CursorFixture, CursorPartlyOffTheDesktopAsksForARedraw) {
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 2, 2, false));
    // The first drawing checks the mouse position the platform reports, so
    // put the mouse there rather than rely on where an earlier test left it.
    MoveMouse(impl->GetWindow(), 1, 0);
    win::POINT p;
    Context()->UpdateFrame(&p, 1, 0, false);  // hot spot (2, 2): one column and two rows off the desktop
    EXPECT_FALSE(Context()->mCursorDrawn);
    EXPECT_EQ(Differences(), 0);
    EXPECT_TRUE(windowManager.redrawNeeded);
}

TEST_F(CursorFixture, KeyedRunsAndSlots) {
    auto t = TTexture::Create(4, 2, false);
    uint32_t* px = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(t->Lock(&px, &pitch));
    // Row 0: key (248, 0, 255), opaque (247, 0, 255), key, opaque. Row 1 all key.
    const uint32_t row0[4] = {0xFFF800FFu, 0xFFF700FFu, 0xFFFF00F8u, 0xFF00FF00u};
    for (int x = 0; x < 4; ++x) {
        px[x] = row0[x];
        px[pitch + x] = kKey;
    }
    t->Unlock();
    ASSERT_TRUE(Context()->SetMouseImage(t, 0, 0, false));
    const auto& runs = Context()->mRuns[0];
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].x, 1);
    EXPECT_EQ(runs[0].pixels.size(), 1u);
    EXPECT_EQ(runs[1].x, 3);
    EXPECT_EQ(runs[0].pixels[0].inverseAlpha, 0);

    // A slot-1 image takes over; clearing it gives slot 0 back.
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 3, 4, true));
    EXPECT_TRUE(Context()->mSlot1Active);
    EXPECT_EQ(Context()->mCursorOffset.x, -3);
    EXPECT_TRUE(Context()->SetMouseImage(nullptr, 0, 0, true));
    EXPECT_FALSE(Context()->mSlot1Active);
    EXPECT_EQ(Context()->mCursorWidth, 0);
}

TEST_F(CursorFixture, SlotOneWithoutSlotZeroDrawsNothing) {
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 0, 0, true));
    win::POINT p;
    Context()->UpdateFrame(&p, 50, 50, false);
    EXPECT_FALSE(Context()->mCursorDrawn);
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(Context()->GetCursorTexture(), nullptr);
}

TEST(CursorPixel, TermsFollowTheDisplayFormat) {
    const dx::DDPIXELFORMAT rgb565 = dx::MakePixelFormat(dx::FormatKind::R5G6B5);
    const CursorPixel p16 = MakeCursorPixel(rgb565, 0x80FF8000u);
    EXPECT_EQ(p16.inverseAlpha, 127);
    EXPECT_EQ(p16.red, ((255u * 128) >> 11) << 11);
    EXPECT_EQ(p16.green, ((128u * 128) >> 10) << 5);
    EXPECT_EQ(p16.blue, 0);
    const CursorPixel p32 = MakeCursorPixel(dx::MakePixelFormat(dx::FormatKind::Xrgb8888), 0x80FF8000u);
    EXPECT_EQ(p32.red, 255 * 128);
    EXPECT_EQ(p32.green, 128 * 128);
}

TEST_F(CursorFixture, RestoreAfterDeviceLossKeepsTheSlotOneHotSpot) {
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 0, 0, false));
    ASSERT_TRUE(Context()->SetMouseImage(Cursor(), 5, 6, true));
    dx::test::LoseDevice();
    dx::test::EndDeviceLoss();
    Context()->GetDirectDraw()->RestoreAllSurfaces();
    Context()->RestoreMouseImage();
    EXPECT_EQ(Context()->mSlot1HotSpot.x, 5);
    EXPECT_EQ(Context()->mCursorOffset.x, -5);
    EXPECT_EQ(Context()->mCursorOffset.y, -6);
    EXPECT_FALSE(Context()->mSurfacesLost);
}

}  // namespace

namespace {

// A 320 x 240 window whose back buffer shows the background pattern, and the
// frame presented with a cursor at (50, 60).
class PresentedCursor : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        data->SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(State()->mCreated);
        FillWithBackground(Context()->GetBackBuffer());
    }

    // The presented frame, row by row; empty when presenting failed.
    std::vector<uint32_t> Present(const std::shared_ptr<TTexture>& cursor) {
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        if (!Context()->SetMouseImage(cursor, 0, 0, false)) return frame;
        MoveMouse(impl->GetWindow(), kX, kY);
        if (Context()->Present() != dx::DD_OK || !dx::test::ReadPresentedFrame(frame, w, h) || w != kWidth ||
            h != kHeight)
            frame.clear();
        return frame;
    }

    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[size_t(y) * kWidth + x]; }

    static constexpr int kWidth = 320, kHeight = 240, kX = 50, kY = 60;
};

// The cursor is drawn into the presented frame and taken out of the back
// buffer again, leaving the back buffer exactly as the frame drew it.
TEST_F(PresentedCursor, PresentShowsTheCursorAndKeepsTheBackBuffer) {
    auto cursor = TTexture::Create(8, 8, false);
    uint32_t* px = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(cursor && cursor->Lock(&px, &pitch));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[y * pitch + x] = kRed;
    cursor->Unlock();

    const std::vector<uint32_t> frame = Present(cursor);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(IsRed(At(frame, 50, 60)));
    EXPECT_TRUE(IsRed(At(frame, 57, 67)));
    EXPECT_EQ(At(frame, 58, 60), Background(58, 60));
    EXPECT_EQ(At(frame, 50, 59), Background(50, 59));

    int changed = 0;
    dx::IDirectDrawSurface7* back = Context()->GetBackBuffer();
    dx::DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(back->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr), dx::DD_OK);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += dx::DecodePixel(d.ddpfPixelFormat, PixelAt(d, x, y)) != Background(x, y);
    back->Unlock(nullptr);
    EXPECT_EQ(changed, 0);
}

// A cursor decoded from a 6 x 5 image: its texture's storage is padded to a
// power of two, and the padding (black, which is no colour key) is no part of
// the cursor, so the presented frame shows the background beside and below
// the image.
TEST_F(PresentedCursor, ADecodedCursorDrawsOnlyItsImageNotItsPadding) {
    auto cursor = TTexture::Get(("::" + testharness::DataDir() + "/images/red6x5.png").c_str());
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->GetWidth(), 6);
    ASSERT_EQ(cursor->GetHeight(), 5);
    const int storedW = int(cursor->GetData()->mSurfaceWidth), storedH = int(cursor->GetData()->mSurfaceHeight);
    ASSERT_TRUE(storedW > 6 || storedH > 5) << "the storage must be padded for this test to mean anything";

    const std::vector<uint32_t> frame = Present(cursor);
    ASSERT_FALSE(frame.empty());
    int image = 0, padding = 0;
    for (int y = kY; y < kY + storedH; ++y)
        for (int x = kX; x < kX + storedW; ++x) {
            if (x < kX + 6 && y < kY + 5)
                image += IsRed(At(frame, x, y));
            else
                padding += At(frame, x, y) != Background(x, y);
        }
    EXPECT_EQ(image, 6 * 5);
    EXPECT_EQ(padding, 0);
}

}  // namespace
