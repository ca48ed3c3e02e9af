// The font cache over a small asset tree: loading once per name, the
// fallbacks to "fonts/default.mvec" and to the built-in font, and clearing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/media/TVecFont.h"
#include "engine/ui/TFontCache.h"
#include "tests/engine/media/MvecBuilder.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;
using mvectest::Glyph;
using mvectest::Image;
using mvectest::Path;

namespace {

// A font of one glyph with that code.
std::string OneGlyphFont(uint32_t code) {
    return Image({{code, 0, 10 * 128, -10 * 128, 0, 12 * 128, Path().Rect(0, -10, 10, 0).End().bytes}});
}

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        mOldCwd = fs::current_path();
        mRoot = testharness::TestDir() + "/game";
        fs::create_directories(mRoot + "/assets/fonts");
        fs::current_path(mRoot);
        InitLog(testharness::TestDir().c_str());
    }
    void TearDown() override {
        ClearFontCache();
        ClearFileAliases();
        fs::current_path(mOldCwd);
    }
    // Writes an asset and rebuilds the asset index.
    void Asset(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testharness::WriteFile(mRoot + "/assets/" + name, bytes));
        Reindex();
    }
    void Reindex() {
        ClearFileAliases();
        InitFileSystem();
    }
    fs::path mOldCwd;
    std::string mRoot;
};

TEST_F(FontCacheTest, ANameIsLoadedOnceAndAgainAfterClearing) {
    Asset("fonts/title.mvec", OneGlyphFont('A'));
    TVecFont* font = GetFont("fonts/title.mvec");
    ASSERT_NE(font, nullptr);
    EXPECT_GE(font->FindGlyph('A'), 0);
    Asset("fonts/title.mvec", OneGlyphFont('B'));
    EXPECT_EQ(GetFont("fonts/title.mvec"), font);  // not read again
    ClearFontCache();
    font = GetFont("fonts/title.mvec");
    EXPECT_EQ(font->FindGlyph('A'), -1);
    EXPECT_GE(font->FindGlyph('B'), 0);
}

TEST_F(FontCacheTest, MissingFontsFallBackToTheDefaultFileThenTheBuiltInFont) {
    TVecFont* builtin = GetFont("fonts/missing.mvec");
    ASSERT_NE(builtin, nullptr);
    // The built-in font: all of Latin-1 and a real ascent.
    EXPECT_GE(builtin->FindGlyph(0xAD), 0);
    EXPECT_GE(builtin->FindGlyph('W'), 0);
    EXPECT_GT(builtin->GetAscent(), 0.0f);
    const int builtinGlyphs = builtin->GetGlyphCount();

    Asset("fonts/default.mvec", OneGlyphFont('Q'));
    TVecFont* fallback = GetFont("fonts/other.mvec");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetGlyphCount(), 1);
    EXPECT_GE(fallback->FindGlyph('Q'), 0);
    // "__DEFAULT" is the built-in font even with the file present, in a
    // buffer of its own.
    TVecFont* named = GetFont("__DEFAULT");
    EXPECT_EQ(named->GetGlyphCount(), builtinGlyphs);
    EXPECT_NE(named, builtin);
}

TEST_F(FontCacheTest, AnEmptyFontFileGivesTheBuiltInFontAndABadOneAnEmptyFont) {
    Asset("fonts/empty.mvec", "");
    Asset("fonts/bad.mvec", "MVC4\xff\xff");
    TVecFont* empty = GetFont("fonts/empty.mvec");
    ASSERT_NE(empty, nullptr);
    EXPECT_GE(empty->FindGlyph('W'), 0);
    TVecFont* bad = GetFont("fonts/bad.mvec");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetGlyphCount(), 0);
}

}  // namespace
