// Windows built from Lua creation tables through the type registry, the
// framework's modal calls and waits, and globals bound to windows.
#include <memory>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TWindowGlobals.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// A window that refuses to be attached.
class Refuser : public TWindow {
public:
    // The pointer passes through TWindow* before becoming void*, so the registry's conversion back
    // to TWindow* yields the right subobject even for a class with several bases.
    static void* Create() { return static_cast<void*>(static_cast<TWindow*>(new Refuser)); }
    // Returning false from OnAttach refuses the attach; the test then expects the window and the
    // children of its table never to be kept.
    bool OnAttach() override { return false; }
    // Each destruction is counted so a test can check that a refused window was freed exactly
    // once.
    ~Refuser() override { ++sDeaths; }
    static inline int sDeaths = 0;
};

// A window with a label, as texts and buttons have.
class Label : public TWindow, public TScriptLabel {
public:
    // Label inherits TScriptLabel as a second base, which is what lets GetLabel, SetLabel and the
    // panel's Text helper reach it.
    static void* Create() { return static_cast<void*>(static_cast<TWindow*>(new Label)); }
    TString GetLabel() override { return mText; }
    void SetLabel(TString text) override { mText = text; }
    TString mText = "hello";
};

// A window that binds a global to itself.
class Pinger : public TWindow {
public:
    // The global Ping is bound as the window is made and lives in the member mGlobals, so
    // destroying the window also drops the binding.
    explicit Pinger(int value) : mValue(value) { mGlobals.Bind("Ping", this, &Pinger::Ping); }
    int Ping(int add) { return mValue + add; }
    int mValue;
    TWindowGlobals mGlobals;
};

// The two test types are registered before each test, so creation tables can name Refuser and
// TestLabel like built-in types.
class WindowCreationTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Refuser::sDeaths = 0;
        ASSERT_TRUE(manager->AddWindowType("Refuser", &Refuser::Create));
        ASSERT_TRUE(manager->AddWindowType("TestLabel", &Label::Create));
        L = script->GetState();
    }

    // A nil global reads as -1; the pushed value is always popped again, so the Lua stack is left
    // as it was.
    double Number(const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        double n = lua_isnil(L, -1) ? -1 : lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    }
    // A global that is neither a string nor a number reads as "<nil>".
    std::string String(const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        const char* s = lua_tostring(L, -1);
        std::string text = s ? s : "<nil>";
        lua_pop(L, 1);
        return text;
    }
    // Runs a function of the framework inside the script's wait (as a posted
    // command runs), so that it may wait itself.
    void RunInWait(const char* function) {
        // The function is looked up by name as a global and run through the script with no
        // arguments and no results; settop then empties the stack for the next call.
        lua_pushstring(L, function);
        lua_gettable(L, LUA_GLOBALSINDEX);
        ASSERT_EQ(script->RunFunction(0, 0), 0);
        lua_settop(L, 0);
    }
    // Starts the main loop: a coroutine that waits for messages for ever.
    void StartLoop() { script->DoLuaString("return function() while true do WaitForMessage() end end"); }
    // An idle pass of the game loop: queued messages are delivered, due
    // tasks run.
    void Idle() {
        // Each idle event gives the manager one pass in which it delivers queued messages and runs
        // due tasks, which is why later tests send several in a row.
        TEvent idle{kEventIdle, 0, 0, 0, 0};
        manager->HandleEvent(&idle);
    }

    lua_State* L = nullptr;
};

TEST_F(WindowCreationTest, CreationTableBuildsTheTree) {
    // DistributeX(3) splits the width of 400 into four parts, giving 100, 200 and 300;
    // DistributeY(1) over the height of 300 gives 150.
    Lua("MakeDialog{ Window{ name = 'outer', w = 400, h = 300,"
        "  function() xs = DistributeX(3); ys = DistributeY(1) end,"
        "  Window{ name = 'inner', x = 10, y = 20, w = 30, h = 40 },"
        "  Group{ Window{ name = 'grouped', w = 5, h = 5 } } } }");
    TWindow* outer = screen->FindChild("outer", 1);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetWidth(), 400);
    EXPECT_EQ(outer->GetHeight(), 300);
    TWindow* inner = outer->FindChild("inner", 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetRect(), TRect(10, 20, 40, 60));
    EXPECT_NE(outer->FindChild("grouped", 1), nullptr) << "a group's elements belong to the enclosing window";
    // After MakeDialog returns, the creation depth is back to 1 and the creation window is back to
    // the root screen.
    EXPECT_EQ(script->GetCreationDepth(), 1u);
    EXPECT_EQ(script->GetCreationWindow(), screen);

    lua_dostring(L, "x1, x2, x3, y1 = xs[1], xs[2], xs[3], ys[1]");
    EXPECT_EQ(Number("x1"), 100);
    EXPECT_EQ(Number("x2"), 200);
    EXPECT_EQ(Number("x3"), 300);
    EXPECT_EQ(Number("y1"), 150);
    // gDialogWidth holds 5, the width of 'grouped', which is the last window the table made.
    EXPECT_EQ(Number("gDialogWidth"), 5) << "set after each window is made";
}

TEST_F(WindowCreationTest, UnknownTypeAndRefusedChildCreateNothing) {
    // The unknown typename skips its whole table, child included; the refused window is freed and
    // its child never made; creation then continues in the same parent.
    Lua("MakeDialog{ Window{ name = 'outer', w = 100, h = 100,"
        "  function() DoWindow{ typename = 'Nothing', name = 'ghost', Window{ name = 'orphan' } } end,"
        "  Refuser{ name = 'refused', Window{ name = 'refusedchild' } },"
        "  function() depthInside = 1 end,"
        "  Window{ name = 'after' } } }");
    TWindow* outer = screen->FindChild("outer", 1);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetName(), TString("outer")) << "the unknown table does not rename its parent";
    EXPECT_EQ(outer->FindChild("orphan", -1), nullptr);
    EXPECT_EQ(outer->FindChild("refusedchild", -1), nullptr);
    EXPECT_NE(outer->FindChild("after", 1), nullptr) << "later siblings still go into the same parent";
    EXPECT_EQ(Refuser::sDeaths, 1) << "the refused window is freed";
    EXPECT_EQ(script->GetCreationDepth(), 1u);
    EXPECT_TRUE(LogHas("unknown window type \"Nothing\""));
    EXPECT_TRUE(LogHas("refused the new"));

    // Names that are not identifiers never reach Lua text.
    EXPECT_FALSE(manager->AddWindowType("Bad'] os=nil --", &TWindow::Create));
    EXPECT_FALSE(manager->AddWindowType("", &TWindow::Create));
    EXPECT_FALSE(manager->AddWindowType("NoFactory", nullptr));
}

TEST_F(WindowCreationTest, MessagesQueuedWhileACommandRunsComeOutInOrder) {
    // The loop collects the names of two messages.
    script->DoLuaString(
        "return function() local names = {}\n"
        "  while table.getn(names) < 2 do local m = WaitForMessage(); if m then table.insert(names, m.name) end end\n"
        "  seen = table.concat(names, ',') end");
    ASSERT_TRUE(script->IsYielded());
    // The command clicks twice while it runs.
    BindFunction(
        L, "ClickTwice", +[]() {
            TWindowScript* s = TWindowManager::Get()->GetScript();
            s->DeliverMessage(new TMessage(kButtonPress, "first", nullptr), nullptr);
            s->DeliverMessage(new TMessage(kButtonPress, "second", nullptr), nullptr);
        });
    Lua("function command() ClickTwice() end");
    RunInWait("command");
    // The loop sees both messages only after the command ends, and in the order they were
    // delivered.
    EXPECT_EQ(String("seen"), "first,second");
}

TEST_F(WindowCreationTest, DoModalReturnsTheValueOfCloseWindow) {
    const std::string path = testharness::TestDir() + "/dialog.lua";
    ASSERT_TRUE(testharness::WriteFile(path,
                                       "MakeDialog{ Window{ name = 'body', w = 120, h = 80 } }\n"
                                       "dialogDepth = GetWindowDepth()\n"));
    // The alias maps the script name used by DoModal to the file just written; it is removed at
    // the end so no later test resolves it.
    GetFileAliasMap()["scripts/dialog.lua"] = path.c_str();

    StartLoop();
    Lua("function open() result = DoModal('scripts/dialog.lua') end; function close() CloseWindow(7) end");
    // The depth before opening is recorded, so the test checks exactly one layer added and later
    // exactly one removed.
    const int depth = int(manager->GetModalStack().size());
    RunInWait("open");
    EXPECT_EQ(int(manager->GetModalStack().size()), depth + 1);
    // The dialog script runs two layers deep, the root plus the new modal layer.
    EXPECT_EQ(Number("dialogDepth"), 2);
    ASSERT_NE(manager->GetTopModal()->FindChild("body", 1), nullptr);

    RunInWait("close");
    // Closing is not immediate: idle passes let the layer pop and the value 7 reach the waiting
    // DoModal, after which gReturnValue is left nil.
    for (int i = 0; i < 4; ++i) Idle();
    EXPECT_EQ(int(manager->GetModalStack().size()), depth);
    EXPECT_EQ(Number("result"), 7);
    EXPECT_EQ(String("gReturnValue"), "<nil>");
    GetFileAliasMap().erase("scripts/dialog.lua");
}

TEST_F(WindowCreationTest, DoModalReturnsTheNameOfTheCloseButtonClicked) {
    const std::string path = testharness::TestDir() + "/ask.lua";
    ASSERT_TRUE(
        testharness::WriteFile(path,
                               "MakeDialog{ Button{ name = 'yes', close = true, x = 10, y = 10, w = 20, h = 20 },"
                               " Button{ name = 'no', close = true, x = 50, y = 10, w = 20, h = 20 } }\n"));
    GetFileAliasMap()["scripts/ask.lua"] = path.c_str();
    StartLoop();
    Lua("function open() answer = DoModal('scripts/ask.lua') end");
    RunInWait("open");
    ASSERT_EQ(manager->GetModalStack().size(), 2u);

    // The point (55, 15) lies inside 'no' (x 50 to 70, y 10 to 30); the move comes before press
    // and release, and idle passes then finish the close.
    Send(kEventMouseMove, 55, 15);
    Send(kEventMouseDown, 55, 15);
    Send(kEventMouseUp, 55, 15);
    for (int i = 0; i < 4; ++i) Idle();
    EXPECT_EQ(manager->GetModalStack().size(), 1u);
    EXPECT_EQ(String("answer"), "no");
    GetFileAliasMap().erase("scripts/ask.lua");
}

TEST_F(WindowCreationTest, PauseEndsOnAKeyAndKeepsOtherMessagesInOrder) {
    StartLoop();
    // Pause waits for up to 1000 ms or a key; messages that arrive during the pause stay in
    // gMessageQueue in order for the code after it.
    Lua("function pause() Pause(1000, true); pausedAt = GetTimer();"
        "  kept = gMessageQueue[1].name .. ',' .. gMessageQueue[2].name end");
    const uint32_t start = uitest::gNow;
    RunInWait("pause");
    // -1 means pausedAt is still nil, so the pause is still waiting.
    ASSERT_EQ(Number("pausedAt"), -1);
    script->DeliverMessage(new TMessage(kGeneric, "one", nullptr), nullptr);
    uitest::gNow += 100;
    script->DeliverMessage(new TMessage(kGeneric, "two", nullptr), nullptr);
    EXPECT_EQ(Number("pausedAt"), -1);
    script->DeliverMessage(new TMessage(kPressAnyKey, "key", nullptr), nullptr);
    // The timer read after the pause is the start plus the 100 ms added before the key arrived.
    EXPECT_EQ(Number("pausedAt"), double(start + 100));
    EXPECT_EQ(String("kept"), "one,two");
}

// One press, one screen. Two "press any key" screens, then a dialog whose
// default button answers Return: the key that ends a screen is spent there
// (its character does not reach the screen that opens behind it), and the
// repeats of a held key end no further screen.
TEST_F(WindowCreationTest, AKeyPressEndsOnePressAnyKeyScreen) {
    StartLoop();
    // Each screen is pushed, waits for a key for up to 60 seconds, and is popped; the dialog made
    // afterwards has a default button.
    Lua("function screens()"
        "  for i = 1, 2 do local id = PushModal('screen' .. i); Pause(60000, true); PopModal(id) end"
        "  PushModal('dialog')"
        "  MakeDialog{ Button{ name = 'ok', default = true, w = 10, h = 10,"
        "                      command = function() okPressed = true end } }"
        "end");
    RunInWait("screens");
    auto top = [&] { return std::string(manager->GetTopModal()->GetName().CStr()); };
    ASSERT_EQ(top(), "screen1");
    // A press sends the key down and the character for code 13, then three idle passes so that the
    // script can react.
    auto press = [&](uint32_t modifiers) {
        Send(kEventKeyDown, 0, 0, 13, modifiers);
        Send(kEventChar, 0, 0, 13, modifiers);
        for (int i = 0; i < 3; ++i) Idle();
    };

    press(0);
    EXPECT_EQ(top(), "screen2");
    // Presses marked kModRepeat are repeats of the key still held, so screen2 stays; the key has
    // to be released before a fresh press ends it.
    press(kModRepeat);
    press(kModRepeat);
    EXPECT_EQ(top(), "screen2") << "the held key's repeats";
    Send(kEventKeyUp, 0, 0, 13);
    press(0);
    EXPECT_EQ(top(), "dialog");
    // The press that ended screen2 must not reach the dialog opened behind it; only the next press
    // activates its default button.
    Lua("assert(okPressed == nil, 'the key that ended the screen pressed OK behind it')");
    press(0);
    Lua("assert(okPressed, 'Return presses OK')");
}

TEST_F(WindowCreationTest, DisplaySplashWithNothingToShowPopsItsLayer) {
    StartLoop();
    // With nothing that can be shown, DisplaySplash returns at once and its layer is already gone,
    // leaving the depth at 1.
    Lua("function splash() DisplaySplash('intro.swf', nil, 3000); splashDone = GetWindowDepth() end");
    RunInWait("splash");
    EXPECT_EQ(Number("splashDone"), 1);
    EXPECT_EQ(manager->GetTopModal(), screen);

    // An image that does not load is not waited for either.
    Lua("function splash2() DisplaySplash(nil, 'splash/missing.png', 3000); splashDone2 = GetWindowDepth() end");
    RunInWait("splash2");
    // Time moves 60 ms per pass and the task list runs, up to four times, until the script reports
    // it has finished.
    for (int i = 0; i < 4 && Number("splashDone2") < 0; ++i) {
        uitest::gNow += 60;
        platform->GetTaskList()->Run(0);
    }
    EXPECT_EQ(Number("splashDone2"), 1);
    EXPECT_EQ(manager->GetTopModal(), screen);
}

TEST_F(WindowCreationTest, ScriptFunctionTables) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Each expression's two results are joined with '|', an absent second result giving nothing
    // after it: stripping returns the label without '&' plus '@' and the letter after it, and
    // TagHotKey underlines the matching letter in either case or leaves the label unchanged.
    const Case cases[] = {
        {"StripKeyFromLabel('&Open')", "Open|@O"},
        {"StripKeyFromLabel('Sa&ve')", "Save|@v"},
        {"StripKeyFromLabel('End&')", "End|"},
        {"StripKeyFromLabel('Plain')", "Plain|"},
        {"TagHotKey('ctrl-o', 'Open', '')", "<u>O</u>pen|"},
        {"TagHotKey('@V', 'Save', '')", "Sa<u>v</u>e|"},
        {"TagHotKey('', 'Open', '')", "Open|"},
        {"TagHotKey('z', 'Open', '')", "Open|"},
        {"_GetString('#Literal', '', '', '', '', '')", "Literal|"},
        {"GetLabel('nowhere')", "nowhere_is_not_found|"},
        {"GetLabel('plain')", "plain_is_not_a_TText_window_or_TButton|"},
        {"GetLabel('label')", "hello|"},
        {"GetLabel('picture')", "picture_is_not_a_TText_window_or_TButton|"},
        {"tostring(ImageLoaded('picture'))", "false|"},
        {"tostring(ImageLoaded('label'))", "false|"},
        {"GetConfig('encryptionkey', 'hidden')", "hidden|"},
        {"GetConfig('gamename', '')", "Verdalune|"},
    };
    // Both settings are stored before the cases run; the encryptionkey query still yields the
    // default given in the call, while gamename yields the stored value.
    SetSetting(Setting("encryptionkey"), "secret");
    SetSetting(Setting("gamename"), "Verdalune");
    Lua("MakeDialog{ Window{ name = 'plain' }, TestLabel{ name = 'label' }, Bitmap{ name = 'picture' } }");
    for (const Case& c : cases) {
        const std::string text = std::string("local a, b = ") + c.expression + "; got = a .. '|' .. (b or '')";
        Lua(text);
        EXPECT_EQ(String("got"), c.expected) << c.expression;
    }
    Lua("SetLabel('label', 'changed')");
    Lua("got = GetLabel('label')");
    EXPECT_EQ(String("got"), "changed");
}

TEST_F(WindowCreationTest, ButtonsAreFoundInTheTopModalWindowAndBelowIt) {
    // Two buttons share the name 'sound': one on the root and one on the modal layer pushed
    // afterwards.
    Lua("MakeDialog{ Button{ name = 'sound', type = kToggle, w = 20, h = 20 } }");
    auto* below = static_cast<TButton*>(screen->FindChild("sound", 1));
    ASSERT_NE(below, nullptr);
    ASSERT_TRUE(below->IsKindOf(TButton::ClassId()));
    Lua("PushModal('options'); MakeDialog{ Button{ name = 'sound', type = kToggle, w = 20, h = 20 },"
        " Window{ name = 'plain' } }");
    auto* top = static_cast<TButton*>(manager->GetTopModal()->FindChild("sound", 1));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(screen, top->GetModalParent()->GetParent()) << "the new layer lies on the root";

    // Setting a toggle reaches every level, but reading one reads only the top modal window's
    // button.
    Lua("SetButtonToggleState('sound', true)");
    EXPECT_TRUE(top->GetToggleState() && below->GetToggleState()) << "every level is set";
    top->SetToggleState(false);
    Lua("on = GetButtonToggleState('sound') and 1 or 0");
    EXPECT_EQ(Number("on"), 0) << "the top modal window's button is read";

    // SetCommand gives an action only to the top button; the plain window gets none and a missing
    // name is logged.
    Lua("function f() end; SetCommand('sound', f); SetCommand('plain', f); SetCommand('none', f)");
    EXPECT_NE(top->GetAction(), nullptr);
    EXPECT_EQ(below->GetAction(), nullptr);
    EXPECT_TRUE(LogHas("no button \"none\""));

    // EnableWindow returns whether the name was found; disabling hides only the top button and
    // enabling shows it again.
    Lua("a = EnableWindow('sound', false) and 1 or 0; b = EnableWindow('missing', true) and 1 or 0");
    EXPECT_EQ(Number("a"), 1);
    EXPECT_EQ(Number("b"), 0);
    EXPECT_FALSE(top->HasFlag(kWindowShown));
    EXPECT_TRUE(below->HasFlag(kWindowShown));
    Lua("EnableWindow('sound', true)");
    EXPECT_TRUE(top->HasFlag(kWindowShown));
    // Popping 'options' takes the depth from 2 back to 1.
    Lua("depth = GetWindowDepth(); PopModal('options'); after = GetWindowDepth()");
    EXPECT_EQ(Number("depth"), 2);
    EXPECT_EQ(Number("after"), 1);
}

TEST_F(WindowCreationTest, GlobalsOfADestroyedWindowRaiseErrors) {
    // kept holds the function bound by the first window; the second window rebinds the name, so
    // Ping follows the newer window.
    auto* first = new Pinger(10);
    Lua("kept = Ping; a = Ping(1)");
    EXPECT_EQ(Number("a"), 11);

    auto* second = new Pinger(20);
    Lua("b = Ping(1)");
    EXPECT_EQ(Number("b"), 21);
    delete first;
    Lua("c = Ping(1)");
    EXPECT_EQ(Number("c"), 21) << "the later window keeps the name";
    // Deleting the first window makes its old function raise an error naming Ping; deleting the
    // second removes the global altogether.
    Lua("ok, err = pcall(kept, 1); err = tostring(err)");
    EXPECT_NE(String("err").find("Ping: its window no longer exists"), std::string::npos) << String("err");

    delete second;
    Lua("gone = (Ping == nil) and 1 or 0; ok2 = pcall(function() return Ping(1) end) and 1 or 0");
    EXPECT_EQ(Number("gone"), 1);
    EXPECT_EQ(Number("ok2"), 0);

    // A script that goes first lets go of the globals bound in it.
    auto* other = new TWindowScript();
    auto* globals = new TWindowGlobals(other);
    Pinger* owner = nullptr;
    EXPECT_TRUE(globals->Bind("Ping", owner, &Pinger::Ping));
    delete other;
    EXPECT_EQ(globals->Size(), 0u);
    EXPECT_FALSE(globals->Bind("Ping", owner, &Pinger::Ping));
    delete globals;
}

}  // namespace

#include "engine/ui/TXSellWindow.h"

namespace {

class XSellTest : public WindowCreationTest {
protected:
    // Builds the panel from a creation table over an XML file in the test's
    // folder and returns it.
    TXSellWindow* Build(const std::string& xml) {
        // Each Build writes the same file in the test folder, so a later Build replaces the
        // earlier content.
        const std::string path = testharness::TestDir() + "/xsell.xml";
        EXPECT_TRUE(testharness::WriteFile(path, xml));
        std::string slots;
        // Every slot gets a description label and a 40 by 10 button whose top grows by 20 per
        // slot, plus the site window and a centre text.
        for (int k = 1; k <= TXSellWindow::kSlots; ++k) {
            slots += "TestLabel{ name = 'descrip" + std::to_string(k) + "' },";
            slots += "Window{ name = 'xsellbutton" + std::to_string(k) + "', x = 100, y = " + std::to_string(20 * k) +
                     ", w = 40, h = 10 },";
        }
        Lua("MakeDialog{ XSellWindow{ name = 'xsell', config = '::" + path + "', w = 600, h = 400," + slots +
            " Window{ name = 'gamesite', x = 300, y = 300, w = 20, h = 20 },"
            " TestLabel{ name = 'centertext1' } } }");
        auto* panel = static_cast<TXSellWindow*>(screen->FindChild("xsell", 1));
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsKindOf(TXSellWindow::ClassId()));
        return panel;
    }
    std::string Text(TWindow* panel, const std::string& name) {
        auto* label = dynamic_cast<TScriptLabel*>(panel->FindChild(name.c_str(), -1));
        return label != nullptr ? label->GetLabel().CStr() : "<none>";
    }
    bool Shown(TWindow* panel, const std::string& name) {
        // The named child must exist, since FindChild's result is used without a check.
        return panel->FindChild(name.c_str(), -1)->HasFlag(kWindowShown);
    }
};

TEST_F(XSellTest, ThreeGamesFillTheirSlotsAndHideTheRest) {
    TXSellWindow* panel = Build(
        "<xsell>\n"
        " <gameinfo description=\"Grow roses.\" linktext=\"Play\" color=\"aa0011\" link=\"https://example.org/a\"/>\n"
        " <gameinfo description=\"Dig ponds.\" linktext=\"Try\" color=\"#00ff00\" link=\"http://example.org/b\"/>\n"
        " <gameinfo description=\"No link here.\" linktext=\"\" link=\"file:///etc/passwd\"/>\n"
        " <centertext text1=\"More games\" text2=\"ignored\"/>\n"
        "</xsell>\n");
    ASSERT_NE(panel, nullptr);
    Lua("SetupXSell()");
    EXPECT_EQ(panel->GetGameCount(), 3);
    // A game with link text gets its description followed by an underlined, coloured link naming
    // its slot's button; the third game, with empty link text, keeps only its description, and
    // only text1 of centertext is used.
    EXPECT_EQ(Text(panel, "descrip1"),
              "Grow roses. <u><font color=\"aa0011\"><a id='xsellbutton1'>Play</a></font></u>");
    EXPECT_EQ(Text(panel, "descrip2"), "Dig ponds. <u><font color=\"003cff\"><a id='xsellbutton2'>Try</a></font></u>");
    EXPECT_EQ(Text(panel, "descrip3"), "No link here.");
    EXPECT_EQ(Text(panel, "centertext1"), "More games");
    EXPECT_STREQ(panel->GetGameLink(2).CStr(), "http://example.org/b");
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Shown(panel, "descrip" + std::to_string(k)), k <= 3) << k;
        EXPECT_EQ(Shown(panel, "xsellbutton" + std::to_string(k)), k <= 3) << k;
    }
    EXPECT_FALSE(Shown(panel, "gamesite")) << "no sitelink";

    // Placed by their centre, once.
    TWindow* button = panel->FindChild("xsellbutton1", -1);
    // The button made at (100, 20) with size 40 by 10 is moved so that point is its centre: 100 -
    // 20 = 80 and 20 - 5 = 15.
    EXPECT_EQ(button->GetRect().left, 80);
    EXPECT_EQ(button->GetRect().top, 15);
    // A second setup leaves the button where it is, so the centring happens only once.
    Lua("SetupXSell()");
    EXPECT_EQ(button->GetRect().left, 80);

    // Links that do not exist or are not web addresses are not opened.
    Lua("LaunchGameLink(4); LaunchGameLink(-1); LaunchGameLink(0); LaunchGameLink(3)");
    EXPECT_TRUE(LogHas("LaunchGameLink(4): there is no such link"));
    EXPECT_TRUE(LogHas("LaunchGameLink(-1): there is no such link"));
    EXPECT_TRUE(LogHas("LaunchGameLink(0): \"\" is not an http or https address"));
    EXPECT_TRUE(LogHas("LaunchGameLink(3): \"file:///etc/passwd\" is not an http or https address"));
}

TEST_F(XSellTest, NinthEntryIsLeftOutAndMissingFileHidesEverySlot) {
    std::string xml = "<xsell>";
    for (int k = 1; k <= 9; ++k)
        xml += "<gameinfo description=\"Game " + std::to_string(k) + "\" link=\"https://example.org/" +
               std::to_string(k) + "\"/>";
    xml += "<sitelink link=\"https://example.org/\"/></xsell>";
    TXSellWindow* panel = Build(xml);
    ASSERT_NE(panel, nullptr);
    Lua("SetupXSell()");
    // Only seven of the nine entries are kept, and the log says so; slot 8 keeps Label's default
    // text and is hidden.
    EXPECT_EQ(panel->GetGameCount(), 7);
    EXPECT_EQ(Text(panel, "descrip7"), "Game 7");
    EXPECT_EQ(Text(panel, "descrip8"), "hello") << "slot 8 keeps its own text";
    EXPECT_FALSE(Shown(panel, "descrip8"));
    // A sitelink entry shows the gamesite window and keeps its link.
    EXPECT_TRUE(Shown(panel, "gamesite"));
    EXPECT_STREQ(panel->GetSiteLink().CStr(), "https://example.org/");
    EXPECT_TRUE(LogHas("lists more than 7 games"));

    // The panel goes with its modal window; its functions go with it.
    screen->RemoveChild(panel);
    manager->DestroyWindow(panel);
    Idle();
    Lua("gone = (SetupXSell == nil and LaunchGameLink == nil) and 1 or 0");
    EXPECT_EQ(Number("gone"), 1);

    testharness::WriteFile(testharness::TestDir() + "/xsell.xml", "<other/>");
    // A file without the expected root gives no games, so every slot is hidden.
    panel = Build("<other/>");
    Lua("SetupXSell()");
    EXPECT_EQ(panel->GetGameCount(), 0);
    for (int k = 1; k <= 8; ++k) EXPECT_FALSE(Shown(panel, "descrip" + std::to_string(k))) << k;
}

}  // namespace
