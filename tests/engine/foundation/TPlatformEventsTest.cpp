// The window procedure and the event poll, with a real window under SDL's
// offscreen driver, input pushed as SDL events, a fake display back end and
// a hand-driven engine clock where timing matters.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TEvent.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPlatformHost.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TSystemCursor.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Sync.h"
#include "platform/win32/Win32Termination.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/win32/SdlEvents.h"

namespace {

class FakeDisplay : public TDisplayHandler {
public:
    bool IsDeviceReady() override { return ready; }
    void Restore() override {
        ++restores;
        ready = true;
    }
    void ResetWorkingCount() override {}
    bool SetDisplay(int w, int h, bool fs, bool) override {
        width = w;
        height = h;
        fullScreen = fs;
        ++displays;
        return true;
    }
    bool IsFullScreen() override { return fullScreen; }
    bool SetFullScreen(bool fs) override {
        if (refuseSwitch) return false;
        fullScreen = fs;
        if (duringSwitch) duringSwitch();
        return true;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    void GetViewportSize(int* w, int* h) override {
        *w = width;
        *h = height;
    }
    void CalibrateTexelOffset() override {}
    void OnFirstDisplay() override { ++firstDisplays; }
    void ReadDesktopMode() override {}
    void OnOutOfVideoMemory() override {}
    void ToggleStatistics() override { statistics = !statistics; }
    void MapMousePoint(int* x, int* y) override {
        *x *= 2;  // a display twice the window's size
        *y *= 2;
        mouseX = *x;
        mouseY = *y;
    }
    // The mouse now, as the display back end reads it from the window.
    void GetMousePosition(int* x, int* y) override {
        win::POINT p{};
        win::GetCursorPos(&p);
        win::ScreenToClient(win::GetForegroundWindow() ? win::GetForegroundWindow() : win::GetTopWindow(nullptr), &p);
        *x = p.x * 2;
        *y = p.y * 2;
    }
    void EraseMouseImage() override {}
    bool RefreshCursor() override { return false; }
    void SetMouseTexture(std::shared_ptr<TAsset> texture, int hotX, int, int slot) override {
        ++cursorSets;
        lastCursor = texture;
        lastHotX = hotX;
        lastSlot = slot;
    }
    void SetHardwareCursor(bool hardware) override { hardwareCursor = hardware; }
    std::shared_ptr<TAsset> LoadTexture(TString name) override {
        ++textureLoads;
        lastTextureName = name.CStr();
        // Any asset stands in for a texture: the platform only passes it on.
        struct Image : TAsset {};
        return std::make_shared<Image>();
    }

    bool ready = true;
    bool fullScreen = false;
    bool refuseSwitch = false;
    std::function<void()> duringSwitch;  // what the player does while the display switches
    bool statistics = false;
    bool hardwareCursor = true;
    int width = 0, height = 0, displays = 0, firstDisplays = 0, restores = 0;
    int mouseX = 0, mouseY = 0;
    int cursorSets = 0, textureLoads = 0, lastHotX = -1, lastSlot = -1;
    std::shared_ptr<TAsset> lastCursor;
    std::string lastTextureName;
};

uint32_t gNow = 1000;
uint32_t FakeNow() { return gNow; }

struct Ev {
    int type, code, x, y;
    uint32_t mods;
    bool operator==(const Ev& o) const {
        return type == o.type && code == o.code && x == o.x && y == o.y && mods == o.mods;
    }
};
std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{type " << e.type << " code " << e.code << " at " << e.x << "," << e.y << " mods " << e.mods << "}";
}

// The window manager and the game-state store as the pump sees them.
class FakeWindowManager : public TWindowManagerHooks {
public:
    void Invalidate() override { ++invalidated; }
    bool IsMoviePlaying() override { return moviePlaying; }
    bool IsMovieInput() override { return movieInput; }
    bool IsInDrawPass() override { return false; }
    void SetMoviePlaying(bool playing) override { moviePlaying = playing; }
    void SetMovieInput(bool input) override { movieInput = input; }
    bool GetRootFill(TRect*, float*) override { return false; }
    void OnCloseRequested() override { ++closeRequests; }
    int invalidated = 0;
    int closeRequests = 0;
    bool moviePlaying = false;
    bool movieInput = false;
};

class FakeGameState : public TGameStateHooks {
public:
    void SetStateInt(const char* key, int value) override { values[key] = value; }
    bool QuerySuspendGame() override { return false; }
    std::map<std::string, int> values;
};

class PumpTest : public ::testing::Test {
protected:
    void Start(bool utf8, bool withDisplay = true, bool axTest = false) {
        win::MSG m;
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        }
        if (utf8) SetSetting(Setting("utf8mode"), "1");
        if (withDisplay) TDisplayHandler::Set(&display);
        TWindowManagerHooks::Set(&windowManager);
        TGameStateHooks::Set(&gameState);
        impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
        platform = new TPlatform(impl);
        impl->SetAxTest(axTest);
        impl->SetHosted(axTest);
        impl->CreateMainWindow();
        ASSERT_TRUE(win::IsWindow(impl->GetWindow()));
        if (axTest) return;  // the test looks at the window as created
        impl->SetupDisplay(640, 480, false);
        win::KillTimer(impl->GetWindow(), 0);  // tests of exact sequences run without the 250 ms tick
        if (withDisplay) win::ShowWindow(impl->GetWindow(), win::SW_SHOW);
        Events();  // activation and paint of the new window
    }
    void TearDown() override {
        if (platform && impl->GetWindow()) LetGoOfHeldModifiers();
        delete platform;
        platform = nullptr;
        impl = nullptr;
        TDisplayHandler::Set(nullptr);
        TWindowManagerHooks::Set(nullptr);
        TGameStateHooks::Set(nullptr);
        SetEngineTimeSource(nullptr);
        win::UnregisterClassA(GetWindowClassName().CStr(), nullptr);
        win::MSG m;
        while (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        }
        win::ClearKeyState();
        SetCommandLineText("");
    }
    // A test lets go of the modifiers it pressed: the window layer keeps the modifiers of the
    // last key for the whole process, and a later test's characters would come as Alt's system
    // keys, its clicks with Shift. One still held fails the test and is let go of here.
    void LetGoOfHeldModifiers() {
        struct Modifier {
            int vk;
            SDL_Keycode sym;
            SDL_Scancode scan;
        };
        const Modifier modifiers[] = {
            {win::VK_LSHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT}, {win::VK_RSHIFT, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
            {win::VK_LCONTROL, SDLK_LCTRL, SDL_SCANCODE_LCTRL}, {win::VK_RCONTROL, SDLK_RCTRL, SDL_SCANCODE_RCTRL},
            {win::VK_LMENU, SDLK_LALT, SDL_SCANCODE_LALT},      {win::VK_RMENU, SDLK_RALT, SDL_SCANCODE_RALT},
        };
        Events();
        for (const Modifier& m : modifiers) {
            if (win::GetKeyState(m.vk) >= 0) continue;
            ADD_FAILURE() << SDL_GetKeyName(m.sym) << " is still held when the test ends";
            Key(m.sym, m.scan, KMOD_NONE, false);
        }
        Events();
    }
    // Every event up to two idle events in a row (what the window procedure
    // was told during a poll shows in the next one); paint events left out.
    std::vector<Ev> Events(bool keepNone = false) {
        std::vector<Ev> out;
        bool idle = false;
        for (int i = 0; i < 1000; ++i) {
            TEvent e{};
            platform->GetEvent(&e);
            if (e.type == kEventIdle) {
                if (idle) break;
                idle = true;
                continue;
            }
            idle = false;
            if (e.type == kEventPaint || (e.type == kEventNone && !keepNone)) continue;
            out.push_back({e.type, e.code, e.x, e.y, e.modifiers});
        }
        return out;
    }
    // Events of the type among those polled for the given time.
    int CountWhilePolling(int type, int milliseconds) {
        int count = 0;
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds)) {
            TEvent e{};
            platform->GetEvent(&e);
            if (e.type == type) ++count;
        }
        return count;
    }
    uint32_t Id() { return SDL_GetWindowID(win::GetSDLWindow(impl->GetWindow())); }
    void Key(SDL_Keycode sym, SDL_Scancode scan, uint16_t mod, bool down, bool repeat = false) {
        sdltest::Key(Id(), sym, scan, mod, down, repeat);
    }
    void Window(Uint8 what) { sdltest::Window(Id(), what); }
    void Button(Uint8 button, bool down, int x = 5, int y = 7) { sdltest::Button(Id(), button, down, x, y); }
    void Motion(int x, int y) { sdltest::Motion(Id(), x, y); }

    FakeDisplay display;
    FakeWindowManager windowManager;
    FakeGameState gameState;
    TPlatformImpl* impl = nullptr;
    TPlatform* platform = nullptr;
};

TEST(TEventTranslation, KeysAndMouseModifiers) {
    const int table[][2] = {
        {33, kKeyPageUp}, {34, kKeyPageDown}, {37, kKeyLeft},   {38, kKeyUp},
        {39, kKeyRight},  {40, kKeyDown},     {45, kKeyInsert}, {46, kKeyDelete},
        {96, '0'},        {105, '9'},         {106, '*'},       {107, '+'},
        {187, '+'},       {108, 10},          {109, '-'},       {189, '-'},
        {110, '.'},       {190, '.'},         {111, '/'},       {191, '/'},
        {186, ';'},       {188, ','},         {192, '`'},       {219, '['},
        {220, '\\'},      {221, ']'},         {222, '\''},      {32, 32},
        {65, 65},         {112, 112},         {223, 223},       {8, 8},
        {36, 36},
    };
    for (const auto& row : table) EXPECT_EQ(TranslateKey(row[0]), row[1]) << "vk " << row[0];
    EXPECT_EQ(MouseKeyModifiers(win::MK_SHIFT | win::MK_LBUTTON), kModShift);
    EXPECT_EQ(MouseKeyModifiers(win::MK_CONTROL | win::MK_SHIFT), kModShift | kModCtrl);
    EXPECT_EQ(MouseKeyModifiers(win::MK_XBUTTON1), 0u);
}

TEST_F(PumpTest, KeyDownRules) {
    Start(false);
    struct Case {
        const char* name;
        uint16_t mod;
        SDL_Keycode sym;
        SDL_Scancode scan;
        std::vector<Ev> expected;
    };
    const uint32_t ext = kModExtended;
    const std::vector<Case> cases = {
        {"shift+insert",
         KMOD_LSHIFT,
         SDLK_INSERT,
         SDL_SCANCODE_INSERT,
         {{kEventKeyDown, kKeyInsert, 0, 0, kModShift | ext}}},
        {"insert", KMOD_NONE, SDLK_INSERT, SDL_SCANCODE_INSERT, {}},
        {"ctrl+insert", KMOD_LCTRL, SDLK_INSERT, SDL_SCANCODE_INSERT, {}},
        {"ctrl+shift+insert", KMOD_LCTRL | KMOD_LSHIFT, SDLK_INSERT, SDL_SCANCODE_INSERT, {}},
        {"left", KMOD_NONE, SDLK_LEFT, SDL_SCANCODE_LEFT, {{kEventKeyDown, kKeyLeft, 0, 0, ext}}},
        {"ctrl+period", KMOD_LCTRL, SDLK_PERIOD, SDL_SCANCODE_PERIOD, {{kEventKeyDown, '.', 0, 0, kModCtrl}}},
        {"alt+a", KMOD_LALT, SDLK_a, SDL_SCANCODE_A, {{kEventKeyDown, 65, 0, 0, kModAlt}}},
        {"alt+shift+left",
         KMOD_LALT | KMOD_LSHIFT,
         SDLK_LEFT,
         SDL_SCANCODE_LEFT,
         {{kEventKeyDown, win::VK_LEFT, 0, 0, kModAlt | kModShift | ext}}},
        {"alt+f1", KMOD_LALT, SDLK_F1, SDL_SCANCODE_F1, {}},
    };
    struct Mod {
        uint16_t bit;
        SDL_Keycode sym;
        SDL_Scancode scan;
    };
    const Mod mods[] = {{KMOD_LSHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
                        {KMOD_LCTRL, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
                        {KMOD_LALT, SDLK_LALT, SDL_SCANCODE_LALT}};
    for (const Case& c : cases) {
        uint16_t held = 0;
        for (const Mod& m : mods) {
            if (!(c.mod & m.bit)) continue;
            held |= m.bit;
            Key(m.sym, m.scan, held, true);
        }
        Events();
        Key(c.sym, c.scan, c.mod, true);
        EXPECT_EQ(Events(), c.expected) << c.name;
        for (const Mod& m : mods) {
            if (c.mod & m.bit) Key(m.sym, m.scan, 0, false);
        }
        Events();
    }
    EXPECT_TRUE(display.statistics) << "Alt+F1 toggled the overlay once";
}

// The pointer's move that comes with the switch (the window resized and moved
// under the resting pointer) is kept: the game's cursor and the next click
// without a move go to the pointer's place in the new picture.
TEST_F(PumpTest, ClicksMadeWhileTheDisplaySwitchesAreDropped) {
    Start(false);
    display.duringSwitch = [&] {
        Button(SDL_BUTTON_LEFT, true, 40, 50);
        Button(SDL_BUTTON_LEFT, false, 40, 50);
        Motion(30, 40);
    };
    Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true);
    std::vector<Ev> events = Events();
    ASSERT_FALSE(events.empty());
    auto switched = std::find(events.begin(), events.end(), Ev{kEventFullScreen, 1, 0, 0, 0});
    ASSERT_NE(switched, events.end());
    EXPECT_TRUE(std::none_of(switched, events.end(), [](const Ev& e) { return e.type == kEventMouseDown; }))
        << "the click made during the switch is gone";
    display.duringSwitch = nullptr;
    Key(SDLK_LALT, SDL_SCANCODE_LALT, 0, false);
    std::vector<Ev> after = Events();
    after.insert(after.begin(), switched + 1, events.end());
    EXPECT_NE(std::find(after.begin(), after.end(), Ev{kEventMouseMove, 0, 60, 80, 0}), after.end())
        << "the pointer's move with the switch arrives";
    Button(SDL_BUTTON_LEFT, true, 40, 50);
    Button(SDL_BUTTON_LEFT, false, 40, 50);
    events = Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Ev& e) { return e.type == kEventMouseDown; }))
        << "a click after the switch arrives";
}

TEST_F(PumpTest, AltEnterSwitchesFullScreen) {
    Start(false);
    auto altEnter = [&] {
        Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true);
        std::vector<Ev> events = Events();
        Key(SDLK_LALT, SDL_SCANCODE_LALT, 0, false);
        Events();
        return events;
    };
    std::vector<Ev> events = altEnter();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Ev{kEventFullScreen, 1, 0, 0, 0}));
    EXPECT_TRUE(display.fullScreen);
    display.refuseSwitch = true;
    events = altEnter();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (Ev{kEventFullScreen, 1, 0, 0, 0})) << "a refused switch reports the state kept";
    display.refuseSwitch = false;

    impl->SetHosted(true);  // inside a host without host integration: nothing
    events = altEnter();
    EXPECT_TRUE(events.size() == 1 && events[0].type == kEventKeyDown) << "only the Alt key itself";
    EXPECT_TRUE(display.fullScreen);
}

// A held Alt+Enter switches once: the repeats of Enter neither switch back
// and forth nor reach the game as keys.
TEST_F(PumpTest, AHeldAltEnterOrAltF1TogglesOnce) {
    Start(false);
    Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
    Events();
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true);
    for (int i = 0; i < 3; ++i) Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true, true);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventFullScreen, 1, 0, 0, 0}}));
    EXPECT_TRUE(display.fullScreen);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, false);
    Events();

    // Let go and pressed again: back to a window.
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventFullScreen, 0, 0, 0, 0}}));
    EXPECT_FALSE(display.fullScreen);

    // A held Alt+F1 toggles the statistics overlay once too.
    Key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, true);
    for (int i = 0; i < 3; ++i) Key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, true, true);
    Events();
    EXPECT_TRUE(display.statistics);
    Key(SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, false);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, false);
    Key(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, false);
    Events();
}

// A held key's repeats say so on the key-down and on the character made
// from it, in both kinds of window; the first press does not.
TEST_F(PumpTest, AHeldKeysRepeatsCarryTheRepeatBit) {
    for (const bool utf8 : {false, true}) {
        Start(utf8);
        const int character = utf8 ? kEventText : kEventChar;
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0, true);
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0, true, true);
        EXPECT_EQ(Events(), (std::vector<Ev>{{kEventKeyDown, 13, 0, 0, 0},
                                             {character, 13, 0, 0, 0},
                                             {kEventKeyDown, 13, 0, 0, kModRepeat},
                                             {character, 13, 0, 0, kModRepeat}}))
            << (utf8 ? "Unicode window" : "8-bit window");
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN, 0, false);
        Events();
        TearDown();
    }
}

TEST_F(PumpTest, SurrogatePairGivesOneTextEvent) {
    Start(true);
    sdltest::Text(Id(), "x\xF0\x9F\x8C\xBB");  // x and U+1F33B
    EXPECT_EQ(Events(true),
              (std::vector<Ev>{{kEventText, 'x', 0, 0, 0}, {kEventNone, 0, 0, 0, 0}, {kEventText, 0x1F33B, 0, 0, 0}}));
    win::PostMessageW(impl->GetWindow(), win::WM_CHAR, 0xDC01, 1);  // a low half on its own
    EXPECT_EQ(Events(true), (std::vector<Ev>{{kEventNone, 0, 0, 0, 0}}));
}

TEST_F(PumpTest, CharactersOfAnEightBitWindowCarryModifiers) {
    Start(false);
    sdltest::Text(Id(), "\xC3\xA9");  // é
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventChar, 0xE9, 0, 0, 0}}));
}

TEST_F(PumpTest, MouseButtonsWheelAndPositions) {
    Start(false);
    Motion(5, 7);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseMove, 0, 10, 14, 0}})) << "position from the display";
    EXPECT_TRUE(impl->IsTrackingHover());
    EXPECT_TRUE(impl->IsTrackingLeave());

    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, true);
    Events();
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    Button(SDL_BUTTON_MIDDLE, true);
    Button(SDL_BUTTON_MIDDLE, false);
    Button(SDL_BUTTON_X1, true);
    Button(SDL_BUTTON_X1, false);
    Button(SDL_BUTTON_X2, true);
    std::vector<Ev> expected = {
        {kEventMouseDown, 0, 10, 14, kModShift},   {kEventMouseUp, 0, 10, 14, 0},
        {kEventMouseButton, 1, 10, 14, kModShift}, {kEventMouseButton, 0, 10, 14, 0},
        {kEventMouseButton, 3, 10, 14, kModShift}, {kEventMouseButton, 2, 10, 14, 0},
        {kEventMouseButton, 4, 10, 14, 0},         {kEventMouseButton, 5, 10, 14, 0},
    };
    EXPECT_EQ(Events(), expected);

    sdltest::Wheel(Id(), 1);
    sdltest::Wheel(Id(), -1);
    EXPECT_EQ(Events(),
              (std::vector<Ev>{{kEventMouseButton, 6, 10, 14, kModShift}, {kEventMouseButton, 7, 10, 14, kModShift}}));
    win::PostMessageW(impl->GetWindow(), win::WM_MOUSEWHEEL, 0, 0);   // no turn at all
    win::PostMessageW(impl->GetWindow(), win::WM_XBUTTONDOWN, 0, 0);  // neither X button
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseButton, 7, 10, 14, 0}}));
    Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, false);
}

// A quick hand: the move, the click and the next move come in one batch
// of X events, all translated before the program reads the first. Each
// event tells where the pointer was when it happened, not where the last
// one of the batch left it: the press and the release are at the point
// the pointer moved to before them.
TEST_F(PumpTest, EachPointerEventOfABatchTellsItsOwnPlace) {
    Start(false);
    Events();
    Motion(5, 7);
    Button(SDL_BUTTON_LEFT, true, 5, 7);
    Button(SDL_BUTTON_LEFT, false, 5, 7);
    Motion(20, 30);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseMove, 0, 10, 14, 0},
                                         {kEventMouseDown, 0, 10, 14, 0},
                                         {kEventMouseUp, 0, 10, 14, 0},
                                         {kEventMouseMove, 0, 40, 60, 0}}));
    // Read up, the pointer is where the last event left it.
    Button(SDL_BUTTON_LEFT, true, 20, 30);
    Button(SDL_BUTTON_LEFT, false, 20, 30);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseDown, 0, 40, 60, 0}, {kEventMouseUp, 0, 40, 60, 0}}));
}

// A press and its release pumped together, the release read after a slow
// frame: its event tells how long ago it happened, so the frame does not
// lengthen the click.
TEST_F(PumpTest, PointerEventsTellHowLongAgoTheyHappened) {
    Start(false);
    Events();
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    TEvent press{};
    for (int i = 0; i < 100 && press.type != kEventMouseDown; ++i) platform->GetEvent(&press);
    ASSERT_EQ(press.type, kEventMouseDown);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    TEvent release{};
    platform->GetEvent(&release);
    ASSERT_EQ(release.type, kEventMouseUp);
    EXPECT_GE(release.age, press.age + 60);
    TEvent idle{};
    platform->GetEvent(&idle);
    EXPECT_EQ(idle.age, 0u) << "an event made now";
}

TEST_F(PumpTest, ActivatingClickIsSwallowedWithin400Ms) {
    SetEngineTimeSource(&FakeNow);
    Start(false);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventActivate, 0, 0, 0, 0}, {kEventActivate, 0, 0, 0, 0}}));

    gNow = 5000;
    Button(SDL_BUTTON_LEFT, true);
    EXPECT_TRUE(Events().empty()) << "the activating press";
    EXPECT_TRUE(impl->IsMouseActivated());
    gNow = 5300;
    Button(SDL_BUTTON_LEFT, false);
    EXPECT_TRUE(Events().empty()) << "its quick release";
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(Events().size(), 2u) << "the next click is delivered";

    // A long activating click delivers its release only.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    win::SetActiveWindow(nullptr);
    Events();
    gNow = 8000;
    Button(SDL_BUTTON_RIGHT, true);
    EXPECT_TRUE(Events().empty());
    gNow = 8600;
    Button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseButton, kButtonRightUp, 10, 14, 0}}));
}

TEST_F(PumpTest, MovieWithInputSwallowsClicks) {
    Start(false);
    windowManager.movieInput = true;
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    EXPECT_TRUE(Events().empty());
    windowManager.movieInput = false;
}

TEST_F(PumpTest, CloseKeepsTheWindowAndQuitEnds) {
    Start(false);
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventClose, 0, 0, 0, 0}}));
    EXPECT_EQ(windowManager.closeRequests, 1) << "the window script's movie stops before the close event";
    EXPECT_TRUE(win::IsWindow(impl->GetWindow()));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Events().empty()) << "already active";
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventActivate, 1, 0, 0, 0}}))
        << "the window's change flag toggled twice; the application's reports the end state";
    platform->PostQuitMessage(0);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventQuit, 0, 0, 0, 0}}));
}

// A termination signal closes the window with the signal in the close
// event's code, so the game ends without asking (the close button's code is
// 0). Run in a child: the handlers stay installed for the process.
TEST_F(PumpTest, ATerminationSignalsCloseCarriesTheSignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [this]() {
        win::InstallTerminationHandlers();
        Start(false);
        raise(SIGTERM);
        const std::vector<Ev> events = Events();
        const Ev close{kEventClose, SIGTERM, 0, 0, 0};
        _exit(events.size() == 1 && events[0] == close ? 0 : 3);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PumpTest, MinimiseDeactivatesAndRestoreReactivates) {
    Start(false);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    std::vector<Ev> events = Events();
    EXPECT_TRUE(impl->IsHidden());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], (Ev{kEventActivate, 0, 0, 0, 0}));
    Window(SDL_WINDOWEVENT_RESTORED);
    events = Events();
    EXPECT_FALSE(impl->IsHidden());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], (Ev{kEventActivate, 1, 0, 0, 0}));
}

TEST_F(PumpTest, LostDeviceIsRestoredFromThePoll) {
    Start(false);
    display.ready = false;
    TEvent e{};
    platform->GetEvent(&e);
    EXPECT_EQ(e.type, kEventNone);
    EXPECT_EQ(display.restores, 1);
    display.ready = false;
    platform->PostQuitMessage(0);
    platform->GetEvent(&e);
    EXPECT_EQ(e.type, kEventQuit) << "a quit is honoured while the device is lost";
    display.ready = true;
}

TEST_F(PumpTest, IdleRunsTasksAndPausesAMillisecond) {
    Start(false);
    struct Counter : TTask {
        explicit Counter(int* n) : runs(n) {}
        bool Run() override { return ++*runs < 5; }
        int* runs;
    };
    int runs = 0;
    size_t before = platform->GetTaskList()->Size();
    platform->AddTask(new Counter(&runs));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        TEvent e{};
        platform->GetEvent(&e);
        EXPECT_EQ(e.type, kEventIdle);
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(20));
    EXPECT_EQ(runs, 5) << "the task ended itself on its fifth run";
    EXPECT_EQ(platform->GetTaskList()->Size(), before) << "and was deleted";
}

// Start-up reuses the heap's pages for screen-sized blocks; from the first
// trim of the idle poll, a kTrimPeriod after the first idle, such blocks are
// mapped of their own so that freeing a picture gives its memory back.
TEST_F(PumpTest, LargeBlocksAreMappedOfTheirOwnOnceStartUpIsOver) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's own allocator only";
#else
    // What earlier tests of this process freed is handed back first: with more than the
    // start-up threshold free in the heap, a block larger than all of it is mapped even in
    // start-up.
    malloc_trim(0);
    SetEngineTimeSource(&FakeNow);
    gNow = 1000;
    Start(false);
    // A block larger than all the heap's free memory together comes from
    // the system: mapped of its own, or grown at the heap's top.
    auto mappedForABlock = [] {
        const size_t before = mallinfo2().hblks;
        auto* volatile block = static_cast<char*>(malloc(mallinfo2().fordblks + (1u << 20)));
        block[0] = 1;  // used, so that the pair is not left out
        const bool mapped = mallinfo2().hblks > before;
        free(block);
        return mapped;
    };
    EXPECT_FALSE(mappedForABlock()) << "start-up";
    gNow = 10999;
    Events();
    EXPECT_FALSE(mappedForABlock()) << "still start-up";
    gNow = 11000;
    Events();
    EXPECT_TRUE(mappedForABlock()) << "play";
#endif
}

// Between tasks due later the idle poll sleeps until the first is due
// instead of polling every millisecond, and the task still runs on time.
TEST_F(PumpTest, IdleSleepsUntilTheNextTaskIsDue) {
    Start(false);
    struct Stamp : TAnimTask {
        explicit Stamp(uint32_t* at) : ranAt(at) {}
        bool Step() override {
            *ranAt = GetEngineTime();
            return false;
        }
        uint32_t* ranAt;
    };
    uint32_t ranAt = 0;
    auto* task = new Stamp(&ranAt);
    task->Schedule(40, false, true, false);
    const uint32_t due = task->mDueTime;
    platform->AddTask(task);
    int polls = 0;
    while (ranAt == 0 && polls < 1000) {
        TEvent e{};
        platform->GetEvent(&e);
        EXPECT_EQ(e.type, kEventIdle);
        ++polls;
    }
    ASSERT_NE(ranAt, 0u);
    EXPECT_GE(int32_t(ranAt - due), 0) << "not before it is due";
    EXPECT_LE(polls, 12) << "a 40 ms wait in sleeps of up to 10 ms, not of 1 ms";
}

// A task in every pass (a window script waiting for a message without a
// time-out) does not make the idle poll wake every millisecond: it runs in
// the passes that come, at most the poll's longest sleep apart.
TEST_F(PumpTest, TaskInEveryPassLetsTheIdlePollSleep) {
    Start(false);
    struct Waiting : TAnimTask {
        explicit Waiting(int* runs) : runs(runs) {}
        bool Step() override {
            ++*runs;
            Schedule(0, true, true, false);
            return true;
        }
        int* runs;
    };
    int runs = 0;
    auto* task = new Waiting(&runs);
    task->Schedule(0, true, true, false);
    platform->AddTask(task);
    const uint32_t start = GetEngineTime();
    int polls = 0, idle = 0;
    while (GetEngineTime() - start < 100) {
        TEvent e{};
        platform->GetEvent(&e);
        ++polls;
        if (e.type == kEventIdle) ++idle;
    }
    EXPECT_EQ(runs, idle) << "it still runs in every idle pass";
    EXPECT_LE(polls, 25) << "100 ms in sleeps of up to 10 ms, not of 1 ms";
    platform->GetTaskList()->Remove(task);
    delete task;
}

TEST_F(PumpTest, RestingMouseLetsThePollIdleAndQuit) {
    Start(false);
    Motion(30, 40);
    Events();  // the move arms hover tracking
    // The mouse rests in the window: each hover notice re-arms the tracking,
    // and the next one comes a hover time (400 ms) later, not on every poll.
    int hovers = CountWhilePolling(kEventMouseHover, 700);
    EXPECT_GE(hovers, 1);
    EXPECT_LE(hovers, 2);
    platform->PostQuitMessage(0);
    bool quit = false;
    for (int i = 0; i < 20 && !quit; ++i) {
        TEvent e{};
        platform->GetEvent(&e);
        quit = e.type == kEventQuit;
    }
    EXPECT_TRUE(quit) << "no stream of posted notices holds the quit back";
}

TEST_F(PumpTest, WindowTimerGivesNoneEventsWhileIdle) {
    Start(false, false);
    impl->SetupDisplay(320, 240, false);  // starts the 250 ms tick again
    EXPECT_GE(CountWhilePolling(kEventNone, 600), 1);
    win::RECT client{};
    win::GetClientRect(impl->GetWindow(), &client);
    EXPECT_EQ(client.right, 320) << "without a display the window takes the size itself";
    EXPECT_TRUE(win::IsWindowVisible(impl->GetWindow()));
}

TEST_F(PumpTest, WindowCannotBeSizedAndKeepsViewportSize) {
    Start(false);
    win::HWND w = impl->GetWindow();
    win::HMENU menu = win::GetSystemMenu(w, win::FALSE);
    for (win::UINT position = 0; position < 4; ++position) {
        EXPECT_NE(win::GetMenuState(menu, position, win::MF_BYPOSITION), 0u) << position;
    }
    EXPECT_EQ(win::GetMenuState(menu, win::SC_CLOSE, win::MF_BYCOMMAND), 0u);
    win::RECT r{};
    win::GetWindowRect(w, &r);
    EXPECT_EQ(win::SendMessageW(w, win::WM_NCHITTEST, 0, win::MAKELPARAM(r.left + 1, r.top + 1)), win::HTCLIENT);
    win::SetWindowPos(w, nullptr, 0, 0, 900, 700, win::SWP_NOMOVE | win::SWP_NOZORDER);
    win::GetClientRect(w, &r);
    EXPECT_EQ(r.right, 640) << "the windowed size follows the viewport";
    EXPECT_EQ(r.bottom, 480);
}

TEST_F(PumpTest, MouseLeaveReportsLastPosition) {
    Start(false);
    Motion(30, 40);
    Events();
    Window(SDL_WINDOWEVENT_LEAVE);
    EXPECT_EQ(Events(), (std::vector<Ev>{{kEventMouseLeave, 0, 60, 80, 0}}));
    EXPECT_FALSE(impl->IsTrackingLeave());
}

TEST_F(PumpTest, ClipboardRoundTripsUtf8InBothModes) {
    for (bool utf8 : {false, true}) {
        Start(utf8);
        const char* text = "Grüße \xF0\x9F\x8C\xBB";
        EXPECT_TRUE(platform->SetClipboardText(text));
        EXPECT_EQ(std::string(platform->GetClipboardText().CStr()), text) << "utf8 mode " << utf8;
        TearDown();
    }
}

TEST_F(PumpTest, CursorSlotsFollowVisibility) {
    Start(false);
    auto tex = display.LoadTexture("arrow.png");
    display.textureLoads = 0;
    platform->ShowCursor(false);
    EXPECT_FALSE(display.hardwareCursor);
    int before = display.cursorSets;
    platform->SetCursor(tex, 3, 4, 0);
    EXPECT_EQ(display.cursorSets, before) << "hidden: only stored";
    platform->SetCursor(tex, 5, 6, 1);
    EXPECT_EQ(display.lastSlot, 1) << "slot 1 applies regardless";
    platform->ShowCursor(true);
    EXPECT_TRUE(display.hardwareCursor);
    impl->SetupDisplay(640, 480, false);
    EXPECT_EQ(display.lastCursor, tex) << "re-applied after the display set-up";

    platform->SetCursor(nullptr, 1, 1, 0);
    platform->SetCursor(nullptr, 2, 2, 0);
    EXPECT_EQ(display.textureLoads, 1) << "the built-in arrow is loaded once";
    EXPECT_EQ(display.lastTextureName, kSystemCursorName);
    EXPECT_NE(display.lastCursor, nullptr);
    EXPECT_EQ(display.lastHotX, 2);
}

TEST_F(PumpTest, OpenUrlRunsTheHostProgramWithTheAddressOnly) {
    Start(false);
    // A host program whose path is far longer than 260 bytes.
    std::string dir = testharness::TestDir() + "/" + std::string(150, 'h') + "/" + std::string(150, 'b');
    std::filesystem::create_directories(dir);
    std::string out = testharness::TestDir() + "/args.txt";
    std::string program = dir + "/browser.sh";
    ASSERT_TRUE(testharness::WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + "'\n"));
    chmod(program.c_str(), 0755);
    std::string commandLine = "-wnd=0 -host=" + program + " --other";
    SetCommandLineText(commandLine.c_str());
    impl->SetHosted(true);
    platform->OpenURL("file:///etc/passwd");
    platform->OpenURL("https://example.test/a?b=$(id)");
    for (int i = 0; i < 200 && testharness::ReadFile(out).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(testharness::ReadFile(out), "https://example.test/a?b=$(id)\n");
}

TEST_F(PumpTest, HostIntegrationKeepsTheEngineWindowed) {
    Start(false);
    SetCommandLineText("-pq=1");
    EXPECT_TRUE(platform->SetFullScreen(true));
    EXPECT_TRUE(platform->IsFullScreen()) << "the host's flag";
    EXPECT_FALSE(display.fullScreen);
    int w = 0, h = 0;
    bool full = false;
    platform->GetDisplayMode(&w, &h, &full);
    EXPECT_TRUE(full);
    EXPECT_EQ(w, 640);
    SetHostFullScreen(false);
}

TEST_F(PumpTest, TestHostModeShowsA480By360WindowAndTakesHostMessages) {
    Start(false, false, true);
    win::RECT client{};
    win::GetClientRect(impl->GetWindow(), &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 360);
    EXPECT_TRUE(win::IsWindowVisible(impl->GetWindow()));
    char handle[32];
    snprintf(handle, sizeof(handle), "%d", static_cast<int>(reinterpret_cast<intptr_t>(impl->GetWindow())));
    EXPECT_EQ(std::string(GetSetting(Setting("hwnd")).CStr()), handle);
    EXPECT_EQ(win::SendMessageW(impl->GetWindow(), win::WM_USER, 7, 0), 1);
    EXPECT_EQ(gameState.values["windowmessage"], 7);
    EXPECT_EQ(win::SendMessageW(impl->GetWindow(), win::WM_USER + 2, 1, 2), 1) << "passed on to a host, none here";
    EXPECT_EQ(win::SendMessageW(impl->GetWindow(), win::WM_USER + 100, 0, 0), 1);
}

TEST_F(PumpTest, AWindowThatHostsItselfForgetsThePlatformWhenItEnds) {
    Start(false, false, true);
    const win::HWND window = impl->GetWindow();
    impl->SetExternalParent(window);
    delete platform;
    platform = nullptr;
    ASSERT_TRUE(win::IsWindow(window)) << "a host's window is left standing";
    EXPECT_EQ(win::GetWindowLongPtrA(window, 0), 0);
    win::DestroyWindow(window);
}

TEST_F(PumpTest, SecondCopyRaisesTheWindow) {
    Start(false);
    win::ShowWindow(impl->GetWindow(), win::SW_MINIMIZE);
    Events();
    ASSERT_TRUE(win::IsIconic(impl->GetWindow()));
    bool held = false;
    std::unique_ptr<win::SingleInstanceLock> lock(win::SingleInstanceLock::Acquire("raise-test", &held));
    ASSERT_TRUE(lock && lock->Listening());
    // The request arrives on the lock's listener thread; the window comes up
    // on the main thread at the next poll.
    EXPECT_TRUE(win::RequestRaise("raise-test"));
    Events();
    EXPECT_FALSE(win::IsIconic(impl->GetWindow()));
    EXPECT_EQ(win::GetForegroundWindow(), impl->GetWindow());
}

TEST(PumpDeathTest, LostHostWindowEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
            auto* platform = new TPlatform(impl);
            impl->SetExternalParent(reinterpret_cast<win::HWND>(static_cast<uintptr_t>(0x7777)));
            impl->SetHosted(true);
            impl->CreateMainWindow();
            delete platform;
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(SystemCursor, IsA32By32PngRegisteredOnce) {
    uint32_t size = 0;
    const unsigned char* png = GetSystemCursorPng(&size);
    ASSERT_GT(size, 33u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png) + 1, 3), "PNG");
    auto be32 = [&](int at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(be32(16), 32);
    EXPECT_EQ(be32(20), 32);
    EXPECT_EQ(png[25], 3) << "palette image";
    RegisterSystemCursor();
    EXPECT_TRUE(FileExists(kSystemCursorName));
    RegisterSystemCursor();
    TFile* f = FileOpen(kSystemCursorName, 0);
    ASSERT_TRUE(f);
    std::vector<unsigned char> bytes(size + 8);
    EXPECT_EQ(FileRead(f, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(size));
    FileClose(f);
}

}  // namespace
