#pragma once
// TTextEdit: a one-line text entry field (window type "TextEdit") for player
// names and similar entries. It is a TText whose markup is rebuilt from the
// value being typed, with a blinking caret. It limits the length, can show
// its value as stars, refuses characters its font cannot draw, pastes from
// the clipboard and passes the focus on Tab to the next field of its modal
// window. Typed text is escaped before it is laid out, so it always shows
// as typed. Every accepted keystroke posts a kTextEditChanged message named
// after the field.
//
// Subclasses veto or accompany edits through OnEditAction and CheckInsert;
// the kinds are the TTextEdit::kEdit* values below.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/ui/TText.h"

class TTextEdit : public TText {
public:
    // Edit action kinds.
    static constexpr int kEditInsert = 0;   // a character is inserted
    static constexpr int kEditMove = 1;     // delete backward or move the caret
    static constexpr int kEditReturn = 2;   // Return typed
    static constexpr int kEditTab = 3;      // Tab typed
    static constexpr int kEditPaste = 4;    // paste
    static constexpr int kEditRefused = 5;  // an action was refused (a notification)

    // The factory of the window type "TextEdit"; also the class id.
    static void* Create();
    static TClassId ClassId();

    TTextEdit();
    ~TTextEdit() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Joins the group of its modal window.
    bool OnAttach() override;
    // Keys "password", "length" (10), "ignore" and "utf8", then the text
    // window's keys; the "label" is the initial value, never translated.
    void Init(TWindowStyle* style) override;
    void Draw() override;
    // The caret's blink, every 200 ms.
    bool Update() override;
    bool OnChar(uint8_t character) override;
    bool OnText(TString text) override;
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    void SetText(TString text) override;
    TString GetText() const override;

    // The veto point: the base allows an insertion while the value stays
    // below the length limit (always with "utf8"), moves and pastes.
    virtual bool OnEditAction(int kind, uint32_t code);
    // An insertion is refused when the limit in characters is reached
    // ("utf8") or no font can draw the character.
    virtual bool CheckInsert(int kind, uint32_t codePoint);

    void SetPassword(bool password);
    void SetUtf8(bool utf8) { mUtf8 = utf8; }
    void SetIgnore(TString ignore) { mIgnore = ignore; }
    void SetMaxLength(int32_t length) { mMaxLength = length; }
    int32_t GetMaxLength() const { return mMaxLength; }
    int32_t GetCaret() const { return mCaret; }
    bool IsCaretShown() const { return mCaretShown; }
    const std::vector<TTextEdit*>* GetGroup() const { return mGroup.get(); }

    // Rebuilds the display from the value, the caret and the focus.
    void Refresh();
    // Joins the edit fields of the modal window (once).
    void JoinGroup();

    // Whether a pasted text may go into a field that counts bytes: no byte
    // 0, no byte of 0x80 and above (no lead byte, no lone continuation byte).
    static bool IsPlainText(TString text);

private:
    friend class TextSpider;

    bool CanDraw(uint32_t codePoint) const;
    // Byte length of the character before the caret, and at it.
    int32_t PreviousLength() const;
    int32_t NextLength() const;
    bool Paste();
    void PostChanged();

    int32_t mMaxLength = 10;
    std::shared_ptr<std::vector<TTextEdit*>> mGroup;
    TString mValue;
    int32_t mCaret = 0;
    bool mUtf8 = false;
    bool mPassword = false;
    bool mCaretShown = false;
    TString mIgnore;
    TClock mCaretClock;
};
