#pragma once
// A vector font with round metrics for the layout tests, served by the font
// cache as "fonts/test.mvec": every glyph advances 50 font units, ascent 80
// and descent 20, so at size 25 a glyph is 40 quarter pixels (10 pixels)
// wide and the first glyph of a line adds one pixel. 'Q' is missing (the
// default font has it), and so is U+2603 (no font has it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TTextLayout.h"
#include "tests/engine/media/MvecBuilder.h"
#include "tests/harness/TestHarness.h"

namespace layouttest {

inline std::string TestFont() {
    std::vector<uint32_t> codes = {' ', '<', '>', '\\', '-', '/', '=', '\'', '.', 0xAD, 0xE9};
    for (uint32_t c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q') codes.push_back(c);
    for (uint32_t c = 'a'; c <= 'z'; ++c) codes.push_back(c);
    std::sort(codes.begin(), codes.end());
    std::vector<mvectest::Glyph> glyphs;
    for (uint32_t c : codes) {
        mvectest::Glyph g{c, 0, 50 * 128, -80 * 128, c == 'g' ? 20 * 128 : 0, 50 * 128, {}};
        if (c == ' ')
            g.right = 0;
        else
            g.stream = mvectest::Path().Rect(5, -60, 45, 0).End().bytes;
        glyphs.push_back(g);
    }
    return mvectest::Image(glyphs);
}

class TextLayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mOldCwd = std::filesystem::current_path();
        const std::string root = testharness::TestDir() + "/game";
        std::filesystem::create_directories(root + "/assets/fonts");
        ASSERT_TRUE(testharness::WriteFile(root + "/assets/fonts/test.mvec", TestFont()));
        std::filesystem::current_path(root);
        InitLog(testharness::TestDir().c_str());
        ClearFileAliases();
        InitFileSystem();
    }
    void TearDown() override {
        layouts.clear();
        ClearFontCache();
        ClearFileAliases();
        ClearSettings();
        std::filesystem::current_path(mOldCwd);
    }

    // A layout of the text in the test font at size 25, black.
    TTextLayout* Make(const std::string& text, int width = 400, int height = 300, int flags = 0) {
        layouts.emplace_back(TTextLayout::Create(TString(text.c_str(), int(text.size())), width, height, flags,
                                                 "fonts/test.mvec", 25, TVec4(0, 0, 0, 1)));
        return layouts.back().get();
    }

    // The runs' texts line by line, "|" between runs: "x |y| z".
    static std::vector<std::string> Lines(const TTextLayout* layout) {
        std::vector<std::string> out;
        const std::string text = layout->GetText().CStr();
        for (const auto& line : layout->GetLines()) {
            std::string s;
            for (size_t i = 0; i < line->runs.size(); ++i) {
                const TTextRun& r = line->runs[i];
                if (i) s += "|";
                if (r.end >= r.start) s += text.substr(size_t(r.start), size_t(r.end - r.start + 1));
            }
            out.push_back(s);
        }
        return out;
    }

    bool LogHas(const char* text) const {
        return testharness::ReadFile(GetLogPath().CStr()).find(text) != std::string::npos;
    }

    struct Deleter {
        void operator()(TTextLayout* l) const { TTextLayout::Destroy(l); }
    };
    std::vector<std::unique_ptr<TTextLayout, Deleter>> layouts;
    std::filesystem::path mOldCwd;
};

}  // namespace layouttest
