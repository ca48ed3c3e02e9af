// The text window: creation keys, label translation, the zero-size error,
// scrolling, rotation and links that press the button they name.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "tests/engine/ui/TextWindowFixture.h"

namespace {

using TextWindow = uitest::TextWindowFixture<TText>;

// The table must load before any window is made, because each label is looked up while the window
// is initialised from its creation table; the XML entity in the cell reaches the window already
// decoded.
TEST_F(TextWindow, LabelsAreTranslatedThroughTheStringTable) {
    const std::string dir = testharness::TestDir() + "/tables";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        testharness::WriteFile(dir + "/strings.xml",
                               "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
                               "<Row><Cell><Data>TITLE</Data></Cell><Cell><Data>Garden &amp; Co</Data></Cell></Row>\n"
                               "</Table></Worksheet></Workbook>\n"));
    ASSERT_TRUE(platform->GetStringTable()->Load(("::" + dir + "/strings.xml").c_str()));

    // Each case pairs a label key with the text the window shows: a leading '#' is dropped and the
    // rest kept as written, a number passes through, a known key is replaced, an unknown one shows
    // the run of '#' characters, and an empty label stays empty.
    struct {
        const char* label;
        const char* shown;
    } cases[] = {
        {"#TITLE", "TITLE"}, {"12.50", "12.50"}, {"TITLE", "Garden & Co"}, {"NOPE", "#####"}, {"", ""},
    };
    manager->SetTranslateLabels(true);
    for (const auto& c : cases) {
        TText* text = Make(std::string("w = 200, h = 40, label = '") + c.label + "'");
        EXPECT_EQ(std::string(text->GetText().CStr()), c.shown) << c.label;
    }
    // With translation switched off, the same key is shown exactly as written.
    manager->SetTranslateLabels(false);
    EXPECT_EQ(std::string(Make("w = 200, h = 40, label = 'TITLE'")->GetText().CStr()), "TITLE");
}

TEST_F(TextWindow, FontTableDefaults) {
    // A font table with only a name gives size 16 and the default colour (0, 1, 0, 1); a size of 0
    // gives 12; a two-component colour fills blue with 0 and alpha with 1; no font key at all
    // behaves like the name alone.
    struct {
        const char* font;
        int size;
        TVec4 color;
    } cases[] = {
        {"font = {'__DEFAULT'}", 16, TVec4(0, 1, 0, 1)},
        {"font = {'__DEFAULT', 0}", 12, TVec4(0, 1, 0, 1)},
        {"font = {'__DEFAULT', 20, {1, 0.5}}", 20, TVec4(1, 0.5f, 0, 1)},
        {"", 16, TVec4(0, 1, 0, 1)},
    };
    for (const auto& c : cases) {
        TText* text = Make(std::string("w = 200, h = 40, label = 'x', ") + c.font);
        TTextLayout* layout = text->GetLayout();
        ASSERT_NE(layout, nullptr) << c.font;
        EXPECT_EQ(layout->GetFontSize(), c.size) << c.font;
        // The colour is read from the first run of the first line, so the label 'x' must produce
        // at least one laid-out line.
        const TVec4 color = layout->GetLines()[0]->runs[0].color;
        EXPECT_EQ(color.x, c.color.x) << c.font;
        EXPECT_EQ(color.y, c.color.y) << c.font;
        EXPECT_EQ(color.z, c.color.z) << c.font;
        EXPECT_EQ(color.w, c.color.w) << c.font;
    }
}

// Width 0 is enough to refuse a layout even though the height is 20, and the log names both the
// window and its label.
TEST_F(TextWindow, AZeroSizeGivesNoLayout) {
    TText* text = Make("name = 'empty', label = 'hi', w = 0, h = 20");
    EXPECT_EQ(text->GetLayout(), nullptr);
    EXPECT_TRUE(LogHas("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'hi'"));
    // With no layout, every later call does nothing: the text stays empty, scrolling is ignored
    // and a press is not taken.
    text->SetText("more");
    EXPECT_EQ(text->GetText(), TString());
    text->SetScroll(1.0f, 0);
    EXPECT_FALSE(text->OnMouseDown(TPoint{1, 1}));
    // The rectangle is filled in before the call, so the empty result shows that GetTextBounds
    // overwrites it rather than leaving it untouched.
    TRect bounds(1, 2, 3, 4);
    text->GetTextBounds(&bounds);
    EXPECT_EQ(bounds, TRect());
}

TEST_F(TextWindow, EllipsisCutsALongTextToOneLine) {
    TText* text = Make("w = 120, h = 24, ellipsis = true, label = ''");
    struct Case {
        const char* text;
        bool cut;
    };
    // The cases mix single-byte text with multibyte UTF-8 text and escaped angle brackets; only
    // the first case is short enough to fit the 120-pixel box uncut.
    for (const Case& c : {Case{"Zo\xc3\xab", false}, Case{"Wilhelmina Woodworth-Whitaker", true},
                          Case{"\xc3\x89l\xc3\xa9onore \xc3\x89l\xc3\xa9onore \xc3\x89l\xc3\xa9onore", true},
                          Case{"WWWWWWWWWWWWWWWW", true}, Case{"a \\<b\\< c \\<d\\< e \\<f\\< g \\<h\\< i", true}}) {
        SCOPED_TRACE(c.text);
        text->SetText(c.text);
        const std::string shown = text->GetText().CStr();
        EXPECT_TRUE(text->FitsOneLine());
        EXPECT_EQ(shown == c.text, !c.cut);
        if (!c.cut) continue;
        // At least one byte must come before the three dots, so a cut never reduces the text to
        // the ellipsis alone.
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(std::string(c.text).compare(0, kept.size(), kept), 0) << "a start of the text";
        // Whole characters only: the kept part ends before a character's start.
        const unsigned char next = static_cast<unsigned char>(c.text[kept.size()]);
        // In UTF-8 a continuation byte has the top bits 10 (masked with 0xC0 it gives 0x80), so
        // the byte just past the kept part must not be one.
        EXPECT_NE(next & 0xC0, 0x80);
    }
    // Without the key a long text wraps as before.
    TText* plain = Make("w = 120, h = 24, label = 'Wilhelmina Woodworth-Whitaker'");
    EXPECT_GT(plain->GetLayout()->GetLineCount(), 1);
}

TEST_F(TextWindow, ShrinkLaysALongTextOutSmallerUntilItsLinesFit) {
    // Lines of 16 pixels at size 16: two fit in the box.
    TText* text = Make("w = 120, h = 34, shrink = true, label = 'one line', font = {'__DEFAULT', 16}");
    EXPECT_EQ(text->GetLayout()->GetFontSize(), 16);
    text->SetText("a<br>b<br>c");
    // Three lines of 16 pixels need 48 pixels, more than the 34-pixel box, so the layout is redone
    // at a smaller size; a first line of 0 means nothing is left to scroll.
    EXPECT_LT(text->GetLayout()->GetFontSize(), 16);
    EXPECT_EQ(text->GetLayout()->GetMaxFirstLine(1.0f, 0), 0);
    // Never below half the size: a text that cannot fit keeps that size.
    text->SetText("a<br>b<br>c<br>d<br>e<br>f<br>g<br>h");
    // Eight lines cannot fit even when shrunk, so the size stops at 8, half of the 16 the window
    // was made with.
    EXPECT_EQ(text->GetLayout()->GetFontSize(), 8);
    // A short text again: the size it was made with.
    text->SetText("short");
    EXPECT_EQ(text->GetLayout()->GetFontSize(), 16);
    // Without the key the lines run past the box.
    TText* plain = Make("w = 120, h = 34, label = 'a<br>b<br>c', font = {'__DEFAULT', 16}");
    EXPECT_EQ(plain->GetLayout()->GetFontSize(), 16);
    EXPECT_GT(plain->GetLayout()->GetMaxFirstLine(1.0f, 0), 0);
}

TEST_F(TextWindow, ScrollingMovesTheFirstVisibleLine) {
    // Six lines of 16 pixels in a box of 40: the last two fit.
    TText* text = Make("w = 200, h = 40, label = 'a<br>b<br>c<br>d<br>e<br>f'");
    text->SetScroll(0.0f, 0);
    EXPECT_EQ(text->GetLayout()->mFirstVisible, 0.0f);
    text->SetScroll(1.0f, 0);
    // At full scroll the first visible line is 4.5; half scroll gives 2.25, so the position scales
    // linearly between 0 and the full-scroll value.
    EXPECT_EQ(text->GetLayout()->mFirstVisible, 4.5f);
    text->SetScroll(0.5f, 0);
    EXPECT_EQ(text->GetLayout()->mFirstVisible, 2.25f);

    // A position equal to the line count is a position like any other.
    TText* single = Make("w = 200, h = 40, label = 'one line'");
    // A single line scrolled to 2.0 yields a first visible line of 1.0 instead of being held at 0.
    single->SetScroll(2.0f, 0);
    EXPECT_EQ(single->GetLayout()->mFirstVisible, 1.0f);
}

TEST_F(TextWindow, RotationFollowsTheLayout) {
    // Setting an origin alone does not rotate the text; rotation = 90 gives a sine of 1, and the
    // turned text still lays out as one line.
    EXPECT_EQ(Make("w = 200, h = 40, label = 'x', rotationOriginX = 50")->GetLayout()->GetSine(), 0.0f);
    TTextLayout* turned = Make("w = 200, h = 40, label = 'x', rotation = 90")->GetLayout();
    EXPECT_NEAR(turned->GetSine(), 1.0f, 1e-6);
    EXPECT_EQ(turned->GetLineCount(), 1);
}

TEST_F(TextWindow, LinksPressTheButtonTheyName) {
    auto* plain = new TWindow;
    plain->SetName("plain");
    layer->AddChild(plain, true);
    auto* button = static_cast<TButton*>(TButton::Create());
    button->SetName("go");
    layer->AddChild(button, true);

    // Each case pairs the link id with the log line expected and the messages queued, written as
    // type and name; only a link that names a real button queues anything.
    struct {
        const char* link;
        const char* logged;
        std::vector<std::string> queued;
    } cases[] = {
        {"go", nullptr, {"3:go"}},
        {"gone", "ERROR: Command window gone not found", {}},
        {"plain", "ERROR: Command window plain not a derived class of TButton", {}},
    };
    for (const auto& c : cases) {
        TText* text = Make(std::string("w = 300, h = 40, label = \"<a id='") + c.link + "'>link</a> text\"");
        // The point (10, 5) lies on the word "link" at the start of the label; the press records
        // the link and the release clears it again.
        ASSERT_TRUE(text->OnMouseDown(TPoint{10, 5})) << c.link;
        EXPECT_EQ(text->mPressedLink, TString(c.link));
        EXPECT_TRUE(text->OnMouseUp(TPoint{10, 5}));
        EXPECT_EQ(text->mPressedLink, TString());
        if (c.logged) {
            EXPECT_TRUE(LogHas(c.logged)) << c.link;
        }
        EXPECT_EQ(Queued(), c.queued) << c.link;
        // Delivering the queue between cases empties it, so the next case's Queued() shows only
        // what its own click added.
        manager->DeliverMessages();
    }
}

TEST_F(TextWindow, AReleaseOffTheLinkPressesNothing) {
    auto* button = static_cast<TButton*>(TButton::Create());
    button->SetName("go");
    layer->AddChild(button, true);
    TText* text = Make("w = 300, h = 40, label = \"<a id='go'>go</a> and more\"");
    ASSERT_TRUE(text->OnMouseDown(TPoint{10, 5}));
    // The release lands at x = 250, past the link, so the pending press is dropped without queuing
    // any message.
    EXPECT_TRUE(text->OnMouseUp(TPoint{250, 5}));
    EXPECT_EQ(text->mPressedLink, TString());
    EXPECT_TRUE(Queued().empty());
    // A second release with no pending press is not taken, and a press off the link is not taken
    // either.
    EXPECT_FALSE(text->OnMouseUp(TPoint{10, 5}));  // no press pending
    EXPECT_FALSE(text->OnMouseDown(TPoint{250, 5}));

    // Hover: the window is on the hover list while a link is under the pointer.
    const TPoint onLink{10, 5};
    EXPECT_TRUE(text->OnMouseMove(onLink));
    EXPECT_TRUE(manager->IsHoverWindow(text));
    EXPECT_EQ(text->GetLayout()->GetHoverLink(), TString("go"));
    // A further move over the same link returns false, so only a change of hover is reported;
    // leaving then takes the window off the hover list and clears the hover link.
    EXPECT_FALSE(text->OnMouseMove(onLink));
    EXPECT_TRUE(text->OnMouseLeave());
    EXPECT_FALSE(manager->IsHoverWindow(text));
    EXPECT_EQ(text->GetLayout()->GetHoverLink(), TString());
}

TEST_F(TextWindow, ScriptLabelsAreTheText) {
    TText* text = Make("name = 'greeting', w = 200, h = 40, label = 'hello'");
    // TText is itself a script label, and its label is its text in both directions.
    TScriptLabel* label = text;
    EXPECT_EQ(label->GetLabel(), TString("hello"));
    label->SetLabel("bye");
    EXPECT_EQ(text->GetText(), TString("bye"));
}

}  // namespace
