#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TFile.h"
#include "engine/media/TDxTextureData.h"
#include "tests/engine/media/DisplayFixture.h"

using mediatest::DisplayFixture;

namespace {

TEST_F(DisplayFixture, WindowedDisplayComesUp) {
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mCreated);
    EXPECT_TRUE(data->IsDeviceReady());
    EXPECT_FALSE(data->IsFullScreen());
    EXPECT_EQ(State()->mBitDepth, 32);
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("0"));
    EXPECT_TRUE(impl->IsDisplayRebuilt());

    // The same mode again without force only sets the created flag.
    impl->SetDisplayRebuilt(false);
    dx::IDirect3DDevice7* device = State()->mDevice;
    data->SetDisplay(320, 240, false, false, false, false);
    EXPECT_TRUE(State()->mCreated);
    EXPECT_EQ(State()->mDevice, device);
    EXPECT_FALSE(impl->IsDisplayRebuilt());
}

TEST_F(DisplayFixture, PaletteDesktopForcesFullScreen) {
    dx::test::SetDesktop(1024, 768, 8);
    data->UpdateDesktopMode();
    data->SetDisplay(640, 480, false, false, false, false);
    EXPECT_TRUE(LogHas("SetDisplay Forcing Fullscreen (PALLETTED)"));
    EXPECT_TRUE(State()->mCreated);
    EXPECT_TRUE(data->IsFullScreen());
    EXPECT_FALSE(data->SetFullScreen(false));  // refused on a palette desktop
}

TEST_F(DisplayFixture, FailedFullScreenFallsBackToAWindowOnce) {
    // Full screen fails on every device; the window works.
    dx::test::FailNext(dx::test::Call::SetDisplayMode, dx::E_FAIL, 2);
    data->SetDisplay(320, 240, true, false, false, false);
    EXPECT_TRUE(State()->mCreated);
    EXPECT_FALSE(data->IsFullScreen());
    EXPECT_TRUE(
        LogHas("Error: Failed to initialize full screen mode. Your video card is not supported. Trying to run "
               "in a window."));
    EXPECT_FALSE(State()->mFatal);
}

TEST_F(DisplayFixture, SecondFailureGivesUp) {
    dx::test::FailNext(dx::test::Call::CreateDevice, dx::E_FAIL, 4);
    data->SetDisplay(320, 240, false, false, false, false);
    EXPECT_FALSE(State()->mCreated);
    EXPECT_TRUE(LogHas("Error: Failed to initialize windowed mode. Trying full screen."));
    EXPECT_TRUE(LogHas("ERROR FALLBACK FAILED"));
    EXPECT_TRUE(LogHas("Error: Failed to initialize window. Please try running the game again."));
    EXPECT_TRUE(State()->mFatal);
}

TEST_F(DisplayFixture, FailureOfAnInactiveWindowOnlyMarksBroken) {
    impl->SetWindowActive(impl->GetWindow(), false, true);
    dx::test::FailNext(dx::test::Call::CreateDevice, dx::E_FAIL, 1);
    data->SetDisplay(640, 480, true, true, false, false);
    EXPECT_FALSE(State()->mCreated);
    EXPECT_TRUE(LogHas("SetDisplay marking DirectX Broken: INACTIVE, "));
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
    EXPECT_FALSE(State()->mFallbackTried);
}

TEST_F(DisplayFixture, OutOfVideoMemoryIsRememberedAcrossRuns) {
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mCreated);
    data->OutOfVideoMemory();
    data->OutOfVideoMemory();  // once per run
    EXPECT_EQ(LogCount("OutOfVideoMemory triggered!"), 1u);
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
    const std::string file = testharness::ReadFile(ResolvePath("common:display.xml", true).CStr());
    EXPECT_NE(file.find("<Settings LowMemoryVideo=\"1\""), std::string::npos) << file;

    // The next run reads it and forces 16-bit full screen; the recovery
    // shows the notice once.
    delete data;
    data = new TPlatformData();
    EXPECT_TRUE(LogHas("Low memory video card setting enabled!"));
    data->SetDisplay(640, 480, false, false, false, false);
    EXPECT_TRUE(LogHas("SetDisplay Forcing Fullscreen (MEMORY)"));
    EXPECT_TRUE(data->IsFullScreen());
    EXPECT_EQ(State()->mBitDepth, 16);
    EXPECT_FALSE(data->SetFullScreen(false));
}

TEST_F(DisplayFixture, HostedDisplayComesUpAtOnceAndWaitsOnlyAfterABreak) {
    impl->SetHosted(true);
    // No break yet: the first set-up comes up at once, however long the
    // process has run (a loaded machine may take more than a second to get
    // here, so the clock itself is not checked).
    data->SetDisplay(320, 240, false, false, false, true);
    ASSERT_TRUE(State()->mCreated);
    EXPECT_TRUE(data->IsDeviceReady());

    // Once marked broken, a hosted set-up waits a second before it rebuilds.
    data->MarkBroken();
    data->SetDisplay(320, 240, false, true, false, true);
    EXPECT_FALSE(State()->mCreated);
    impl->AddTimeOffset(1000);
    data->SetDisplay(320, 240, false, true, false, true);
    EXPECT_TRUE(State()->mCreated);
    EXPECT_TRUE(data->IsDeviceReady());
}

TEST_F(DisplayFixture, WindowThatPlaysItsOwnHostShowsAsAnOrdinaryWindow) {
    // "--axtest": the game's window is its own host. It is not made a child
    // of itself nor scaled: it shows the display as windowed mode does.
    impl->SetAxTest(true);
    impl->SetHosted(true);
    impl->SetExternalParent(impl->GetWindow());
    impl->SetupDisplay(320, 240, false);
    ASSERT_TRUE(State()->mCreated);
    EXPECT_TRUE(data->IsDeviceReady());
    EXPECT_FALSE(data->IsFullScreen());
    float scale = 0.0f;
    EXPECT_TRUE(impl->GetViewportScale(&scale));
    EXPECT_FLOAT_EQ(scale, 1.0f);
    const auto style = win::GetWindowLongA(impl->GetWindow(), win::GWL_STYLE);
    EXPECT_FALSE(style & win::WS_CHILD);
    EXPECT_TRUE(style & win::WS_CAPTION);
    win::RECT client{};
    win::GetClientRect(impl->GetWindow(), &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    EXPECT_EQ(Context()->GetBackBuffer()->Width(), 320u);
}

TEST_F(DisplayFixture, MarkBrokenThrottledActsOncePerQuarterSecond) {
    impl->AddTimeOffset(100000);  // well past the first quarter second of the run
    data->MarkBrokenThrottled();
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
    SetSetting(Setting("dxbroken"), "0");
    data->MarkBrokenThrottled();  // within 250 ms: nothing
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("0"));
    State()->mLastBrokenTime -= 300;
    data->MarkBrokenThrottled();
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
}

class CountingTexture : public TTexture {
public:
    explicit CountingTexture(TTextureData* d) : TTexture(d) {}
    void Restore() override {
        ++restores;
        TTexture::Restore();
    }
    int restores = 0;
};

std::shared_ptr<CountingTexture> MakeTexture(uint32_t w, uint32_t h) {
    auto* d = TPlatformData::Get()->CreateTextureData();
    d->mFlags = kTexGenerated;
    auto t = std::make_shared<CountingTexture>(d);
    return d->CreateSurface(w, h, true) ? t : nullptr;
}

TEST_F(DisplayFixture, DeviceLossRestoresEveryTextureOnce) {
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mCreated);
    auto a = MakeTexture(16, 16), b = MakeTexture(32, 8);
    ASSERT_TRUE(a && b);
    TAssetManager::Get()->Register("a", a);
    TAssetManager::Get()->Register("b", b);

    dx::test::LoseDevice(dx::DDERR_NOEXCLUSIVEMODE);
    data->MarkBroken();
    EXPECT_FALSE(data->IsDeviceReady());
    dx::test::EndDeviceLoss();
    State()->mWorkingCount = 3;  // frames ran fine before the loss
    data->Restore();
    EXPECT_TRUE(data->IsDeviceReady());
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("0"));
    EXPECT_EQ(a->restores, 1);
    EXPECT_EQ(b->restores, 1);
    auto* da = static_cast<TDxTextureData*>(a->GetData());
    ASSERT_NE(da->GetSurface(), nullptr);
    EXPECT_EQ(da->GetSurface()->IsLost(), dx::DD_OK);
}

TEST_F(DisplayFixture, RecoveryWithFewFramesRebuildsTheDisplay) {
    data->SetDisplay(320, 240, false, false, false, false);
    ASSERT_TRUE(State()->mCreated);
    data->MarkBroken();
    State()->mWorkingCount = 1;
    data->Restore();
    EXPECT_TRUE(LogHas("TPlatformData::Restore: Working count too small (1). Calling SetDisplay()"));
    EXPECT_TRUE(data->IsDeviceReady());

    // A nested recovery only marks the display broken.
    State()->mRestoreGuard = true;
    data->Restore();
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
    State()->mRestoreGuard = false;
}

}  // namespace
