#pragma once
// TModalWindow: one layer of the modal stack. It stops the bubbling of input
// and messages, owns the task list and the clock that drive the timers of the
// windows inside it (the clock is shared with every task and sprite that
// follows it, and runs on once the layer is gone), remembers which of its windows holds the focus, knows
// which children cover it completely, maps hot keys to its buttons, turns
// Return and Escape into default and cancel actions, and closes the layer
// named by a close message that reaches it.
//
// TScreen is the full-screen root layer; TFrameTimer measures the time
// between updates on the clock of the layer that was on top when it was made.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TTask.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowSpider.h"

// What a modal window asks of a button for hot keys, Return and Escape. The
// button class implements it next to its window base.
class TModalButton {
public:
    // Option bits: the button answers Return, or Escape.
    static constexpr uint32_t kOptionDefault = 8;
    static constexpr uint32_t kOptionCancel = 16;

    virtual ~TModalButton() = default;
    virtual uint32_t GetButtonOptions() const = 0;
    // A hot key pressed the button; false when the press took the button
    // out of its state (out of the tree, or its layer no longer on top).
    virtual bool Press() = 0;
    // Runs the button's command; true when that took the button out of the tree.
    virtual bool DoCommand() = 0;
    // Shows or clears the keyboard's highlight (the look of the pointer over
    // it); Tab and the arrow keys move it between a layer's buttons.
    virtual void SetKeyboardHighlight(bool /*on*/) {}
    // Whether the button still shows that highlight (the pointer may have
    // taken it away since).
    virtual bool HasKeyboardHighlight() const { return false; }
};

class TModalWindow : public TWindow {
public:
    static TClassId ClassId();

    TModalWindow();
    ~TModalWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Starts the layer's clock.
    bool OnAttach() override;
    // A modal window always grows to hold its children.
    void PostCreate(TWindowStyle* style) override;
    // Takes close messages and pops the layer they name.
    bool OnMessage(TMessage* message) override;
    // Return and Escape. Return presses the highlighted button when the
    // keyboard highlights one, else the default button.
    bool OnChar(uint8_t character) override;
    // A held Return or Escape presses nothing again: the key is taken and
    // ignored. Other characters go to OnChar.
    bool OnRepeatedChar(uint8_t character) override;
    // Hot keys (a held hot key pressed its button once: its repeats are
    // taken and ignored); then Tab and the arrow keys move the keyboard
    // highlight through the layer's shown buttons (Shift+Tab, Up and Left
    // backwards).
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    // The button the keyboard highlights, or null.
    TModalButton* GetKeyboardButton();
    // Passes the focus on to the layer's focus window.
    void OnSetFocus(TWindow* previous) override;
    // An empty button name removes the key.
    virtual void RegisterHotkey(TString key, TString buttonName);

    // The key text in its normal form: "A", "ctrl-X", "shift-ctrl-S", "@O", "F1".
    static TString NormaliseHotkey(TString key);
    TString GetHotkey(TString key) const;

    // Tasks of the layer (window timers and others); the list owns them.
    void AddTask(TTask* task);
    void RunTasks(int pass);
    void DeleteTasks();
    TTaskList* GetTaskList() const { return mTasks; }
    TClock* GetClock() { return mClock.get(); }
    // The clock for a task or sprite that may outlive the layer.
    const std::shared_ptr<TClock>& ShareClock() const { return mClock; }

    TWindow* GetFocusWindow() const { return mFocusWindow; }
    void SetFocusWindow(TWindow* window);

    // Records whether the window covers this modal window; this window
    // carries 0x800 while any window does.
    void SetFullSizeChild(TWindow* window, bool fullSize);
    // Forgets every full-size window in the subtree of `root`.
    void ForgetFullSizeIn(TWindow* root);
    bool IsFullSizeChild(TWindow* window) const { return mFullSizeChildren.count(window) != 0; }

private:
    void PressHotkey(const TString& buttonName);
    // Moves the keyboard highlight by one shown button (wrapping).
    void MoveKeyboardHighlight(int step);

    TTaskList* mTasks;
    TWindow* mFocusWindow = nullptr;
    std::set<TWindow*> mFullSizeChildren;
    std::shared_ptr<TClock> mClock = std::make_shared<TClock>();
    std::map<TString, TString> mHotkeys;
    // Checked against the shown buttons before use: it may have gone.
    TWindow* mKeyboardButton = nullptr;
};

// The root layer: full screen, named "_screen_". Whenever it is drawn (no
// layer above covers the screen) it fills the screen with its colour before
// its children draw.
class TScreen : public TModalWindow {
public:
    static TClassId ClassId();

    TScreen();
    ~TScreen() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void Draw() override;

    void SetColor(float red, float green, float blue, float alpha);

    float mColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Finds a modal window's default and cancel buttons among the shown windows
// of its subtree; a later match replaces an earlier one.
class FindDefault : public TWindowSpider {
public:
    bool Visit(TWindow* window) override;

    TModalButton* mDefault = nullptr;
    TModalButton* mCancel = nullptr;
};

// The shown buttons of a modal window's subtree in tree order (the order the
// keyboard highlight follows); nested modal layers are not entered.
class FindShownButtons : public TWindowSpider {
public:
    bool Visit(TWindow* window) override;

    std::vector<TWindow*> mButtons;
};

// Time between updates on the clock of the top layer at construction, so
// that it stands still while another layer covers that one.
class TFrameTimer {
public:
    TFrameTimer();

    // The last time becomes the clock's time.
    void Reset();
    // Adds the scaled time since the last tick or reset.
    void Tick();

    std::shared_ptr<TClock> mClock;
    uint32_t mLastTime = 0;
    uint32_t mTotal = 0;
    uint32_t mLastDelta = 0;
    float mScale = 1.0f;

private:
    uint32_t Now() const;
};
