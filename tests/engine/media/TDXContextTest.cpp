/*
 * Checks how TDXContext and CDisplay come up on the adapters, desktop and display modes set
 * through dx::test. DisplayFixture supplies the window, settings and log. Each test sets adapters
 * or injected failures before creating the context or display, because creation reads them.
 * Results are judged by return codes, device and surface state, log lines and the mouse mutex that
 * TDXContext guards and TDXContextMouseLock takes and releases.
 */
#include <atomic>
#include <functional>
#include <thread>

#include "engine/media/CDisplay.h"
#include "tests/engine/media/DisplayFixture.h"

using mediatest::DisplayFixture;

namespace {

// One row of the creation table: a change applied to a fresh GL adapter, the desktop depth in
// bits, full screen or not, the requested size, whether Create must succeed, and a log line that
// must then appear.
struct CreationCase {
    const char* name;
    std::function<void(dx::AdapterInfo&)> adapter;
    int desktopBits;
    bool full;
    int width, height;
    bool created;
    const char* logLine;  // expected in the log, or null
};

// The creation rules against a table of adapters and desktops.
TEST_F(DisplayFixture, CreationRules) {
    // Worked against the 1024 x 768 desktop set below: a 2000 x 1000 window cannot fit. A 4-bit
    // desktop fails even full screen. An 8-bit desktop fails windowed but passes full screen.
    // Textures must reach 1024 both ways, so a width limit of 512 fails while 1024 x 1024 passes.
    const CreationCase cases[] = {
        {"plain windowed", [](dx::AdapterInfo&) {}, 32, false, 320, 240, true, nullptr},
        {"window larger than the desktop", [](dx::AdapterInfo&) {}, 32, false, 2000, 1000, false, nullptr},
        {"16-colour desktop", [](dx::AdapterInfo&) {}, 4, true, 640, 480, false, nullptr},
        {"256-colour desktop, windowed", [](dx::AdapterInfo&) {}, 8, false, 320, 240, false, nullptr},
        {"256-colour desktop, full screen", [](dx::AdapterInfo&) {}, 8, true, 640, 480, true, nullptr},
        {"textures up to 512", [](dx::AdapterInfo& a) { a.maxTextureWidth = 512; }, 32, false, 320, 240, false,
         "TDXContext::Create - context does not support 1024x1024 textures! Failing!"},
        {"textures up to 1024", [](dx::AdapterInfo& a) { a.maxTextureWidth = a.maxTextureHeight = 1024; }, 32, false,
         320, 240, true, nullptr},
        {"no hardware renderer", [](dx::AdapterInfo& a) { a.hardware = false; }, 32, false, 320, 240, false,
         "TDXContext::Create failed! Could not find a hardware renderer."},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a new GLAdapter, so one row's change cannot leak into the next.
        dx::AdapterInfo a = dx::test::GLAdapter();
        c.adapter(a);
        dx::test::SetAdapters({a});
        dx::test::SetDesktop(1024, 768, c.desktopBits);
        TDXContext context;
        EXPECT_EQ(context.Create(impl->GetWindow(), c.full, c.width, c.height, 32, 1), c.created);
        EXPECT_EQ(context.GetDevice() != nullptr, c.created);
        // Only the 4-bit desktop may set mTooFewColours; the 8-bit rows must leave it clear
        // whether they succeed or not.
        EXPECT_EQ(context.mTooFewColours, c.desktopBits == 4);
        if (c.logLine) {
            EXPECT_TRUE(LogHas(c.logLine));
        }
        // Every way out leaves the mouse mutex free for another thread.
        bool free = false;
        // The lock is tried from another thread, and with false it does not wait (see the timed
        // test below), so a mutex left held by Create makes it return false. The comma expression
        // unlocks only after a successful lock and then yields true.
        std::thread([&] { free = context.LockMouse(false) && (context.UnlockMouse(), true); }).join();
        EXPECT_TRUE(free);
    }
}

// This description and vendor id, with largevramusage on, must set the adapter flag and force a
// 16-bit display mode.
TEST_F(DisplayFixture, AdapterWorkaroundsAndIdentification) {
    dx::AdapterInfo a = dx::test::GLAdapter();
    a.description = "SiS Mirage 3 Graphics";
    a.vendorId = 0x1039;
    dx::test::SetAdapters({a});
    SetSetting(Setting("largevramusage"), "1");
    TDXContext& context = *Context();
    ASSERT_TRUE(context.Create(impl->GetWindow(), true, 640, 480, 32, 1));
    EXPECT_TRUE(data->mAdapterFlag);
    EXPECT_TRUE(State()->mUse16Bit);
    EXPECT_EQ(context.GetDisplayModeDescription().ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_TRUE(LogHas("  Description: 'SiS Mirage 3 Graphics'\n  Version:"));
    // The id is logged in hex and then in decimal: 0x1039 is 4153.
    EXPECT_TRUE(LogHas("  Vendor ID: 1039 (4153)\n"));
    // Two identification blocks (32 bits, then the 16-bit retry), one pair of dumps.
    const std::string text = context.mDeviceText.CStr();
    EXPECT_NE(text.find("DDCAPS: "), std::string::npos);
    EXPECT_NE(text.find("D3DDESC: "), std::string::npos);
    // The second search starts one past the first match, so it finds a later "Device identifier:"
    // only if two blocks were written.
    EXPECT_NE(text.find("Device identifier:", text.find("Device identifier:") + 1), std::string::npos);
    EXPECT_FALSE(IsEnabled(Setting("brokenindexedverts")));

    // A longer description that merely starts with the same name must not set the adapter flag.
    // The other description turns brokenindexedverts on without setting the flag.
    const struct {
        const char* description;
        bool broken;
        bool adapterFlag;
    } names[] = {{"Mobile Intel(R) 965", true, false}, {"SiS Mirage 3 Graphics Plus", false, false}};
    for (const auto& n : names) {
        // Settings and the flag are reset per row, so each expectation reflects that row's Create
        // and not what the first Create left behind.
        ClearSettings();
        data->mAdapterFlag = false;
        a.description = n.description;
        dx::test::SetAdapters({a});
        ASSERT_TRUE(context.Create(impl->GetWindow(), false, 320, 240, 32, 1));
        EXPECT_EQ(IsEnabled(Setting("brokenindexedverts")), n.broken) << n.description;
        EXPECT_EQ(data->mAdapterFlag, n.adapterFlag) << n.description;
    }
}

// IsWindowTooLarge at the desktop's edge: 1024 x 768 fits exactly, and one pixel more in either
// direction is too large.
TEST_F(DisplayFixture, WindowFitsTheDesktopExactly) {
    // The stand-in's window frame, edge and caption take no room.
    dx::test::SetDesktop(1024, 768, 32);
    // The desktop mode is read again, so the context sees the 1024 x 768 set above.
    data->UpdateDesktopMode();
    const struct {
        int w, h;
        bool tooLarge;
    } cases[] = {{1024, 768, false}, {1025, 768, true}, {1024, 769, true}, {640, 480, false}};
    for (const auto& c : cases) EXPECT_EQ(Context()->IsWindowTooLarge(c.w, c.h), c.tooLarge) << c.w << "x" << c.h;
}

TEST_F(DisplayFixture, TimedOutMouseLockReleasesNothing) {
    // held tells the main thread the owner has the lock, and done tells the owner to let go. They
    // are atomic because two threads use them.
    std::atomic<bool> held{false}, done{false};
    std::thread owner([&] {
        TDXContextMouseLock lock(Context(), true);
        held = true;
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        // The inner block makes this failed lock's destructor run while the owner still holds the
        // mutex.
        TDXContextMouseLock timed(Context(), false);
        EXPECT_FALSE(timed.Obtained());
    }
    done = true;
    owner.join();
    TDXContextMouseLock again(Context(), false);  // the owner's release left it free
    EXPECT_TRUE(again.Obtained());
}

// HexDump writes two upper-case digits per byte, high nibble first, so 0x1F becomes "1F" and 0xA0
// becomes "A0". A length of zero gives an empty string.
TEST(HexDump, UpperCaseHighNibbleFirst) {
    const uint8_t bytes[] = {0x00, 0x1F, 0xA0, 0xFF};
    EXPECT_STREQ(HexDump(bytes, sizeof(bytes)).CStr(), "001FA0FF");
    EXPECT_EQ(HexDump(bytes, 0).Length(), 0);
}

// Depth choice of the full-screen display from the modes offered.
TEST_F(DisplayFixture, FullScreenDepthChoice) {
    dx::test::SetDisplayModes({{640, 480, 8}, {640, 480, 16}, {640, 480, 32}});
    const struct {
        uint32_t asked;
        uint64_t videoMemory;
        uint32_t shown;
    } cases[] = {{32, 256ull << 20, 32}, {24, 256ull << 20, 16}, {32, 8ull << 20, 16}};
    for (const auto& c : cases) {
        dx::AdapterInfo a = dx::test::GLAdapter();
        a.videoMemory = c.videoMemory;
        dx::test::SetAdapters({a});
        CDisplay display;
        ASSERT_EQ(display.OpenFullScreen(impl->GetWindow(), 640, 480, c.asked, 0), dx::S_OK) << c.asked;
        dx::DDSURFACEDESC2 mode{};
        display.GetDirectDraw()->GetDisplayMode(&mode);
        EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, c.shown) << c.asked;
        // The back buffer must take the same depth as the display mode.
        EXPECT_EQ(display.GetBackBuffer()->Format().dwRGBBitCount, c.shown);
    }
    EXPECT_TRUE(LogHas("Created screen at 16 bpp."));
}

TEST_F(DisplayFixture, FullScreenTriesEveryDeviceThenGivesUp) {
    dx::AdapterInfo a = dx::test::GLAdapter(), b = a;
    // Flipping the lowest bit of Data1 gives the second adapter its own GUID, while everything
    // else matches.
    b.guid.Data1 ^= 1;
    dx::test::SetAdapters({a, b});
    // Refused on the default device and both adapters.
    dx::test::FailNext(dx::test::Call::SetDisplayMode, dx::DDERR_UNSUPPORTEDMODE, 3);
    CDisplay display;
    EXPECT_EQ(display.OpenFullScreen(impl->GetWindow(), 640, 480, 32, 0), dx::E_FAIL);
    EXPECT_EQ(LogCount("Failed to create screen at 32 bpp."), 3u);
    EXPECT_TRUE(LogHas("Failed to create a DirectDraw device after trying all GUIDs"));
    EXPECT_TRUE(LogHas("Error: Sorry, but this product isn't compatible with your display."));
    // A failed open leaves no DirectDraw object behind.
    EXPECT_EQ(display.GetDirectDraw(), nullptr);

    // Once a display was opened, running out of devices only logs.
    ASSERT_EQ(display.OpenFullScreen(impl->GetWindow(), 640, 480, 32, 0), dx::S_OK);
    // After the successful open, a further failure leaves the message count at one: the
    // user-facing error came only from the first failure, made while no display was open.
    EXPECT_EQ(display.OpenFullScreen(impl->GetWindow(), 640, 480, 32, 3u << 16), dx::E_FAIL);
    EXPECT_EQ(LogCount("Error: Sorry, but this product"), 1u);
}

// The back buffer is filled with one colour, presented and read back. After the device is lost,
// ShowFrame must report DDERR_SURFACELOST instead of S_OK.
TEST_F(DisplayFixture, WindowedShowFramePresentsTheBackBuffer) {
    State()->mViewport = TRect(0, 0, 320, 240);  // what the window procedure sizes the window to
    CDisplay display;
    ASSERT_EQ(display.OpenWindowed(impl->GetWindow(), nullptr, 320, 240, false, 0), dx::S_OK);
    dx::DDBLTFX fx{sizeof(fx), 0, 0x00336699u};
    display.GetBackBuffer()->Blt(nullptr, nullptr, nullptr, dx::DDBLT_COLORFILL, &fx);
    ASSERT_EQ(display.ShowFrame(), dx::S_OK);
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(dx::test::ReadPresentedFrame(frame, w, h));
    const win::RECT& r = display.GetWindowRect();
    ASSERT_EQ(w, 320) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // The centre pixel is at row h / 2 and column w / 2; for 320 x 240 that is index 120 * 320 +
    // 160 = 38560. The top byte is masked off so only the colour counts.
    EXPECT_EQ(frame[size_t(h / 2) * w + w / 2] & 0xFFFFFF, 0x336699u);

    dx::test::LoseDevice();
    EXPECT_EQ(display.ShowFrame(), dx::DDERR_SURFACELOST);
}

}  // namespace
