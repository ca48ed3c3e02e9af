// The tooltip manager on a hand-driven clock: the 500 ms delay, leaving,
// the last entry added winning, medal rows, the mode-2 placement, and the
// entries that can never show.
#include "game/interface/tooltips/CToolTipManager.h"

#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;
using interfacetest::MakeWidget;

// Each widget is built under the shared root with the given rectangle, so the positions checked
// later are relative to that root.
class ToolTips : public HudFixture {
protected:
    TWindow* Put(const std::string& kind, const std::string& name, TRect r) {
        TWindow* w = MakeWidget(kind, name);
        root->AddChild(w, true);
        InitText(w);
        w->MoveTo(r.left, r.top);
        w->SetSize(r.right - r.left, r.bottom - r.top);
        return w;
    }
    // Wraps one line or picture in the one-element list that AddEntry takes.
    static CToolTipLines Line(TWindow* widget, const char* text, TVec2 at) {
        CToolTipLines lines;
        lines.push_back(std::make_unique<CToolTipLine>(CToolTipLine{widget, text, at}));
        return lines;
    }
    static CToolTipPictures Picture(TWindow* widget, TVec2 at) {
        CToolTipPictures pictures;
        pictures.push_back(std::make_unique<CToolTipPicture>(CToolTipPicture{widget, at}));
        return pictures;
    }
    // A widget counts as visible when its kShown flag is set.
    static bool Shown(TWindow* w) { return w->HasFlag(kWindowShown); }

    CToolTipManager tips;
};

TEST_F(ToolTips, AButtonShowsItsTooltipAfter500msAndHidesWhenLeft) {
    auto* button = static_cast<TButton*>(Put("Button", "b", {100, 200, 140, 230}));
    TWindow* frame = Put("Window", "frame", {0, 0, 200, 100});
    TWindow* title = Put("Text", "title", {0, 0, 50, 20});
    TWindow* icon = Put("Image", "icon", {0, 0, 20, 20});
    // A mode 0 entry on a button, offset (160, 425) from the anchor's corner, so the frame lands
    // at 100 + 160 = 260 and 200 + 425 = 625.
    tips.AddEntry({}, Line(title, "Shovel", TVec2(0, 5)), Picture(icon, TVec2(155, 5)), "", "", button, frame, 0,
                  TVec2(160, 425), TVec2(), nullptr, nullptr);
    EXPECT_FALSE(Shown(frame));  // hidden when added
    button->SetState(TButton::kRollover);
    // The rollover first seen at 1000 arms the entry. It shows 500 ms later, at 1500, and not yet
    // at 1499.
    tips.Update(1000, TPoint{});
    EXPECT_TRUE(tips.IsHot());
    tips.Update(1499, TPoint{});
    EXPECT_FALSE(Shown(frame));
    tips.Update(1500, TPoint{});
    ASSERT_TRUE(Shown(frame));
    EXPECT_EQ(frame->GetRect().left, 260);
    EXPECT_EQ(frame->GetRect().top, 625);
    EXPECT_TRUE(Shown(title));
    EXPECT_EQ(title->GetRect().top, 5);
    EXPECT_EQ(static_cast<TText*>(title)->GetText(), TString("Shovel"));
    EXPECT_EQ(icon->GetRect().left, 155);
    // Leaving the rollover state hides the frame, the lines and the pictures, and clears the
    // current entry.
    button->SetState(TButton::kPressed);  // a press leaves the rollover state
    tips.Update(1600, TPoint{});
    EXPECT_FALSE(Shown(frame));
    EXPECT_FALSE(Shown(title));
    EXPECT_FALSE(Shown(icon));
    EXPECT_EQ(tips.GetCurrent(), nullptr);
}

// A dialog over the garden stops the owner's updates: the tooltip shown is
// hidden at once, and over the same button it shows again only after the
// whole delay.
TEST_F(ToolTips, HiddenForADialogItShowsAgainAfterTheWholeDelay) {
    auto* button = static_cast<TButton*>(Put("Button", "b", {100, 200, 140, 230}));
    TWindow* frame = Put("Window", "frame", {0, 0, 200, 100});
    TWindow* title = Put("Text", "title", {0, 0, 50, 20});
    tips.AddEntry({}, Line(title, "Elm", TVec2(0, 5)), {}, "", "", button, frame, 0, TVec2(160, 425), TVec2(), nullptr,
                  nullptr);
    button->SetState(TButton::kRollover);
    tips.Update(1000, TPoint{});
    tips.Update(1500, TPoint{});
    ASSERT_TRUE(Shown(frame));
    // Dismiss hides the tooltip at once and drops the hot state, so the next rollover, seen at
    // 9000, waits the full 500 ms again.
    tips.Dismiss();
    EXPECT_FALSE(Shown(frame));
    EXPECT_FALSE(Shown(title));
    EXPECT_FALSE(tips.IsHot());
    tips.Dismiss();  // nothing shown: nothing to do
    tips.Update(9000, TPoint{});
    EXPECT_FALSE(Shown(frame));
    tips.Update(9500, TPoint{});
    EXPECT_TRUE(Shown(frame));
}

TEST_F(ToolTips, LeavingWhileWaitingShowsNothingAndTheDelayStartsAgain) {
    auto* button = static_cast<TButton*>(Put("Button", "b", {0, 0, 10, 10}));
    TWindow* frame = Put("Window", "frame", {0, 0, 10, 10});
    tips.AddEntry({}, {}, {}, "", "", button, frame, 1, TVec2(), TVec2(), nullptr, nullptr);
    button->SetState(TButton::kRollover);
    // Mode 1 also follows the button's state. The return to normal at 300 resets the wait, so the
    // rollover seen at 400 shows at 900, not at 800.
    tips.Update(0, TPoint{});
    button->SetState(TButton::kNormal);
    tips.Update(300, TPoint{});
    button->SetState(TButton::kRollover);
    tips.Update(400, TPoint{});
    tips.Update(800, TPoint{});
    EXPECT_FALSE(Shown(frame));
    tips.Update(900, TPoint{});
    EXPECT_TRUE(Shown(frame));
}

TEST_F(ToolTips, OverlappingImagesTheLastAddedWins) {
    TWindow* a = Put("Image", "a", {100, 100, 200, 200});
    TWindow* b = Put("Image", "b", {150, 150, 250, 250});
    TWindow* frameA = Put("Window", "fa", {0, 0, 10, 10});
    TWindow* frameB = Put("Window", "fb", {0, 0, 10, 10});
    // Mode 2 tests the cursor against the anchor's rectangle. Where the two rectangles overlap at
    // (160, 160), the entry added later is taken.
    tips.AddEntry({}, {}, {}, "", "", a, frameA, 2, TVec2(), TVec2(), nullptr, nullptr);
    tips.AddEntry({}, {}, {}, "", "", b, frameB, 2, TVec2(), TVec2(), nullptr, nullptr);
    tips.Update(0, TPoint{160, 160});
    tips.Update(500, TPoint{160, 160});
    EXPECT_FALSE(Shown(frameA));
    EXPECT_TRUE(Shown(frameB));
    tips.Update(600, TPoint{250, 160});  // right edge excluded: left
    EXPECT_FALSE(Shown(frameB));
}

TEST_F(ToolTips, ModeTwoPlacesFromTheAnchorsScreenRectangle) {
    TWindow* image = Put("Image", "cert", {100, 200, 150, 240});
    TWindow* frame = Put("Window", "frame", {0, 0, 150, 80});
    TWindow* side = Put("Window", "arrow", {0, 0, 10, 10});
    TWindow* companion = Put("Window", "extra", {0, 0, 10, 10});
    TWindow* icon = Put("Image", "icon", {0, 0, 10, 10});
    auto row = std::make_unique<CToolTipMedalRow>();
    TWindow* medals[3] = {Put("Image", "bronze", {}), Put("Image", "silver", {}), Put("Image", "gold", {})};
    for (int i = 0; i < 3; ++i) row->m_windows[i] = medals[i];
    row->m_shown[0] = row->m_shown[2] = 1;
    CToolTipMedalRows rows;
    rows.push_back(std::move(row));
    // Mode 2 places the frame at the anchor's corner plus (-294, -300), which gives (-194, -100).
    // It places the side window at the corner plus (-20, 25), which gives (80, 225).
    tips.AddEntry(std::move(rows), {}, Picture(icon, TVec2(10, 20)), "", "", image, frame, 2, TVec2(-294, -300),
                  TVec2(-20, 25), companion, side);
    for (TWindow* w : {frame, side, companion, medals[0], medals[1], medals[2]}) EXPECT_FALSE(Shown(w));
    tips.Update(0, TPoint{120, 220});
    tips.Update(500, TPoint{120, 220});
    EXPECT_EQ(frame->GetRect().left, -194);
    EXPECT_EQ(frame->GetRect().top, -100);
    EXPECT_EQ(side->GetRect().left, 80);
    EXPECT_EQ(side->GetRect().top, 225);
    // The companion sits 155 pixels right of the frame's corner, and the icon sits at the frame's
    // corner plus its picture offset of (10, 20).
    EXPECT_EQ(companion->GetRect().left, -194 + 155);
    EXPECT_EQ(companion->GetRect().top, -100);
    EXPECT_EQ(icon->GetRect().left, -184);
    EXPECT_EQ(icon->GetRect().top, -80);
    // Only the medals whose m_shown flag is set appear, at fixed offsets from the frame's corner.
    EXPECT_TRUE(Shown(medals[0]));
    EXPECT_FALSE(Shown(medals[1]));
    EXPECT_TRUE(Shown(medals[2]));
    EXPECT_EQ(medals[0]->GetRect().left, -194 + 69);
    EXPECT_EQ(medals[2]->GetRect().left, -194 + 170);
    EXPECT_EQ(medals[2]->GetRect().top, -100 + 58);
}

TEST_F(ToolTips, EntriesThatCanNeverShowAndWindowlessRecords) {
    auto* button = static_cast<TButton*>(Put("Button", "b", {0, 0, 10, 10}));
    TWindow* image = Put("Image", "i", {0, 0, 10, 10});
    TWindow* frame = Put("Window", "frame", {0, 0, 10, 10});
    TWindow* notText = Put("Window", "notText", {0, 0, 10, 10});
    button->SetState(TButton::kRollover);
    struct Case {
        TWindow* anchor;
        TWindow* frame;
        int32_t mode;
    };
    // Each of these entries is refused: an image under mode 0, a button under mode 2, a missing
    // frame, mode 3 and a missing anchor. None of them turns hot, and a "never shows" line is
    // logged.
    const Case never[] = {
        {image, frame, 0}, {button, frame, 2}, {button, nullptr, 0}, {button, frame, 3}, {nullptr, frame, 1}};
    for (const Case& c : never) tips.AddEntry({}, {}, {}, "", "", c.anchor, c.frame, c.mode, {}, {}, nullptr, nullptr);
    tips.Update(0, TPoint{5, 5});
    tips.Update(1000, TPoint{5, 5});
    EXPECT_FALSE(tips.IsHot());
    EXPECT_TRUE(LogHas("never shows"));
    // A usable entry whose line and picture have no window, and a line on a
    // window that is no text.
    CToolTipLines lines = Line(nullptr, "x", TVec2());
    lines.push_back(std::make_unique<CToolTipLine>(CToolTipLine{notText, "y", TVec2(3, 4)}));
    // A line or picture with no window is passed over, while a line on a non-text window is still
    // moved to its offset.
    tips.AddEntry({}, std::move(lines), Picture(nullptr, TVec2()), "", "", button, frame, 0, {}, {}, nullptr, nullptr);
    tips.Update(2000, TPoint{});
    tips.Update(2500, TPoint{});
    EXPECT_TRUE(Shown(frame));
    EXPECT_EQ(notText->GetRect().left, 3);
    // Clear drops every entry and the hot state.
    tips.Clear();
    EXPECT_EQ(tips.GetEntryCount(), 0u);
    EXPECT_FALSE(tips.IsHot());
}

}  // namespace
