// Buttons: the visual state machine and its layers, toggles and radio
// groups, the hit mask, commands and their messages, and commands that take
// the button's window tree away.
#include <functional>

#include "engine/foundation/TMemoryFile.h"
#include "engine/media/TSound.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/media/TSoundManager.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TSlider.h"
#include "platform/dsound/DSoundTest.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/harness/OggFixture.h"

using namespace uitest;
using Strings = std::vector<std::string>;

namespace {

// An action that runs a test's code.
class TestAction : public TButton::Action {
public:
    // Execute hands the button to the stored function, so a test sees the button exactly as the
    // command sees it.
    explicit TestAction(std::function<void(TButton*)> run) : mRun(std::move(run)) {}
    void Execute(TButton* button) override { mRun(button); }
    std::function<void(TButton*)> mRun;
};

class Button : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Each test starts with this probe layer on top. The lines it traces as "dialog:msg:" are
        // the ones DialogMessages reads.
        dialog = new ModalProbe("dialog");
        manager->PushModal(dialog);
    }

    // A button made from a creation table, as the window script makes one.
    TButton* Make(TWindow* parent, const std::string& table) {
        // The button joins its parent before Init and PostCreate run, so it is already among its
        // siblings when its style is applied.
        auto* button = new TButton;
        EXPECT_TRUE(parent->AddChild(button, true));
        TWindowStyle* style = Style(table);
        button->Init(style);
        button->PostCreate(style);
        return button;
    }

    // A child window standing for an image layer, so that layers show.
    static void AddLayerImages(TButton* button) {
        // Selects layers 0 to 3 in turn and gives each one its own child window. It then selects
        // all layers again and sets the state to normal, so the selected layer follows the state.
        for (int layer = 0; layer < 4; ++layer) {
            button->SelectLayer(layer);
            auto* image = new TWindow;
            image->SetName(TString::Format("image%d", layer));
            button->AddChild(image, true);
        }
        button->SelectLayer(kAllLayers);
        button->SetState(TButton::kNormal);
    }

    void Click(int x, int y) {
        // The move first puts the pointer on the button, then the press and release land at the
        // same point.
        Send(kEventMouseMove, x, y);
        Send(kEventMouseDown, x, y);
        Send(kEventMouseUp, x, y);
    }

    // The messages the dialog received, as "type:name".
    Strings DialogMessages() {
        Strings out;
        for (const std::string& line : Trace())
            if (line.rfind("dialog:msg:", 0) == 0) out.push_back(line.substr(11));
        return out;
    }

    ModalProbe* dialog = nullptr;
};

TEST_F(Button, LayerFollowsTheStateTypeAndToggleBit) {
    const struct {
        int type;
        bool on;
        // Push buttons ignore the toggle bit. Toggle and radio buttons that are on swap normal and
        // pressed to 1 and 0 and show 3 for rollover.
        int layers[3];  // for states normal, pressed, rollover
    } cases[] = {
        {TButton::kPush, false, {0, 1, 2}},  {TButton::kPush, true, {0, 1, 2}},   {TButton::kToggle, false, {0, 1, 2}},
        {TButton::kToggle, true, {1, 0, 3}}, {TButton::kRadio, false, {0, 1, 2}}, {TButton::kRadio, true, {1, 0, 3}},
    };
    for (const auto& c : cases) {
        TButton* button = Make(dialog, "{name='b', w=40, h=20, type=" + std::to_string(c.type) + "}");
        AddLayerImages(button);
        button->SetToggleState(c.on);
        for (int state = 0; state < 3; ++state) {
            button->SetState(state);
            EXPECT_EQ(button->GetSelectedLayer(), c.layers[state])
                << "type " << c.type << " on " << c.on << " state " << state;
        }
        // The activation announcement and unknown types change nothing.
        button->OnStateChange(TButton::kActivating, TButton::kPressed);
        EXPECT_EQ(button->GetSelectedLayer(), c.layers[2]);
    }
    // Type 5 matches no known type, so SetState leaves alone the layer chosen by hand.
    TButton* odd = Make(dialog, "{name='odd', w=40, h=20, type=5}");
    AddLayerImages(odd);
    odd->SelectLayer(2);
    odd->SetState(TButton::kNormal);
    EXPECT_EQ(odd->GetSelectedLayer(), 2);
}

TEST_F(Button, AToggleButtonClickedTwiceIsOffAgain) {
    TButton* button = Make(dialog, "{name='music', x=10, y=10, w=40, h=20, type=1}");
    AddLayerImages(button);
    // (20, 20) lies inside the button at (10, 10) sized 40 x 20.
    Click(20, 20);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetSelectedLayer(), 3);  // rollover while on: the pointer rests on it
    Send(kEventMouseMove, 300, 300);
    // Once the pointer leaves, the button is normal while on, which is layer 1.
    EXPECT_EQ(button->GetSelectedLayer(), 1);
    Click(20, 20);
    EXPECT_FALSE(button->GetToggleState());
    // Off again with the pointer still on it gives rollover while off, layer 2.
    EXPECT_EQ(button->GetSelectedLayer(), 2);
    Send(kEventMouseMove, 300, 300);
    EXPECT_EQ(button->GetSelectedLayer(), 0);
}

TEST_F(Button, RadioGroupsStartAtBeginGroup) {
    // Each beginGroup starts a new group that runs to the next one, so a1 and a2 form one group
    // and b1 and b2 another.
    TButton* a1 = Make(dialog, "{name='a1', type=2, beginGroup=true, on=true}");
    TButton* a2 = Make(dialog, "{name='a2', type=2}");
    TButton* b1 = Make(dialog, "{name='b1', type=2, beginGroup=true, on=true}");
    TButton* b2 = Make(dialog, "{name='b2', type=2}");
    EXPECT_TRUE(a1->GetToggleState());  // b1 switched on only its own group
    EXPECT_TRUE(b1->GetToggleState());

    // Pressing a radio button turns off the others of its own group only.
    a2->Press();
    EXPECT_FALSE(a1->GetToggleState());
    EXPECT_TRUE(a2->GetToggleState());
    EXPECT_TRUE(b1->GetToggleState());
    EXPECT_FALSE(b2->GetToggleState());

    a2->Press();  // pressing the one that is on leaves it on
    EXPECT_TRUE(a2->GetToggleState());

    b2->Press();
    EXPECT_FALSE(b1->GetToggleState());
    EXPECT_TRUE(a2->GetToggleState());
}

TEST_F(Button, PressButtonFindsTheButtonByNameInTheSubtree) {
    auto* panel = new TWindow;
    panel->SetName("panel");
    ASSERT_TRUE(dialog->AddChild(panel, true));
    TButton* music = Make(panel, "{name='music', type=1}");
    // The search reaches "music" inside "panel". It succeeds only for a button, and fails for
    // another window, a missing name or a null root.
    EXPECT_TRUE(PressButton(dialog, "music"));
    EXPECT_TRUE(music->GetToggleState());
    EXPECT_FALSE(PressButton(dialog, "panel")) << "a window that is not a button";
    EXPECT_FALSE(PressButton(dialog, "missing"));
    EXPECT_FALSE(PressButton(nullptr, "music"));
}

TEST_F(Button, ARadioButtonBeforeAnyGroupStartSwitchesNothingOff) {
    // "loose" comes before any group start, so switching it on turns off no other button.
    TButton* loose = Make(dialog, "{name='loose', type=2}");
    TButton* other = Make(dialog, "{name='other', type=1, on=true}");
    loose->SetToggleState(true);
    EXPECT_TRUE(other->GetToggleState());
    EXPECT_TRUE(loose->GetToggleState());
}

TEST_F(Button, TheMaskTurnsDarkPixelsAway) {
    // 2 x 1 mask: left dark (19, 19, 19), right light.
    const uint32_t twoPixels[2] = {0xFF131313u, 0xFF141313u};
    // 4 x 1 mask: light, then dark.
    const uint32_t fourPixels[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    const struct {
        bool fix;
        int buttonWidth;
        int maskWidth;
        int x;
        bool leaves;
    } cases[] = {
        // The same size as the mask: one to one whatever the setting says.
        {false, 2, 2, 0, true},
        {false, 2, 2, 1, false},
        {true, 2, 2, 0, true},
        {true, 2, 2, 1, false},
        // Twice the mask's size: the fix divides by the scale...
        {true, 4, 2, 1, true},
        {true, 4, 2, 2, false},
        {true, 4, 2, 3, false},
        // ...the original multiplies, and runs off the mask.
        {false, 4, 2, 0, true},
        {false, 4, 2, 1, true},
        {false, 4, 2, 2, true},
        // Half the mask's size: the two readings pick other pixels.
        {true, 2, 4, 1, true},
        {false, 2, 4, 1, false},
    };
    for (const auto& c : cases) {
        SetSetting(Setting("fixbuttonmask"), c.fix ? "1" : "0");
        TButton* button = Make(dialog, "{name='m', w=" + std::to_string(c.buttonWidth) + ", h=1}");
        // The last argument is the row length in pixels, here the mask's width.
        button->SetMaskPixels(c.maskWidth == 2 ? twoPixels : fourPixels, c.maskWidth, 1, uint32_t(c.maskWidth));
        button->SetState(TButton::kRollover);
        // LeaveIfOutside returns true and drops rollover to normal when the point is off a light
        // mask pixel. With the setting on and a 4-wide button over a 2-wide mask, x=1 reads pixel
        // 0 (dark) and x=2 and 3 read pixel 1. With it off, x=1 reads pixel 2, past the mask, and
        // leaves. With a 2-wide button over a 4-wide mask, x=1 reads pixel 2 with the setting on
        // and pixel 0 with it off.
        EXPECT_EQ(button->LeaveIfOutside(TPoint{c.x, 0}), c.leaves)
            << "fix " << c.fix << " width " << c.buttonWidth << " mask " << c.maskWidth << " x " << c.x;
        EXPECT_EQ(button->GetState(), c.leaves ? TButton::kNormal : TButton::kRollover);
    }
}

TEST_F(Button, TheHitAreaEndsBeforeItsRightAndBottomEdges) {
    // The hit area is x in [10, 50) and y in [10, 30).
    TButton* button = Make(dialog, "{name='b', x=10, y=10, w=40, h=20}");
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 10, true},  {49, 29, true}, {50, 20, false}, {20, 30, false},
        {50, 30, false}, {9, 20, false}, {20, 9, false},
    };
    for (const auto& c : cases) {
        // Moving far away first makes each case start from normal, so rollover comes only from the
        // tested point.
        Send(kEventMouseMove, 300, 300);
        Send(kEventMouseMove, c.x, c.y);
        EXPECT_EQ(button->GetState() == TButton::kRollover, c.inside) << c.x << "," << c.y;
    }
    // In the button's own coordinates too, with or without a mask.
    for (TPoint p : {TPoint{40, 5}, TPoint{5, 20}}) {
        button->SetState(TButton::kRollover);
        // In the button's own coordinates, x=40 equals the width and y=20 the height, so both lie
        // outside.
        EXPECT_TRUE(button->LeaveIfOutside(p)) << p.x << "," << p.y;
    }
}

TEST_F(Button, AToggleChangesOnlyAfterItsCommandRan) {
    for (int type : {1, 2}) {
        TButton* button = Make(dialog, "{name='t', x=10, y=10, w=40, h=20, type=" + std::to_string(type) + "}");
        std::vector<bool> seen;
        // The action records the toggle state it sees. The first click sees off, so the toggle
        // changes only after the command ran.
        button->SetAction(new TestAction([&](TButton* b) { seen.push_back(b->GetToggleState()); }));
        Click(20, 20);
        EXPECT_TRUE(button->GetToggleState()) << type;
        Click(20, 20);
        EXPECT_EQ(seen, (std::vector<bool>{false, true})) << type;
        EXPECT_EQ(button->GetToggleState(), type == 2) << type;  // a radio button stays on
        // The next type's button takes the same spot, so this one must be gone first.
        dialog->RemoveChild(button);
        delete button;
    }
}

TEST_F(Button, RolloverAndPressPlayTheirOwnSounds) {
    dsound::test::SetManualMixing(true);
    auto* sounds = new TSoundManager;
    TOggDataSourceBuilder::Register();
    const std::string ogg = testharness::EncodeOggTone(0.5);
    // The same tone is registered under both names; the style and TSound::Get name them without
    // the extension.
    RegisterMemoryFile("audio/press.ogg", ogg.data(), uint32_t(ogg.size()));
    RegisterMemoryFile("audio/over.ogg", ogg.data(), uint32_t(ogg.size()));
    {
        Make(dialog, "{name='b', x=10, y=10, w=40, h=20, sound='audio/press', rolloversound='audio/over'}");
        auto press = TSound::Get("audio/press", true, 0);
        auto over = TSound::Get("audio/over", true, 0);
        ASSERT_TRUE(press && over);
        Send(kEventMouseMove, 20, 20);
        // The move alone plays the rollover sound; the press sound has played by the time of the
        // release.
        EXPECT_EQ(over->GetPlayingCount(), 1);
        EXPECT_EQ(press->GetPlayingCount(), 0);
        Send(kEventMouseDown, 20, 20);
        Send(kEventMouseUp, 20, 20);
        EXPECT_EQ(press->GetPlayingCount(), 1);
    }
    delete sounds;
    FileDelete("audio/press.ogg");
    FileDelete("audio/over.ogg");
    dsound::test::Reset();
}

TEST_F(Button, APressOnADarkMaskPixelPressesNothing) {
    const uint32_t mask[2] = {0xFF000000u, 0xFFFFFFFFu};
    TButton* button = Make(dialog, "{name='round', x=10, y=10, w=2, h=1}");
    // The mask row is two pixels long; the button at x=10 reads the first pixel and at x=11 the
    // second.
    button->SetMaskPixels(mask, 2, 1, 2);
    Click(10, 10);
    EXPECT_EQ(button->GetState(), TButton::kNormal);
    // The press on the first pixel leaves the button normal and sends nothing; only x=11 sends the
    // command.
    EXPECT_EQ(DialogMessages(), Strings{});
    Click(11, 10);
    EXPECT_EQ(DialogMessages(), Strings{"3:round"});
}

TEST_F(Button, ACloseButtonClosesItsModalWindowAndSetsTheReturnValue) {
    TButton* button = Make(dialog, "{name='yes', x=10, y=10, w=40, h=20, close=true}");
    Lua("gReturnValue = nil");
    // DoCommand returns false here. Two messages are queued: a type 1 message carrying the
    // dialog's id, then the command. The close message goes to the dialog, and gReturnValue
    // becomes the button's name.
    EXPECT_FALSE(button->DoCommand());
    EXPECT_EQ(Queued(), (Strings{"1:" + std::string(dialog->GetIdString().CStr()), "3:yes"}));
    EXPECT_EQ(manager->GetMessageQueue().back()->mTarget, dialog);
    Lua("assert(gReturnValue == 'yes')");

    // The dialog leaves the top only when the queued messages are delivered.
    manager->DeliverMessages();
    EXPECT_NE(manager->GetTopModal(), dialog);
}

TEST_F(Button, ACloseButtonOutsideAModalWindowOnlySendsItsCommand) {
    auto* loose = new TWindow;
    // "loose" sits under no modal window, so only the command is queued and gReturnValue keeps its
    // value.
    TButton* button = Make(loose, "{name='yes', close=true}");
    Lua("gReturnValue = 'before'");
    button->DoCommand();
    EXPECT_EQ(Queued(), Strings{"3:yes"});
    Lua("assert(gReturnValue == 'before')");
    manager->DestroyWindow(loose);
}

TEST_F(Button, SendToParentAddressesTheTopModalWindowsParent) {
    auto* group = new TWindow;
    dialog->AddChild(group, true);
    // The button's parent is "group", but sendToParent addresses the parent of the top modal
    // window, here the screen.
    TButton* button = Make(group, "{name='go', sendToParent=true}");
    button->DoCommand();
    ASSERT_EQ(manager->GetMessageQueue().size(), 1u);
    EXPECT_EQ(manager->GetMessageQueue().back()->mTarget, screen);
}

TEST_F(Button, DraggingOutAndBackShowsRolloverAndPressesNothing) {
    TButton* button = Make(dialog, "{name='ok', x=10, y=10, w=40, h=20}");
    Send(kEventMouseMove, 20, 20);
    EXPECT_EQ(button->GetState(), TButton::kRollover);
    Send(kEventMouseDown, 20, 20);
    EXPECT_EQ(button->GetState(), TButton::kPressed);
    EXPECT_TRUE(manager->IsHoverWindow(button));
    Send(kEventMouseMove, 200, 200);
    // Dragging out while held drops the button to normal and gives up hover.
    EXPECT_EQ(button->GetState(), TButton::kNormal);
    EXPECT_FALSE(manager->IsHoverWindow(button));
    Send(kEventMouseMove, 20, 20);
    EXPECT_EQ(button->GetState(), TButton::kRollover);
    Send(kEventMouseUp, 20, 20);
    // Coming back shows rollover, not pressed, so the release there runs nothing. Only a fresh
    // press and release sends "3:ok".
    EXPECT_EQ(button->GetState(), TButton::kRollover);
    EXPECT_EQ(DialogMessages(), Strings{});

    Send(kEventMouseDown, 20, 20);
    Send(kEventMouseUp, 20, 20);
    EXPECT_EQ(DialogMessages(), Strings{"3:ok"});
    EXPECT_EQ(button->GetState(), TButton::kRollover);
}

// A pointer that jumps from one button straight onto another (a quick hand,
// a touch screen) rolls the second over with that one move, and a press
// there at once reaches it.
TEST_F(Button, AJumpFromOneButtonOntoAnotherReachesTheSecond) {
    TButton* first = Make(dialog, "{name='first', x=10, y=10, w=40, h=20}");
    TButton* second = Make(dialog, "{name='second', x=100, y=10, w=40, h=20}");
    Send(kEventMouseMove, 20, 20);
    ASSERT_EQ(first->GetState(), TButton::kRollover);
    // A single move does both: the first button goes normal and the second rolls over.
    Send(kEventMouseMove, 110, 20);
    EXPECT_EQ(first->GetState(), TButton::kNormal);
    EXPECT_EQ(second->GetState(), TButton::kRollover);

    Send(kEventMouseDown, 20, 20);
    EXPECT_EQ(first->GetState(), TButton::kPressed) << "the press reaches the button under it";
    Send(kEventMouseUp, 20, 20);
    EXPECT_EQ(DialogMessages(), Strings{"3:first"});
}

TEST_F(Button, ACommandThatOpensAModalWindowLeavesTheButtonNormal) {
    TButton* button = Make(dialog, "{name='options', x=10, y=10, w=40, h=20}");
    // The command pushes a new layer over the button's own. The button ends normal, without hover,
    // on layer 0.
    button->SetAction(new TestAction([this](TButton*) { manager->PushModal(new ModalProbe("options")); }));
    Click(20, 20);
    EXPECT_EQ(button->GetState(), TButton::kNormal);
    EXPECT_FALSE(manager->IsHoverWindow(button));
    EXPECT_EQ(button->GetSelectedLayer(), 0);
}

TEST_F(Button, ACommandThatRemovesTheTreeDropsTheMessageUnlessSentToParent) {
    for (bool sendToParent : {false, true}) {
        SCOPED_TRACE(sendToParent);
        auto* modal = new ModalProbe("dialog2");
        manager->PushModal(modal);
        TButton* button = Make(modal, std::string("{name='quit', x=10, y=10, w=40, h=20, sendToParent=") +
                                          (sendToParent ? "true" : "false") + "}");
        // The command pops the layer that holds the button. Only with sendToParent does the
        // command message still reach "dialog".
        button->SetAction(new TestAction([this](TButton*) { manager->PopModal(); }));
        // The returned trace is thrown away, so only what the click causes is checked.
        Trace();
        Click(20, 20);
        EXPECT_EQ(DialogMessages(), sendToParent ? Strings{"3:quit"} : Strings{});
    }
}

TEST_F(Button, ACommandThatDeletesTheButtonLeavesNothingTouchingIt) {
    auto* modal = new ModalProbe("doomed");
    manager->PushModal(modal);
    TButton* button = Make(modal, "{name='bye', x=10, y=10, w=40, h=20}");
    button->SetAction(new TestAction([this](TButton*) {
        // The next event deletes the popped layer, the button with it, while
        // the button still handles the release.
        manager->PopModal();
        // This event makes the manager delete the popped layer and the button while the button is
        // still inside its release.
        TEvent activate{kEventActivate, 0, 0, 0, 0};
        manager->HandleEvent(&activate);
    }));
    Send(kEventMouseMove, 20, 20);
    Send(kEventMouseDown, 20, 20);
    Send(kEventMouseUp, 20, 20);
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_FALSE(manager->IsHoverWindow(button));
    // Any type 3 message reaching the dialog would be the deleted button's command.
    for (const std::string& message : DialogMessages()) EXPECT_NE(message.rfind("3:", 0), 0u) << message;
}

TEST_F(Button, ACommandThatReplacesItsOwnActionFinishes) {
    TButton* button = Make(dialog, "{name='swap'}");
    int runs = 0;
    // The first action replaces itself during its own Execute and still finishes. runs becomes 1,
    // then the second DoCommand runs the new action, giving 1 + 10 = 11.
    button->SetAction(new TestAction([&](TButton* b) {
        ++runs;
        b->SetAction(new TestAction([&](TButton*) { runs += 10; }));
    }));
    button->DoCommand();
    button->DoCommand();
    EXPECT_EQ(runs, 11);
}

TEST_F(Button, TheCommandAsksGetButtonNameForAValueNeverCompiled) {
    // The name contains a Lua string close and code, so the command must pass it as a value. The
    // asserts check that injected stays nil and GetButtonName returns the name unchanged.
    const char* name = "a]]; injected = true; --";
    auto* button = new TButton;
    dialog->AddChild(button, true);
    button->SetName(name);
    Lua("injected = nil; function OnPress() end");
    lua_State* L = script->GetState();
    // OnPress is fetched onto the Lua stack for the TLuaFunction to take.
    lua_pushstring(L, "OnPress");
    lua_gettable(L, LUA_GLOBALSINDEX);
    button->SetAction(new TButton::LuaAction(new TLuaFunction(L)));
    button->DoCommand();
    Lua("seen = GetButtonName()");
    Lua("assert(injected == nil)");
    Lua(std::string("assert(seen == '") + "a]]; injected = true; --" + "')");
    // The command message travels with the command.
    Lua("assert(gMessageQueue[table.getn(gMessageQueue)].name == 'LuaAction:" + std::string(name) + "')");
}

TEST_F(Button, ReturnAndEscapeReachTheDefaultAndCancelButtons) {
    Make(dialog, "{name='ok', default=true}");
    Make(dialog, "{name='cancel', cancel=true}");
    Trace();
    // Character 13 reaches the default button and 27 the cancel button, in that order.
    Send(kEventChar, 0, 0, 13);
    Send(kEventChar, 0, 0, 27);
    Strings commands;
    for (const std::string& message : DialogMessages())
        if (message.rfind("3:", 0) == 0) commands.push_back(message);
    EXPECT_EQ(commands, (Strings{"3:ok", "3:cancel"}));
}

// A held key presses its button once: the system's repeats of it press
// nothing (a Yes would do its work again with each one), while the focus
// window still gets them (a held Backspace goes on deleting).
TEST_F(Button, AHeldKeyPressesItsButtonOnce) {
    Make(dialog, "{name='ok', default=true}");
    Make(dialog, "{name='cancel', cancel=true}");
    Make(dialog, "{name='pause'}");
    dialog->RegisterHotkey("p", "pause");
    struct Case {
        const char* name;
        int type;
        int code;
        const char* press;
    };
    const Case cases[] = {
        {"Return", kEventChar, 13, "3:ok"},
        {"Return in a Unicode window", kEventText, 13, "3:ok"},
        {"Escape", kEventChar, 27, "3:cancel"},
        {"a hot key", kEventKeyDown, 'P', "3:pause"},
    };
    for (const Case& c : cases) {
        Trace();
        // Each key goes once plain and twice with kModRepeat; exactly one press may come of it.
        for (uint32_t modifiers : {0u, kModRepeat, kModRepeat}) Send(c.type, 0, 0, c.code, modifiers);
        Strings presses;
        for (const std::string& message : DialogMessages())
            if (message.rfind("3:", 0) == 0) presses.push_back(message);
        EXPECT_EQ(presses, Strings{c.press}) << c.name;
    }

    TWindow::sSwallowNextChar = false;  // the hot key's own character never came
    Probe* field = Add(dialog, "field", {0, 0, 10, 10});
    manager->SetFocus(field);
    Trace();
    // A repeated Backspace (8) still reaches the focus window.
    Send(kEventChar, 0, 0, 8, kModRepeat);
    EXPECT_EQ(Trace(), Strings{"field:char:8"});
}

// A button hidden while the pointer rests on it (a banner closing, a tray
// paging) takes no click: the click goes to what lies under the pointer now.
TEST_F(Button, AButtonHiddenUnderThePointerTakesNoClick) {
    for (const bool hidePanel : {false, true}) {
        SCOPED_TRACE(hidePanel ? "its panel hidden" : "the button hidden");
        Probe* below = Add(dialog, "below", {0, 0, 100, 100});
        // "below" takes pointer events, so its trace shows where the click went.
        below->mTakesPointer = true;
        auto* panel = new TWindow;
        dialog->AddChild(panel, true);
        panel->SetSize(100, 100);
        TButton* button = Make(panel, "{name='ok', x=10, y=10, w=40, h=20}");
        Send(kEventMouseMove, 20, 20);
        ASSERT_EQ(button->GetState(), TButton::kRollover);

        // One pass hides the panel holding the button, the other the button itself.
        SetWindowShown(hidePanel ? panel : static_cast<TWindow*>(button), false);
        Trace();
        Send(kEventMouseDown, 20, 20);
        Send(kEventMouseUp, 20, 20);
        // Both halves of the click reach "below", and the hidden button loses hover and its
        // rollover.
        EXPECT_EQ(Trace(), (Strings{"below:down@20,20", "below:up@20,20"}));
        EXPECT_FALSE(manager->IsHoverWindow(button));
        EXPECT_EQ(button->GetState(), TButton::kNormal);

        // Both windows are removed and destroyed, so the next pass builds its own.
        for (TWindow* w : {static_cast<TWindow*>(panel), static_cast<TWindow*>(below)}) {
            dialog->RemoveChild(w);
            manager->DestroyWindow(w);
        }
    }
}

TEST_F(Button, AHotKeyPressesItsButton) {
    TButton* pause = Make(dialog, "{name='pause', type=1}");
    dialog->RegisterHotkey("p", "pause");
    // The key down carries 'P' while the hot key was registered as "p", and it still presses the
    // toggle button on.
    Send(kEventKeyDown, 0, 0, 'P');
    EXPECT_TRUE(pause->GetToggleState());
}

TEST_F(Button, ScriptsMakeButtonsAndSlidersAndReachThem) {
    Lua("MakeDialog{ Button{ name = 'music', type = kToggle, w = 40, h = 20 },"
        "            Slider{ name = 'volume', w = 200, h = 20, value = 0.5 } }");
    auto* button = dynamic_cast<TButton*>(dialog->FindChild("music", 1));
    ASSERT_NE(button, nullptr);
    auto* slider = dynamic_cast<TSlider*>(dialog->FindChild("volume", 1));
    ASSERT_NE(slider, nullptr);
    // A slider 200 wide and 20 high comes out horizontal.
    EXPECT_TRUE(slider->IsHorizontal());
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);

    Lua("SetButtonToggleState('music', true); assert(GetButtonToggleState('music'))");
    EXPECT_TRUE(button->GetToggleState());
    Lua("pressed = nil; SetCommand('music', function() pressed = GetButtonName() end)");
    button->DoCommand();
    // The script is not waiting, so the command was queued: run it as the
    // framework's wait does.
    Lua("table.remove(gCommandQueue, 1)()");
    Lua("assert(pressed == 'music')");
}

TEST_F(Button, TheLabelIsTheTextChildNamedLabel) {
    Lua("MakeDialog{ Button{ name = 'ok', w = 120, h = 30, Text{ name = 'label', label = 'Plant', w = 100, h = 20 } },"
        "            Button{ name = 'bare', w = 20, h = 20 } }");
    Lua("assert(GetLabel('ok') == 'Plant')");
    Lua("SetLabel('ok', 'Water'); assert(GetLabel('ok') == 'Water')");
    // A button with no child named "label" reads as empty, and SetLabel leaves it empty.
    Lua("assert(GetLabel('bare') == ''); SetLabel('bare', 'x'); assert(GetLabel('bare') == '')");
}

}  // namespace
