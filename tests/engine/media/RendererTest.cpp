/*
 * Exercises the renderer through RendererFixture, whose `renderer` is the object under test,
 * `State()` exposes the back end's recorded state and `dx::test` hooks make chosen back-end calls
 * fail or lose the device. Drawing tests run their calls inside `Frame`, then compare `Presented`
 * screen pixels or `Texel` target pixels against channel values computed in the test. Refusals are
 * checked through log lines counted with `LogCount` and `LogHas`. Tests that replace global hooks,
 * such as the engine time source, the overlay text factory or injected failures, set them back
 * before they finish so later tests start from the default.
 */
#include <cmath>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TSettings.h"
#include "tests/engine/media/RendererFixture.h"

using mediatest::Near;
using mediatest::RendererFixture;
using mediatest::Rgba;

namespace {

// --- state machine -------------------------------------------------------------------

TEST_F(RendererFixture, CallsInTheWrongStateAreRefusedWithTheirLogLine) {
    // Each case pairs the exact log line it must produce with calls that trigger it; the loop
    // checks the line appears exactly once more after the calls run.
    struct Case {
        const char* line;
        std::function<void(TRenderer*)> calls;
    };
    // A one-element zeroed vertex array and a single index give the draw calls well-formed
    // arguments, so the only thing refused is the missing Begin2d or Begin3d block.
    const TVertex none[1] = {};
    const uint16_t index = 0;
    const std::vector<Case> cases = {
        {"ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!",
         [](TRenderer* r) { EXPECT_FALSE(r->Begin2d()); }},
        {"ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!",
         [](TRenderer* r) { EXPECT_FALSE(r->Begin3d()); }},
        {"Begin2d called when already in Begin2d state",
         [](TRenderer* r) {
             // The frame and the first 2d block are opened so the second Begin2d is the refused
             // call; closing both afterwards lets the loop's idle check pass.
             r->BeginDraw(false);
             r->Begin2d();
             EXPECT_FALSE(r->Begin2d());
             EXPECT_TRUE(r->IsIn2d());
             r->End2d();
             r->EndDraw(false);
         }},
        {"Begin3d called when already in Begin2d state",
         [](TRenderer* r) {
             r->BeginDraw(false);
             r->Begin2d();
             EXPECT_FALSE(r->Begin3d());
             r->End2d();
             r->EndDraw(false);
         }},
        {"Begin2d called when already in Begin3d state",
         [](TRenderer* r) {
             r->BeginDraw(false);
             r->Begin3d();
             EXPECT_FALSE(r->Begin2d());
             r->End3d();
             r->EndDraw(false);
         }},
        {"Begin3d called when already in Begin3d state",
         [](TRenderer* r) {
             r->BeginDraw(false);
             r->Begin3d();
             EXPECT_FALSE(r->Begin3d());
             r->End3d();
             r->EndDraw(false);
         }},
        {"End2d called when not in Begin2d state", [](TRenderer* r) { r->End2d(); }},
        {"End3d called when not in Begin3d state", [](TRenderer* r) { r->End3d(); }},
        {"ERROR: Calling End2d after EndDraw or EndRenderTarget!",
         [](TRenderer* r) {
             // EndDraw closes the frame while the 2d block is still open; the later End2d is
             // refused with the ERROR line and the renderer no longer reports 2d.
             r->BeginDraw(false);
             r->Begin2d();
             r->EndDraw(false);
             r->End2d();
             EXPECT_FALSE(r->IsIn2d());
         }},
        {"Calling End3d after EndDraw or EndRenderTarget!",
         [](TRenderer* r) {
             r->BeginDraw(false);
             r->Begin3d();
             r->EndDraw(false);
             r->End3d();
             EXPECT_FALSE(r->IsIn3d());
         }},
        {"DrawVertices called when not in Begin2d or Begin3d state",
         [&](TRenderer* r) { r->DrawVertices(6, TVertexArray::Create(none, 1)); }},
        {"DrawIndexedVertices called when not in Begin2d or Begin3d state",
         [&](TRenderer* r) { r->DrawIndexedVertices(4, TVertexArray::Create(none, 1), &index, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Counting before and after, rather than only checking presence, still proves a fresh
        // entry when an earlier test already logged the same line.
        const size_t before = LogCount(c.line);
        c.calls(renderer);
        EXPECT_EQ(LogCount(c.line), before + 1);
        // Every case must leave no frame and no 2d or 3d block open, so each case starts from the
        // idle state.
        EXPECT_FALSE(renderer->IsIn2d() || renderer->IsIn3d() || renderer->IsDrawing());
    }
    // "End3d after EndDraw" has no ERROR prefix.
    EXPECT_FALSE(LogHas("ERROR: Calling End3d"));
}

TEST_F(RendererFixture, RenderTargetRefusesAnOpenFrameAndSimpleTextures) {
    auto target = MakeTarget(32, 32, false);
    ASSERT_TRUE(target);
    ASSERT_TRUE(renderer->BeginDraw(false));
    // BeginRenderTarget is refused while a frame is open, before anything is passed to the back
    // end.
    EXPECT_FALSE(renderer->BeginRenderTarget(target, 0));
    EXPECT_EQ(State()->mTarget, nullptr);  // the back end was not asked
    renderer->EndDraw(false);

    // Flagging the texture simple makes it unusable as a target even with no frame open, and the
    // refusal opens nothing.
    target->GetData()->mFlags |= kTexSimple;
    EXPECT_FALSE(renderer->BeginRenderTarget(target, 0));
    EXPECT_FALSE(renderer->IsDrawing());
}

TEST_F(RendererFixture, SimpleTextureIsUnboundAndStatsToggleReportsThePreviousState) {
    auto texture = MakeTarget(16, 16, false);
    ASSERT_TRUE(texture);
    // A normal texture binds, but setting one flagged simple leaves no texture bound at all rather
    // than keeping the previous one.
    renderer->SetTexture(texture);
    EXPECT_EQ(renderer->GetTexture(), texture);
    texture->GetData()->mFlags |= kTexSimple;
    renderer->SetTexture(texture);
    EXPECT_EQ(renderer->GetTexture(), nullptr);

    // ToggleStatsOverlay returns the state from before the toggle: false when switching on, true
    // when switching off.
    EXPECT_FALSE(renderer->ToggleStatsOverlay());
    EXPECT_TRUE(renderer->IsStatsOverlayOn());
    EXPECT_TRUE(renderer->ToggleStatsOverlay());
    EXPECT_FALSE(renderer->IsStatsOverlayOn());
}

// --- frame rate ----------------------------------------------------------------------------

TEST(FrameRateMeter, MeasuresOverTheFramesTheRingHolds) {
    TFrameRateMeter meter;
    // Fourteen frames 10 ms apart leave the reading at its initial zero.
    for (int i = 0; i < 14; ++i) meter.AddFrame(1000 + 10 * i);
    EXPECT_EQ(meter.mFramesPerSecond, 0.0f);  // first changes on the 15th frame
    meter.AddFrame(1000 + 10 * 14);
    // Worked: 15 frames span 14 gaps of 10 ms, 140 ms in all, and 14 / 0.14 s gives 100 frames per
    // second.
    EXPECT_NEAR(meter.mFramesPerSecond, 100.0f, 0.01f);  // 15 frames 10 ms apart

    // Times wrap around 2^32; frames in the same millisecond keep the old value.
    TFrameRateMeter wrap;
    // The first time is 16 ms below 2^32, so the second frame already wraps to 4; 14 gaps of 20 ms
    // are 280 ms, giving 50 per second only if the wrap is handled.
    for (int i = 0; i < 15; ++i) wrap.AddFrame(0xFFFFFFF0u + 20u * uint32_t(i));
    EXPECT_NEAR(wrap.mFramesPerSecond, 50.0f, 0.01f);
    TFrameRateMeter still;
    // Fifteen frames at the same millisecond give no elapsed time, so the reading stays at its
    // initial zero.
    for (int i = 0; i < 15; ++i) still.AddFrame(500);
    EXPECT_EQ(still.mFramesPerSecond, 0.0f);
}

// The renderer counts frames on engine time, the clock that tests drive.
uint32_t gFakeNow = 0;
// Handed to SetEngineTimeSource so the renderer reads whatever time the test writes to gFakeNow.
uint32_t FakeNow() { return gFakeNow; }

// The soft mask's factor at points round its spots: `inside` within a
// spot's inner radius, `outside` beyond every outer one, smooth between, and
// where two spots overlap each draws it further toward `inside`.
TEST(SoftMask, EachSpotDrawsTheFactorTowardInside) {
    TSoftMask mask;
    mask.inside = 0.0f;
    mask.outside = 1.0f;
    // One spot at the origin with inner radius 10 and outer radius 30: 0 up to 10, 0.5 at 20
    // halfway across the ring, 1 at 30 and beyond.
    ASSERT_TRUE(mask.AddSpot(TVec2(0, 0), 10, 30));
    const struct {
        TVec2 point;
        float factor;
    } one[] = {{{0, 0}, 0.0f}, {{10, 0}, 0.0f}, {{20, 0}, 0.5f}, {{30, 0}, 1.0f}, {{0, -40}, 1.0f}};
    for (const auto& c : one) EXPECT_NEAR(mask.FactorAt(c.point), c.factor, 1e-5f) << c.point.x << "," << c.point.y;
    // A second spot whose rim ring meets the first's at (20, 0).
    ASSERT_TRUE(mask.AddSpot(TVec2(40, 0), 10, 30));
    // Alone, each spot gives 0.5 at (20, 0); together they give 0.25, the same as 0.5 × 0.5 with
    // inside 0 and outside 1.
    EXPECT_NEAR(mask.FactorAt(TVec2(20, 0)), 0.25f, 1e-5f) << "halfway in both rings";
    EXPECT_NEAR(mask.FactorAt(TVec2(40, 0)), 0.0f, 1e-5f) << "the second spot's core";
    EXPECT_NEAR(mask.FactorAt(TVec2(0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(mask.FactorAt(TVec2(100, 0)), 1.0f, 1e-5f);
    // A third spot is refused and the count stays at two.
    EXPECT_FALSE(mask.AddSpot(TVec2(80, 0), 10, 30)) << "it holds two spots";
    EXPECT_EQ(mask.count, 2);
}

TEST_F(RendererFixture, FrameRateCountsEngineTime) {
    // Fifteen frames at 10 ms steps of engine time give 100 per second, matching the meter test.
    SetEngineTimeSource(&FakeNow);
    for (int i = 0; i < 15; ++i) {
        gFakeNow = 5000 + 10 * uint32_t(i);
        renderer->BeginDraw(false);
        renderer->EndDraw(false);
    }
    // Restoring the default source before reading keeps later tests off the fake clock.
    SetEngineTimeSource(nullptr);
    EXPECT_NEAR(renderer->GetFramesPerSecond(), 100.0f, 0.01f);
}

// --- options and hints -------------------------------------------------------------------

TEST_F(RendererFixture, OptionsBecomeHints) {
    struct Case {
        const char* name;
        const char* value;
        const char* hint;
    };
    // The first three options echo their value as the hint; the last three give an empty hint even
    // though the option still takes effect, as mNewRenderBlend shows.
    for (const Case& c :
         {Case{"new_subtractive", "1", "1"}, Case{"antialias", "1", "1"}, Case{"hint_antialias", "0", "0"},
          Case{"new_render_blend", "1", ""}, Case{"texture_rectangle", "1", ""}, Case{"fps", "0", ""}}) {
        renderer->SetRenderOption(c.name, c.value);
        EXPECT_EQ(renderer->GetHint(c.name), TString(c.hint)) << c.name;
    }
    EXPECT_TRUE(State()->mNewRenderBlend);
    // On the fixture's display the 16-bit hint is "0" until low-memory mode is set.
    EXPECT_EQ(renderer->GetHint("16bitmode"), TString("0"));
    State()->mLowMemory = true;  // low-memory mode reports 16 bits even on a 32-bit display
    EXPECT_EQ(renderer->GetHint("16bitmode"), TString("1"));
}

// --- drawing -----------------------------------------------------------------------------

TEST_F(RendererFixture, BlendModesCombineWithTheFrame) {
    // Destination (200, 100, 50); source (100, 200, 250) at alpha 128.
    const Rgba dst{200, 100, 50, 255};
    const uint32_t src = 0x8064C8FAu;
    const float a = 128.0f / 255.0f;
    // Rounds and clamps at 255 only; none of the formulas below can go negative.
    auto sat = [](float f) { return int(std::lround(std::min(255.0f, f))); };
    struct Case {
        int mode;
        bool newSubtractive;
        std::function<int(int s, int d)> channel;
    };
    // Expected channel per mode: 0 blends by alpha, 1 copies the source, 2 adds the alpha-scaled
    // source, 3 scales the frame by one minus the source, 4 scales it by the source. Worked for
    // red, source 100 on 200: mode 0 gives 100×0.502 + 200×0.498 ≈ 150, mode 2 gives 200 + 50.2 ≈
    // 250, mode 3 gives 200×(1 − 100/255) ≈ 122.
    const std::vector<Case> cases = {
        {0, false, [&](int s, int d) { return sat(s * a + d * (1 - a)); }},
        {1, false, [&](int s, int) { return s; }},
        {2, false, [&](int s, int d) { return sat(d + s * a); }},
        {3, false, [&](int s, int d) { return sat(d * (1 - s / 255.0f)); }},
        {3, true, [&](int s, int d) { return sat(d * (1 - s / 255.0f)); }},  // the hint acts on targets only
        {4, false, [&](int s, int d) { return sat(d * (s / 255.0f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The option is set for every case, so the second mode 3 case differs from the first only
        // in new_subtractive.
        renderer->SetRenderOption("new_subtractive", c.newSubtractive ? "1" : "0");
        const float colour[4] = {dst.r / 255.0f, dst.g / 255.0f, dst.b / 255.0f, 1.0f};
        Frame([&] {
            renderer->FillRect(TRect(0, 0, kWidth, kHeight), colour, nullptr);
            renderer->SetBlendMode(c.mode);
            Quad(40, 40, 80, 80, src);
        });
        // The source channels 100, 200 and 250 are the ones packed into `src`, passed with the
        // frame's channel.
        const Rgba want{c.channel(100, dst.r), c.channel(200, dst.g), c.channel(250, dst.b), 255};
        EXPECT_TRUE(Near(Presented(60, 60), want));
        EXPECT_TRUE(Near(Presented(20, 20), dst));  // outside the quad
    }
}

TEST_F(RendererFixture, TexturedQuadPutsEachTexelOnItsPixel) {
    // 16 x 16: four coloured quadrants.
    auto texture = MakeTarget(16, 16, true);
    ASSERT_TRUE(texture);
    uint32_t* p = nullptr;
    uint32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(&p, &pitch));
    // Rows are addressed by `pitch` in 32-bit units, since the surface row can be wider than 16;
    // the quadrants are red top-left, green top-right, blue bottom-left and white bottom-right.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            p[y * pitch + x] = y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0xFFFFFFFFu);
    texture->Unlock();
    const float black[4] = {0, 0, 0, 1};
    // The texture coordinates stop at the fraction of the surface the 16 x 16 image fills, so a
    // larger surface does not stretch its unused part onto the quad.
    const TVec2 uv(16.0f / float(texture->GetData()->mSurfaceWidth), 16.0f / float(texture->GetData()->mSurfaceHeight));
    Frame([&] {
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
        renderer->SetTextureFilter(0);
        // Doubled and moved to (100, 50) by the transform.
        TMat3 transform;
        transform.Scale(2.0f);
        // Scale 2 turns the 16-unit quad into 32 pixels placed at (100, 50), so the image covers x
        // 100..131 and y 50..81.
        transform.At(2, 0) = 100.0f;
        transform.At(2, 1) = 50.0f;
        TVec2 corners[4] = {TVec2(0, 0), TVec2(16, 0), TVec2(16, 16), TVec2(0, 16)};
        TVertex quad[4];
        BuildQuadVertices(TVec2(0, 0), quad, corners, TVec2(0, 0), uv, transform, 1.0f, 1.0f, 1.0f, 1.0f);
        renderer->SetTexture(texture);
        renderer->DrawVertices(6, TVertexArray::Create(quad, 4));
    });
    struct Spot {
        int x, y;
        Rgba want;
    };
    // The probes at 131 and 81 are the last pixels of the image's right and bottom quadrants; (99,
    // 50) and (132, 82) lie just outside and must keep the black fill.
    for (const Spot& s :
         {Spot{100, 50, {255, 0, 0, 255}}, Spot{131, 50, {0, 255, 0, 255}}, Spot{100, 81, {0, 0, 255, 255}},
          Spot{131, 81, {255, 255, 255, 255}}, Spot{99, 50, {0, 0, 0, 255}}, Spot{132, 82, {0, 0, 0, 255}}}) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        EXPECT_TRUE(Near(Presented(s.x, s.y), s.want));
    }
}

TEST_F(RendererFixture, FillsAreRelativeToTheViewportAndClippedToIt) {
    const float black[4] = {0, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    Frame([&] {
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
        // The viewport spans x 100..200 and y 50..150; the fill is offset by its corner, so it
        // starts at (110, 60) and is cut off at x 200.
        renderer->PushViewport(TRect(100, 50, 200, 150));
        renderer->FillRect(TRect(10, 10, 500, 20), green, nullptr);  // runs past the viewport's right edge
        renderer->PopViewport();
    });
    EXPECT_TRUE(Near(Presented(110, 60), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Presented(199, 65), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Presented(200, 65), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Presented(109, 60), {0, 0, 0, 255}));
    // Popping the only pushed viewport restores the full-screen one.
    EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));

    // Into a texture outside a frame: its own pixels, clipped to its size.
    auto target = MakeTarget(32, 32, true);
    ASSERT_TRUE(target);
    // Given a target outside a frame, the fill writes the texture's own pixels: 16..64 is cut to
    // the 32-pixel size, so (31, 31) turns green and (15, 15) keeps the new texture's zeroed
    // texel.
    renderer->FillRect(TRect(16, 16, 64, 64), green, target);
    EXPECT_TRUE(Near(Texel(target, 31, 31), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Texel(target, 15, 15), {0, 0, 0, 0}));
}

TEST_F(RendererFixture, RejectedViewportIsLoggedAndTheOldOneStays) {
    // The back end rejects the next SetViewport; the push logs the rectangle and the viewport
    // stays full-screen.
    dx::test::FailNext(dx::test::Call::SetViewport, dx::DDERR_INVALIDPARAMS);
    renderer->PushViewport(TRect(10, 10, 50, 50));
    EXPECT_TRUE(LogHas("Bad viewport: 10, 10, 50, 50"));
    EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));
    renderer->PopViewport();
    EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));
    // Nothing left to pop: refused, nothing changes.
    renderer->PopViewport();
    EXPECT_TRUE(LogHas("ERROR: TPlatformData::PopViewport called with no viewport pushed"));
    EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));
}

TEST_F(RendererFixture, ClipStackKeepsItsBottomEntry) {
    // The clip stack starts empty, reporting an all-zero rectangle, and popping it then is
    // harmless.
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 0, 0));
    renderer->PopClipRect();  // empty: nothing happens
    renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
    renderer->PushClipRect(TRect(10, 20, 30, 40));
    // The top pushed rectangle is the one handed to the back end.
    EXPECT_EQ(State()->mClipRect, TRect(10, 20, 30, 40));
    renderer->PopClipRect();
    // The second pop leaves the bottom entry in place, so both the renderer and the back end still
    // hold the full-screen clip.
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(State()->mClipRect, TRect(0, 0, kWidth, kHeight));

    // Drawing stays inside the clip rectangle and keeps its scale, also
    // after a viewport was pushed and popped under the clip.
    const float black[4] = {0, 0, 0, 1};
    Frame([&] {
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
        renderer->PushClipRect(TRect(50, 50, 100, 100));
        // A viewport push and pop under the clip must keep both clip and scale, so the quad from 0
        // to 75 shows only inside 50..75: white at 60 and 74, black at 76 and 40.
        renderer->PushViewport(TRect(0, 0, kWidth, kHeight));
        renderer->PopViewport();
        Quad(0, 0, 75, 75, 0xFFFFFFFFu);
        renderer->PopClipRect();
    });
    EXPECT_TRUE(Near(Presented(60, 60), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Presented(74, 74), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Presented(76, 76), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Presented(40, 40), {0, 0, 0, 255}));
}

TEST_F(RendererFixture, LongBatchesOnIndexOnlyDevicesAreSplitNotCut) {
    // The setting marks the device as needing indexed drawing; the test ends by expecting an
    // identity index capacity of 65535.
    SetSetting(Setting("brokenindexedverts"), "1");
    // Every primitive is degenerate except the last, which covers (150, 100).
    constexpr int kCount = 70002;
    std::vector<TVertex> v(kCount, TVertex{0, 0, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0});
    auto spot = [&](int type) {
        std::fill(v.begin(), v.end(), TVertex{0, 0, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0});
        // Type 6 builds its only visible triangle from the first vertex and the last two; types 4
        // and 5 use the last three.
        if (type == 6) {
            v[0].x = 140;
            v[0].y = 90;
            v[kCount - 2].x = 170;
            v[kCount - 2].y = 90;
            v[kCount - 1].x = 140;
            v[kCount - 1].y = 120;
        } else {
            v[kCount - 3] = TVertex{140, 90, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0};
            v[kCount - 2] = TVertex{170, 90, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0};
            v[kCount - 1] = TVertex{140, 120, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0, 0};
        }
    };
    const float black[4] = {0, 0, 0, 1};
    // Each type draws in its own frame; a white pixel inside the last triangle proves the vertices
    // past the split point were still drawn.
    for (int type : {4, 5, 6}) {
        SCOPED_TRACE(type);
        spot(type);
        Frame([&] {
            renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
            renderer->SetTexture(nullptr);
            renderer->DrawVertices(type, TVertexArray::Create(v.data(), kCount));
        });
        EXPECT_TRUE(Near(Presented(145, 95), {255, 255, 255, 255}));
    }
    EXPECT_EQ(State()->mIdentityCapacity, 65535);
}

// --- frames ------------------------------------------------------------------------------

TEST_F(RendererFixture, FramesArePresentedOnlyWhenOpenAndRefusedOnALostDevice) {
    const int presented = dx::test::PresentCount();
    // With no frame open, EndDraw(true) presents nothing.
    renderer->EndDraw(true);  // no frame open: nothing happens
    EXPECT_EQ(dx::test::PresentCount(), presented);
    ASSERT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(State()->mInScene);
    // EndDraw(false) closes the scene without presenting; EndDraw(true) presents exactly once and
    // leaves the scene.
    renderer->EndDraw(false);
    EXPECT_EQ(dx::test::PresentCount(), presented);
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->EndDraw(true);
    EXPECT_EQ(dx::test::PresentCount(), presented + 1);
    EXPECT_FALSE(State()->mInScene);

    // A lost back buffer while the window is in front marks the display broken.
    dx::test::LoseDevice();
    // BeginDraw on a lost device is refused, opens nothing and writes dxbroken as "1".
    EXPECT_FALSE(renderer->BeginDraw(false));
    EXPECT_FALSE(renderer->IsDrawing());
    EXPECT_TRUE(State()->mBroken);
    EXPECT_EQ(GetSetting(Setting("dxbroken")), TString("1"));
    dx::test::EndDeviceLoss();

    // A scene lost at its start runs the recovery first.
    State()->mWorkingCount = 3;
    data->Restore();
    ASSERT_TRUE(data->IsDeviceReady());
    // BeginScene reports a lost surface once; BeginDraw logs it, and whatever it returns, the back
    // end's scene flag must agree.
    dx::test::FailNext(dx::test::Call::BeginScene, dx::DDERR_SURFACELOST);
    const bool opened = renderer->BeginDraw(false);
    EXPECT_TRUE(LogHas("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
    EXPECT_EQ(State()->mInScene, opened);
    renderer->EndDraw(false);
}

// --- render targets ---------------------------------------------------------------------

TEST_F(RendererFixture, RenderTargetModesGiveTheirTexels) {
    // A 32 x 32 alpha texture holding (10, 20, 30) at alpha 77; the left half
    // is drawn over, unblended, in (200, 150, 100) at alpha 128 (coverage 128
    // for mode 4), the right half not.
    struct Case {
        int mode;
        Rgba left;
        int leftAlpha;  // -1: not checked
        Rgba right;     // r -1: not checked
        int rightAlpha;
    };
    // Expected texels per mode: modes 0 and 1 take the drawn colour on the left, and the right
    // colour is not checked. Modes 2 and 3 also keep the untouched right texel's colour with alpha
    // 255. Mode 4 keeps the original colour on both sides, with alpha 128 on the left and 0 on the
    // right.
    const std::vector<Case> cases = {
        {0, {200, 150, 100, 0}, 255, {-1, 0, 0, 0}, 255},   {1, {200, 150, 100, 0}, -1, {-1, 0, 0, 0}, -1},
        {2, {200, 150, 100, 0}, 255, {10, 20, 30, 0}, 255}, {3, {200, 150, 100, 0}, 255, {10, 20, 30, 0}, 255},
        {4, {10, 20, 30, 0}, 128, {10, 20, 30, 0}, 0},
    };
    // new_render_blend is switched on for every mode.
    renderer->SetRenderOption("new_render_blend", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh target per mode keeps one mode's result out of the next.
        auto target = MakeTarget(32, 32, true);
        ASSERT_TRUE(target);
        uint32_t* p = nullptr;
        uint32_t pitch = 0;
        ASSERT_TRUE(target->Lock(&p, &pitch));
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) p[y * pitch + x] = 0x4D0A141Eu;
        target->Unlock();

        ASSERT_TRUE(renderer->BeginRenderTarget(target, c.mode));
        ASSERT_TRUE(renderer->Begin2d());
        // Blend mode 1 copies the source, so the left half gets the quad's colour unblended.
        renderer->SetBlendMode(1);
        Quad(0, 0, 16, 32, 0x80C89664u);
        renderer->End2d();
        renderer->EndRenderTarget();
        // Ending the target closes drawing, clears the back end's target and restores the
        // full-screen viewport.
        EXPECT_FALSE(renderer->IsDrawing());
        EXPECT_EQ(State()->mTarget, nullptr);
        EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));

        const Rgba left = Texel(target, 4, 10), right = Texel(target, 28, 10);
        EXPECT_TRUE(Near(left, c.left));
        if (c.leftAlpha >= 0) {
            // Alpha is allowed a tolerance of 3 either way.
            EXPECT_NEAR(left.a, c.leftAlpha, 3);
        }
        if (c.right.r >= 0) {
            EXPECT_TRUE(Near(right, c.right));
        }
        if (c.rightAlpha >= 0) {
            EXPECT_NEAR(right.a, c.rightAlpha, 3);
        }
    }
}

TEST_F(RendererFixture, EmbeddedRenderTargetDrawsUnscaledAndGivesTheScaleBack) {
    auto target = MakeTarget(32, 32, false);
    ASSERT_TRUE(target);
    // A hosted display scaled 1.5 must draw the target at scale 1, and EndRenderTarget must give
    // back both 1.5 components.
    impl->SetHosted(true);
    impl->SetViewportScale(TVec2(1.5f, 1.5f));
    ASSERT_TRUE(renderer->BeginRenderTarget(target, 0));
    EXPECT_EQ(impl->GetViewportScaleVector().x, 1.0f);
    renderer->EndRenderTarget();
    EXPECT_EQ(impl->GetViewportScaleVector().x, 1.5f);
    EXPECT_EQ(impl->GetViewportScaleVector().y, 1.5f);
    impl->SetHosted(false);
}

TEST_F(RendererFixture, CalibrationFindsTheOffsetThatPutsTexelsOnPixels) {
    // Clearing the flag makes the next call calibrate; afterwards drawing, viewport and clip must
    // be back to idle and full-screen.
    State()->mTexelCalibrated = false;
    data->CalibrateTexelOffset();
    EXPECT_TRUE(State()->mTexelCalibrated);
    EXPECT_NEAR(State()->mTexelOffset, -0.5f, 0.01f);
    EXPECT_FALSE(renderer->IsDrawing());
    EXPECT_EQ(renderer->GetViewport(), TRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, kWidth, kHeight));
    // Once per run.
    State()->mTexelOffset = 0.25f;
    data->CalibrateTexelOffset();
    EXPECT_EQ(State()->mTexelOffset, 0.25f);
}

TEST_F(RendererFixture, CalibrationWithNothingDrawnKeepsTheDefaultOffset) {
    // The next 20 DrawPrimitive calls fail, so calibration sees nothing drawn and keeps the
    // default -0.5.
    dx::test::FailNext(dx::test::Call::DrawPrimitive, dx::DDERR_GENERIC, 20);
    State()->mTexelCalibrated = false;
    data->CalibrateTexelOffset();
    EXPECT_EQ(State()->mTexelOffset, -0.5f);
}

// --- statistics overlay -------------------------------------------------------------------

struct RecordingText : TOverlayText {
    // Static so the test can read what was drawn without holding the instance the factory hands to
    // the renderer.
    static inline TString sText;
    static inline int sDraws = 0;
    void SetText(TString text) override { sText = text; }
    void DrawInRect(const TRect&, float) override { ++sDraws; }
};

TEST_F(RendererFixture, OverlayDrawsItsStatisticsThroughTheToolkitsText) {
    RecordingText::sDraws = 0;
    renderer->ToggleStatsOverlay();
    SetSetting(Setting("current_sprite_count"), "7");
    SetSetting(Setting("texture_ram_allocated"), "4096");
    // Without a text layout the overlay says so once.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(renderer->BeginDraw(false));
        renderer->EndDraw(false);
    }
    EXPECT_EQ(LogCount("no text layout to show the statistics overlay's text"), 1u);
    // A frame that never opened gets no overlay (and no refused Begin2d).
    renderer->EndDraw(false);
    EXPECT_FALSE(LogHas("ERROR: Calling Begin2d outside"));

    // The factory checks it is asked for a 512 x 512 layout at size 16 with a red channel of 1.
    TRenderer::SetOverlayTextFactory(
        [](TString, int w, int h, int, int, int size, const float colour[4]) -> TOverlayText* {
            EXPECT_EQ(w, 512);
            EXPECT_EQ(h, 512);
            EXPECT_EQ(size, 16);
            EXPECT_EQ(colour[0], 1.0f);
            return new RecordingText();
        });
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->EndDraw(false);
    // The factory is reset to null after one frame so later tests get no recording text.
    TRenderer::SetOverlayTextFactory(nullptr);
    EXPECT_EQ(RecordingText::sDraws, 1);
    const std::string text = RecordingText::sText.CStr();
    // `rfind(..., 0) == 0` checks the text starts with the version line; 4096 bytes show as 4kB.
    EXPECT_EQ(text.rfind("Cindrel Version 4.0.24.2<br>", 0), 0u) << text;
    EXPECT_NE(text.find("Sprites: 7<br>"), std::string::npos) << text;
    EXPECT_NE(text.find("TexMem: 4kB<br>"), std::string::npos) << text;
    // The overlay must close its own 2d block.
    EXPECT_FALSE(renderer->IsIn2d());
}

}  // namespace

namespace {

TEST_F(RendererFixture, RenderTargetDrawingNeverReachesTheScreen) {
    // A blue frame on screen, then a target drawn white in the back buffer's
    // top-left region; the next frame presented without redrawing shows the
    // blue picture, not the target's drawing, for every target mode.
    for (int mode : {0, 1, 2, 4}) {
        SCOPED_TRACE(mode);
        // A full-screen blue quad is drawn and presented first.
        Frame([&] { Quad(0, 0, kWidth, kHeight, 0xFF0000FFu); });
        const auto target = MakeTarget(64, 32, true);
        ASSERT_TRUE(target);
        ASSERT_TRUE(renderer->BeginRenderTarget(target, mode));
        ASSERT_TRUE(renderer->Begin2d());
        Quad(0, 0, 64, 32, 0xFFFFFFFFu);
        renderer->End2d();
        renderer->EndRenderTarget();
        // Mode 4 texels are not checked here.
        if (mode != 4) {
            EXPECT_TRUE(Near(Texel(target, 10, 10), Rgba{255, 255, 255, 255}));
        }
        // A frame presented with nothing drawn must still show blue everywhere, including (63, 31)
        // inside the target-sized region.
        ASSERT_TRUE(renderer->BeginDraw(false));
        renderer->EndDraw(true);
        for (auto [x, y] : {std::pair{1, 1}, std::pair{10, 10}, std::pair{63, 31}, std::pair{100, 100}})
            EXPECT_TRUE(Near(Presented(x, y), Rgba{0, 0, 255, 255})) << x << "," << y;
    }
}

}  // namespace
