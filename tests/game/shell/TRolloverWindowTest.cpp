// The rollover window: the target shown while the pointer is over the area
// and hidden when it leaves, its text, and the area's destruction.
#include <gtest/gtest.h>

#include "engine/ui/TText.h"
#include "game/shell/TRolloverWindow.h"
#include "tests/engine/ui/UiFixture.h"

using uitest::Probe;
using uitest::UiFixture;

namespace {

class RolloverTest : public UiFixture {
protected:
    // A rollover area at (x, 100), 100 x 50, in the parent, from the keys.
    TRolloverWindow* Area(TWindow* parent, int x, const std::string& keys) {
        auto* area = static_cast<TRolloverWindow*>(static_cast<TWindow*>(TRolloverWindow::Create()));
        parent->AddChild(area, true);
        TWindowStyle* style = Style("{x = " + std::to_string(x) + ", y = 100, w = 100, h = 50, " + keys + "}");
        area->Init(style);
        area->PostCreate(style);
        return area;
    }
    // A hidden text window named "help" with the text.
    TText* Help(const char* text) {
        auto* help = static_cast<TText*>(static_cast<TWindow*>(TText::Create()));
        screen->AddChild(help, true);
        help->Init(Style(std::string("{name = 'help', x = 400, y = 10, w = 200, h = 40, label = '") + text + "'}"));
        help->SetFlags(help->GetFlags() & ~kWindowShown);
        return help;
    }
    void MoveTo(int x, int y) { Send(kEventMouseMove, x, y); }
};

TEST_F(RolloverTest, ShowsAndFillsTheTargetWhileThePointerIsOver) {
    TText* help = Help("old");
    TRolloverWindow* area = Area(screen, 10, "activate = 'help', text = 'Plant a tree'");
    MoveTo(20, 110);
    EXPECT_TRUE(area->IsHovered());
    EXPECT_TRUE(manager->IsHoverWindow(area));
    EXPECT_TRUE(help->HasFlag(kWindowShown));
    EXPECT_STREQ(help->GetText().CStr(), "Plant a tree");
    MoveTo(60, 140);
    EXPECT_TRUE(help->HasFlag(kWindowShown));
    MoveTo(300, 300);
    EXPECT_FALSE(area->IsHovered());
    EXPECT_FALSE(manager->IsHoverWindow(area));
    EXPECT_FALSE(help->HasFlag(kWindowShown));
    EXPECT_STREQ(help->GetText().CStr(), "Plant a tree") << "the text stays";
}

TEST_F(RolloverTest, TargetsWithoutTextOrNotTextWindowsKeepTheirContent) {
    TText* help = Help("kept");
    Area(screen, 10, "activate = 'help'");
    MoveTo(20, 110);
    EXPECT_TRUE(help->HasFlag(kWindowShown));
    EXPECT_STREQ(help->GetText().CStr(), "kept");
    MoveTo(300, 300);

    Probe* picture = Add(screen, "picture", TRect(500, 300, 600, 400));
    picture->SetFlags(0);
    Area(screen, 200, "activate = 'picture', text = 'ignored'");
    MoveTo(210, 110);
    EXPECT_TRUE(picture->HasFlag(kWindowShown));
    MoveTo(0, 0);
    EXPECT_FALSE(picture->HasFlag(kWindowShown));

    // No target at all: hovering changes nothing and does no harm.
    TRolloverWindow* lonely = Area(screen, 400, "activate = 'nothing'");
    MoveTo(410, 110);
    EXPECT_TRUE(lonely->IsHovered());
}

// A pointer that jumps from one area straight onto the other leaves the first
// and reaches the second with the same move: the shared target shows the
// second's text at once, with no further move needed.
TEST_F(RolloverTest, AJumpFromOneOfTwoAreasOntoTheOtherShowsTheOthersText) {
    TText* help = Help("");
    Area(screen, 10, "activate = 'help', text = 'left'");
    Area(screen, 110, "activate = 'help', text = 'right'");
    MoveTo(50, 110);
    EXPECT_STREQ(help->GetText().CStr(), "left");
    MoveTo(150, 110);  // straight onto the second area
    EXPECT_TRUE(help->HasFlag(kWindowShown));
    EXPECT_STREQ(help->GetText().CStr(), "right");
    MoveTo(300, 300);  // off both
    EXPECT_FALSE(help->HasFlag(kWindowShown));
}

TEST_F(RolloverTest, ClosingTheWindowThatHoldsTheAreaHidesTheTarget) {
    TText* help = Help("");
    Probe* panel = Add(screen, "panel", TRect(0, 0, 300, 300));
    Area(panel, 10, "activate = 'help', text = 'bye'");
    MoveTo(20, 110);
    ASSERT_TRUE(help->HasFlag(kWindowShown));
    screen->RemoveChild(panel);
    manager->DestroyWindow(panel);
    MoveTo(20, 111);  // the next event deletes the panel with its area
    EXPECT_FALSE(help->HasFlag(kWindowShown));
    EXPECT_TRUE(manager->GetModalStack().size() == 1);
}

}  // namespace
