#pragma once
// TButton: the push, toggle and radio button (creation type "Button"). A
// layered window with one image layer per visual state (normal, pressed or
// on, rollover, rollover while on), optional press and rollover sounds, an
// optional hit mask taken from an image, and a command. Pressing it posts a
// kButtonPress message named after it, may close its modal window (setting
// "gReturnValue" to its name) and runs its Lua command through the window
// script. Its label is an ordinary text child named "label". Main thread only.
//
// Visual states: 0 normal, 1 pressed, 2 rollover. Dragging out of a pressed
// button returns it to normal; coming back shows rollover, and the release
// then presses nothing.
#include <cstdint>
#include <memory>

#include "engine/foundation/TPlatformUtils.h"
#include "engine/ui/TLayeredWindow.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindowSpider.h"

class TLuaFunction;
class TMessage;
class TSound;
class TText;
class TTexture;

class TButton : public TLayeredWindow, public TModalButton, public TScriptButton, public TScriptLabel {
public:
    // Button types (the framework's kPush, kToggle, kRadio).
    static constexpr int32_t kPush = 0;
    static constexpr int32_t kToggle = 1;
    static constexpr int32_t kRadio = 2;

    // Visual states; kActivating is only announced by Press, never stored.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kPressed = 1;
    static constexpr int32_t kRollover = 2;
    static constexpr int32_t kActivating = 3;

    // Bits of the option byte.
    static constexpr uint32_t kSendToParent = 1;
    static constexpr uint32_t kToggled = 2;
    static constexpr uint32_t kClose = 4;
    static constexpr uint32_t kDefault = 8;
    static constexpr uint32_t kCancel = 16;

    // Bits taken by SetOptions.
    static constexpr uint32_t kSetBeginGroup = 1;
    static constexpr uint32_t kSetSendToParent = 2;
    static constexpr uint32_t kSetClose = 4;
    static constexpr uint32_t kSetDefault = 8;
    static constexpr uint32_t kSetCancel = 16;

    // What a button does when pressed.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void Execute(TButton* button) = 0;
    };

    // Runs a Lua value (normally a function) through the window script,
    // together with a kCommandOnly message "LuaAction:" + the button's name.
    // While it runs, the Lua function "GetButtonName" answers that name.
    class LuaAction : public Action {
    public:
        // Takes ownership of the handle.
        explicit LuaAction(TLuaFunction* command);
        ~LuaAction() override;
        void Execute(TButton* button) override;

    private:
        TLuaFunction* mCommand;
    };

    // The factory of buttons; also TButton's class id.
    static void* Create();
    static TClassId ClassId();

    TButton();
    ~TButton() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    bool OnAttach() override;
    // After name and placement: "sound", "rolloversound", "mask", "type",
    // "scale", "sendToParent", "beginGroup", "close", "default", "cancel",
    // "on", the image layers from "graphics" (with "hflip", "vflip",
    // "rotate") and "command".
    void Init(TWindowStyle* style) override;
    void PostCreate(TWindowStyle* style) override;
    bool OnMouseDown(TPoint point) override;
    bool OnMouseUp(TPoint point) override;
    bool OnMouseMove(TPoint point) override;
    bool OnMouseLeave() override;

    // The full press: sound, command, toggle. False when the press made the
    // button leave its state (it left the tree, or its modal window is no
    // longer on top).
    bool Press() override;
    // Plays the rollover sound and selects the layer for the state.
    virtual void OnStateChange(int32_t newState, int32_t oldState);
    // Stores the low three bits as the visual state and always announces it.
    virtual void SetState(int32_t state);

    // The command without sound or visual press; true when it took the
    // button out of the window tree (or deleted it).
    bool DoCommand() override;
    uint32_t GetButtonOptions() const override { return mOptions; }
    // The keyboard highlight is the rollover look.
    void SetKeyboardHighlight(bool on) override;
    bool HasKeyboardHighlight() const override { return mState == kRollover; }

    void SetToggleState(bool on) override;
    bool GetToggleState() override { return (mOptions & kToggled) != 0; }
    void Toggle();
    // The text of the text child named "label" anywhere below the button;
    // without one, GetLabel gives "" and SetLabel does nothing.
    TString GetLabel() override;
    void SetLabel(TString text) override;
    // Lua "SetCommand": the function becomes the button's LuaAction.
    void SetScriptCommand(TLuaFunction* command) override;
    // Deletes the previous action (after it finished, when it is running).
    void SetAction(Action* action);
    Action* GetAction() const { return mAction.get(); }
    // Index 1 is the press sound, 2 the rollover sound; an empty name clears it.
    void SetSound(TString name, int index);
    // Copies the texture's pixels into the hit mask; the old mask stays when
    // there is no texture or it cannot be read.
    void SetMask(const std::shared_ptr<TTexture>& texture);
    // The mask from width x height pixels (0xAARRGGBB), rows `pitch` pixels
    // apart; an empty size clears it.
    void SetMaskPixels(const uint32_t* pixels, int32_t width, int32_t height, uint32_t pitch);
    void SetType(int32_t type);
    void SetOptions(uint32_t bits);

    int32_t GetType() const { return mType; }
    int32_t GetState() const { return mState; }
    int32_t GetMaskWidth() const { return mMaskWidth; }
    int32_t GetMaskHeight() const { return mMaskHeight; }
    bool HasSound(int index) const { return index >= 0 && index < 3 && mSounds[index] != nullptr; }

    // Hit test with the mask: true (after OnMouseLeave) when the point is
    // outside the button or on a mask pixel darker than 20 in red, green and
    // blue.
    bool LeaveIfOutside(TPoint point);

private:
    TText* FindLabel();
    // The message of a command, addressed by the options.
    TMessage* MakeCommandMessage() const;
    // Whether the root window is among the window's ancestors (or is it).
    static bool IsInLiveTree(const TWindow* window);
    void PlaySound(int index);

    int32_t mType = kPush;
    int32_t mState = kNormal;
    uint32_t mOptions = 0;
    // Shared so that an action replaced or a button deleted by its own
    // command stays alive until the command returns.
    std::shared_ptr<Action> mAction;
    std::shared_ptr<TSound> mSounds[3];
    std::unique_ptr<TColor[]> mMask;
    int32_t mMaskWidth = 0;
    int32_t mMaskHeight = 0;
    // Expires with the button: code that runs a command checks it before it
    // touches the button again.
    std::shared_ptr<int> mLife = std::make_shared<int>(0);
};

// Presses the button of that name in the window's subtree, as a click on it
// would; false when there is no such button.
bool PressButton(TWindow* root, TString name);

// Switches off the other buttons of a radio button's group among the
// parent's children, in the order they were added. Pass 0 finds the group
// start (the last window with kWindowGroupStart at or before the button);
// pass 1 walks from it to the next group start.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : mButton(button) {}
    bool Visit(TWindow* window) override;

    int mPass = 0;
    bool mInGroup = false;
    TWindow* mGroupStart = nullptr;
    TButton* mButton;
};
