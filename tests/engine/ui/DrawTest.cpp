// The draw pass on a real (headless) display: windows fill their rectangles
// and the presented frame is read back.
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "tests/engine/media/RendererFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Tags in the order their Draw ran. SetUp and every DrawPass clear it, so it holds a single pass.
std::vector<std::string> gDrawn;
uint32_t gTime = 0;
// Installed as the engine time source, so only the test moves engine time.
uint32_t FakeTime() { return gTime; }

// Fills its rectangle with its colour and records that it drew.
class Fill : public TWindow {
public:
    Fill(const char* tag, uint32_t argb) : mTag(tag) {
        // Takes red, green and blue from bits 16, 8 and 0. For example, 0x808080 gives 128/255 for
        // each channel; alpha is always 1.
        for (int i = 0; i < 3; ++i) mColor[i] = float((argb >> (16 - 8 * i)) & 0xFF) / 255.0f;
        mColor[3] = 1.0f;
    }
    void Draw() override {
        gDrawn.push_back(mTag);
        // Paints its client rectangle, so a read-back pixel shows which window drew last there.
        TRenderer::Get()->FillRect(GetClientRect(), mColor, nullptr);
    }
    std::string mTag;
    float mColor[4];
};

class Layer : public TModalWindow {
public:
    explicit Layer(const char* tag) : mTag(tag) { SetName(tag); }
    // Records only, so a layer adds nothing to the frame but its children.
    void Draw() override { gDrawn.push_back(mTag); }
    std::string mTag;
};

class WindowDraw : public mediatest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        gDrawn.clear();
        gTime = 1000;
        SetEngineTimeSource(&FakeTime);
        manager = new TWindowManager;
        // The clip rectangle covers the whole display for every pass.
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
        screen = new TScreen;
        // Pixels that no window covers read back as {0, 0, 255, 255}.
        screen->SetColor(0.0f, 0.0f, 1.0f, 1.0f);
        manager->SetRootWindow(screen);
        ASSERT_EQ(screen->GetWidth(), kWidth);
    }
    void TearDown() override {
        // The manager goes first, while the time source and renderer it was given are still in
        // place.
        delete manager;
        SetEngineTimeSource(nullptr);
        RendererFixture::TearDown();
    }

    template <class T, class... A>
    T* Add(TWindow* parent, TRect r, A... args) {
        // The rectangle is left, top, right, bottom. For example, {10, 10, 110, 110} becomes a 100
        // x 100 window at (10, 10) in the parent's coordinates.
        T* w = new T(args...);
        parent->AddChild(w, true);
        w->MoveTo(r.left, r.top);
        w->SetSize(r.right - r.left, r.bottom - r.top);
        return w;
    }

    // One draw pass that gets past the throttle.
    void DrawPass() {
        // Each pass moves time 100 ms on, so the throttle never skips a pass. Clearing gDrawn
        // keeps only this pass's draws.
        gTime += 100;
        gDrawn.clear();
        manager->Invalidate();
        manager->Draw();
    }

    TWindowManager* manager = nullptr;
    TScreen* screen = nullptr;
};

TEST_F(WindowDraw, NewestChildIsDrawnOnTopAndHiddenOnesNotAtAll) {
    Fill* older = Add<Fill>(screen, {10, 10, 110, 110}, "older", 0xFF0000u);
    Fill* newer = Add<Fill>(screen, {50, 50, 150, 150}, "newer", 0x00FF00u);
    Fill* inner = Add<Fill>(older, {0, 0, 20, 20}, "inner", 0xFFFFFFu);
    DrawPass();
    EXPECT_FALSE(manager->IsRedrawNeeded());
    // A parent draws before its children, and siblings draw in the order they were added.
    EXPECT_EQ(gDrawn, (Strings{"older", "inner", "newer"}));
    // "inner" sits at 0..20 inside "older" at (10, 10), so it covers screen 10..30. (40, 40) is
    // "older" alone, and at (60, 60) "newer" painted over "older".
    EXPECT_TRUE(mediatest::Near(Presented(20, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(mediatest::Near(Presented(40, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(mediatest::Near(Presented(60, 60), {0, 255, 0, 255}));
    EXPECT_TRUE(mediatest::Near(Presented(200, 200), {0, 0, 255, 255}));

    // Clearing every flag hides "older", and with it its child "inner"; (20, 20) falls back to the
    // screen's blue.
    older->SetFlags(0);
    DrawPass();
    EXPECT_EQ(gDrawn, (Strings{"newer"}));
    EXPECT_TRUE(mediatest::Near(Presented(20, 20), {0, 0, 255, 255}));
    (void)newer;
    (void)inner;
}

TEST_F(WindowDraw, LayersUnderTheTopmostFullScreenLayerAreNotDrawn) {
    Add<Fill>(screen, {0, 0, 320, 240}, "desk", 0x808080u);
    auto* dialog = new Layer("dialog");
    manager->PushModal(dialog);
    Fill* cover = Add<Fill>(dialog, {0, 0, 320, 240}, "cover", 0xFF0000u);
    auto* popup = new Layer("popup");
    manager->PushModal(popup);
    popup->SetSize(100, 100);
    Add<Fill>(popup, {0, 0, 50, 50}, "button", 0x00FF00u);

    DrawPass();
    // No layer is full-screen yet, so the screen's children and every layer draw, bottom first.
    EXPECT_EQ(gDrawn, (Strings{"desk", "dialog", "cover", "popup", "button"}));

    // Giving "cover" the full-size flag also marks its layer as full-size. Everything under that
    // layer, here "desk", is then skipped.
    cover->SetFlags(kWindowShown | kWindowFullSize);
    EXPECT_TRUE(dialog->HasFlag(kWindowFullSize));
    DrawPass();
    EXPECT_EQ(gDrawn, (Strings{"dialog", "cover", "popup", "button"}));
    // The popup's button still covers (10, 10) above the cover's red.
    EXPECT_TRUE(mediatest::Near(Presented(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(mediatest::Near(Presented(200, 200), {255, 0, 0, 255}));

    // Only the top layer, when scripts ask for it.
    manager->SetTopModalOnly(true);
    DrawPass();
    // With only the top layer drawn, the dialog and its cover are skipped as well.
    EXPECT_EQ(gDrawn, (Strings{"popup", "button"}));
}

TEST_F(WindowDraw, TheScreenUnderADialogIsFilledEveryPass) {
    Fill* desk = Add<Fill>(screen, {0, 0, 320, 240}, "desk", 0x808080u);
    DrawPass();
    EXPECT_TRUE(mediatest::Near(Presented(200, 200), {128, 128, 128, 255}));
    desk->SetFlags(0);
    auto* dialog = new Layer("dialog");
    manager->PushModal(dialog);
    dialog->SetSize(100, 100);
    Add<Fill>(dialog, {0, 0, 50, 50}, "button", 0x00FF00u);
    // Under the dialog the screen's colour, not what the last frame left.
    for (int pass = 0; pass < 2; ++pass) {
        DrawPass();
        // "desk" is hidden, so each pass refills the uncovered area with the screen's colour
        // rather than leaving the earlier grey.
        EXPECT_TRUE(mediatest::Near(Presented(200, 200), {0, 0, 255, 255}));
        EXPECT_TRUE(mediatest::Near(Presented(10, 10), {0, 255, 0, 255}));
    }
}

TEST_F(WindowDraw, PoppingALayerDuringThePassStopsTheRemainingLayers) {
    class Closer : public Layer {
    public:
        Closer() : Layer("closer") {}
        void Draw() override {
            Layer::Draw();
            // Pops the top layer ("above") while the pass is still walking the layers.
            TWindowManager::Get()->PopModal();
        }
    };
    auto* closer = new Closer;
    manager->PushModal(closer);
    auto* above = new Layer("above");
    manager->PushModal(above);
    above->SetSize(10, 10);
    // "closer" pops the layer above it while it is drawn.
    DrawPass();
    EXPECT_EQ(gDrawn, (Strings{"closer"}));
    // The pass stopped after "closer", so "above" never drew and a redraw is still pending.
    EXPECT_TRUE(manager->IsRedrawNeeded());
}

}  // namespace
