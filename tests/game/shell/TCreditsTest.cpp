// The credits window: the line converter, the three column texts read from
// the credits file, the header colour, the refused divisors and the scroll
// timeline with its seamless wrap.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TTextLayout.h"
#include "game/shell/TCredits.h"
#include "tests/engine/ui/UiFixture.h"

using uitest::gNow;
using uitest::UiFixture;

namespace {

TEST(CreditsLine, TrimsAndColoursBracketedText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "\n"},
        {" \t ", "\n"},
        {"  Plants \t", "Plants\n"},
        {"[Art] and more", "<font color='ff7f00ff'>Art</font> and more\n"},
        {"a [b] c [d", "a <font color='ff7f00ff'>b</font> c <font color='ff7f00ff'>d\n"},
        {"x ] y", "x </font> y\n"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CreditsLine(c.in, "ff7f00ff").CStr(), c.out) << c.in;
}

class CreditsTest : public UiFixture {
protected:
    // A credits window 400 x 200 in the root screen, made from the creation
    // table text with the credits file holding `text`.
    TCredits* Make(const std::string& text, const std::string& keys) {
        const std::string path = testharness::TestDir() + "/credits.txt";
        EXPECT_TRUE(testharness::WriteFile(path, text));
        auto* credits = static_cast<TCredits*>(static_cast<TWindow*>(TCredits::Create()));
        screen->AddChild(credits, true);
        credits->Init(Style("{w = 400, h = 200, file = '::" + path + "', " + keys + "}"));
        return credits;
    }
    static std::string Text(TTextLayout* layout) { return layout ? layout->GetText().CStr() : "<none>"; }
    // The text one copy of the column holds before the window height of
    // empty lines (200 / size of them) and the repeat.
    static std::string Copy(const std::string& text, int size) { return text + std::string(size_t(200 / size), '\n'); }
};

TEST_F(CreditsTest, LinesFillTheColumnsAndTheHeadings) {
    TCredits* c = Make("[Title]\r\n Role | Name \r\n\r\nOne|Two|Three\rLast line", "fontsize = 20");
    const std::string l = Copy("\n\nRole\n\nOne\n\n", 20);
    const std::string r = Copy("\n\nName\n\nTwo|Three\n\n", 20);
    const std::string h = Copy("\n<font color='ffffffff'>Title</font>\n\n\n\nLast line\n", 20);
    EXPECT_EQ(Text(c->GetLeftLayout()), l + l);
    EXPECT_EQ(Text(c->GetRightLayout()), r + r);
    EXPECT_EQ(Text(c->GetHeadingLayout()), h + h);
    EXPECT_EQ(c->GetLeftLayout()->GetWidth(), 0);
    EXPECT_NE(c->GetTimer(), nullptr);
}

TEST_F(CreditsTest, KeysGiveColoursAndSizes) {
    TCredits* c = Make("a|b\n", "headercolor = {1, 0.5, 0, 1}, columnwidth = 150, columngap = 20, fontsize = 25.9");
    EXPECT_STREQ(c->GetHeaderColorText().CStr(), "ff7f00ff");
    EXPECT_EQ(c->GetFontSize(), 25);
    EXPECT_EQ(c->GetLeftLayout()->GetWidth(), 150);
    EXPECT_EQ(c->GetHeadingLayout()->GetWidth(), 320);
    EXPECT_EQ(c->GetLeftLayout()->GetFlags(), TTextLayout::kCenter);
}

TEST_F(CreditsTest, MissingFileGivesEmptyColumns) {
    auto* c = static_cast<TCredits*>(static_cast<TWindow*>(TCredits::Create()));
    screen->AddChild(c, true);
    c->Init(Style("{w = 400, h = 200, time = 1000, file = 'nothere.txt'}"));
    EXPECT_EQ(Text(c->GetLeftLayout()), Copy("\n", 16) + Copy("\n", 16));
    EXPECT_TRUE(LogHas("nothere.txt"));
}

TEST_F(CreditsTest, ZeroTimeAndFontSizeAreRefused) {
    TCredits* c = Make("a\nb\nc\n", "time = 0, fontsize = 0");
    EXPECT_TRUE(LogHas("\"time\" must be positive"));
    EXPECT_TRUE(LogHas("\"fontsize\" must be positive"));
    EXPECT_EQ(c->GetFontSize(), TCredits::kDefaultFontSize);
    EXPECT_EQ(c->GetScroll(5000), 0.0f);
    EXPECT_EQ(c->GetScroll(90000), 0.0f) << "without a loop time the credits stand still";
    gNow = 7000;
    c->Draw();  // no renderer: nothing drawn, no harm
}

TEST_F(CreditsTest, ScrollWaitsForTheIntroThenLoopsSeamlessly) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "Role " + std::to_string(i) + " | Name\n";
    TCredits* c = Make(text, "time = 10000, intropause = 2000, fontsize = 20");
    const int32_t loop = c->GetLoopHeight();
    // One copy: the first empty line, 30 lines and 10 lines of window height.
    ASSERT_GE(loop, 41 * 20);
    const uint32_t start = 100000;
    EXPECT_EQ(c->GetScroll(start), 0.0f);  // the clock starts at the first draw
    EXPECT_EQ(c->GetScroll(start + 1999), 0.0f);
    EXPECT_EQ(c->GetScroll(start + 2000), 0.0f);
    EXPECT_FLOAT_EQ(c->GetScroll(start + 2000 + 2500), loop / 4.0f);
    EXPECT_FLOAT_EQ(c->GetScroll(start + 2000 + 9999), float(int64_t(9999) * loop) / 10000.0f);
    EXPECT_EQ(c->GetScroll(start + 2000 + 10000), 0.0f) << "one loop later the display is as at its start";
    EXPECT_FLOAT_EQ(c->GetScroll(start + 2000 + 12500), loop / 4.0f);
}

TEST_F(CreditsTest, LongLoopsOverTallTextsDoNotOverflow) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "Line " + std::to_string(i) + "\n";
    TCredits* c = Make(text, "time = 100000000, fontsize = 20");
    const int32_t loop = c->GetLoopHeight();
    ASSERT_GT(loop, 8000);
    // Half a loop: 5e7 x the loop height is far beyond 32 bits.
    EXPECT_FLOAT_EQ(c->GetScroll(1), 0.0f);
    EXPECT_FLOAT_EQ(c->GetScroll(1 + 50000000), loop / 2.0f);
}

}  // namespace
