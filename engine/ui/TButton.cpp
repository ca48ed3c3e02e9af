/*
 * Implements a clickable window with up to four image layers: the layer shown follows the pointer
 * state and, for toggle and radio buttons, the on/off bit in mOptions. Init reads a style table
 * for the type, options, sounds, mask, images and Lua command. Pointer events change the state
 * through SetState, which selects the layer and plays sounds. A mouse-up over a pressed button
 * runs Press, then DoCommand, which either executes the attached action or posts a button-press
 * message. A command may delete the button or detach its tree, so Press and DoCommand hold a weak
 * reference to mLife and touch the button only while it lives. Radio groups are cleared by
 * TRadioButtonSpider in two passes over the parent's children.
 */
#include "engine/ui/TButton.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TSound.h"
#include "engine/media/TTexture.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TWindowStyle.h"

namespace {

// The low `bits` bits of a value, read as a signed number.
int32_t SignedBits(int32_t value, int bits) {
    // Sign-extends from bit `bits`-1. With 4 bits, 7 stays 7, 0xF gives -1, and 0x1A keeps 0xA,
    // whose sign bit is set, so the result is -6.
    const uint32_t mask = (1u << bits) - 1u;
    const uint32_t sign = 1u << (bits - 1);
    const uint32_t low = uint32_t(value) & mask;
    return (low & sign) ? int32_t(low | ~mask) : int32_t(low);
}

// "GetButtonName": answers the name held in its upvalue.
int AnswerButtonName(lua_State* L) {
    // The name was captured as upvalue 1 when the closure was made, so each call returns that
    // string unchanged.
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
}

// Defines "GetButtonName" in the state as a function answering the name.
// The name travels as a Lua string value, so no text of it is ever compiled.
void SetButtonNameFunction(lua_State* L, const TString& name) {
    // Each call replaces the global closure, so GetButtonName answers with the name of the button
    // whose action ran most recently.
    lua_pushstring(L, "GetButtonName");
    LuaPushTString(L, name);
    lua_pushcclosure(L, AnswerButtonName, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
}

// Pushes the wrapped value only to test its type, then pops it, leaving the Lua stack as it was.
bool IsTable(const TLuaTable& value) {
    lua_State* L = value.GetState();
    value.Push();
    const bool table = lua_istable(L, -1);
    lua_pop(L, 1);
    return table;
}

}  // namespace

// ------------------------------------------------------------ LuaAction

TButton::LuaAction::LuaAction(TLuaFunction* command) : mCommand(command) {}

// The action owns the Lua function wrapper it was given.
TButton::LuaAction::~LuaAction() { delete mCommand; }

void TButton::LuaAction::Execute(TButton* button) {
    // The message is built before the manager check and deleted by hand when there is no manager.
    // Otherwise GetButtonName is defined before delivery, so the command can query the name while
    // it runs.
    auto* message = new TMessage(kCommandOnly, TString("LuaAction:") + button->GetName(), nullptr);
    TWindowManager* manager = TWindowManager::Get();
    if (manager == nullptr) {
        delete message;
        return;
    }
    if (TWindowScript* script = manager->GetScript()) SetButtonNameFunction(script->GetState(), button->GetName());
    manager->DeliverToScript(message, mCommand);
}

// ------------------------------------------------------------ identity

void* TButton::Create() { return static_cast<void*>(new TButton); }

// The address of the class's Create function serves as its id, so no two classes share one.
TClassId TButton::ClassId() { return reinterpret_cast<TClassId>(&TButton::Create); }

// Four layers: Init fills three for push buttons, and toggle and radio buttons also use layer 3,
// reached only through kOnLayers.
TButton::TButton() : TLayeredWindow(4) { SelectLayer(0); }

// OnMouseLeave runs first so the manager drops the button from its hover list before the button
// goes away.
TButton::~TButton() {
    OnMouseLeave();
    mMask.reset();
    mAction.reset();
    for (auto& sound : mSounds) sound.reset();
}

const char* TButton::GetClassName() const { return "TButton"; }

bool TButton::IsKindOf(TClassId id) const { return id == ClassId() || TLayeredWindow::IsKindOf(id); }

// ------------------------------------------------------------ creation

bool TButton::OnAttach() {
    SetState(kNormal);
    return true;
}

void TButton::Init(TWindowStyle* style) {
    // The base class reads its part of the style before the button reads its own keys.
    TWindow::Init(style);

    const TString sound = style->GetString("sound", TString());
    const TString rolloverSound = style->GetString("rolloversound", TString());
    const TString mask = style->GetString("mask", TString());
    // Set before the graphics are read, because the number of image layers depends on mType.
    SetType(style->GetInt("type", kPush));
    const float scale = static_cast<float>(style->GetNumber("scale", 1.0));
    uint32_t options = 0;
    if (style->GetBool("beginGroup", false)) options |= kSetBeginGroup;
    if (style->GetBool("sendToParent", false)) options |= kSetSendToParent;
    if (style->GetBool("close", false)) options |= kSetClose;
    if (style->GetBool("default", false)) options |= kSetDefault;
    if (style->GetBool("cancel", false)) options |= kSetCancel;

    // Must come before SetToggleState: SetOptions keeps only the toggled bit of the old options,
    // so the "on" state survives.
    SetOptions(options);
    if (style->GetBool("on", false)) SetToggleState(true);

    if (sound.Length() > 0) SetSound(sound, 1);
    if (rolloverSound.Length() > 0) SetSound(rolloverSound, 2);
    if (mask.Length() > 0) SetMask(TTexture::GetWithFlags(mask, 0));

    std::unique_ptr<TLuaTable> graphics(style->GetTable("graphics"));
    if (graphics && IsTable(*graphics)) {
        uint32_t drawFlags = 0;
        if (style->GetBool("hflip", false)) drawFlags |= kDrawFlipX;
        if (style->GetBool("vflip", false)) drawFlags |= kDrawFlipY;
        const bool rotate = style->GetBool("rotate", false);
        // An empty or missing entry shows the previous entry's image on its
        // layer, so a push button without a rollover image shows the pressed
        // one while the pointer rests on it.
        TImage* latest = nullptr;
        // Push buttons use layers 0–2, one per state; toggle and radio buttons add layer 3 for the
        // pressed look while on.
        const int layers = mType == kPush ? 3 : 4;
        for (int i = 0; i < layers; ++i) {
            // Lua entries are 1-based, so entry i+1 fills layer i. With {"a", "", "c"}, layer 1
            // receives the same TImage that was made for layer 0.
            const TString name = graphics->GetStringAt(double(i + 1), TString());
            if (name.Length() > 0) {
                latest = new TImage;
                latest->SetName(TString::Format("image%d", i));
                latest->SetDrawFlags(drawFlags);
                latest->SetRotated(rotate);
                latest->SetImage(TTexture::GetWithFlags(name, 0), scale);
            }
            SelectLayer(i);
            if (latest != nullptr) AddChild(latest, true);
        }
        // Resizes the button around its images.
        FitToChildren();
    }

    if (TLuaFunction* command = style->GetFunction("command")) SetAction(new LuaAction(command));

    // Children made from here on (the label) join every layer.
    SelectLayer(kAllLayers);
}

// The state is set again after the children exist, so the normal layer is the one selected.
void TButton::PostCreate(TWindowStyle* style) {
    TWindow::PostCreate(style);
    SetState(kNormal);
}

// ------------------------------------------------------------ settings

void TButton::SetType(int32_t type) { mType = SignedBits(type, 4); }

// The group-start bit lives in the window flags, where TRadioButtonSpider can read it on any
// window. Of the old options, only kToggled is kept.
void TButton::SetOptions(uint32_t bits) {
    if (bits & kSetBeginGroup)
        mFlags |= kWindowGroupStart;
    else
        mFlags &= ~kWindowGroupStart;
    uint32_t options = mOptions & kToggled;
    if (bits & kSetSendToParent) options |= kSendToParent;
    if (bits & kSetClose) options |= kClose;
    if (bits & kSetDefault) options |= kDefault;
    if (bits & kSetCancel) options |= kCancel;
    mOptions = options;
}

void TButton::SetAction(Action* action) {
    // A command that installs a new command replaces the running action: the
    // runner's own reference keeps the old one alive until it returns.
    mAction.reset(action);
}

// Only a direct match named "label" that is a TText counts; anything else yields null, and then
// GetLabel returns empty text and SetLabel does nothing.
TText* TButton::FindLabel() {
    TWindow* label = FindChild("label", -1);
    return label != nullptr && label->IsKindOf(TText::ClassId()) ? static_cast<TText*>(label) : nullptr;
}

TString TButton::GetLabel() {
    TText* label = FindLabel();
    return label != nullptr ? label->GetText() : TString();
}

void TButton::SetLabel(TString text) {
    if (TText* label = FindLabel()) label->SetText(text);
}

void TButton::SetScriptCommand(TLuaFunction* command) {
    SetAction(command != nullptr ? new LuaAction(command) : nullptr);
}

// Init uses index 1 for the press sound and index 2 for the rollover sound. An empty name clears
// the slot.
void TButton::SetSound(TString name, int index) {
    if (index < 0 || index > 2) {
        Log("ERROR: TButton::SetSound: button '%s' has no sound %d", GetName().CStr(), index);
        return;
    }
    mSounds[index] = name.Length() > 0 ? TSound::Get(name, true, 0) : nullptr;
}

// When the texture is null or cannot be locked, the call returns early and any earlier mask stays
// in place.
void TButton::SetMask(const std::shared_ptr<TTexture>& texture) {
    uint32_t* pixels = nullptr;
    uint32_t pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return;
    SetMaskPixels(pixels, texture->GetWidth(), texture->GetHeight(), pitch);
    texture->Unlock();
}

// Pitch counts 32-bit pixels, not bytes, because it indexes a uint32_t pointer. The pixels are
// copied, so the mask does not depend on the texture afterwards. Any rejected input leaves no
// mask, which makes every point inside the bounds a hit.
void TButton::SetMaskPixels(const uint32_t* pixels, int32_t width, int32_t height, uint32_t pitch) {
    mMask.reset();
    mMaskWidth = 0;
    mMaskHeight = 0;
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < uint32_t(width)) return;
    mMask.reset(new TColor[size_t(width) * size_t(height)]);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            mMask[size_t(y) * size_t(width) + size_t(x)] = TColor(pixels[size_t(y) * pitch + size_t(x)]);
    mMaskWidth = width;
    mMaskHeight = height;
}

// ------------------------------------------------------------ state

void TButton::SetState(int32_t state) {
    // mState keeps only a 3-bit signed copy, but OnStateChange receives the raw value.
    const int32_t previous = mState;
    mState = SignedBits(state, 3);
    OnStateChange(state, previous);
}

void TButton::OnStateChange(int32_t newState, int32_t oldState) {
    // A sound plays only on a real change into states 0–2 other than pressed, and only when the
    // previous state was not kActivating and the button is shown. The sound index equals the new
    // state.
    if (newState != oldState && newState != kPressed && oldState != kActivating && newState >= 0 && newState < 3 &&
        HasFlag(kWindowShown))
        PlaySound(newState);

    if (newState < 0 || newState > 2) return;
    // Off buttons show the layer equal to the state. On buttons map states 0, 1 and 2 to layers 1,
    // 0 and 3.
    if (mType == kPush || ((mType == kToggle || mType == kRadio) && !GetToggleState())) {
        SelectLayer(newState);
    } else if (mType == kToggle || mType == kRadio) {
        static constexpr int32_t kOnLayers[3] = {1, 0, 3};
        SelectLayer(kOnLayers[newState]);
    }
}

void TButton::PlaySound(int index) {
    if (mSounds[index]) mSounds[index]->Play(false);
}

void TButton::SetToggleState(bool on) {
    // Pass 0 finds the last group start at or before this button; pass 1 switches off every other
    // button from there up to the next group start. The calls to SetToggleState(false) start no
    // pass of their own.
    if (mType == kRadio && on && GetParent() != nullptr) {
        TRadioButtonSpider spider(this);
        GetParent()->VisitChildren(&spider, true);
        spider.mPass = 1;
        GetParent()->VisitChildren(&spider, true);
    }
    if (on)
        mOptions |= kToggled;
    else
        mOptions &= ~kToggled;
    // Re-selects the layer for the current state under the new toggle bit.
    SetState(mState);
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

// Flips the bit without clearing the radio group and without invalidating the screen.
void TButton::Toggle() {
    mOptions ^= kToggled;
    SetState(mState);
}

// ------------------------------------------------------------ pressing

bool TButton::Press() {
    // Taken before the command can run, so deletion of the button shows up as an expired pointer.
    std::weak_ptr<int> alive = mLife;
    // kActivating lies outside 0–2, so this call neither plays a sound nor changes the layer; it
    // only passes the states to OnStateChange.
    OnStateChange(kActivating, kPressed);
    if (mSounds[1] && TestInheritedFlag()) PlaySound(1);

    if (DoCommand()) {
        // The command took the button out of the tree; when it deleted the
        // button outright there is nothing left to reset.
        if (!alive.expired()) OnMouseLeave();
        return false;
    }
    // Reached only when the button is still alive and in the tree.
    if (mType == kRadio)
        SetToggleState(true);
    else if (mType == kToggle)
        Toggle();

    TWindowManager* manager = TWindowManager::Get();
    // When the command opened or closed a modal window so that the button's modal is no longer on
    // top, the button is reset to normal and false tells OnMouseUp to leave it so.
    if (manager == nullptr || GetModalParent() != manager->GetTopModal()) {
        OnMouseLeave();
        return false;
    }
    return true;
}

// The default target is the parent. With send-to-parent the target is the parent of the top modal
// window, or null when there is none.
TMessage* TButton::MakeCommandMessage() const {
    TWindow* target = GetParent();
    if (mOptions & kSendToParent) {
        TWindowManager* manager = TWindowManager::Get();
        TWindow* top = manager ? manager->GetTopModal() : nullptr;
        target = top ? top->GetParent() : nullptr;
    }
    return new TMessage(kButtonPress, GetName(), target);
}

// Walks the parent chain up to the manager's root; a detached window, or no manager, gives false.
bool TButton::IsInLiveTree(const TWindow* window) {
    TWindowManager* manager = TWindowManager::Get();
    TWindow* root = manager ? manager->GetRootWindow() : nullptr;
    if (root == nullptr) return false;
    for (const TWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == root) return true;
    return false;
}

// Returns true only when the action removed the button from the live tree or deleted it. A close
// option first posts a close of the button's modal window and sets gReturnValue to the button's
// name.
bool TButton::DoCommand() {
    TWindowManager* manager = TWindowManager::Get();
    if (mOptions & kClose) {
        if (TModalWindow* modal = GetModalParent()) {
            if (manager != nullptr) {
                manager->PostMessage(new TMessage(kCloseWindow, modal->GetIdString(), nullptr));
                if (TWindowScript* script = manager->GetScript()) script->SetGlobal("gReturnValue", GetName());
            }
        }
    }

    TMessage* message = MakeCommandMessage();
    // Without an action, the message is posted, or freed when there is no manager, and false is
    // returned.
    if (!mAction) {
        if (manager != nullptr)
            manager->PostMessage(message);
        else
            delete message;
        return false;
    }

    // The command may replace the action, remove the button's window tree or
    // delete the button: keep the action alive while it runs, and read
    // nothing of the button afterwards until it is known to live.
    std::shared_ptr<Action> action = mAction;
    std::weak_ptr<int> alive = mLife;
    const bool sendToParent = (mOptions & kSendToParent) != 0;
    action->Execute(this);

    manager = TWindowManager::Get();
    // The button survived in the tree, so the message is posted as usual.
    if (!alive.expired() && IsInLiveTree(this)) {
        if (manager != nullptr)
            manager->PostMessage(message);
        else
            delete message;
        return false;
    }
    // The button is gone from the tree: only a send-to-parent message is still posted, and any
    // other message is freed.
    if (sendToParent && manager != nullptr) {
        // The target was chosen before the command ran; a target that the
        // command took out of the tree goes, and the message finds its
        // window as an untargeted one does.
        if (message->mTarget != nullptr && !IsInLiveTree(message->mTarget)) message->mTarget = nullptr;
        manager->PostMessage(message);
    } else {
        delete message;
    }
    return true;
}

// ------------------------------------------------------------ pointer

bool TButton::LeaveIfOutside(TPoint point) {
    // Any point outside the bounds, or on a mask pixel darker than 20 in all three channels,
    // resets the button and returns true.
    if (point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight()) {
        OnMouseLeave();
        return true;
    }
    if (!mMask || mMaskWidth <= 0 || mMaskHeight <= 0) return false;

    // Window-to-mask scale. For a 200-wide window with a 100-wide mask, sx is 2. At x 150,
    // "fixbuttonmask" gives column 75; without it the column is 300, which lies outside the mask,
    // so the pointer counts as leaving.
    const float sx = float(GetWidth()) / float(mMaskWidth);
    const float sy = float(GetHeight()) / float(mMaskHeight);
    int32_t column, row;
    if (IsEnabled(Setting("fixbuttonmask"))) {
        column = int32_t(std::trunc(float(point.x) / sx));
        row = int32_t(std::trunc(float(point.y) / sy));
    } else {
        column = int32_t(std::trunc(float(point.x) * sx));
        row = int32_t(std::trunc(float(point.y) * sy));
    }
    if (column < 0 || row < 0 || column >= mMaskWidth || row >= mMaskHeight) {
        OnMouseLeave();
        return true;
    }
    const TColor c = mMask[size_t(row) * size_t(mMaskWidth) + size_t(column)];
    if (c.GetRed() < 20 && c.GetGreen() < 20 && c.GetBlue() < 20) {
        OnMouseLeave();
        return true;
    }
    return false;
}

bool TButton::OnMouseDown(TPoint point) {
    // Registers as a hover window only when coming from normal, to avoid registering twice after a
    // rollover.
    if (mState == kNormal) {
        if (TWindowManager* manager = TWindowManager::Get()) manager->AddHoverWindow(this);
    }
    SetState(kPressed);
    LeaveIfOutside(point);
    return true;
}

bool TButton::OnMouseMove(TPoint point) {
    if (LeaveIfOutside(point)) return false;
    if (mState == kNormal) {
        SetState(kRollover);
        if (TWindowManager* manager = TWindowManager::Get()) manager->AddHoverWindow(this);
    }
    return true;
}

bool TButton::OnMouseUp(TPoint point) {
    // Normal here means the press was never started or was already left, so the release is only
    // consumed.
    if (mState == kNormal) return true;
    if (LeaveIfOutside(point)) return true;
    // A false result from Press means the button was reset or deleted, so nothing more of it is
    // touched.
    if (mState == kPressed && !Press()) return true;
    if (TestInheritedFlag())
        SetState(kRollover);
    else
        OnMouseLeave();
    return true;
}

// Keyboard focus only switches between normal and rollover; a pressed state is left as it is.
void TButton::SetKeyboardHighlight(bool on) {
    if (on && mState == kNormal) SetState(kRollover);
    if (!on && mState == kRollover) SetState(kNormal);
}

bool TButton::OnMouseLeave() {
    if (mState != kNormal) {
        if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
    }
    SetState(kNormal);
    return true;
}

// ------------------------------------------------------------ radio groups

bool TRadioButtonSpider::Visit(TWindow* window) {
    // Pass 0 remembers the last group-start window before the button and returns false once it
    // reaches the button.
    if (mPass == 0) {
        if (window->HasFlag(kWindowGroupStart)) mGroupStart = window;
        return window != mButton;
    }
    if (!mInGroup) {
        // Pass 1 ignores windows until the remembered group start. With no group start found,
        // nothing is switched off.
        if (window != mGroupStart || mGroupStart == nullptr) return true;
        mInGroup = true;
    } else if (window->HasFlag(kWindowGroupStart) && window != mGroupStart) {
        return false;
    }
    if (window != mButton && window->IsKindOf(TButton::ClassId())) static_cast<TButton*>(window)->SetToggleState(false);
    return true;
}

// Presses the named button directly, without pointer states. True means only that a button was
// found, whatever its command did.
bool PressButton(TWindow* root, TString name) {
    TWindow* found = root ? root->FindChild(name, -1) : nullptr;
    if (!found || !found->IsKindOf(TButton::ClassId())) return false;
    static_cast<TButton*>(found)->Press();
    return true;
}
