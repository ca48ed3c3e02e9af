#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

class ModalWindow : public UiFixture {};

// A button as the modal window sees it.
class FakeButton : public Probe, public TModalButton {
public:
    FakeButton(std::string tag, uint32_t options = 0) : Probe(std::move(tag)), mOptions(options) {}
    uint32_t GetButtonOptions() const override { return mOptions; }
    bool Press() override {
        gTrace.push_back(mTag + ":press");
        return true;
    }
    bool DoCommand() override {
        gTrace.push_back(mTag + ":command");
        return mLeavesTree;
    }
    void SetKeyboardHighlight(bool on) override {
        mHighlight = on;
        gTrace.push_back(mTag + (on ? ":lit" : ":unlit"));
    }
    bool HasKeyboardHighlight() const override { return mHighlight; }
    uint32_t mOptions;
    bool mLeavesTree = false;
    bool mHighlight = false;
};

TEST_F(ModalWindow, HotKeyTextNormalisation) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "A"},
        {"Control-X", "ctrl-X"},
        {"ctrl-shift-s", "shift-ctrl-S"},
        {"@o", "@O"},
        {"alt-Q", "alt-Q"},
        {"F1", "F1"},
        {"shift-f12", "shift-F12"},
        {"f", "F"},
        {"f13", "3"},
    };
    for (auto [key, normal] : cases) EXPECT_STREQ(TModalWindow::NormaliseHotkey(key).CStr(), normal) << key;
}

TEST_F(ModalWindow, HotKeysPressTheirButtonsAndTellLettersFromFunctionKeys) {
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    Add<FakeButton>(modal, "pause", {0, 0, 10, 10});
    Add<FakeButton>(modal, "help", {0, 0, 10, 10});
    Add<FakeButton>(modal, "save", {0, 0, 10, 10});
    Add<FakeButton>(modal, "ctrlsave", {0, 0, 10, 10});
    modal->RegisterHotkey("p", "pause");
    modal->RegisterHotkey("F1", "help");
    modal->RegisterHotkey("@s", "save");
    modal->RegisterHotkey("ctrl-s", "ctrlsave");
    modal->RegisterHotkey("x", "missing");
    Trace();

    struct Case {
        uint8_t key;
        uint32_t modifiers;
        const char* pressed;  // null: the key is not taken
    } cases[] = {
        {0x70, 0, "help"},  // F1, the code of the letter p
        {'P', 0, "pause"},
        {0x71, 0, nullptr},                  // F2 is not the letter q either
        {'S', kModShift | kModAlt, "save"},  // "@s" takes S with any modifiers...
        {'S', kModCtrl, "ctrlsave"},         // ...unless the exact combination has its own entry
        {'X', 0, ""},                        // a missing button: logged, still taken
    };
    for (const Case& c : cases) {
        TWindow::sSwallowNextChar = false;
        EXPECT_EQ(modal->OnKeyDown(c.key, c.modifiers), c.pressed != nullptr) << int(c.key);
        if (c.pressed != nullptr && *c.pressed != 0) {
            EXPECT_EQ(Trace(), (Strings{std::string(c.pressed) + ":press"})) << int(c.key);
        } else {
            EXPECT_EQ(Trace(), Strings{}) << int(c.key);
        }
        EXPECT_EQ(TWindow::sSwallowNextChar, c.pressed != nullptr);
    }
    EXPECT_TRUE(LogHas("ERROR: Hot key button not found. Button:'missing'"));

    // Through the manager: the character that follows a hot key is swallowed.
    Send(kEventKeyDown, 0, 0, 'P');
    Send(kEventChar, 0, 0, 'p');
    EXPECT_EQ(Trace(), (Strings{"pause:press"}));
    // A hot key that brings no character (a function key) leaves nothing to swallow: the next
    // key's character arrives.
    Send(kEventKeyDown, 0, 0, 0x70);
    Send(kEventKeyDown, 0, 0, 'A');
    Send(kEventChar, 0, 0, 13);
    EXPECT_EQ(Trace(), (Strings{"help:press", "modal:msg:4:raw:A", "modal:msg:2:"}));
    modal->RegisterHotkey("P", "");
    EXPECT_STREQ(modal->GetHotkey("p").CStr(), "");
}

// A hot key belongs to a button the player can see: one hidden, in a hidden
// group or disabled does not take it, so the key goes on as any other key
// (its character reaches the focus window). A held key presses a shown
// button once.
TEST_F(ModalWindow, OnlyAShownButtonTakesItsHotKeyAndOnlyOnItsFirstPress) {
    struct Case {
        const char* name;
        const char* hide;  // "button", "group", "disabled" or "" (shown)
        uint8_t key;
        uint32_t modifiers;
        Strings trace;
    } cases[] = {
        {"shown", "", 'B', 0, {"field:key:B", "b:press"}},
        {"shown, held", "", 'B', kModRepeat, {"field:key:B"}},
        {"hidden", "button", 'B', 0, {"field:key:B", "field:msg:4:raw:B", "field:char:66"}},
        {"in a hidden group", "group", 'B', 0, {"field:key:B", "field:msg:4:raw:B", "field:char:66"}},
        {"disabled", "disabled", 'B', 0, {"field:key:B", "field:msg:4:raw:B", "field:char:66"}},
        // Its own entry's button hidden, Ctrl+C is the letter's.
        {"ctrl, its own button hidden", "button", 'C', kModCtrl, {"field:key:C", "letter:press"}},
    };
    for (const Case& c : cases) {
        auto* modal = new ModalProbe("modal");
        manager->PushModal(modal);
        Probe* group = Add(modal, "group", {0, 0, 20, 20});
        auto* button = Add<FakeButton>(group, "b", {0, 0, 10, 10});
        Add<FakeButton>(modal, "letter", {30, 0, 40, 10});
        Probe* field = Add(modal, "field", {50, 0, 60, 10});
        field->mTakesMessages = true;
        modal->SetFocusWindow(field);
        modal->RegisterHotkey("b", "b");
        modal->RegisterHotkey("ctrl-c", "b");
        modal->RegisterHotkey("@c", "letter");
        if (std::string(c.hide) == "button") SetWindowShown(button, false);
        if (std::string(c.hide) == "group") SetWindowShown(group, false);
        if (std::string(c.hide) == "disabled") Lua("EnableWindow('b', false)");
        Trace();

        // Keys carry no point that lies on a window.
        Send(kEventKeyDown, 500, 400, c.key, c.modifiers);
        Send(kEventChar, 500, 400, c.key, c.modifiers);
        EXPECT_EQ(Trace(), c.trace) << c.name;
        manager->PopModal();
        Send(kEventKeyUp, 500, 400, c.key);  // the layer goes
    }
}

TEST_F(ModalWindow, ReturnRunsTheShownDefaultButtonThenSendsTheDefaultAction) {
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    Probe* group = Add(modal, "group", {0, 0, 100, 100});
    auto* ok = Add<FakeButton>(group, "ok", {0, 0, 10, 10});
    ok->mOptions = TModalButton::kOptionDefault;
    Add<FakeButton>(modal, "cancel", {0, 0, 10, 10})->mOptions = TModalButton::kOptionCancel;
    Probe* field = Add(modal, "field", {0, 0, 10, 10});
    modal->SetFocusWindow(field);
    Trace();

    EXPECT_TRUE(modal->OnChar(13));
    EXPECT_EQ(Trace(), (Strings{"ok:command", "field:msg:2:", "modal:msg:2:", "field:msg:2:"}));

    // The default button's group hidden: only the message.
    group->SetFlags(0);
    modal->OnChar(13);
    EXPECT_EQ(Trace(), (Strings{"field:msg:2:", "modal:msg:2:", "field:msg:2:"}));

    // A command that takes its button out of the tree ends the key.
    auto* cancel = static_cast<FakeButton*>(modal->FindChild("cancel", 1));
    cancel->mLeavesTree = true;
    modal->OnChar(27);
    EXPECT_EQ(Trace(), (Strings{"cancel:command"}));

    EXPECT_FALSE(modal->OnChar('a'));
}

TEST_F(ModalWindow, TabAndArrowsWalkTheShownButtonsAndReturnPressesTheHighlightedOne) {
    auto* modal = new ModalProbe("modal");
    manager->PushModal(modal);
    Add<FakeButton>(modal, "a", {0, 0, 10, 10});
    Probe* group = Add(modal, "group", {0, 0, 100, 100});
    Add<FakeButton>(group, "b", {0, 0, 10, 10});
    Add<FakeButton>(modal, "hidden", {0, 0, 10, 10})->SetFlags(0);
    Add<FakeButton>(modal, "ok", {0, 0, 10, 10})->mOptions = TModalButton::kOptionDefault;
    Trace();

    // Nothing highlighted yet: Return is the default button's.
    EXPECT_TRUE(modal->OnChar(13));
    EXPECT_EQ(Trace().front(), "ok:command");

    struct Step {
        uint8_t key;
        uint32_t modifiers;
        Strings trace;
    } steps[] = {
        {0x09, 0, {"a:lit"}},                      // Tab: the first button
        {0x81, 0, {"a:unlit", "b:lit"}},           // Down
        {0x83, 0, {"b:unlit", "ok:lit"}},          // Right, past the hidden one
        {0x09, 0, {"ok:unlit", "a:lit"}},          // wraps
        {0x09, kModShift, {"a:unlit", "ok:lit"}},  // Shift+Tab back
        {0x80, 0, {"ok:unlit", "b:lit"}},          // Up
        {0x82, 0, {"b:unlit", "a:lit"}},           // Left
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(modal->OnKeyDown(step.key, step.modifiers)) << int(step.key);
        EXPECT_EQ(Trace(), step.trace) << int(step.key);
    }
    // With Ctrl or Alt the keys are left to others.
    EXPECT_FALSE(modal->OnKeyDown(0x09, kModCtrl));
    EXPECT_FALSE(modal->OnKeyDown(0x09, kModAlt));

    // Return presses the highlighted button, not the default one.
    EXPECT_TRUE(modal->OnChar(13));
    EXPECT_EQ(Trace(), (Strings{"a:press"}));
    // The pointer took the highlight away: Return is the default button's again.
    static_cast<FakeButton*>(modal->FindChild("a", 1))->mHighlight = false;
    modal->OnChar(13);
    EXPECT_EQ(Trace().front(), "ok:command");

    // A highlighted button that is hidden is forgotten.
    modal->OnKeyDown(0x81, 0);  // b
    Trace();
    group->SetFlags(0);
    EXPECT_EQ(modal->GetKeyboardButton(), nullptr);
    modal->OnChar(13);
    EXPECT_EQ(Trace().front(), "ok:command");
}

TEST_F(ModalWindow, FrameTimerFollowsTheTopLayersClock) {
    TFrameTimer timer;
    timer.Reset();
    gNow += 30;
    timer.Tick();
    EXPECT_EQ(timer.mLastDelta, 30u);
    timer.mScale = 0.5f;
    gNow += 25;
    timer.Tick();
    EXPECT_EQ(timer.mLastDelta, 12u);
    EXPECT_EQ(timer.mTotal, 42u);

    // Covered by another layer, its clock stands still.
    manager->PushModal(new ModalProbe("over"));
    gNow += 1000;
    timer.Tick();
    EXPECT_EQ(timer.mLastDelta, 0u);
}

}  // namespace
