/*
 * Implements the editable field on top of TText. The field keeps its own value and a byte caret
 * (mValue, mCaret), and Refresh rebuilds the shown markup from them: escaped, starred for
 * passwords, and with a blinking <cursor> tag when focused. The result goes to TText::SetText.
 * Typing arrives through OnText and OnKeyDown, which step over whole UTF-8 sequences and ask
 * CheckInsert and OnEditAction whether an insert, move, paste, tab or return is allowed, and they
 * post kTextEditChanged after a change. Fields under one modal window share a vector, built by
 * JoinGroup with TextSpider, that Tab walks to move focus.
 */
#include "engine/ui/TTextEdit.h"

#include <algorithm>
#include <string>

#include "engine/foundation/TPlatform.h"
#include "engine/media/TVecFont.h"
#include "engine/ui/TFontCache.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowSpider.h"
#include "engine/ui/TWindowStyle.h"

namespace {

// The caret shows in the second half of each period of mCaretClock. At time 1300, 1300 % 800 = 500
// > 400, so it is visible; at time 1000 the remainder is 200, so it is hidden.
constexpr uint32_t kBlinkPeriod = 800;
// The period JoinGroup passes to StartTimer.
constexpr uint32_t kRefreshPeriod = 200;

// Length of the character at p, never past end; a broken sequence is one byte.
int32_t CharLength(const char* p, const char* end) {
    // A lead byte below 0xC0 (ASCII or a stray continuation byte) means 1 byte, below 0xE0 two,
    // below 0xF0 three, and otherwise four. For example, C3 A9 ("é") is 2.
    const auto c = static_cast<unsigned char>(*p);
    int32_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence that would run past end, or whose later bytes are not 10xxxxxx, counts as one
    // byte, so scans always advance and stay within end.
    if (n > end - p) return 1;
    for (int32_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
    return n;
}

// Counts characters the way CharLength splits them, so each broken byte counts as one character.
int32_t CountChars(TString text) {
    const char* p = text.CStr();
    const char* end = p + text.Length();
    int32_t count = 0;
    for (; p < end; p += CharLength(p, end)) ++count;
    return count;
}

// The first `count` characters of the text.
TString FirstChars(TString text, int32_t count) {
    const char* s = text.CStr();
    const char* end = s + text.Length();
    const char* p = s;
    // Stops early if the text has fewer characters. The result is a byte prefix that ends on a
    // character boundary.
    for (int32_t i = 0; i < count && p < end; ++i) p += CharLength(p, end);
    return text.Substring(0, int(p - s));
}

}  // namespace

// Finds the group of the other edit fields of a modal window for the field
// that joins, walking the whole subtree.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* field) : mField(field) {}
    // If another field has a group that lacks this field, this field joins that group and false is
    // returned. An edit field with no group, or whose group already holds this field, returns
    // true, and its children are not searched.
    bool Visit(TWindow* window) override {
        if (window != mField && window->IsKindOf(TTextEdit::ClassId())) {
            auto* other = static_cast<TTextEdit*>(window);
            if (other->mGroup &&
                std::find(other->mGroup->begin(), other->mGroup->end(), mField) == other->mGroup->end()) {
                other->mGroup->push_back(mField);
                mField->mGroup = other->mGroup;
                return false;
            }
            return true;
        }
        // For any other window, its children are searched with the same spider, and false is
        // returned once the field has a group.
        window->VisitChildren(this);
        return !mField->mGroup;
    }

private:
    TTextEdit* mField;
};

void* TTextEdit::Create() { return new TTextEdit(); }

TClassId TTextEdit::ClassId() { return reinterpret_cast<TClassId>(&TTextEdit::Create); }

TTextEdit::TTextEdit() {
    // The blink phase counts from construction.
    mCaretClock.Reset();
    mCaretClock.Start();
    mFlags |= kWindowTakesFocus;
}

TTextEdit::~TTextEdit() {
    // Removes this field from the shared group, so the other fields' Tab search no longer finds
    // it. The vector lives on while any field still holds it.
    if (mGroup) mGroup->erase(std::remove(mGroup->begin(), mGroup->end(), this), mGroup->end());
    mGroup.reset();
    StopTimer();
}

const char* TTextEdit::GetClassName() const { return "TTextEdit"; }

bool TTextEdit::IsKindOf(TClassId id) const { return id == ClassId() || TText::IsKindOf(id); }

bool TTextEdit::OnAttach() {
    // JoinGroup also runs from Init, Draw and OnKeyDown, which covers a field that gets its modal
    // parent only later. Once the field has a group, each call returns at once.
    JoinGroup();
    return true;
}

void TTextEdit::Init(TWindowStyle* style) {
    JoinGroup();
    const bool password = style->GetBool("password", false);
    const int32_t length = style->GetInt("length", 10);
    const TString ignore = style->GetString("ignore", TString());
    mUtf8 = style->GetBool("utf8", false);
    TWindowManager* manager = TWindowManager::Get();
    // Label translation is off during TText::Init and is then set back to the value
    // SetTranslateLabels returned. TText::Init ends in the virtual SetText, so the literal label
    // becomes the field's starting value, with the caret at its end.
    const bool translate = manager && manager->SetTranslateLabels(false);
    // "password" can only switch password mode on; a false key leaves the current setting.
    if (password) mPassword = true;
    TText::Init(style);
    if (manager) manager->SetTranslateLabels(translate);
    // The limit and the ignore list are set after TText::Init, so the initial label is not checked
    // against them.
    mMaxLength = length;
    mIgnore = ignore;
}

void TTextEdit::Draw() {
    JoinGroup();
    TText::Draw();
}

bool TTextEdit::Update() {
    Refresh();
    return true;
}

void TTextEdit::JoinGroup() {
    if (mGroup) return;
    TModalWindow* modal = GetModalParent();
    if (!modal) return;
    StartTimer(kRefreshPeriod, true, true, false);
    TextSpider spider(this);
    modal->VisitChildren(&spider);
    // If no other field had a group, this field starts a group holding only itself.
    if (!mGroup) mGroup = std::make_shared<std::vector<TTextEdit*>>(1, this);
}

void TTextEdit::Refresh() {
    // One star per byte, so that the caret's byte index stays in place.
    const std::string stars(size_t(mPassword ? mValue.Length() : 0), '*');
    const TString shown = mPassword ? TString(stars.c_str(), int(stars.size())) : mValue;
    // Stars have the same byte length as the value, so cutting them at mCaret is valid.
    TString display = EscapeMarkup(shown);
    TWindowManager* manager = TWindowManager::Get();
    if (manager && manager->GetFocus() == this) {
        const bool visible = mCaretClock.GetTime() % kBlinkPeriod > kBlinkPeriod / 2;
        // Invalidates only when the blink state flips.
        if (visible != mCaretShown) {
            mCaretShown = visible;
            manager->Invalidate();
        }
        // The caret goes in as a <cursor> tag between the separately escaped halves, at byte index
        // mCaret.
        if (visible)
            display = EscapeMarkup(shown.Substring(0, mCaret)) + "<cursor>" + EscapeMarkup(shown.Substring(mCaret));
    } else {
        // An unfocused field never shows the caret.
        mCaretShown = false;
    }
    // TText::SetText returns at once for unchanged markup, so a Refresh that changes nothing does
    // no relayout.
    TText::SetText(display);
}

void TTextEdit::SetText(TString text) {
    mValue = text;
    // The caret is a byte index, here just past the last byte.
    mCaret = text.Length();
    Refresh();
}

TString TTextEdit::GetText() const { return mValue; }

void TTextEdit::SetPassword(bool password) {
    mPassword = password;
    Refresh();
}

bool TTextEdit::OnEditAction(int kind, uint32_t code) {
    switch (kind) {
        case kEditInsert:
            // Outside UTF-8 mode the limit is in bytes: with mMaxLength 10, an insert at length 8
            // passes (9 < 10) but at length 9 is refused, so the value holds at most 9 bytes. In
            // UTF-8 mode, CheckInsert counts characters instead.
            if (mUtf8 || mValue.Length() + 1 < mMaxLength) return true;
            // The refusal is reported through this same method with kEditRefused, which falls to
            // the default case and returns false.
            OnEditAction(kEditRefused, code);
            return false;
        case kEditMove:
        case kEditPaste:
            return true;
        // Refused, tab, return and any other kinds get false, so OnText takes its own path for Tab
        // and ignores Return.
        default:
            return false;
    }
}

bool TTextEdit::CanDraw(uint32_t codePoint) const {
    // With no layout or no loaded font, any code point is allowed. Otherwise the layout's font or
    // the fallback font must have a glyph for it.
    TVecFont* font = mLayout ? GetFont(mLayout->GetFontName()) : nullptr;
    if (!font || font->FindGlyph(codePoint) >= 0) return true;
    TVecFont* fallback = GetFont("fonts/default.mvec");
    return fallback && fallback->FindGlyph(codePoint) >= 0;
}

bool TTextEdit::CheckInsert(int kind, uint32_t codePoint) {
    // An insert is refused when a UTF-8 field already holds mMaxLength characters or when no font
    // can draw the code point.
    if (kind == kEditInsert && ((mUtf8 && CountChars(mValue) >= mMaxLength) || !CanDraw(codePoint))) {
        if (codePoint < 0x80) {
            // OnEditAction only ever sees ASCII codes. A non-ASCII refusal goes through the
            // recursive call, which reports ' ', so 'é' (0xE9) is reported as a refused space.
            OnEditAction(kEditRefused, codePoint);
        } else {
            CheckInsert(kEditRefused, codePoint);
        }
        return false;
    }
    return OnEditAction(kind, codePoint < 0x80 ? codePoint : uint32_t(' '));
}

int32_t TTextEdit::PreviousLength() const {
    const char* s = mValue.CStr();
    // Scans from the start to the caret and returns the length of the last character, or 0 at
    // caret 0. Because CharLength is bounded by the caret, a sequence split by the caret is
    // stepped back one byte at a time.
    const char* caret = s + mCaret;
    const char* p = s;
    int32_t last = 0;
    while (p < caret) {
        last = CharLength(p, caret);
        p += last;
    }
    return last;
}

int32_t TTextEdit::NextLength() const {
    const char* s = mValue.CStr();
    // Returns 0 when the caret is at the end.
    return mCaret < mValue.Length() ? CharLength(s + mCaret, s + mValue.Length()) : 0;
}

void TTextEdit::PostChanged() {
    // The message carries this field's window name.
    if (TWindowManager* manager = TWindowManager::Get())
        manager->PostMessage(new TMessage(kTextEditChanged, GetName(), nullptr));
}

bool TTextEdit::OnChar(uint8_t character) {
    const char c = char(character);
    // A single byte goes through the same path as multi-byte text.
    return OnText(TString(&c, 1));
}

bool TTextEdit::OnText(TString text) {
    if (text.Length() == 0) return false;
    const auto first = static_cast<unsigned char>(text[0]);
    bool handled = false;
    // 8 is backspace. At caret 0 it is a refusal. Otherwise, if the hook allows a move, the
    // character before the caret is removed and the caret moves back over its bytes.
    if (first == 8) {
        if (mCaret == 0) {
            handled = CheckInsert(kEditRefused, 8);
        } else if (OnEditAction(kEditMove, 8)) {
            const int32_t length = PreviousLength();
            mCaret -= length;
            mValue = mValue.Substring(0, mCaret) + mValue.Substring(mCaret + length);
            Refresh();
            handled = true;
        }
    } else if (first == 9) {
        // 9 is Tab. If the hook accepts kEditTab, the key is consumed; otherwise focus moves to
        // another field of the group.
        if (CheckInsert(kEditTab, 9)) {
            handled = true;
        } else {
            if (mGroup && !mGroup->empty()) {
                auto it = std::find(mGroup->begin(), mGroup->end(), this);
                const size_t count = mGroup->size();
                // A field missing from its group starts the search at index 0. For example, in a
                // group of 3 with this field at index 1, the candidates are index 2 and then index
                // 0; the first that passes TestInheritedFlag gets focus, and otherwise focus stays
                // here.
                const size_t at = it == mGroup->end() ? count - 1 : size_t(it - mGroup->begin());
                TTextEdit* next = this;
                for (size_t step = 1; step < count; ++step) {
                    TTextEdit* candidate = (*mGroup)[(at + step) % count];
                    if (candidate != this && candidate->TestInheritedFlag()) {
                        next = candidate;
                        break;
                    }
                }
                if (TWindowManager* manager = TWindowManager::Get()) manager->SetFocus(next);
            }
            // Returns false even after focus has moved.
            return false;
        }
    } else if (first == 13) {
        // 13 is Return, handled only when the hook accepts kEditReturn.
        handled = CheckInsert(kEditReturn, 13);
    } else if (first < 32) {
        // Other control bytes are never inserted.
        return false;
    } else if (first >= 0x80 && !mPassword && !mUtf8) {
        // Bytes of 0x80 and above pass only in password or UTF-8 mode.
        return false;
    } else if (mIgnore.Length() > 0 && mIgnore.Find(text) >= 0) {
        // A character found in the "ignore" string is swallowed. It counts as handled, so
        // kTextEditChanged is posted although the value stays the same.
        handled = true;
    } else {
        // Inserts at the caret only the first character of text, then moves the caret past its
        // bytes.
        const uint32_t codePoint = Utf8ToCodePoint(text.CStr());
        if (CheckInsert(kEditInsert, codePoint)) {
            const int32_t length = CharLength(text.CStr(), text.CStr() + text.Length());
            mValue = mValue.Substring(0, mCaret) + text.Substring(0, length) + mValue.Substring(mCaret);
            mCaret += length;
            Refresh();
            handled = true;
        }
    }
    // Every handled case posts, including an accepted Tab or Return.
    if (handled) PostChanged();
    return handled;
}

// True for ASCII text that contains no NUL byte.
bool TTextEdit::IsPlainText(TString text) {
    for (int i = 0; i < text.Length(); ++i) {
        const auto c = static_cast<unsigned char>(text[unsigned(i)]);
        if (c == 0 || c >= 0x80) return false;
    }
    return true;
}

bool TTextEdit::Paste() {
    // The hook is asked with kEditPaste first, and its default answer allows the paste.
    if (!CheckInsert(kEditPaste, 0)) return false;
    TPlatform* platform = TPlatform::Get();
    const TString clipboard = platform ? platform->GetClipboardText() : TString();
    // A non-UTF-8 field refuses the whole clipboard if it holds any non-ASCII byte.
    if (clipboard.Length() == 0 || (!mUtf8 && !IsPlainText(clipboard))) return false;
    // Keep what typing would have let through: no control characters, no
    // ignored ones, no characters without a glyph, and the same limit.
    TString text;
    const char* p = clipboard.CStr();
    const char* end = p + clipboard.Length();
    while (p < end) {
        const int32_t length = CharLength(p, end);
        const TString character(p, length);
        p += length;
        if (static_cast<unsigned char>(character[0]) < 32) continue;
        if (mIgnore.Length() > 0 && mIgnore.Find(character) >= 0) continue;
        const uint32_t codePoint = Utf8ToCodePoint(character.CStr());
        // Code point 0 is dropped together with any character no font can draw.
        if (codePoint == 0 || !CanDraw(codePoint)) continue;
        text += character;
    }
    // The result is cut to the same limit typing keeps: mMaxLength characters in UTF-8 mode,
    // otherwise mMaxLength - 1 bytes (9 for 10), and never fewer than 0.
    text =
        mUtf8 ? FirstChars(text, mMaxLength) : text.Substring(0, std::max(0, std::min(text.Length(), mMaxLength - 1)));
    // A paste replaces the whole value rather than inserting at the caret, and SetText puts the
    // caret at its end.
    SetText(TString());
    if (text.Length() > 0) {
        // Runs the insert check once, as typing a space would. Its answer does not stop the paste.
        CheckInsert(kEditInsert, ' ');
        SetText(text);
    }
    return true;
}

bool TTextEdit::OnKeyDown(uint8_t key, uint32_t modifiers) {
    JoinGroup();
    // The key is compared as a signed byte, so keys 0x80 and above are negative and never meet the
    // 0x5B test below.
    const auto code = static_cast<int8_t>(key);
    if (code == kKeyLeft) {
        // At either end of the text a move is refused but the key is still consumed. A move the
        // hook refuses falls through to the final return.
        if (mCaret == 0) {
            OnEditAction(kEditRefused, key);
            return true;
        }
        if (OnEditAction(kEditMove, key)) {
            mCaret -= PreviousLength();
            Refresh();
            return true;
        }
    } else if (code == kKeyRight) {
        // The caret cannot move past the last byte.
        if (mCaret >= mValue.Length()) {
            OnEditAction(kEditRefused, key);
            return true;
        }
        if (OnEditAction(kEditMove, key)) {
            mCaret += NextLength();
            Refresh();
            return true;
        }
    } else if (code == kKeyDelete) {
        // Delete removes the character after the caret without asking the hook, and the caret
        // stays where it is.
        if (mCaret < mValue.Length()) {
            mValue = mValue.Substring(0, mCaret) + mValue.Substring(mCaret + NextLength());
            Refresh();
            PostChanged();
        } else {
            OnEditAction(kEditRefused, key);
        }
        return true;
    } else if (code >= 0x5B) {
        // Keys 0x5B and above are not handled here.
        return false;
    } else if ((key == 0x56 && (modifiers & kModCtrl)) || code == kKeyInsert) {
        // Ctrl with key 0x56, or the Insert key, pastes. A failed paste falls through to the final
        // return.
        if (Paste()) {
            PostChanged();
            return true;
        }
    }
    // Other keys are consumed unless Ctrl, Alt or the extended modifier is held.
    return (modifiers & (kModCtrl | kModAlt | kModExtended)) == 0;
}
