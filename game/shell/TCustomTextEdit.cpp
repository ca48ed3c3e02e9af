/*
 * Extends the toolkit text field. Init reads two keys and then runs the base init. The event hooks
 * empty a pending initial text at the first click or edit, and inserts play a randomly numbered
 * typing sound from the asset map filled at construction. The text and key handlers compare the
 * text before and after the base handler, so only a real change refreshes the enable window.
 */
#include "game/shell/TCustomTextEdit.h"

#include <cstdio>

#include "engine/media/TSound.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

namespace {

// OnEditAction builds these same names from a number 1 to 4, and PlayTypingSound plays only names
// the map holds.
const char* const kTypingSounds[] = {
    "audio/sfx/sfx_typing_01.ogg?group=1000",
    "audio/sfx/sfx_typing_02.ogg?group=1000",
    "audio/sfx/sfx_typing_03.ogg?group=1000",
    "audio/sfx/sfx_typing_04.ogg?group=1000",
    nullptr,
};

}  // namespace

void* TCustomTextEdit::Create() { return static_cast<void*>(static_cast<TWindow*>(new TCustomTextEdit)); }

TClassId TCustomTextEdit::ClassId() { return reinterpret_cast<TClassId>(&TCustomTextEdit::Create); }

TCustomTextEdit::TCustomTextEdit() { mSounds.AddAssets(kTypingSounds); }

TCustomTextEdit::~TCustomTextEdit() = default;

const char* TCustomTextEdit::GetClassName() const { return "TCustomTextEdit"; }

bool TCustomTextEdit::IsKindOf(TClassId id) const { return id == ClassId() || TTextEdit::IsKindOf(id); }

void TCustomTextEdit::Init(TWindowStyle* style) {
    mClearPending = style->GetBool("clearinitial", false);
    mEnableWindow = style->GetString("enablewindow", "");
    TTextEdit::Init(style);
}

bool TCustomTextEdit::OnMouseUp(TPoint point) {
    // Only the first click is consumed; after it, clicks go to the base handler as usual.
    if (!mClearPending) return TTextEdit::OnMouseUp(point);
    mClearPending = false;
    SetText("");
    // The field is now empty, so a change of 0 hides the enable window.
    UpdateEnableWindow(0);
    return true;
}

bool TCustomTextEdit::OnEditAction(int kind, uint32_t code) {
    // An edit on a pending field empties it first, so typed text replaces the initial text instead
    // of joining it.
    if (mClearPending) {
        mClearPending = false;
        SetText("");
    }
    // A refused action plays no sound and returns false.
    if (!TTextEdit::OnEditAction(kind, code)) return false;
    if (kind == kEditInsert) {
        // With NextReal in [0, 1), times 4 plus 1 gives 1 to 4; for example, 0.6 gives 3 and so
        // sfx_typing_03.
        const int n = static_cast<int>(mRandom.NextReal() * 4.0) + 1;
        char name[64];
        std::snprintf(name, sizeof name, "audio/sfx/sfx_typing_%02d.ogg?group=1000", n);
        PlayTypingSound(name);
    }
    return true;
}

void TCustomTextEdit::PlayTypingSound(TString name) {
    // The instance handle is let go at once: the sound plays to its end.
    if (std::shared_ptr<TSound> sound = mSounds.GetSound<TSound>(name)) sound->Play(false);
}

bool TCustomTextEdit::OnText(TString text) {
    const TString before = GetText();
    const bool handled = TTextEdit::OnText(text);
    if (GetText() != before) UpdateEnableWindow(0);
    return handled;
}

bool TCustomTextEdit::OnKeyDown(uint8_t key, uint32_t modifiers) {
    const TString before = GetText();
    const bool handled = TTextEdit::OnKeyDown(key, modifiers);
    if (GetText() != before) UpdateEnableWindow(0);
    return handled;
}

void TCustomTextEdit::UpdateEnableWindow(int change) {
    if (mEnableWindow.Length() == 0) return;
    TModalWindow* modal = GetModalParent();
    if (!modal) return;
    TWindow* target = modal->FindChild(mEnableWindow, -1);
    if (!target) return;
    // For example, an empty text with a change of 1 shows the window, and a one-byte text with a
    // change of -1 hides it.
    SetWindowShown(target, GetText().Length() + change > 0);
    // The screen is invalidated so the shown or hidden window is redrawn.
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}
