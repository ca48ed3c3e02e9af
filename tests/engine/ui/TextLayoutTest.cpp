// The markup layout: tags to runs and lines, line breaking, alignment,
// links, bounds and the limits on malformed markup.
#include <cstdlib>
#include <limits>

#include "engine/media/TVecFont.h"
#include "engine/ui/TMarkupEscape.h"
#include "tests/engine/ui/TextLayoutFixture.h"

namespace {

using layouttest::TextLayoutFixture;
using Strings = std::vector<std::string>;

class TextLayout : public TextLayoutFixture {};

// The name labels a failure, and lines holds each line's runs as Lines() joins them.
struct LinesCase {
    const char* name;
    std::string text;
    int width;
    Strings lines;
};

TEST_F(TextLayout, MarkupBecomesRunsAndLines) {
    // At width 52 the test font fits five glyphs: 4 + 5 x 40 = 204 quarter pixels is 51 pixels,
    // while a sixth glyph makes 61, so words break after the fifth character.
    const LinesCase cases[] = {
        {"bold splits the line into three runs", "x <b>y</b> z", 400, {"x |y| z"}},
        {"leading and doubled tags add empty runs", "<b><i>x", 400, {"||x"}},
        {"centre tags end lines", "A<center>B</center>C", 400, {"A", "B", "C"}},
        {"a leading centre tag leaves an empty line", "<center>B", 400, {"", "B"}},
        {"br and /p end lines", "a<br pad='6'>b</p>c", 400, {"a", "b", "c"}},
        {"a newline ends the line", "ab\ncd", 400, {"ab", "cd"}},
        {"a long word breaks between characters", "abcdefgh", 52, {"abcde", "fgh"}},
        {"a line breaks at its last blank", "ab cdefg", 52, {"ab", "cdefg"}},
        {"a path breaks after a slash, between two names", "ab/cdefg", 52, {"ab/", "cdefg"}},
        {"a long path breaks after its last slash that fits", "/ab/cd/efgh", 52, {"/ab/", "cd/", "efgh"}},
        {"a blank after the slash is the later break", "a/b cdefg", 52, {"a/b", "cdefg"}},
        {"a slash that overflows moves to the next line", "abcde/fg", 52, {"abcde", "/fg"}},
        {"a leading slash is no break", "/abcdefg", 52, {"/abcd", "efg"}},
        {"a narrow box keeps one character per line", "abc", 1, {"a", "b", "c"}},
        {"multi-byte characters in a narrow box", "\xC3\xA9\xC3\xA9\xC3\xA9", 1, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
        {"a soft hyphen breaks the word and is shown",
         "abc\xC2\xAD"
         "defgh",
         52,
         {"abc\xC2\xAD", "defgh"}},
        {"a soft hyphen in a wide box is left out",
         "abc\xC2\xAD"
         "defgh",
         400,
         {"abc|defgh"}},
        {"an escaped tag is text", "\\<b>x", 400, {"\\<b>x"}},
        {"a trailing backslash escapes nothing", "ab\\", 400, {"ab\\"}},
        {"a lone < is text", "a<b", 400, {"a<b"}},
        {"unknown tags end the run", "a<blink>b<zz>c", 400, {"a|b|c"}},
    };
    for (const LinesCase& c : cases) {
        // The fixture keeps every layout until TearDown, so these pointers stay valid for the
        // whole test.
        EXPECT_EQ(Lines(Make(c.text, c.width)), c.lines) << c.name;
    }
}

TEST_F(TextLayout, RunStylesAndFonts) {
    TTextLayout* bold = Make("x <b>y</b> z");
    const auto& runs = bold->GetLines()[0]->runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[2].bold);

    // Upper-case tags, blanks around the equals sign.
    const auto& big = Make("<FONT size = '30'>x<B>y")->GetLines()[0]->runs;
    // There are three runs: an empty one before the font tag, x at size 30, then bold y.
    ASSERT_EQ(big.size(), 3u);
    EXPECT_EQ(big[1].size, 30);
    EXPECT_TRUE(big[2].bold);

    // The '#' is optional, six digits leave alpha at FF, and an outline's colour does not become
    // the text colour.
    struct ColorCase {
        const char* tag;
        float r, g, b, a;
    } colors[] = {
        {"<font color='#11223344'>", 0x11, 0x22, 0x33, 0x44},
        {"<font color='11223344'>", 0x11, 0x22, 0x33, 0x44},
        {"<font color='#112233'>", 0x11, 0x22, 0x33, 0xFF},
        {"<outline color='#112233'><font color='#aabbcc'>", 0xAA, 0xBB, 0xCC, 0xFF},
    };
    for (const ColorCase& c : colors) {
        const TTextRun& run = Make(std::string(c.tag) + "x")->GetLines()[0]->runs.back();
        EXPECT_NEAR(run.color.x, c.r / 255.0f, 1e-6) << c.tag;
        EXPECT_NEAR(run.color.y, c.g / 255.0f, 1e-6) << c.tag;
        EXPECT_NEAR(run.color.z, c.b / 255.0f, 1e-6) << c.tag;
        EXPECT_NEAR(run.color.w, c.a / 255.0f, 1e-6) << c.tag;
    }

    const TTextRun& outlined = Make("<outline color='#ff0000'>x")->GetLines()[0]->runs.back();
    // An outline tag with only a colour gets size 2, and closing the outline returns the text
    // after it to size 0.
    EXPECT_EQ(outlined.outlineSize, 2.0f);
    EXPECT_EQ(outlined.outlineColor.x, 1.0f);
    EXPECT_EQ(Make("<outline size='5'>x</outline>y")->GetLines()[0]->runs.back().outlineSize, 0.0f);

    // The tab position is quarter pixels; the pen jumps there.
    const auto& tabbed = Make("a<tab pos='150'>b")->GetLines()[0]->runs;
    // pos='150' is stored as 600 quarter pixels in the run before the tab, and the next run starts
    // at 150 pixels.
    EXPECT_EQ(tabbed[0].tab, 600);
    EXPECT_EQ(tabbed[1].x, 150);

    // A character the font lacks is laid out in the fallback font.
    const auto& mixed = Make("aQa")->GetLines()[0]->runs;
    ASSERT_EQ(mixed.size(), 3u);
    // The test font lacks 'Q', so the middle run is laid out in another font that has it, while
    // ownFont keeps the layout's own font.
    EXPECT_EQ(mixed[1].ownFont, mixed[0].font);
    EXPECT_NE(mixed[1].font, mixed[0].font);
    EXPECT_GE(mixed[1].font->FindGlyph('Q'), 0);
    EXPECT_EQ(mixed[2].font, mixed[0].font);
}

TEST_F(TextLayout, LineHeightsAndAlignment) {
    TTextLayout* padded = Make("a<br pad='6'>b</p>c");
    // pad='6' adds six pixels to the 25-pixel line it ends: 31 + 25 + 25 = 81 for the three lines.
    EXPECT_EQ(padded->GetLines()[0]->height, 31);
    EXPECT_EQ(padded->GetLines()[1]->height, 25);
    EXPECT_EQ(padded->GetTotalHeight(), 81);
    EXPECT_EQ(padded->GetLines()[0]->baseline, 79);

    // The empty line that a leading centre tag leaves takes no height.
    EXPECT_EQ(Make("<center>B")->GetLines()[0]->height, 0);

    // "abc": 4 + 3 x 40 quarter pixels, 31 pixels; the first glyph's extra
    // quarter pixels come back as an offset of 1 + 0.5.
    TTextLayout* centred = Make("A<center>B</center>C");
    const auto& lines = centred->GetLines();
    EXPECT_EQ(lines[0]->x, 0);
    EXPECT_FLOAT_EQ(lines[0]->offset, 1.5f);
    // The centred line starts at half of 400. B is 4 + 40 = 44 quarter pixels, or 11 pixels, so it
    // moves back 5.5 pixels from there.
    EXPECT_EQ(lines[1]->x, 200);
    EXPECT_FLOAT_EQ(lines[1]->offset, -5.5f + 1.5f);
    EXPECT_EQ(lines[2]->x, 0);

    TTextLayout* right = Make("abc", 400, 300, TTextLayout::kRight);
    // Right alignment puts x at 399 and takes the 31-pixel width of abc off the offset.
    EXPECT_EQ(right->GetLines()[0]->x, 399);
    EXPECT_FLOAT_EQ(right->GetLines()[0]->offset, -31.0f + 1.5f);
}

TEST_F(TextLayout, BreakingAtABlankKeepsTheStyleTheTextHadThere) {
    // The bold tag after the blank is read before the line overflows; the
    // word before it must not turn bold on the next line.
    TTextLayout* layout = Make("aa bb<b>ccc", 52);
    // Eight characters overflow 52, so the break falls at the blank; bb keeps the style it had
    // before the bold tag, and only ccc is bold.
    ASSERT_EQ(Lines(layout), (Strings{"aa", "bb|ccc"}));
    EXPECT_FALSE(layout->GetLines()[1]->runs[0].bold);
    EXPECT_TRUE(layout->GetLines()[1]->runs[1].bold);

    // A font pushed after the blank is pushed once, not twice.
    TTextLayout* fonts = Make("aa <font size='25'>bbbbbbb", 52);
    // Had the font been pushed again when the line broke, the depth would read 2.
    EXPECT_EQ(fonts->GetLines().back()->runs.back().fontDepth, 1);
}

// The legacy wrap keeps the sixth glyph on the first line, at 61 pixels, where the normal wrap
// stops at five. The child's exit code carries the result: it is 0 only when the lines match.
TEST_F(TextLayout, LegacyLineWrapKeepsTheOverflowingCharacter) {
    // The setting stays on for the rest of the process: check it in a child.
    // The child ends without exit handlers: forked from a process whose
    // earlier tests drew through GL, it holds the driver's blocks without
    // the threads that own them, which the leak checker would report.
    EXPECT_EXIT(
        {
            SetSetting(Setting("legacylinewrap"), "1");
            std::_Exit(Lines(Make("abcdefgh", 52)) == Strings{"abcdef", "gh"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TextLayout, LinksAndHover) {
    TTextLayout* layout = Make("<a id='go' color='#ff0000'>go</a> on");
    const auto& runs = layout->GetLines()[0]->runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].linkId, TString("go"));
    EXPECT_EQ(runs[1].linkColor.x, 1.0f);
    EXPECT_EQ(runs[2].linkId, TString());
    EXPECT_EQ(runs[2].linkColor.x, 0.0f);  // the font colour again

    // The run go ends at pixel 21 on a 25-pixel line, so (10, 10) hits it, (30, 10) lands in the
    // unlinked run, and (10, 30) lies below the line.
    EXPECT_EQ(layout->GetLinkAt(TPoint{10, 10}, 0), TString("go"));
    EXPECT_EQ(layout->GetLinkAt(TPoint{30, 10}, 0), TString());
    EXPECT_EQ(layout->GetLinkAt(TPoint{10, 30}, 0), TString());
    EXPECT_EQ(layout->GetLinkAt(TPoint{10, -3}, 5), TString("go"));  // the line gap above counts

    TPoint over{10, 10}, away{30, 10};
    // UpdateHover returns true only when the hovered link changes: a second pass over the same
    // link gives false, and moving away or passing null gives true.
    EXPECT_TRUE(layout->UpdateHover(&over, 0));
    EXPECT_EQ(layout->GetHoverLink(), TString("go"));
    EXPECT_FALSE(layout->UpdateHover(&over, 0));
    EXPECT_TRUE(layout->UpdateHover(&away, 0));
    EXPECT_TRUE(layout->UpdateHover(&over, 0));
    EXPECT_TRUE(layout->UpdateHover(nullptr, 0));
    EXPECT_EQ(layout->GetHoverLink(), TString());
}

TEST_F(TextLayout, BoundsAndScrollRange) {
    TRect r;
    Make("abc")->GetBounds(&r, 1.0f);
    // The bounds start one pixel in, where the first glyph's extra pixel is, and are one 25-pixel
    // line high; an empty text gives an empty rect.
    EXPECT_EQ(r, TRect(1, 0, 32, 25));
    Make("abc", 400, 300, TTextLayout::kCenter | TTextLayout::kCenterVertically)->GetBounds(&r, 1.0f);
    EXPECT_EQ(r, TRect(186, 138, 217, 163));
    Make("")->GetBounds(&r, 1.0f);
    EXPECT_EQ(r, TRect(0, 0, 0, 0));

    // Four lines of 25 pixels: a 60-pixel box shows two, so the first line can go to 2. A box
    // shorter than one line lets all four scroll by, and a 300-pixel box never scrolls.
    EXPECT_EQ(Make("a\nb\nc\nd", 400, 60)->GetMaxFirstLine(1.0f, 0), 2);
    EXPECT_EQ(Make("a\nb\nc\nd", 400, 60)->GetMaxFirstLine(1.0f, 10), 3);
    EXPECT_EQ(Make("a\nb\nc\nd", 400, 10)->GetMaxFirstLine(1.0f, 0), 4);
    EXPECT_EQ(Make("a\nb\nc\nd", 400, 300)->GetMaxFirstLine(1.0f, 0), 0);
}

TEST_F(TextLayout, ChangesLayOutAgain) {
    TTextLayout* layout = Make("abc");
    layout->SetText("a\nb");
    EXPECT_EQ(layout->GetLineCount(), 2);
    // Each setter lays the text out again at once, as the next read shows.
    layout->SetFontSize(50);
    EXPECT_EQ(layout->GetLines()[0]->height, 50);
    layout->SetFont(nullptr);
    // A null font falls back to the font named __DEFAULT.
    EXPECT_EQ(layout->GetFontName(), TString("__DEFAULT"));

    layout->SetRotation(360.0f, 5, 5);
    // 360 degrees must give exactly 1 and 0, not near values.
    EXPECT_EQ(layout->GetCosine(), 1.0f);
    EXPECT_EQ(layout->GetSine(), 0.0f);
    layout->SetRotation(90.0f, 5, 5);
    EXPECT_NEAR(layout->GetSine(), 1.0f, 1e-6);
}

TEST_F(TextLayout, MalformedMarkupStaysInsideItsLimits) {
    // Nesting beyond the stacks is refused with one log line.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<font size='20'><center>";
    TTextLayout* layout = Make(deep + "x");
    // Forty font tags are nested, yet the depth stops at 31.
    EXPECT_EQ(layout->GetLines().back()->runs.back().fontDepth, 31);
    EXPECT_TRUE(LogHas("nested deeper than 31"));

    // A tag longer than 128 characters is cut there; its rest is text.
    const std::string longTag = "<font face='" + std::string(200, 'x') + "'>y";
    const Strings lines = Lines(Make(longTag, 4000));
    ASSERT_EQ(lines.size(), 1u);
    // An empty run comes first, then the 83 x's left after the cut, then the tag's end as plain
    // text.
    EXPECT_EQ(lines[0], "|" + std::string(200 - (128 - 11), 'x') + "'>y");

    // Broken UTF-8 and characters no font has take no width.
    for (const char* text : {"ab\xE2\x82", "\xF0", "\x80\x80x", "\xC3", "a\xED\xA0\x80z"}) {
        TTextLayout* broken = Make(text);
        // Each broken sequence still lays out as a single line.
        ASSERT_EQ(broken->GetLineCount(), 1) << text;
    }
    // The snowman takes no width: a and b give 4 + 2 x 40 = 84 quarter pixels, so the right edge
    // is 21.
    EXPECT_EQ(Make("a\xE2\x98\x83"
                   "b")
                  ->GetLines()[0]
                  ->runs[0]
                  .right,
              21);
}

TEST_F(TextLayout, PaddingAsLargeAsAnIntSaturatesTheHeights) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // Heights and their sums clamp to the int32 range and do not wrap. A padding too large for an
    // int reads as the maximum, and bottom alignment moves the top by the clamped total.
    struct {
        const char* text;
        int lines;
        int32_t firstHeight, totalHeight, boundsTop;
    } cases[] = {
        {"a<br pad='2147483647'>b", 2, kMax, kMax, 300 + kMin},
        {"a<br pad='99999999999'>b<br pad='2147483647'>c", 3, kMax, kMax, 300 + kMin},
        {"a<br pad='-2147483648'>b<br pad='-2147483647'>c", 3, 25 - kMax, kMin + 25, kMax},
    };
    for (const auto& c : cases) {
        // Bottom alignment moves the top by the whole height, the largest sum there is.
        TTextLayout* layout = Make(c.text, 400, 300, TTextLayout::kBottom);
        ASSERT_EQ(layout->GetLineCount(), c.lines) << c.text;
        EXPECT_EQ(layout->GetLines()[0]->height, c.firstHeight) << c.text;
        EXPECT_EQ(layout->GetTotalHeight(), c.totalHeight) << c.text;
        TRect r;
        layout->GetBounds(&r, 1.0f);
        EXPECT_EQ(r.top, c.boundsTop) << c.text;
        // Scroll range and hit testing keep working on these heights: the first line is never
        // negative, and no link is found.
        EXPECT_GE(layout->GetMaxFirstLine(1.0f, 10), 0) << c.text;
        EXPECT_EQ(layout->GetLinkAt(TPoint{1, 1}, 10), TString()) << c.text;
    }
}

// Escaping puts a backslash before each '<' and '\' and leaves '>' and other text as it was, so a
// backslash followed by '<' becomes three backslashes and '<'.
TEST(MarkupEscape, OutsideTextShowsAsTyped) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"}, {"<b>bold</b>", "\\<b>bold\\</b>"}, {"back\\slash", "back\\\\slash"}, {"\\<", "\\\\\\<"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeMarkup(c.in), TString(c.out)) << c.in;
}

TEST_F(TextLayout, EscapedTextLaysOutAsItsCharacters) {
    for (const char* typed : {"<a id='x'>link</a>", "a\\<b>", "\\", "<font size='90'>"}) {
        const std::string escaped = EscapeMarkup(typed).CStr();
        // With n typed characters the right edge is (4 + 40n) / 4 pixels. A lone backslash gives
        // 11, and the font tag's 16 characters give 161, so size 90 was not applied.
        TTextLayout* layout = Make(escaped);
        ASSERT_EQ(layout->GetLineCount(), 1) << typed;
        const auto& runs = layout->GetLines()[0]->runs;
        // One run and no link: none of the escaped tags took effect.
        ASSERT_EQ(runs.size(), 1u) << typed;
        EXPECT_EQ(runs[0].linkId, TString()) << typed;
        // Every typed character takes one glyph's width.
        EXPECT_EQ(runs[0].right, (4 + 40 * int(std::string(typed).size())) / 4) << typed;
    }
}

}  // namespace
