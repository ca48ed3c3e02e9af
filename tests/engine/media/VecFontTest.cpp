// The ".mvec" reader: hand-made images for the metrics and the checks
// against the file, and the converted default font against FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/media/TVecFont.h"
#include "tests/engine/media/MvecBuilder.h"
#include "tests/harness/TestHarness.h"

using mvectest::Glyph;
using mvectest::Image;
using mvectest::Path;

namespace {

// The image is copied into a buffer given to the font with its size; callers hold the font in a
// unique_ptr.
TVecFont* Make(const std::string& image) { return new TVecFont(mvectest::Copy(image), image.size()); }

// 'W' 100 units tall, 'g' reaching 20 below: line height 150, room 122.5
// above the baseline and 27.5 below it.
std::vector<Glyph> BaseGlyphs() {
    // Metrics are in font units times 128, so 95 * 128 reads back as an advance of 95.
    return {{' ', 0, 0, 0, 0, 40 * 128, {}},
            {'W', 0, 90 * 128, -100 * 128, 0, 95 * 128, Path().Rect(0, -100, 90, 0).End().bytes},
            {'_', 0, 60 * 128, 0, 40 * 128, 60 * 128, {}},
            {'g', 0, 50 * 128, -60 * 128, 20 * 128, 55 * 128, {}}};
}

// Worked: ascent 100 + descent 20 + paddings 22.5 and 7.5 give the line height 150, and 120 / 150
// is the body fraction 0.8. A glyph is scaled to fit the room on its worse side. 0xFF reaches
// 23520 / 128 = 183.75 above (1.5 times 122.5) and 55 below (twice 27.5), so it gets 0.5.
TEST(VecFont, MetricsAndFitScales) {
    auto glyphs = BaseGlyphs();
    glyphs.push_back({0xC5, 0, 10, -245 * 128, 0, 10, {}});          // twice the room above
    glyphs.push_back({0xE7, 0, 10, -50 * 128, 55 * 128, 10, {}});    // twice the room below
    glyphs.push_back({0xFF, 0, 10, -23520, 55 * 128, 10, {}});       // 1.5 above, 2 below
    glyphs.push_back({0x100, 0, 10, -122 * 128, 27 * 128, 10, {}});  // just inside
    std::unique_ptr<TVecFont> font(Make(Image(glyphs)));
    EXPECT_FLOAT_EQ(font->GetAscent(), 100.0f);
    EXPECT_FLOAT_EQ(font->GetDescent(), 20.0f);  // '_' does not count
    EXPECT_FLOAT_EQ(font->GetPadding(true), 22.5f);
    EXPECT_FLOAT_EQ(font->GetPadding(false), 7.5f);
    EXPECT_FLOAT_EQ(TVecFont::GetBodyFraction(), 0.8f);
    const struct {
        uint32_t code;
        float scale;
    } cases[] = {{'W', 1.0f}, {0xC5, 0.5f}, {0xE7, 0.5f}, {0xFF, 0.5f}, {0x100, 1.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(font->GetGlyphScale(font->FindGlyph(c.code)), c.scale) << c.code;
    const int w = font->FindGlyph('W');
    EXPECT_FLOAT_EQ(font->GetAdvance(w), 95.0f);
    EXPECT_FLOAT_EQ(font->GetRight(w), 90.0f);
    ASSERT_NE(font->GetGlyphData(w), nullptr);
    // 'W' data starts with command 4. The space's stream is the single byte 8, which StreamLength
    // treats as a whole stream of length 1.
    EXPECT_EQ(font->GetGlyphData(w)[0], 4);
    EXPECT_EQ(*font->GetGlyphData(font->FindGlyph(' ')), 8);
    EXPECT_FALSE(font->IsBold());
    EXPECT_FLOAT_EQ(font->GetBoldWeight(), 1.0f);
}

TEST(VecFont, MissingGlyphAnswersNeutralValues) {
    std::unique_ptr<TVecFont> font(Make(Image(BaseGlyphs())));
    const int missing = font->FindGlyph('x');
    EXPECT_EQ(missing, -1);
    // Besides -1, index 4 is one past the last of the four glyphs and 1000 is far beyond. All must
    // give null data, zero extents and scale 1.
    for (int index : {missing, 4, 1000}) {
        EXPECT_EQ(font->GetGlyphData(index), nullptr);
        EXPECT_EQ(font->GetAdvance(index), 0.0f);
        EXPECT_EQ(font->GetLeft(index), 0.0f);
        EXPECT_EQ(font->GetRight(index), 0.0f);
        EXPECT_EQ(font->GetGlyphScale(index), 1.0f);
    }
}

TEST(VecFont, WithoutAWTheTallestAsciiGlyphGivesTheAscent) {
    auto glyphs = BaseGlyphs();
    // Erasing element 1 removes 'W'.
    glyphs.erase(glyphs.begin() + 1);
    glyphs.push_back({0xC0, 0, 10, -150 * 128, 0, 10, {}});  // not ASCII: ignored
    std::unique_ptr<TVecFont> font(Make(Image(glyphs)));
    EXPECT_FLOAT_EQ(font->GetAscent(), 60.0f);  // the 'g'
}

TEST(VecFont, ImagesThatDoNotHoldTogetherAreRefusedOrLoseOnlyTheBadGlyph) {
    const std::string good = Image(BaseGlyphs());
    struct Case {
        const char* name;
        std::string image;
        int glyphs;  // -1: the font is refused (empty)
    };
    auto badOffset = BaseGlyphs();
    // An offset of 1 << 20 lies outside the image, so only 'W' loses its data while the font keeps
    // four glyphs.
    badOffset[1].offset = 1 << 20;
    auto cutStream = BaseGlyphs();
    cutStream.push_back({'z', 0, 0, 0, 0, 0, {4, 0}});  // a move without its operands, last in the file
    std::string wrongMagic = good;
    // Byte 3 of the magic is changed.
    wrongMagic[3] = '3';
    const Case cases[] = {
        {"wrong magic", wrongMagic, -1},
        {"no image", "", -1},
        {"count beyond the image", Image(BaseGlyphs(), 500), -1},
        {"header cut short", good.substr(0, 8), -1},
        {"offset outside", Image(badOffset), 4},
        {"stream cut short", Image(cutStream), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TVecFont> font(Make(c.image));
        if (c.glyphs < 0) {
            EXPECT_EQ(font->GetGlyphCount(), 0);
            EXPECT_EQ(font->FindGlyph('W'), -1);
            EXPECT_EQ(font->GetAscent(), 0.0f);
            continue;
        }
        // The faulty glyph still counts: four with the bad offset, five with 'z' in the cut
        // stream. 'g' keeps its data in both.
        EXPECT_EQ(font->GetGlyphCount(), c.glyphs);
        EXPECT_NE(font->GetGlyphData(font->FindGlyph('g')), nullptr);
    }
    auto offsetFont = std::unique_ptr<TVecFont>(Make(Image(badOffset)));
    EXPECT_EQ(offsetFont->GetGlyphData(offsetFont->FindGlyph('W')), nullptr);
    auto cutFont = std::unique_ptr<TVecFont>(Make(Image(cutStream)));
    EXPECT_EQ(cutFont->GetGlyphData(cutFont->FindGlyph('z')), nullptr);
}

// Worked: {4, 0, 0, 0, 0, 9, 8} stops before the unknown 9 and gives 5, the move plus its four
// operand bytes; byte 0 stops the same way. The 13 includes the closing 8 and leaves out the
// trailing 99. Running out of bytes, inside operands or before an 8, gives -1.
TEST(VecFont, StreamLengthStopsAtTheEndOrAnUnknownByte) {
    const struct {
        std::vector<uint8_t> bytes;
        long length;
    } cases[] = {
        {{8}, 1},
        {{4, 0, 0, 0, 0, 2, 1, 5, 1, 0, 1, 0, 8, 99}, 13},
        {{4, 0, 0, 0, 0, 9, 8}, 5},  // 9 is no command
        {{4, 0, 0, 0, 0, 0, 8}, 5},
        {{6, 0, 0, 0, 0, 0, 0, 0}, -1},  // operands run past the end
        {{1, 7, 1, 2}, -1},              // no end
    };
    for (const auto& c : cases) EXPECT_EQ(TVecFont::StreamLength(c.bytes.data(), c.bytes.size()), c.length);
}

// The converted default font against FreeType's reading of the TrueType
// font: codes, extents, advances and the vertical metrics.
TEST(VecFont, ConvertedDefaultFontMatchesFreeType) {
    const std::string image = testharness::ReadFile(testharness::BinDir() + "/assets/fonts/default.mvec");
    ASSERT_FALSE(image.empty());
    std::unique_ptr<TVecFont> font(Make(image));
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, FONT_TTF, 0, &face), 0);
    // With 2048 units per em, for example, one TrueType unit is 160 / 2048 = 0.078125 font units.
    const double unit = 160.0 / face->units_per_EM;  // font units per TrueType unit

    // Every code from 32 to 126 and from 160 to 255 must have a glyph; 127 jumps straight to 160.
    for (uint32_t code = 32; code <= 255; ++code) {
        if (code == 127) code = 160;
        EXPECT_GE(font->FindGlyph(code), 0) << "U+" << std::hex << code;
    }
    double descent = 0.0;
    for (int i = 0; i < font->GetGlyphCount(); ++i) {
        const uint32_t code = font->GetCode(i);
        // FT_LOAD_NO_SCALE keeps raw TrueType units, which unit then converts.
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        SCOPED_TRACE(code);
        EXPECT_NEAR(font->GetAdvance(i), face->glyph->metrics.horiAdvance * unit, 0.01);
        EXPECT_NEAR(font->GetLeft(i), box.xMin * unit, 0.01);
        EXPECT_NEAR(font->GetRight(i), box.xMax * unit, 0.01);
        // Top and bottom are negated, because the font's y grows downward and TrueType's upward.
        EXPECT_NEAR(font->GetTop(i), -box.yMax * unit, 0.01);
        EXPECT_NEAR(font->GetBottom(i), -box.yMin * unit, 0.01);
        // The descent follows the reader's rule: ASCII glyphs only, leaving out '_'.
        if (code < 128 && code != '_') descent = std::max(descent, -box.yMin * unit);
        ASSERT_NE(font->GetGlyphData(i), nullptr);
        // The space and 0xA0 have no outline. Other glyphs start with command 4 and its four
        // operand bytes, so byte 5 is the next command.
        if (code != ' ' && code != 0xA0) {
            EXPECT_EQ(font->GetGlyphData(i)[0], 4);  // a move, then the fill
            EXPECT_EQ(font->GetGlyphData(i)[5], 2);
        }
    }
    ASSERT_EQ(FT_Load_Char(face, 'W', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_BBox w;
    FT_Outline_Get_CBox(&face->glyph->outline, &w);
    // The ascent must equal the top of 'W'.
    EXPECT_NEAR(font->GetAscent(), w.yMax * unit, 0.01);
    EXPECT_NEAR(font->GetDescent(), descent, 0.01);
    EXPECT_GT(font->GetDescent(), 0.0f);
    // The face is freed before the library that made it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
