// The game's typing field: its typing sounds from the fixed seed, the
// initial text cleared at the first click or keystroke, and the window it
// shows only while its text is not empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TPlatformUtils.h"
#include "game/shell/GameMain.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shell/TRolloverWindow.h"
#include "tests/engine/ui/TextWindowFixture.h"

namespace {

// A field that records the typing sounds it plays.
class Field : public TCustomTextEdit {
public:
    // Each sound name passed to PlayTypingSound, in call order, so a test can compare the whole
    // sequence against an expected list.
    std::vector<std::string> sounds;

protected:
    // Records the name before calling the base, so the field still goes through its normal sound
    // path while being observed.
    void PlayTypingSound(TString name) override {
        sounds.push_back(name.CStr());
        TCustomTextEdit::PlayTypingSound(name);
    }
};

class CustomTextEdit : public uitest::TextWindowFixture<Field> {
protected:
    void SetUp() override {
        TextWindowFixture::SetUp();
        // The probe is named "ok" so that a field made with enablewindow = 'ok' finds it and
        // switches its shown flag.
        ok = Add(layer, "ok", TRect(10, 100, 110, 140));
        ok->SetFlags(0);  // the script starts it hidden
    }
    // The keys are appended after the fixed 300 x 40 size, so every field in these tests has the
    // same rectangle and click points such as (5, 5) land inside it.
    Field* Make(const std::string& keys) { return TextWindowFixture::Make("w = 300, h = 40, " + keys); }
    // Feeds the text one UTF-8 character per OnText call: a lead byte plus any following bytes of
    // the form 10xxxxxx. For "\xC3\xA9", i = 0 and 0xA9 & 0xC0 == 0x80, so n becomes 2 and both
    // bytes go in one call.
    static void Type(TTextEdit* field, const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            field->OnText(TString(text.c_str() + i, int(n)));
            i += n;
        }
    }
    static std::string Value(TTextEdit* field) { return field->GetText().CStr(); }
    // True only while the "ok" probe carries kWindowShown.
    bool Shown() const { return ok->HasFlag(kWindowShown); }

    uitest::Probe* ok = nullptr;
};

// A default-constructed TRandom gives the expected picks: each real is scaled by 4, truncated and
// offset by one. For example, 0.6 becomes 2.4, then 2, then 3, which is sfx_typing_03. Both fields
// must match the same list, so each one follows the fixed seed independently of the other.
TEST_F(CustomTextEdit, TypingSoundsFollowTheFixedSeedInEveryField) {
    TRandom reference;
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        const int n = static_cast<int>(reference.NextReal() * 4.0) + 1;
        expected.push_back("audio/sfx/sfx_typing_0" + std::to_string(n) + ".ogg?group=1000");
    }
    Field* first = Make("length = 20");
    Field* second = Make("length = 20");
    Type(first, "garden");
    Type(second, "flower");
    EXPECT_EQ(first->sounds, expected);
    EXPECT_EQ(second->sounds, expected);
    // Other edits play nothing.
    first->OnText("\b");
    first->OnKeyDown(uint8_t(kKeyLeft), 0);
    EXPECT_EQ(first->sounds.size(), 6u);
}

TEST_F(CustomTextEdit, ClearInitialDropsTheLabelOnce) {
    Field* typed = Make("label = 'Your name', clearinitial = true, length = 20");
    EXPECT_EQ(Value(typed), "Your name");
    Type(typed, "A");
    EXPECT_EQ(Value(typed), "A");
    Type(typed, "n");
    EXPECT_EQ(Value(typed), "An");

    // No length key here: clearing on click does not depend on a length limit.
    Field* clicked = Make("label = 'Your name', clearinitial = true");
    EXPECT_TRUE(clicked->OnMouseUp(TPoint{5, 5})) << "the first click is consumed";
    EXPECT_EQ(Value(clicked), "");
    EXPECT_FALSE(clicked->IsClearPending());
    Type(clicked, "x");
    clicked->OnMouseUp(TPoint{5, 5});
    EXPECT_EQ(Value(clicked), "x") << "later clicks leave the text";

    Field* plain = Make("label = 'Your', length = 20");
    Type(plain, "s");
    EXPECT_EQ(Value(plain), "Yours");
}

TEST_F(CustomTextEdit, EnableWindowFollowsTheTextLength) {
    // With utf8 = true, the two-byte character typed later counts as one character for Backspace.
    Field* field = Make("enablewindow = 'ok', utf8 = true, length = 5");
    EXPECT_FALSE(Shown());
    Type(field, "a");
    EXPECT_TRUE(Shown());
    field->OnText("\b");
    EXPECT_FALSE(Shown()) << "Backspace on the last character";

    // Backspace over a character of two bytes empties the field too.
    Type(field, "\xC3\xA9");
    EXPECT_TRUE(Shown());
    field->OnText("\b");
    EXPECT_EQ(Value(field), "");
    EXPECT_FALSE(Shown());

    // Delete of the last character hides it as well.
    Type(field, "b");
    // Moving left first puts the caret before "b", so Delete removes the last remaining character.
    field->OnKeyDown(uint8_t(kKeyLeft), 0);
    field->OnKeyDown(uint8_t(kKeyDelete), 0);
    EXPECT_EQ(Value(field), "");
    EXPECT_FALSE(Shown());
}

TEST_F(CustomTextEdit, RefusedInsertionPlaysNothingAndLeavesTheWindow) {
    Field* field = Make("label = 'abc', length = 4, enablewindow = 'ok'");
    Type(field, "d");  // four bytes would reach the limit
    EXPECT_EQ(Value(field), "abc");
    EXPECT_TRUE(field->sounds.empty());
    EXPECT_FALSE(Shown()) << "the script's state stays until the text changes";
}

TEST_F(CustomTextEdit, PasteBringsOneSoundAndShowsTheWindow) {
    Field* field = Make("enablewindow = 'ok', length = 20");
    ASSERT_TRUE(platform->SetClipboardText("Rose"));
    // Ctrl plus key code 0x56, the V key, pastes the clipboard. The whole pasted text counts as
    // one insertion and plays one sound.
    field->OnKeyDown(0x56, kModCtrl);
    EXPECT_EQ(Value(field), "Rose");
    EXPECT_EQ(field->sounds.size(), 1u);
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(platform->SetClipboardText(""));
    field->OnKeyDown(0x56, kModCtrl);
    EXPECT_EQ(Value(field), "Rose") << "an empty clipboard changes nothing";
    EXPECT_TRUE(Shown());
}

TEST_F(CustomTextEdit, AnswersAsItsClass) {
    Field* field = Make("");
    EXPECT_STREQ(field->GetClassName(), "TCustomTextEdit");
    EXPECT_TRUE(field->IsKindOf(TCustomTextEdit::ClassId()));
    EXPECT_TRUE(field->IsKindOf(TTextEdit::ClassId()));
    EXPECT_TRUE(field->IsKindOf(TText::ClassId()));
    EXPECT_TRUE(field->IsKindOf(TWindow::ClassId()));
}

}  // namespace

namespace {

// RegisterGameWindowTypes makes the script's TextEdit build a TCustomTextEdit and adds
// RolloverWindow. Without that call, FindChild would return the engine's plain types, or nothing.
TEST_F(CustomTextEdit, TheGameRegistersItsFieldAndTheRolloverArea) {
    RegisterGameWindowTypes(manager);
    Lua("MakeDialog{ TextEdit{ name = 'playername', w = 200, h = 30 }, RolloverWindow{ name = 'area' } }");
    TWindow* field = screen->FindChild("playername", -1);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsKindOf(TCustomTextEdit::ClassId()));
    TWindow* area = screen->FindChild("area", -1);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsKindOf(TRolloverWindow::ClassId()));
}

}  // namespace
