#pragma once
// TCustomTextEdit: the game's text entry field (player names, score
// submission), registered under the window type "TextEdit" in place of the
// toolkit's. It plays one of four typing sounds, chosen by its own random
// generator, for every character typed; with "clearinitial" it drops its
// initial text at the first click or keystroke; with "enablewindow" it shows
// that window of its modal window while its text is not empty and hides it
// while it is. Main thread only.
#include <cstdint>

#include "engine/foundation/TAssetMap.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TString.h"
#include "engine/ui/TTextEdit.h"

class TCustomTextEdit : public TTextEdit {
public:
    // The factory of the game's "TextEdit"; also the class id.
    static void* Create();
    static TClassId ClassId();

    TCustomTextEdit();
    ~TCustomTextEdit() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Keys "clearinitial" (boolean) and "enablewindow" (window name), then
    // the text field's own.
    void Init(TWindowStyle* style) override;
    // The first click of a clear-initial field empties it and is consumed.
    bool OnMouseUp(TPoint point) override;
    // Typing and editing keys: the enable window follows the text's real
    // length after every key that changed the text (Backspace over a
    // character of several bytes and Delete included).
    bool OnText(TString text) override;
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    // Clears a pending initial text first; an allowed insertion plays a
    // typing sound.
    bool OnEditAction(int kind, uint32_t code) override;

    // Shows the enable window when the text's byte length plus the change is
    // above 0, hides it otherwise; nothing without such a window.
    void UpdateEnableWindow(int change);

    bool IsClearPending() const { return mClearPending; }

protected:
    // Plays the typing sound of that name once, when the field has it.
    virtual void PlayTypingSound(TString name);

private:
    TAssetMap mSounds;
    TRandom mRandom;
    bool mClearPending = false;
    TString mEnableWindow;
};
