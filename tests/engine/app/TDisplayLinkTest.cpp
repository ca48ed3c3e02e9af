// The event poll over the real display back end (OpenGL under SDL's
// offscreen driver): display set-up through the platform, mouse positions
// and the full-screen switch.
#include <gtest/gtest.h>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "platform/directx/DxTest.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Messages.h"
#include "tests/platform/win32/SdlEvents.h"

namespace {

class DisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineLinks();
        win::MSG m;
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        }
        impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
        platform = new TPlatform(impl);
        impl->CreateMainWindow();
        data = new TPlatformData;
        impl->SetupDisplay(640, 480, false);
        id = SDL_GetWindowID(win::GetSDLWindow(impl->GetWindow()));
        Drain();
    }
    void TearDown() override {
        delete data;
        delete platform;
        win::UnregisterClassA(GetWindowClassName().CStr(), nullptr);
        win::MSG m;
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        }
        win::ClearKeyState();
    }
    // Polls until two idle events in a row; returns the last event of another kind.
    TEvent Drain() {
        TEvent last{};
        int idle = 0;
        for (int i = 0; i < 1000 && idle < 2; ++i) {
            TEvent e{};
            platform->GetEvent(&e);
            if (e.type == kEventIdle) {
                ++idle;
                continue;
            }
            idle = 0;
            if (e.type != kEventNone && e.type != kEventPaint) last = e;
        }
        return last;
    }
    TPlatformImpl* impl = nullptr;
    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;
    uint32_t id = 0;
};

TEST_F(DisplayLinkTest, DisplayComesUpInTheWindow) {
    ASSERT_EQ(TDisplayHandler::Get() != nullptr, true);
    EXPECT_TRUE(TDisplayHandler::Get()->IsDeviceReady());
    int w = 0, h = 0;
    bool full = true;
    platform->GetDisplayMode(&w, &h, &full);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_FALSE(full);
    EXPECT_TRUE(win::IsWindowVisible(impl->GetWindow()));
}

TEST_F(DisplayLinkTest, FirstDisplayMakesTheCalibratedTextRasteriser) {
    TNbMiniVecDraw* draw = TNbMiniVecDraw::Get();
    ASSERT_NE(draw, nullptr);
    // A second display set-up keeps it.
    impl->SetupDisplay(640, 480, false);
    EXPECT_EQ(TNbMiniVecDraw::Get(), draw);
}

TEST_F(DisplayLinkTest, DisplayModeMakesTheRootScreenOnceAndClipsToTheDisplay) {
    TWindowManager* manager = TWindowManager::Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetRootWindow(), nullptr);
    platform->SetDisplayMode(640, 480, false);
    TWindow* root = manager->GetRootWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsKindOf(TScreen::ClassId()));
    EXPECT_EQ(root->GetName(), TString("_screen_"));
    EXPECT_EQ(root->GetRect(), TRect(0, 0, 640, 480));
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_EQ(TRenderer::Get()->GetClipRect(), TRect(0, 0, 640, 480));

    platform->SetDisplayMode(320, 240, false);
    EXPECT_EQ(manager->GetRootWindow(), root);
    EXPECT_EQ(manager->GetModalStack().size(), 1u);
    EXPECT_EQ(TRenderer::Get()->GetClipRect(), TRect(0, 0, 320, 240));
}

TEST_F(DisplayLinkTest, MouseMovesAreReportedInDisplayCoordinates) {
    // The display set-up centred the window after creating the display: the
    // very first move must already use the window's new place.
    sdltest::Motion(id, 100, 50);
    TEvent e = Drain();
    EXPECT_EQ(e.type, kEventMouseMove);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 50);
}

TEST_F(DisplayLinkTest, FullScreenMouseMovesAreInThePicturesPixels) {
    // Full screen scales the 640 x 480 picture to the desktop (the offscreen
    // driver's 1024 x 768: 1.6 window pixels a picture pixel); the pointer
    // lands where the picture shows it. Other desktop sizes: the window tests.
    ASSERT_TRUE(platform->SetFullScreen(true));
    int w = 0, h = 0;
    SDL_GetWindowSize(win::GetSDLWindow(impl->GetWindow()), &w, &h);
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    Drain();
    struct Case {
        int x, y;    // in the window
        int px, py;  // in the picture
    };
    for (const Case& c :
         {Case{160, 80, 100, 50}, Case{0, 0, 0, 0}, Case{1023, 767, 639, 479}, Case{512, 384, 320, 240}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sdltest::Motion(id, c.x, c.y);
        TEvent e = Drain();
        EXPECT_EQ(e.type, kEventMouseMove);
        EXPECT_EQ(e.x, c.px);
        EXPECT_EQ(e.y, c.py);
    }
    // Back in the window: its own pixels.
    ASSERT_TRUE(platform->SetFullScreen(false));
    Drain();
    sdltest::Motion(id, 100, 50);
    TEvent e = Drain();
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 50);
}

TEST_F(DisplayLinkTest, TheVsyncSettingReachesThePresentsWait) {
    auto frame = [&] {
        ASSERT_TRUE(data->BeginDraw(false));
        data->EndDraw(true);
    };
    struct Step {
        const char* vsync;
        int waits;  // waits of one presented frame
    };
    for (const Step& step : {Step{"1", 1}, Step{"0", 0}, Step{"2", 1}, Step{"", 0}}) {
        SCOPED_TRACE(step.vsync);
        SetSetting(Setting("vsync"), step.vsync);
        const int before = dx::test::VerticalBlankWaits();
        frame();
        EXPECT_EQ(dx::test::VerticalBlankWaits() - before, step.waits);
    }
    // A display made after the setting (the settings file comes first) reads it.
    SetSetting(Setting("vsync"), "1");
    delete data;
    data = new TPlatformData;
    impl->SetupDisplay(640, 480, false);
    const int before = dx::test::VerticalBlankWaits();
    frame();
    EXPECT_EQ(dx::test::VerticalBlankWaits() - before, 1);
    SetSetting(Setting("vsync"), "0");
}

TEST_F(DisplayLinkTest, AltEnterSwitchesToFullScreenAndBack) {
    for (int expected : {1, 0}) {
        sdltest::Key(id, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
        sdltest::Key(id, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true);
        sdltest::Key(id, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, false);
        std::vector<TEvent> events;
        int idle = 0;
        for (int i = 0; i < 1000 && idle < 2; ++i) {
            TEvent e{};
            platform->GetEvent(&e);
            idle = e.type == kEventIdle ? idle + 1 : 0;
            if (e.type == kEventFullScreen) events.push_back(e);
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, expected);
        EXPECT_EQ(platform->IsFullScreen(), expected == 1);
    }
}

}  // namespace
