// Sliders: orientation, thumb placement, dragging and rail presses, and the
// rail drawn on a real (headless) display in both orientations.
#include "engine/ui/TImage.h"
#include "engine/ui/TSlider.h"
#include "tests/engine/media/ImageFixture.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

// Each slider test gets a modal dialog pushed on the manager with a 400 x 400 panel inside it.
// Sliders are made as children of that panel, and PanelMessages reads the messages the panel's
// probe traces.
class Slider : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* dialog = new ModalProbe("dialog");
        manager->PushModal(dialog);
        panel = Add(dialog, "panel", {0, 0, 400, 400});
    }

    // A slider made from a creation table, its thumb `thumb` pixels square
    // (there are no images without a display).
    TSlider* Make(const std::string& table, int thumb = 20) {
        auto* slider = new TSlider;
        // The slider joins the panel before Init, as the window-tree tests do, so the style's x,
        // y, w and h are placed inside the panel.
        EXPECT_TRUE(panel->AddChild(slider, true));
        TWindowStyle* style = Style(table);
        slider->Init(style);
        slider->PostCreate(style);
        // Thumb size is set after PostCreate, so every position below is worked out with a
        // 20-pixel thumb unless a test passes another size.
        slider->GetThumb()->SetSize(thumb, thumb);
        slider->SetThumbImages(nullptr, nullptr);
        return slider;
    }

    Strings PanelMessages() {
        Strings out;
        // rfind with position 0 is a prefix test. The 10-character "panel:msg:" prefix is cut off,
        // leaving "type:name" such as "9:volume". Other tests call Trace() alone to discard
        // earlier lines, so only lines since the last read are seen.
        for (const std::string& line : Trace())
            if (line.rfind("panel:msg:", 0) == 0) out.push_back(line.substr(10));
        return out;
    }

    Probe* panel = nullptr;
};

// An hslider key decides the orientation, and any nonzero number counts as true, so both 1 and -1
// give horizontal. Without the key the longer side wins, and a square 20 x 20 slider comes out
// vertical.
TEST_F(Slider, OrientationFollowsHsliderElseTheLongerSide) {
    const struct {
        const char* table;
        bool horizontal;
    } cases[] = {
        {"{w=200, h=20}", true},
        {"{w=200, h=20, hslider=false}", false},
        {"{w=20, h=200}", false},
        {"{w=20, h=200, hslider=true}", true},
        {"{w=20, h=200, hslider=1}", true},
        {"{w=200, h=20, hslider=-1}", true},
        {"{w=20, h=20}", false},
    };
    for (const auto& c : cases) {
        TSlider* slider = Make(c.table);
        EXPECT_EQ(slider->IsHorizontal(), c.horizontal) << c.table;
        // The size across the rail becomes the thickness (here the thumb's).
        EXPECT_EQ(c.horizontal ? slider->GetHeight() : slider->GetWidth(), 20) << c.table;
    }
}

// Thumb offset is the value, clamped to 0..1, times the rail length less the thumb. For 0.5 that
// is 0.5 x (200 - 20) = 90, and 0.25 gives 45. A value of 7 clamps to 180 and -1 clamps to 0.
// yoffset moves the thumb across the rail by 3 or -4.
TEST_F(Slider, TheThumbTravelsTheRailLessItsLength) {
    const struct {
        const char* table;
        float value;
        int x, y;
    } cases[] = {
        {"{w=200, h=20}", 0.5f, 90, 0},
        {"{w=200, h=20}", 0.0f, 0, 0},
        {"{w=200, h=20}", 1.0f, 180, 0},
        {"{w=200, h=20}", 7.0f, 180, 0},
        {"{w=200, h=20}", -1.0f, 0, 0},
        {"{w=20, h=200, yoffset=3}", 0.5f, 3, 90},
        {"{w=200, h=20, yoffset=-4}", 0.25f, 45, -4},
    };
    for (const auto& c : cases) {
        TSlider* slider = Make(c.table);
        slider->SetValue(c.value, true);
        EXPECT_EQ(slider->GetThumb()->GetRect().left, c.x) << c.table << " " << c.value;
        EXPECT_EQ(slider->GetThumb()->GetRect().top, c.y) << c.table << " " << c.value;
        // The stored value is clamped as well, not only the thumb position.
        EXPECT_GE(slider->GetValue(), 0.0f);
        EXPECT_LE(slider->GetValue(), 1.0f);
    }
    // None of these SetValue calls sends the panel a message.
    EXPECT_EQ(PanelMessages(), Strings{});
}

TEST_F(Slider, TheCreationValueSendsNothing) {
    TSlider* slider = Make("{name='music', w=200, h=20, value=0.75}");
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    // The creation value places the thumb at 0.75 x 180 = 135.
    EXPECT_EQ(slider->GetThumb()->GetRect().left, 135);
    EXPECT_EQ(PanelMessages(), Strings{});
}

// The slider spans x 100..300, so the press at 105 lands 5 pixels into the thumb. A move to 150
// puts the thumb at 150 - 5 - 100 = 45, and 45 / 180 = 0.25. Each move sends type 9 and the
// release sends type 10; the press itself sends nothing.
TEST_F(Slider, DraggingClampsAndReportsEveryMove) {
    TSlider* slider = Make("{name='volume', x=100, y=50, w=200, h=20}");
    Send(kEventMouseMove, 105, 55);
    Send(kEventMouseDown, 105, 55);  // on the thumb at the start
    EXPECT_TRUE(slider->IsDragging());
    // While dragging, the slider is a hover window, so moves far outside it still reach it.
    EXPECT_TRUE(manager->IsHoverWindow(slider));
    Send(kEventMouseMove, 150, 55);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    Send(kEventMouseMove, 900, 300);  // far outside: still dragging
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    Send(kEventMouseMove, 10, 55);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
    Send(kEventMouseUp, 10, 55);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FALSE(manager->IsHoverWindow(slider));
    EXPECT_EQ(PanelMessages(), (Strings{"9:volume", "9:volume", "9:volume", "10:volume"}));
}

// The vertical rail runs y 50..250 with the thumb at 50 + 0.5 x 180 = 140..160. A press at 60 asks
// for type 11 and a press at 240 asks for type 12, and neither moves the thumb.
TEST_F(Slider, APressOnTheRailOnlyAsksForAPage) {
    TSlider* slider = Make("{name='scroll', x=100, y=50, w=20, h=200, value=0.5}");
    const int thumbTop = slider->GetThumb()->GetRect().top;
    Send(kEventMouseDown, 110, 60);  // above the thumb
    Send(kEventMouseUp, 110, 60);
    Send(kEventMouseDown, 110, 240);  // below it
    Send(kEventMouseUp, 110, 240);
    EXPECT_EQ(PanelMessages(), (Strings{"11:scroll", "12:scroll"}));
    EXPECT_EQ(slider->GetThumb()->GetRect().top, thumbTop);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
}

// With width 0 the travel is 0 - 20, which is not positive, so a drag leaves the value at 0 but
// still sends one type 9 message. OnMouseDown and OnMouseMove take slider-local points.
TEST_F(Slider, ASliderWithNoLengthReportsZero) {
    TSlider* slider = Make("{name='flat', w=0, h=20, hslider=true}");
    ASSERT_EQ(slider->GetWidth(), 0);
    slider->OnMouseDown(TPoint{5, 5});
    ASSERT_TRUE(slider->IsDragging());
    slider->OnMouseMove(TPoint{30, 5});
    EXPECT_EQ(slider->GetValue(), 0.0f);
    EXPECT_EQ(PanelMessages(), Strings{"9:flat"});
}

// ------------------------------------------------------------ drawing

using mediatest::Near;
using mediatest::Rgba;

// Engine clock for the drawing test, read through SetEngineTimeSource and moved forward by hand
// before each Draw.
uint32_t gSliderTime = 0;
uint32_t SliderTime() { return gSliderTime; }

class SliderDraw : public mediatest::ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        gSliderTime = 1000;
        SetEngineTimeSource(&SliderTime);
        manager = new TWindowManager;
        script = new TWindowScript();
        manager->SetScript(script);
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
        screen = new TScreen;
        screen->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
        manager->SetRootWindow(screen);
    }
    void TearDown() override {
        tables.clear();
        delete manager;
        SetEngineTimeSource(nullptr);
        ImageFixture::TearDown();
    }

    // The Lua text is run as "return " plus the table, and the table left on the stack is wrapped
    // and kept in tables for the fixture's lifetime. Only Init runs, with no PostCreate and no
    // thumb setup.
    TSlider* Make(const std::string& table) {
        lua_State* L = script->GetState();
        EXPECT_EQ(lua_dostring(L, ("return " + table).c_str()), 0) << table;
        tables.emplace_back(new TLuaTable(L));
        TWindowStyle style(tables.back().get());
        auto* slider = new TSlider;
        screen->AddChild(slider, true);
        slider->Init(&style);
        return slider;
    }

    TWindowManager* manager = nullptr;
    TWindowScript* script = nullptr;
    TScreen* screen = nullptr;
    std::vector<std::unique_ptr<TLuaTable>> tables;
};

// The rail images are 8 x 8: the start cap green, the end cap white, the
// middle red in its left half and blue in its right half (across the rail).
TEST_F(SliderDraw, TheRailIsAuthoredVerticallyAndTurnedForHorizontalSliders) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    const struct {
        const char* size;
        int px[4][2];  // start cap, middle (first half across), middle (second half), end cap
    } cases[] = {
        {"w=100, h=30", {{102, 104}, {150, 101}, {150, 106}, {197, 104}}},
        {"w=30, h=100", {{104, 102}, {101, 150}, {106, 150}, {104, 197}}},
    };
    const Rgba want[4] = {green, red, blue, white};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Thickness comes from the 8-pixel rail images, not from h=30. Samples at 101 and 106 fall
        // in the rail's first and second half across its width. Samples at 102 and 197 fall within
        // 8 pixels of the start and end.
        TSlider* slider = Make(std::string("{x=100, y=100, ") + c.size +
                               ", railtop='images/rail_top.png', railmid='images/rail_mid.png', "
                               "railbot='images/rail_bot.png'}");
        EXPECT_EQ(slider->GetThickness(), 8);
        // Moving the clock 100 ms past the last pass keeps the manager's draw throttle from
        // skipping this pass.
        gSliderTime += 100;
        manager->Invalidate();
        manager->Draw();
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(Presented(c.px[i][0], c.px[i][1]), want[i])) << "piece " << i;
        // The slider is taken out and destroyed so the next case draws its slider alone.
        screen->RemoveChild(slider);
        manager->DestroyWindow(slider);
    }
}

}  // namespace
