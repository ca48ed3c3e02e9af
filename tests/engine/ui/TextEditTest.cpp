// The text entry field: typing limits, password display, editing keys at
// the ends, Tab groups, ignored characters, paste filtering, characters
// without a glyph and the caret's blink.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/TTextEdit.h"
#include "engine/ui/TTextLayout.h"
#include "tests/engine/ui/TextWindowFixture.h"

namespace {

using Strings = std::vector<std::string>;

// A field that records the edit actions offered to it.
class Field : public TTextEdit {
public:
    // Records the kind before handing the action on to TTextEdit, so the field behaves as the base
    // class does while tests read what it was offered.
    bool OnEditAction(int kind, uint32_t code) override {
        kinds.push_back(kind);
        return TTextEdit::OnEditAction(kind, code);
    }
    // Counts every refusal since the field was made, so the counts checked below are running
    // totals, not per keystroke.
    int Refusals() const { return int(std::count(kinds.begin(), kinds.end(), kEditRefused)); }
    std::vector<int> kinds;
};

class TextEdit : public uitest::TextWindowFixture<Field> {
protected:
    // A field 300 x 40 with the keys.
    Field* Make(const std::string& keys, TWindow* parent = nullptr) {
        return TextWindowFixture::Make("w = 300, h = 40, " + keys, parent);
    }

    void Type(TTextEdit* field, const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            // Sends one character at a time: a byte plus the continuation bytes (10xxxxxx) after
            // it. So "a\xC3\xA9" goes out as "a" and then the two-byte "\xC3\xA9", and a stray
            // continuation byte travels with any continuation bytes that follow it.
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            field->OnText(TString(text.c_str() + i, int(n)));
            i += n;
        }
    }

    void Paste(TTextEdit* field, const char* clipboard) {
        ASSERT_TRUE(platform->SetClipboardText(clipboard));
        field->OnKeyDown(0x56, kModCtrl);
    }

    // Value is the stored text, and Shown is what the layout was given. The two differ by escapes,
    // stars or a cursor tag, as the tests below show.
    static std::string Value(TTextEdit* field) { return field->GetText().CStr(); }
    static std::string Shown(TTextEdit* field) { return field->GetLayout()->GetText().CStr(); }
};

TEST_F(TextEdit, TypingStopsAtTheLengthLimit) {
    struct {
        const char* keys;
        std::string typed;
        std::string value;
        // The refusals are the characters past the limit: j and k in the first case, the second é
        // and z in the second. The non-utf8 é of the third case is dropped without a refusal.
        int refusals;
    } cases[] = {
        {"length = 10", "abcdefghijk", "abcdefghi", 2},
        {"length = 10, utf8 = true",
         "\xC3\xA9"
         "bcdefghij"
         "\xC3\xA9"
         "z",
         "\xC3\xA9"
         "bcdefghij",
         2},
        {"length = 3", "ab\xC3\xA9", "ab", 0},  // non-ASCII needs utf8 or password
        {"", "0123456789", "012345678", 1},     // the default limit is 10
    };
    for (const auto& c : cases) {
        Field* field = Make(c.keys);
        Type(field, c.typed);
        EXPECT_EQ(Value(field), c.value) << c.keys;
        EXPECT_EQ(field->Refusals(), c.refusals) << c.keys;
    }
}

TEST_F(TextEdit, TypedMarkupShowsAsTyped) {
    Field* field = Make("length = 40");
    Type(field, "<b>x\\");
    EXPECT_EQ(Value(field), "<b>x\\");
    // Each '<' and '\' of the value gains a backslash in the layout, so the tag stays text: there
    // is one run, and it is not bold.
    EXPECT_EQ(Shown(field), "\\<b>x\\\\");
    const auto& runs = field->GetLayout()->GetLines()[0]->runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].bold);

    // The label is the initial value, untranslated and escaped the same way.
    manager->SetTranslateLabels(true);
    // Labels are set to be translated, yet the value keeps the label's text and its '<' exactly.
    Field* labelled = Make("label = 'SOME_LABEL<'");
    EXPECT_EQ(Value(labelled), "SOME_LABEL<");
    EXPECT_TRUE(manager->GetTranslateLabels());
}

TEST_F(TextEdit, PasswordShowsOneStarPerByte) {
    Field* field = Make("password = true");
    Type(field, "a\xC3\xA9");
    EXPECT_EQ(Value(field), "a\xC3\xA9");
    EXPECT_EQ(Shown(field), "***");
    field->OnKeyDown(uint8_t(kKeyLeft), 0);
    // The caret counts bytes: from 3 it moves back over the whole character to 1, and Delete then
    // takes both bytes.
    EXPECT_EQ(field->GetCaret(), 1);  // over both bytes of the character
    field->OnKeyDown(uint8_t(kKeyDelete), 0);
    EXPECT_EQ(Value(field), "a");
}

TEST_F(TextEdit, EditingKeysAtTheEnds) {
    Field* field = Make("utf8 = true");
    Type(field, "x\xC3\xA9y");
    field->OnKeyDown(uint8_t(kKeyDelete), 0);  // at the end
    EXPECT_EQ(field->Refusals(), 1);
    field->OnKeyDown(uint8_t(kKeyRight), 0);
    EXPECT_EQ(field->Refusals(), 2);
    // The value is four bytes, and the three Left presses go 4, 3, 1, 0, crossing é's two bytes in
    // one press.
    for (int i = 0; i < 3; ++i) field->OnKeyDown(uint8_t(kKeyLeft), 0);
    EXPECT_EQ(field->GetCaret(), 0);
    field->OnText("\b");  // Backspace at the start
    field->OnKeyDown(uint8_t(kKeyLeft), 0);
    // Delete and Right at the end, then Backspace and Left at the start, make four refusals and
    // leave the value as typed.
    EXPECT_EQ(field->Refusals(), 4);
    EXPECT_EQ(Value(field), "x\xC3\xA9y");

    field->OnKeyDown(uint8_t(kKeyRight), 0);
    // Right from 0 puts the caret at 1, before é, so Delete removes both of its bytes.
    field->OnKeyDown(uint8_t(kKeyDelete), 0);  // the whole two-byte character
    EXPECT_EQ(Value(field), "xy");
    field->OnText("\b");
    EXPECT_EQ(Value(field), "y");
    EXPECT_EQ(field->GetCaret(), 0);

    // Function keys go to the parent; plain keys are taken.
    EXPECT_FALSE(field->OnKeyDown(0x70, 0));
    // Without modifiers a plain key is handled; with Ctrl the same key is returned to the caller.
    EXPECT_TRUE(field->OnKeyDown(0x41, 0));
    EXPECT_FALSE(field->OnKeyDown(0x41, kModCtrl));
}

TEST_F(TextEdit, TabMovesToTheNextShownFieldOfTheModalWindow) {
    Field* a = Make("name = 'a'");
    auto* panel = new TWindow;
    layer->AddChild(panel, true);
    Field* b = Make("name = 'b'", panel);
    Field* c = Make("name = 'c'");
    ASSERT_EQ(a->GetGroup(), c->GetGroup());
    ASSERT_EQ(a->GetGroup(), b->GetGroup());
    // b was made inside a child window, yet it joins the group that a and c share, in the order
    // the fields were made.
    EXPECT_EQ(*a->GetGroup(), (std::vector<TTextEdit*>{a, b, c}));

    // With b hidden, Tab from a skips it to c, and Tab from c wraps round to a.
    b->SetFlags(b->GetFlags() & ~kWindowShown);
    manager->SetFocus(a);
    EXPECT_FALSE(a->OnText("\t"));
    EXPECT_EQ(manager->GetFocus(), c);
    c->OnText("\t");
    EXPECT_EQ(manager->GetFocus(), a);
    EXPECT_TRUE(Queued().empty());

    // A field of another modal window is in another group; a deleted field
    // leaves its group.
    auto* other = new TModalWindow;
    screen->AddChild(other, true);
    Field* d = Make("name = 'd'", other);
    // d sits under a second modal window on the screen, so it gets a group of its own.
    EXPECT_NE(d->GetGroup(), a->GetGroup());
    layer->RemoveChild(c);
    delete c;
    EXPECT_EQ(*a->GetGroup(), (std::vector<TTextEdit*>{a, b}));
}

TEST_F(TextEdit, EveryAcceptedKeystrokePostsTheChange) {
    // The ignore list keeps '-' out of the value, yet the three keystrokes still post three
    // "7:who" messages, one per key.
    Field* field = Make("name = 'who', ignore = '-_'");
    Type(field, "a-b");
    EXPECT_EQ(Value(field), "ab");
    EXPECT_EQ(Queued(), (Strings{"7:who", "7:who", "7:who"}));
    EXPECT_FALSE(field->OnText("\r"));  // Return goes on to the default button
    EXPECT_FALSE(field->OnText("\x01"));
    EXPECT_EQ(Queued().size(), 3u);
}

TEST_F(TextEdit, PasteKeepsWhatTypingWouldAccept) {
    // A paste is filtered as typing would be: a limit of 10 keeps nine characters, newlines and
    // tabs drop out, ignored characters go, and a character without a glyph is left out. A byte
    // above 0x7F without utf8, or a lone continuation byte, refuses the whole paste, and an empty
    // clipboard changes nothing.
    struct {
        const char* keys;
        const char* clipboard;
        std::string value;
    } cases[] = {
        {"length = 10", "abcdefghijklmnop", "abcdefghi"},
        {"length = 10, utf8 = true",
         "\xC3\xA9"
         "bcdefghijklm",
         "\xC3\xA9"
         "bcdefghij"},
        {"length = 20", "one\ntwo\tthree\r\n", "onetwothree"},
        {"length = 20, ignore = 'o'", "foo bar", "f bar"},
        {"length = 20", "caf\xC3\xA9", "old"},  // bytes above 0x7F need utf8
        {"length = 20",
         "ab\x80"
         "c",
         "old"},  // a lone continuation byte
        {"length = 20, utf8 = true",
         "a\xE2\x98\x83"
         "b",
         "ab"},  // no font draws a snowman
        {"length = 20", "", "old"},
    };
    for (const auto& c : cases) {
        // Every field starts with the label 'old'. An accepted paste leaves no trace of it, so the
        // paste replaces the value, and the caret ends after the last byte.
        Field* field = Make(std::string(c.keys) + ", label = 'old'");
        Paste(field, c.clipboard);
        EXPECT_EQ(Value(field), c.value) << c.keys << " " << c.clipboard;
        EXPECT_EQ(field->GetCaret(), int(c.value.size())) << c.clipboard;
    }
}

TEST_F(TextEdit, CharactersWithoutAGlyphAreRefused) {
    Field* field = Make("utf8 = true");
    Type(field,
         "a\xE2\x98\x83"
         "b");
    EXPECT_EQ(Value(field), "ab");
    EXPECT_EQ(field->Refusals(), 1);
}

TEST_F(TextEdit, TheCaretBlinksOnlyWithTheFocus) {
    Field* field = Make("label = 'ab'");
    manager->SetFocus(field);
    // gNow is the clock the field reads on Update. At 500 the caret shows as a cursor tag after
    // the text, at 900 it is gone, and at 1300 it is back.
    uitest::gNow += 500;  // into the visible half of the blink
    field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    EXPECT_EQ(Shown(field), "ab<cursor>");
    uitest::gNow += 400;
    field->Update();
    EXPECT_EQ(Shown(field), "ab");
    uitest::gNow += 400;
    field->Update();
    EXPECT_EQ(Shown(field), "ab<cursor>");

    manager->SetFocus(nullptr);
    field->Update();
    EXPECT_FALSE(field->IsCaretShown());
    EXPECT_EQ(Shown(field), "ab");
    EXPECT_EQ(Value(field), "ab");
}

}  // namespace
