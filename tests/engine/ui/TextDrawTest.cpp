// Text layouts drawn on the offscreen display: glyph colours, the hover
// colour of links, what a negative scale or a short box leaves out, and the
// renderer's statistics overlay with the toolkit's text.
#include <functional>
#include <vector>

#include "engine/media/TNbMiniVecDraw.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TTextLayout.h"
#include "tests/engine/media/RendererFixture.h"

namespace {

using mediatest::Rgba;

class TextDraw : public mediatest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
        ASSERT_NE(TNbMiniVecDraw::Create(), nullptr);
    }
    void TearDown() override {
        TTextLayout::Destroy(layout);
        TRenderer::SetOverlayTextFactory(nullptr);
        ClearFontCache();
        TNbMiniVecDraw::Destroy();
        RendererFixture::TearDown();
    }

    // One frame on black with the layout drawn at (10, 10).
    void DrawFrame(float scale = 1.0f, int32_t maxHeight = 200) {
        Frame([&] {
            const float black[4] = {0, 0, 0, 1};
            renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
            layout->Draw(TVec2(10, 10), maxHeight, scale, 0, 1.0f, nullptr);
        });
    }

    // Pixels of the presented frame inside the rectangle that pass the test.
    int Count(TRect r, const std::function<bool(Rgba)>& test) {
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        if (!dx::test::ReadPresentedFrame(frame, w, h)) return -1;
        int n = 0;
        for (int y = r.top; y < r.bottom && y < h; ++y)
            for (int x = r.left; x < r.right && x < w; ++x)
                n += test(mediatest::Unpack(frame[size_t(y) * size_t(w) + size_t(x)])) ? 1 : 0;
        return n;
    }
    static bool Red(Rgba c) { return c.r > 150 && c.g < 60 && c.b < 60; }
    static bool Green(Rgba c) { return c.g > 150 && c.r < 60 && c.b < 60; }
    static bool Lit(Rgba c) { return c.r + c.g + c.b > 60; }

    TTextLayout* layout = nullptr;
};

TEST_F(TextDraw, GlyphsShowInTheFontColourAndLinksInTheirHoverColour) {
    layout = TTextLayout::Create("<a id='x' color='#ff0000'>HHH</a>", 200, 100, 0, nullptr, 32, TVec4(0, 1, 0, 1));
    const TRect area(10, 10, 110, 50);
    DrawFrame();
    EXPECT_GT(Count(area, Green), 20);
    EXPECT_EQ(Count(area, Red), 0);

    TPoint over{10, 10};
    ASSERT_TRUE(layout->UpdateHover(&over, 0));
    DrawFrame();
    EXPECT_GT(Count(area, Red), 20);
    EXPECT_EQ(Count(area, Green), 0);
    // Nothing is drawn outside the text's own box.
    EXPECT_EQ(Count(TRect(150, 10, 300, 200), Lit), 0);
}

TEST_F(TextDraw, NegativeScalesAndShortBoxesDrawNothing) {
    layout = TTextLayout::Create("HHH\nHHH", 200, 100, 0, nullptr, 32, TVec4(1, 1, 1, 1));
    const TRect first(10, 10, 110, 42), second(10, 42, 110, 80);
    DrawFrame(-1.0f);
    EXPECT_EQ(Count(TRect(0, 0, 200, 100), Lit), 0);
    // The second line's bottom lies below 40 pixels: only the first shows.
    DrawFrame(1.0f, 40);
    EXPECT_GT(Count(first, Lit), 20);
    EXPECT_EQ(Count(second, Lit), 0);
    DrawFrame(1.0f, 200);
    EXPECT_GT(Count(second, Lit), 20);
}

TEST_F(TextDraw, CaretAndUnderlineAreBars) {
    // The caret: a bar one line high where the text before it ends.
    layout = TTextLayout::Create("<cursor>", 200, 100, 0, nullptr, 32, TVec4(1, 1, 1, 1));
    DrawFrame();
    EXPECT_GT(Count(TRect(8, 10, 16, 50), Lit), 15);
    EXPECT_EQ(Count(TRect(16, 10, 60, 50), Lit), 0);
    // In the ink's full colour, not a faint sub-pixel line: a player sees
    // where typing goes.
    EXPECT_GT(Count(TRect(8, 10, 16, 50), [](Rgba c) { return c.r > 240 && c.g > 240 && c.b > 240; }), 15);

    // The underline runs under the whole word, two pixels below the baseline.
    TTextLayout::Destroy(layout);
    layout = TTextLayout::Create("<u>....</u>", 200, 100, 0, nullptr, 32, TVec4(1, 1, 1, 1));
    DrawFrame();
    const TTextLine& line = *layout->GetLines()[0];
    const int baseline = 10 + line.baseline / 4;
    EXPECT_GT(Count(TRect(12, baseline + 2, 40, baseline + 3), Lit), 20);
}

TEST_F(TextDraw, TheStatisticsOverlayShowsItsFigures) {
    TRenderer::SetOverlayTextFactory(CreateOverlayText);
    EXPECT_FALSE(renderer->ToggleStatsOverlay());
    Frame([&] {
        const float black[4] = {0, 0, 0, 1};
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
    });
    // Red text over the top-left corner, nothing below its four lines.
    EXPECT_GT(Count(TRect(0, 0, 300, 64), Red), 100);
    EXPECT_EQ(Count(TRect(0, 120, 300, 200), Lit), 0);
}

}  // namespace

namespace {

// A window's text is drawn inside the window: the renderer's viewport (the
// window being drawn) places it, and it is not offset a second time.
TEST_F(TextDraw, TextStaysInsideTheViewportOfItsWindow) {
    layout = TTextLayout::Create("HHH", 200, 100, 0, nullptr, 32, TVec4(0, 1, 0, 1));
    Frame([&] {
        const float black[4] = {0, 0, 0, 1};
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), black, nullptr);
        renderer->PushViewport(TRect(100, 120, 400, 320));
        layout->Draw(TVec2(10, 10), 200, 1.0f, 0, 1.0f, nullptr);
        renderer->PopViewport();
    });
    EXPECT_GT(Count(TRect(110, 130, 210, 170), Green), 20);
    EXPECT_EQ(Count(TRect(210, 250, 310, 290), Green), 0);  // the offset counted twice
    EXPECT_EQ(Count(TRect(0, 0, 100, 120), Green), 0);
}

}  // namespace

TEST_F(TextDraw, TypedMarkupCharactersDrawAsTyped) {
    // What a player typed reaches the layout escaped; drawn, it must look
    // like the same characters where no escape was needed (a "<" with no ">"
    // after it is plain text either way).
    const struct {
        const char* typed;
        const char* plain;
    } cases[] = {{"<<", "<<"}, {"a<b", "a<b"}, {"<3", "<3"}};
    const TRect area(0, 0, 300, 120);
    for (const auto& c : cases) {
        std::vector<int> lit;
        for (TString text : {EscapeMarkup(c.typed), TString(c.plain)}) {
            TTextLayout::Destroy(layout);
            layout = TTextLayout::Create(text, 280, 100, 0, nullptr, 48, TVec4(1, 1, 1, 1));
            DrawFrame();
            lit.push_back(Count(area, Lit));
        }
        EXPECT_GT(lit[1], 50) << c.typed;
        EXPECT_EQ(lit[0], lit[1]) << c.typed << " drawn from " << EscapeMarkup(c.typed).CStr();
    }
}
