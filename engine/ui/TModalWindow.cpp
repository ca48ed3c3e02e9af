/*
 * Runs one layer of the modal stack. The constructor marks the window modal and focus-taking. The
 * destructor posts a kModalClosed message with the layer's id string and no target, deletes the
 * owned task list and starts the shared clock, so whatever still shares it keeps running. Keys go
 * first to the hot key table, keyed by normalised key text; then Tab and the arrow keys move a
 * keyboard highlight through the buttons FindShownButtons collects. OnChar turns Return and Escape
 * into the highlighted, default or cancel button's action, else into a kDefaultAction message, and
 * TFrameTimer measures scaled time on a layer's shared clock.
 */
#include "engine/ui/TModalWindow.h"

#include "engine/foundation/TLog.h"
#include "engine/media/TRenderer.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TWindowManager.h"

namespace {

// Function keys F1 to F12 arrive as the key codes 0x70 to 0x7B, which are
// also the characters "p" to "{": they are named, never taken as characters.
constexpr uint8_t kKeyF1 = 0x70;
constexpr uint8_t kKeyF12 = 0x7B;
constexpr uint8_t kKeyTab = 0x09;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool Contains(const TString& text, const char* part) { return text.Find(TString(part)) >= 0; }

// The function-key number named at the end of a lower-case key text ("f1"
// to "f12", alone or after a "-"), else 0.
int TrailingFunctionKey(const TString& text) {
    // Tries one digit, then two: for "ctrl-f12" the one-digit try finds '1' where the 'f' should
    // be, and the two-digit try finds 'f' after '-', giving 12.
    const int length = text.Length();
    for (int digits = 1; digits <= 2; ++digits) {
        const int at = length - digits - 1;
        if (at < 0 || text[unsigned(at)] != 'f') continue;
        // The 'f' must begin the text or follow a modifier's '-', so "shelf1" names no key.
        if (at > 0 && text[unsigned(at - 1)] != '-') continue;
        int number = 0;
        bool allDigits = true;
        for (int i = at + 1; i < length; ++i) {
            const char c = text[unsigned(i)];
            if (c < '0' || c > '9') allDigits = false;
            number = number * 10 + (c - '0');
        }
        // A leading zero is refused: "f01" and "f0" give 0.
        if (allDigits && number >= 1 && number <= 12 && text[unsigned(at + 1)] != '0') return number;
    }
    return 0;
}

}  // namespace

// ------------------------------------------------------------ TModalWindow

TClassId TModalWindow::ClassId() { return reinterpret_cast<TClassId>(&TModalWindow::ClassId); }

TModalWindow::TModalWindow() : mTasks(new TTaskList) { mFlags |= kWindowModal | kWindowTakesFocus; }

TModalWindow::~TModalWindow() {
    if (TWindowManager* manager = TWindowManager::Get())
        manager->PostMessage(new TMessage(kModalClosed, GetIdString(), nullptr));
    delete mTasks;
    mTasks = nullptr;
    // Nothing pauses or starts the clock any more: what still follows it
    // (a sprite made while the layer was on top) runs on.
    mClock->Start();
    mHotkeys.clear();
    mFullSizeChildren.clear();
}

const char* TModalWindow::GetClassName() const { return "TModalWindow"; }

bool TModalWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

bool TModalWindow::OnAttach() {
    mClock->Start();
    return true;
}

void TModalWindow::PostCreate(TWindowStyle* style) {
    FitToChildren();
    TWindow::PostCreate(style);
}

bool TModalWindow::OnMessage(TMessage* message) {
    // Every other type returns false and goes on; a close message is always taken, but one with an
    // empty name pops nothing.
    if (message->mType != kCloseWindow) return false;
    if (message->mName.Length() > 0) {
        if (TWindowManager* manager = TWindowManager::Get()) manager->DoPopModal(message->mName);
    }
    return true;
}

void TModalWindow::OnSetFocus(TWindow*) {
    if (mFocusWindow == nullptr) return;
    if (TWindowManager* manager = TWindowManager::Get()) manager->SetFocus(mFocusWindow);
}

void TModalWindow::SetFocusWindow(TWindow* window) {
    mFocusWindow = window;
    TWindowManager* manager = TWindowManager::Get();
    // The focus moves at once only while the layer itself holds it; otherwise the new window takes
    // it the next time OnSetFocus runs.
    if (manager != nullptr && manager->GetFocus() == this) manager->SetFocus(window);
}

// ------------------------------------------------------------ tasks

void TModalWindow::AddTask(TTask* task) { mTasks->Add(task); }

void TModalWindow::RunTasks(int pass) { mTasks->Run(pass); }

void TModalWindow::DeleteTasks() { mTasks->DeleteAll(); }

// ------------------------------------------------------------ full size

void TModalWindow::SetFullSizeChild(TWindow* window, bool fullSize) {
    if (fullSize)
        mFullSizeChildren.insert(window);
    else
        mFullSizeChildren.erase(window);
    // The flag follows whether the set is empty; the set ignores a repeated insert, so one call
    // with false undoes any number of calls with true.
    SetFlags(mFullSizeChildren.empty() ? (mFlags & ~kWindowFullSize) : (mFlags | kWindowFullSize));
}

void TModalWindow::ForgetFullSizeIn(TWindow* root) {
    bool changed = false;
    for (auto it = mFullSizeChildren.begin(); it != mFullSizeChildren.end();) {
        bool inside = false;
        for (const TWindow* w = *it; w != nullptr && !inside; w = w->GetParent()) inside = w == root;
        if (inside) {
            it = mFullSizeChildren.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // The flag is touched only when an entry went away and none is left.
    if (changed && mFullSizeChildren.empty()) SetFlags(mFlags & ~kWindowFullSize);
}

// ------------------------------------------------------------ hot keys

TString TModalWindow::NormaliseHotkey(TString key) {
    TString text = key;
    text.ToLower();
    const int length = text.Length();
    if (length == 0) return text;
    // The "@" form keeps only the last character: "@o" gives "@O". A lone "@" takes the general
    // path and stays "@".
    if (length > 1 && text[0] == '@') return TString("@") + Upper(text[unsigned(length - 1)]);

    TString result;
    // Modifiers are found anywhere in the text and written back in one order, so "Alt-Control-s"
    // gives "ctrl-alt-S".
    if (Contains(text, "shift-")) result += "shift-";
    if (Contains(text, "ctrl-") || Contains(text, "control-")) result += "ctrl-";
    if (Contains(text, "alt-")) result += "alt-";
    if (int f = TrailingFunctionKey(text)) return result + TString::Format("F%d", f);
    // Otherwise the key is the last character: "shift-a" gives "shift-A".
    return result + Upper(text[unsigned(length - 1)]);
}

void TModalWindow::RegisterHotkey(TString key, TString buttonName) {
    TString normal = NormaliseHotkey(key);
    if (buttonName.Length() == 0)
        mHotkeys.erase(normal);
    else
        mHotkeys[normal] = buttonName;
}

TString TModalWindow::GetHotkey(TString key) const {
    auto it = mHotkeys.find(NormaliseHotkey(key));
    return it != mHotkeys.end() ? it->second : TString();
}

bool TModalWindow::OnKeyDown(uint8_t key, uint32_t modifiers) {
    // Built in NormaliseHotkey's modifier order from the raw key code: key 0x72 with Shift gives
    // "shift-F3".
    TString text;
    if (modifiers & kModShift) text += "shift-";
    if (modifiers & kModCtrl) text += "ctrl-";
    if (modifiers & kModAlt) text += "alt-";
    const bool functionKey = key >= kKeyF1 && key <= kKeyF12;
    if (functionKey)
        text += TString::Format("F%d", key - kKeyF1 + 1);
    else
        text += static_cast<char>(key);

    // An entry whose button the player cannot see (hidden or disabled, itself or a window
    // around it) does not take the key: it goes on as if the entry were not there.
    auto usable = [&](const TString& entry) {
        auto found = mHotkeys.find(entry);
        if (found == mHotkeys.end()) return found;
        TWindow* button = FindChild(found->second, -1);
        // Only a TModalButton that fails TestInheritedFlag is passed over; a name that finds no
        // window, or a window of another class, still takes the key, and PressHotkey then logs it.
        const bool hidden = dynamic_cast<TModalButton*>(button) != nullptr && !button->TestInheritedFlag();
        return hidden ? mHotkeys.end() : found;
    };
    auto it = usable(NormaliseHotkey(text));
    // When there is no modified entry, a key that is not a function key falls back to its "@"
    // entry whatever the modifiers: Shift with 'O' tries "shift-O", then "@O".
    if (it == mHotkeys.end() && !functionKey) it = usable(TString("@") + static_cast<char>(key));
    if (it != mHotkeys.end()) {
        if (modifiers & kModRepeat)
            sSwallowNextChar = true;  // as after the press: the key's character is no input
        else
            PressHotkey(it->second);
        return true;
    }
    // Ctrl and Alt combinations that are not hot keys are not taken.
    if (modifiers & (kModCtrl | kModAlt)) return false;
    const auto code = static_cast<int8_t>(key);
    if (key == kKeyTab) {
        MoveKeyboardHighlight((modifiers & kModShift) ? -1 : 1);
        return true;
    }
    if (code == kKeyDown || code == kKeyRight) {
        MoveKeyboardHighlight(1);
        return true;
    }
    if (code == kKeyUp || code == kKeyLeft) {
        MoveKeyboardHighlight(-1);
        return true;
    }
    return false;
}

// The remembered pointer is only compared with the shown buttons and is used only after it is
// found among them; a miss clears it, so a hidden or deleted button is never returned.
TModalButton* TModalWindow::GetKeyboardButton() {
    if (mKeyboardButton == nullptr) return nullptr;
    FindShownButtons spider;
    VisitChildren(&spider);
    for (TWindow* window : spider.mButtons) {
        if (window == mKeyboardButton) return dynamic_cast<TModalButton*>(window);
    }
    mKeyboardButton = nullptr;  // hidden or gone
    return nullptr;
}

void TModalWindow::MoveKeyboardHighlight(int step) {
    FindShownButtons spider;
    VisitChildren(&spider);
    // Children are visited last-made first: the keyboard goes in the order
    // the layer made them (top to bottom in a script's creation table).
    std::vector<TWindow*> buttons(spider.mButtons.rbegin(), spider.mButtons.rend());
    if (buttons.empty()) return;
    const int count = static_cast<int>(buttons.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        // at stays -1 when nothing is highlighted or the remembered button is no longer shown.
        if (buttons[size_t(i)] == mKeyboardButton) at = i;
    }
    if (at >= 0) dynamic_cast<TModalButton*>(buttons[size_t(at)])->SetKeyboardHighlight(false);
    // The first press lands on the first (or, backwards, the last) button.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    mKeyboardButton = buttons[size_t(next)];
    dynamic_cast<TModalButton*>(mKeyboardButton)->SetKeyboardHighlight(true);
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

void TModalWindow::PressHotkey(const TString& buttonName) {
    TWindow* found = FindChild(buttonName, -1);
    if (auto* button = dynamic_cast<TModalButton*>(found))
        button->Press();
    else
        Log("ERROR: Hot key button not found. Button:'%s'", buttonName.CStr());
    // Set even when no button was found, so the key's character still counts as no input.
    sSwallowNextChar = true;
}

bool TModalWindow::OnRepeatedChar(uint8_t character) {
    // 13 is Return and 27 is Escape; a repeat of either is taken and does nothing, and any other
    // repeated character reaches OnChar, which returns false for it.
    if (character == 13 || character == 27) return true;
    return OnChar(character);
}

bool TModalWindow::OnChar(uint8_t character) {
    if (character != 13 && character != 27) return false;
    TWindowManager* manager = TWindowManager::Get();
    // The focus is read before any button runs, and the fallback message goes to that window.
    TWindow* focus = manager ? manager->GetFocus() : nullptr;

    if (character == 13) {
        // A button the keyboard highlights (and the pointer left so) is what
        // Return means.
        TModalButton* highlighted = GetKeyboardButton();
        if (highlighted != nullptr && highlighted->HasKeyboardHighlight()) {
            highlighted->Press();
            return true;
        }
    }

    FindDefault spider;
    VisitChildren(&spider);
    // A DoCommand that returns false (the button stayed in the tree) does not end the key: the
    // kDefaultAction message below is still sent.
    if (character == 13 && spider.mDefault != nullptr && spider.mDefault->DoCommand()) return true;
    if (character == 27 && spider.mCancel != nullptr && spider.mCancel->DoCommand()) return true;

    TWindow* target = focus != nullptr ? focus : this;
    target->SendMessage(new TMessage(kDefaultAction, TString(), nullptr));
    return true;
}

// ------------------------------------------------------------ FindDefault

bool FindDefault::Visit(TWindow* window) {
    // Only shown buttons count (TestInheritedFlag); unlike FindShownButtons, this spider does
    // enter nested modal layers.
    if (auto* button = dynamic_cast<TModalButton*>(window)) {
        const uint32_t options = button->GetButtonOptions();
        if ((options & TModalButton::kOptionDefault) && window->TestInheritedFlag()) mDefault = button;
        if ((options & TModalButton::kOptionCancel) && window->TestInheritedFlag()) mCancel = button;
        if (mDefault != nullptr && mCancel != nullptr) return false;
    }
    window->VisitChildren(this);
    return true;
}

bool FindShownButtons::Visit(TWindow* window) {
    if (window->HasFlag(kWindowModal)) return true;  // another layer's buttons
    // Buttons the player can see: shown, and of some size.
    if (dynamic_cast<TModalButton*>(window) != nullptr && window->TestInheritedFlag() && window->GetWidth() > 0 &&
        window->GetHeight() > 0)
        mButtons.push_back(window);
    window->VisitChildren(this);
    return true;
}

// ------------------------------------------------------------ TScreen

TClassId TScreen::ClassId() { return reinterpret_cast<TClassId>(&TScreen::ClassId); }

TScreen::TScreen() {
    mFlags |= kWindowFullSize;
    SetName("_screen_");
}

TScreen::~TScreen() = default;

const char* TScreen::GetClassName() const { return "TScreen"; }

bool TScreen::IsKindOf(TClassId id) const { return id == ClassId() || TModalWindow::IsKindOf(id); }

void TScreen::SetColor(float red, float green, float blue, float alpha) {
    mColor[0] = red;
    mColor[1] = green;
    mColor[2] = blue;
    mColor[3] = alpha;
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

void TScreen::Draw() {
    // The screen is drawn when no layer above covers it (on top, or under a
    // dialog): it fills every time, or a dialog's soft edges would be drawn
    // again and again over the last frame's pixels and darken.
    if (TWindowManager::Get() == nullptr) return;
    TRenderer* renderer = TRenderer::Get();
    const TRect viewport = renderer->GetViewport();
    // Fills from (0, 0) with the viewport's size: a viewport of (10, 20, 810, 620) fills (0, 0,
    // 800, 600).
    renderer->FillRect(TRect(0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top), mColor, nullptr);
}

// ------------------------------------------------------------ TFrameTimer

TFrameTimer::TFrameTimer() {
    TWindowManager* manager = TWindowManager::Get();
    TWindow* top = manager ? manager->GetTopModal() : nullptr;
    if (top != nullptr && top->IsKindOf(TModalWindow::ClassId()))
        mClock = static_cast<TModalWindow*>(top)->ShareClock();
    else
        Log("ERROR: TFrameTimer: no modal window on top; the timer follows engine time");
}

uint32_t TFrameTimer::Now() const { return mClock ? mClock->GetTime() : GetEngineTime(); }

void TFrameTimer::Reset() { mLastTime = Now(); }

void TFrameTimer::Tick() {
    const uint32_t time = Now();
    // Unsigned subtraction keeps the delta right across a wrap: from 0xFFFFFFF0 to 0x10 it is
    // 0x20. mLastTime starts at 0, so a first Tick without Reset counts all the clock's time so
    // far.
    const uint32_t delta = time - mLastTime;
    mLastTime = time;
    // Scaling truncates: a delta of 15 at scale 0.5 adds 7.
    const uint32_t scaled = static_cast<uint32_t>(static_cast<float>(delta) * mScale);
    mTotal += scaled;
    mLastDelta = scaled;
}
