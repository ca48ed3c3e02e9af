// The window and message stand-ins under SDL's offscreen driver, driven by
// pushing SDL events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32EventTime.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Termination.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Utf.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/win32/SdlEvents.h"

// Last: the X headers it brings define short macros.
#include <SDL_syswm.h>

using namespace win;

namespace {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Sent> gSent;
bool gKeepOpen = true;
int gLastPosX = 0;  // x of the last WM_WINDOWPOSCHANGED

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    gSent.push_back({message, wParam, lParam});
    if (message == WM_WINDOWPOSCHANGED) gLastPosX = reinterpret_cast<const WINDOWPOS*>(lParam)->x;
    if (message == WM_CLOSE && gKeepOpen) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wide{0, &RecordingProc, 0, 8, nullptr, nullptr, nullptr, nullptr, u"", u"TestWide"};
            WNDCLASSA narrow{0, &RecordingProc, 0, 8, nullptr, nullptr, nullptr, nullptr, "", "TestNarrow"};
            ASSERT_NE(RegisterClassW(&wide), 0);
            ASSERT_NE(RegisterClassA(&narrow), 0);
            registered = true;
        }
        hwnd = CreateWindowExW(0, u"TestWide", u"test", WS_CAPTION | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_TRUE(IsWindow(hwnd));
        Drain();
        gSent.clear();
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        Drain();
        ClearKeyState();
    }
    static void Drain() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT) BeginPaint(m.hwnd, nullptr);
        }
    }
    // Posted messages that follow, WM_PAINT and WM_TIMER left out.
    std::vector<MSG> Posted() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT) {
                BeginPaint(m.hwnd, nullptr);
                continue;
            }
            if (m.message != WM_TIMER) out.push_back(m);
        }
        return out;
    }
    uint32_t Id() const { return SDL_GetWindowID(GetSDLWindow(hwnd)); }
    void PushKey(SDL_Keycode sym, SDL_Scancode scan, uint16_t mod, bool down) {
        sdltest::Key(Id(), sym, scan, mod, down);
    }
    void PushText(const char* text) { sdltest::Text(Id(), text); }
    void PushWindowEvent(Uint8 what) { sdltest::Window(Id(), what); }
    void PushButton(Uint8 button, bool down, int x, int y) { sdltest::Button(Id(), button, down, x, y); }
    void PushMotion(int x, int y) { sdltest::Motion(Id(), x, y); }
    bool WasSent(UINT message, WPARAM wParam) const {
        for (const Sent& s : gSent) {
            if (s.message == message && s.wParam == wParam) return true;
        }
        return false;
    }
    // The window on the desktop, showing an 800x600 picture scaled to it (1)
    // or as it is (0).
    struct Frame {
        int x, y, width, height;
        int picture;
    };
    // The window placed in `frame`, the pointer resting at (x, y) in it.
    void RestIn(const Frame& frame, int x, int y) {
        PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
        Posted();
        SDL_Window* window = GetSDLWindow(hwnd);
        SDL_SetWindowPosition(window, frame.x, frame.y);
        SDL_SetWindowSize(window, frame.width, frame.height);
        SetScaledPicture(hwnd, frame.picture * 800, frame.picture * 600);
        PushWindowEvent(SDL_WINDOWEVENT_ENTER);
        PushMotion(x, y);
        Posted();
    }
    // The switch's new size, and entering full screen the desktop's corner
    // (leaving it, the window is centred after the picture's size is named).
    void SwitchTo(const Frame& to) {
        SDL_Window* window = GetSDLWindow(hwnd);
        if (to.picture) SDL_SetWindowPosition(window, to.x, to.y);
        SDL_SetWindowSize(window, to.width, to.height);
    }
    HWND hwnd = nullptr;
};

TEST(Win32KeyTable, MapsSdlKeysToVirtualKeys) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scan;
        int vk;
        int sideVk;
        bool extended;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', 'A', false},
        {SDLK_z, SDL_SCANCODE_Z, 'Z', 'Z', false},
        {SDLK_7, SDL_SCANCODE_7, '7', '7', false},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1, VK_F1, false},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12, VK_F12, false},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT, VK_INSERT, true},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR, VK_PRIOR, true},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT, VK_LEFT, true},
        {SDLK_KP_3, SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NUMPAD0 + 3, false},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE, true},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN, true},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1, VK_OEM_1, false},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7, VK_OEM_7, false},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3, VK_OEM_3, false},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, false},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, true},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, false},
        // A layout whose key gives another letter: the key's US position decides.
        {0x00E9 /* é */, SDL_SCANCODE_2, '2', '2', false},
    };
    for (const Case& c : cases) {
        VirtualKey vk = VirtualKeyFromSDL(c.sym, c.scan);
        EXPECT_EQ(vk.vk, c.vk) << "sym " << c.sym;
        EXPECT_EQ(vk.sideVk, c.sideVk) << "sym " << c.sym;
        EXPECT_EQ(vk.extended, c.extended) << "sym " << c.sym;
    }
}

// The display server's clock has an offset of its own; each event is read
// some time after it happened. Its mapped times keep the gaps between the
// events and never lie after the time the event was read.
TEST(Win32ServerClock, MapsServerTimesByTheSmallestDelaySeen) {
    struct Read {
        uint32_t server, read, local;
    };
    // The server's clock is 1,000,000 ms ahead of ours (it wraps below 0).
    const Read reads[] = {
        {1'005'000, 5'040, 5'040},  // the first read: 40 ms late, taken as no delay yet
        {1'005'010, 5'600, 5'050},  // read after a slow frame: 10 ms after the first
        {1'005'100, 5'105, 5'105},  // 5 ms late: the smallest delay so far
        {1'005'050, 5'700, 5'055}, {200, 4'293'967'600u, 4'293'967'501u},  // the server's clock wrapped past 0
    };
    win::detail::ServerClock clock;
    for (const Read& r : reads) EXPECT_EQ(clock.ToLocal(r.server, r.read), r.local) << r.server;
}

TEST(Win32KeyState, GenericModifierFollowsBothSides) {
    ClearKeyState();
    UpdateKeyState(VK_SHIFT, VK_LSHIFT, true);
    UpdateKeyState(VK_SHIFT, VK_RSHIFT, true);
    UpdateKeyState(VK_SHIFT, VK_LSHIFT, false);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    UpdateKeyState(VK_SHIFT, VK_RSHIFT, false);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ClearKeyState();
}

TEST_F(WindowTest, KeysBecomeKeyMessagesWithWindowsPacking) {
    PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, true);
    PushKey(SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT, true);
    PushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, false);
    PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LALT, true);
    PushKey(SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, true);

    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);  // state follows the removed messages

    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_INSERT));
    EXPECT_TRUE(m.lParam & (1 << 24)) << "insert is an extended key";
    EXPECT_EQ(m.lParam & 0xFFFF, 1);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);

    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_TRUE(static_cast<uint32_t>(m.lParam) & (1u << 31));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_SYSKEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('A'));
    EXPECT_TRUE(m.lParam & (1 << 29)) << "Alt context bit";

    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_SYSKEYDOWN) << "F10 is a system key";
    EXPECT_FALSE(m.lParam & (1 << 29));
}

TEST_F(WindowTest, TextBecomesCharactersPerWindowKind) {
    HWND narrow = CreateWindowExA(0, "TestNarrow", "n", WS_CAPTION, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(narrow);
    PushText("a\xF0\x9F\x98\x80");  // "a" and U+1F600
    std::vector<MSG> wide = Posted();
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(wide[1].wParam, 0xD83Du);
    EXPECT_EQ(wide[2].wParam, 0xDE00u);
    for (const MSG& m : wide) EXPECT_EQ(m.message, WM_CHAR);

    SetFocus(narrow);
    PushText("\xC3\xA9\xE2\x82\xAC");  // é (in Latin-1) and € (not)
    std::vector<MSG> bytes = Posted();
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0].wParam, 0xE9u);
    EXPECT_EQ(bytes[1].wParam, static_cast<WPARAM>('?'));
    EXPECT_EQ(bytes[0].hwnd, narrow);
    DestroyWindow(narrow);
    SetFocus(hwnd);
}

TEST_F(WindowTest, TranslateMessageAddsControlCharactersNext) {
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, true);
    PushKey(SDLK_b, SDL_SCANCODE_B, KMOD_NONE, true);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&m));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, 8u);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_FALSE(TranslateMessage(&m)) << "plain letters come from text input";
}

TEST_F(WindowTest, WheelAndExtraButtons) {
    struct Case {
        int wheelY;
        int delta;
    };
    for (Case c : {Case{1, 120}, Case{-2, -240}}) {
        sdltest::Wheel(Id(), c.wheelY);
        std::vector<MSG> msgs = Posted();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].message, WM_MOUSEWHEEL);
        EXPECT_EQ(static_cast<int16_t>(HIWORD(msgs[0].wParam)), c.delta);
    }
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.windowID = Id();
    sideways.wheel.x = 1;
    SDL_PushEvent(&sideways);
    EXPECT_TRUE(Posted().empty()) << "sideways scrolling is no wheel turn";
    PushButton(SDL_BUTTON_X2, true, 5, 6);
    PushButton(SDL_BUTTON_X2, false, 5, 6);
    std::vector<MSG> msgs = Posted();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].message, WM_XBUTTONDOWN);
    EXPECT_EQ(LOWORD(msgs[0].wParam) & (MK_XBUTTON1 | MK_XBUTTON2), MK_XBUTTON2);
    EXPECT_EQ(HIWORD(msgs[0].wParam), XBUTTON2);
    EXPECT_EQ(msgs[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(msgs[1].message, WM_XBUTTONUP);
}

TEST_F(WindowTest, AScaledPictureTakesThePointerInItsOwnPixels) {
    // An 800 x 600 picture over a desktop-sized window, as full screen shows
    // it: scaled by the smaller ratio and centred.
    struct Case {
        int width, height;  // the window (the desktop)
        int x, y;           // the pointer in the window
        int px, py;         // the same point of the picture
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 0, 0},          {1024, 768, 640, 384, 500, 300},
        {1024, 768, 1023, 767, 799, 599}, {1024, 768, 128, 640, 100, 500},  // 1.28 pixels a picture pixel
        {1280, 720, 640, 360, 400, 300},  {1280, 720, 160, 0, 0, 0},        // 160 + 1.2 x
        {1280, 720, 1119, 719, 799, 599}, {1280, 720, 220, 60, 50, 50},
        {1280, 720, 20, 300, 0, 250},     {1280, 720, 1250, 300, 799, 250},  // the bars: the nearest edge
        {800, 600, 417, 233, 417, 233},                                      // the same size: unchanged
    };
    SDL_Window* window = GetSDLWindow(hwnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        SDL_SetWindowSize(window, c.width, c.height);
        SetScaledPicture(hwnd, 800, 600);
        RECT client{};
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 600);
        Posted();
        PushMotion(c.x, c.y);
        PushButton(SDL_BUTTON_LEFT, true, c.x, c.y);
        PushButton(SDL_BUTTON_LEFT, false, c.x, c.y);
        std::vector<MSG> msgs = Posted();
        ASSERT_EQ(msgs.size(), 3u);
        for (const MSG& m : msgs) EXPECT_EQ(m.lParam, MAKELPARAM(c.px, c.py)) << m.message;
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        EXPECT_EQ(cursor.x, c.px);
        EXPECT_EQ(cursor.y, c.py);
    }
    // Without the picture the window's own pixels come back.
    SDL_SetWindowSize(window, 1280, 720);
    SetScaledPicture(hwnd, 0, 0);
    Posted();  // the size change's own move, if the pointer was inside
    PushMotion(640, 360);
    std::vector<MSG> msgs = Posted();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].lParam, MAKELPARAM(640, 360));
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 1280);
}

// A quick hand at 1280x720 full screen: the move onto a point, the click
// there and the move on arrive in one pump. As each message is read, the
// cursor position is that message's own point in the picture's pixels:
// the click is not taken where the next move left the pointer.
TEST_F(WindowTest, TheCursorIsWhereTheLastPointerMessageReadPutIt) {
    SDL_Window* window = GetSDLWindow(hwnd);
    SDL_SetWindowSize(window, 1280, 720);
    SetScaledPicture(hwnd, 800, 600);
    Posted();
    PushMotion(220, 60);
    PushButton(SDL_BUTTON_LEFT, true, 220, 60);
    PushButton(SDL_BUTTON_LEFT, false, 220, 60);
    PushMotion(640, 360);
    const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE};
    for (UINT message : expected) {
        MSG m{};
        do {
            ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        } while (m.message != message && m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONDOWN &&
                 m.message != WM_LBUTTONUP);
        ASSERT_EQ(m.message, message);
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        EXPECT_EQ(MAKELPARAM(cursor.x, cursor.y), m.lParam) << "after message " << m.message;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    EXPECT_EQ(cursor.x, 400);
    EXPECT_EQ(cursor.y, 300);
    SetScaledPicture(hwnd, 0, 0);
    Posted();
}

TEST_F(WindowTest, CloseFocusAndQuit) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Posted();
    EXPECT_TRUE(WasSent(WM_CLOSE, 0));
    EXPECT_TRUE(IsWindow(hwnd)) << "the procedure kept the window";
    EXPECT_TRUE(WasSent(WM_ACTIVATEAPP, 0));
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    PostMessageW(hwnd, WM_USER + 5, 1, 2);
    PostQuitMessage(3);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5) << "posted messages come before the quit";
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    gSent.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Posted();
    EXPECT_TRUE(WasSent(WM_ACTIVATEAPP, 1));
    EXPECT_EQ(GetForegroundWindow(), hwnd);
}

TEST_F(WindowTest, MinimiseSendsPositionOffScreenAndSize) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    gLastPosX = 0;
    Posted();
    EXPECT_LT(gLastPosX, -10000);
    EXPECT_TRUE(WasSent(WM_SIZE, SIZE_MINIMIZED));
    EXPECT_TRUE(IsIconic(hwnd));
}

// A switch between full screen and a window resizes the window and then
// moves it (centred) under a resting pointer: the move, like the size
// change, posts a pointer move, so the pointer's place in the window is
// taken again without waiting for the player to move it.
TEST_F(WindowTest, AWindowMovedUnderTheRestingPointerPostsAMove) {
    PushMotion(100, 80);
    Posted();
    PushWindowEvent(SDL_WINDOWEVENT_MOVED);
    int moves = 0;
    for (const MSG& m : Posted()) moves += m.message == WM_MOUSEMOVE ? 1 : 0;
    EXPECT_EQ(moves, 1);
}

// While pointer messages wait unread the pointer is where the last one read
// put it: at that point of its window, also when the window moved meanwhile
// (a switch into full screen moves it to the desktop's corner before the
// pump hears of it), not at the desktop place the message was stamped with.
TEST_F(WindowTest, ThePointerOfTheMessageReadStaysAtItsPointOfAMovedWindow) {
    SDL_Window* window = GetSDLWindow(hwnd);
    SDL_SetWindowPosition(window, 112, 84);
    Posted();
    PushMotion(100, 80);
    PushMotion(120, 90);
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, hwnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    ASSERT_EQ(m.lParam, MAKELPARAM(100, 80));
    SDL_SetWindowPosition(window, 0, 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    EXPECT_EQ(cursor.x, 100);
    EXPECT_EQ(cursor.y, 80);
    Posted();
}

// Switching display under a resting pointer, as the X server and SDL deliver
// it: the window gets its new size (and, entering full screen, the desktop's
// corner; leaving it, the program centres it afterwards); X reports the
// crossings and the pointer's desktop place in the window's new frame, and
// SDL warps the pointer back to its old point in the window, with a motion
// there. The player's hand did not move: the pointer is put where its place
// on the picture is drawn at the new scale (not its desktop place, not its
// old point in the window), and the cursor, a click without a move and a
// window placed again afterwards all keep that place until the hand moves.
TEST_F(WindowTest, SwitchingDisplayKeepsThePointersPlaceOnThePicture) {
    struct Case {
        Frame from, to;
        int x, y;        // the resting pointer in the window before
        bool crossing;   // the new frame makes X report a leave and an enter
        int sdlX, sdlY;  // SDL's warp back to the old point, clamped into the window
        int px, py;      // its place on the picture
        int toX, toY;    // the point of the new window it is put at
    };
    const Case cases[] = {
        // Leaving full screen.
        {{0, 0, 1024, 768, 1}, {112, 84, 800, 600, 0}, 600, 450, false, 600, 450, 469, 351, 469, 351},
        {{0, 0, 1280, 720, 1}, {240, 60, 800, 600, 0}, 1000, 600, false, 799, 599, 700, 500, 700, 500},
        {{0, 0, 1280, 720, 1}, {240, 60, 800, 600, 0}, 50, 300, false, 50, 300, 0, 250, 0, 250},  // on the bar
        // Entering it.
        {{112, 84, 800, 600, 0}, {0, 0, 1024, 768, 1}, 328, 556, true, 328, 556, 328, 556, 420, 712},
        {{240, 60, 800, 600, 0}, {0, 0, 1280, 720, 1}, 460, 370, true, 460, 370, 460, 370, 712, 444},
    };
    SDL_Window* window = GetSDLWindow(hwnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width << "x" << c.from.height << " to " << c.to.width << "x"
                                        << c.to.height << " at " << c.x << "," << c.y);
        RestIn(c.from, c.x, c.y);
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, HOVER_DEFAULT};
        ASSERT_TRUE(TrackMouseEvent(&track));

        SwitchTo(c.to);
        // Made by the new size and place, before the program names the
        // picture's size.
        const int deskX = c.x + c.from.x - c.to.x, deskY = c.y + c.from.y - c.to.y;
        if (c.crossing) {
            PushMotion(deskX, deskY);
            PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
            PushWindowEvent(SDL_WINDOWEVENT_ENTER);
            PushMotion(deskX, deskY);
        }
        PushMotion(c.sdlX, c.sdlY);
        SetScaledPicture(hwnd, c.to.picture * 800, c.to.picture * 600);
        if (!c.to.picture) SDL_SetWindowPosition(window, c.to.x, c.to.y);  // centred afterwards
        std::vector<MSG> msgs = Posted();
        ASSERT_FALSE(msgs.empty());
        for (const MSG& m : msgs) {
            EXPECT_EQ(m.message, UINT(WM_MOUSEMOVE)) << "no leave, no other point";
            EXPECT_EQ(m.lParam, MAKELPARAM(c.px, c.py));
        }
        int sdlX = 0, sdlY = 0;
        SDL_GetMouseState(&sdlX, &sdlY);
        EXPECT_EQ(sdlX, c.toX) << "where the pointer was put";
        EXPECT_EQ(sdlY, c.toY);
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        EXPECT_EQ(cursor.x, c.px);
        EXPECT_EQ(cursor.y, c.py);

        // A click without a move (SDL gives the pointer's point), then the
        // window placed again (by a window manager): the same place.
        PushButton(SDL_BUTTON_LEFT, true, c.toX, c.toY);
        PushButton(SDL_BUTTON_LEFT, false, c.toX, c.toY);
        msgs = Posted();
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0].message, UINT(WM_LBUTTONDOWN));
        EXPECT_EQ(msgs[1].message, UINT(WM_LBUTTONUP));
        for (const MSG& m : msgs) EXPECT_EQ(m.lParam, MAKELPARAM(c.px, c.py));
        SDL_SetWindowPosition(window, c.to.x + 24, c.to.y + 16);
        msgs = Posted();
        ASSERT_FALSE(msgs.empty());
        for (const MSG& m : msgs) EXPECT_EQ(m.lParam, MAKELPARAM(c.px, c.py)) << m.message;

        // The hand moves: its own point again.
        PushMotion(10, 20);
        msgs = Posted();
        ASSERT_EQ(msgs.size(), 1u);
        const POINT moved = ClientToPicture(hwnd, POINT{10, 20});
        EXPECT_EQ(msgs[0].lParam, MAKELPARAM(moved.x, moved.y));
    }
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Posted();
    SetScaledPicture(hwnd, 0, 0);
}

// The display switch as the program makes it. Entering full screen the
// window gets the desktop's size and corner; leaving it, it keeps them until
// the program sizes and centres it. SDL warps the pointer back to its old
// point in the window, the program names the picture's size, and then it
// rebuilds its display and reads no message for a second or two. The pointer
// goes to its place on the picture before that, once the window has its size
// and place, not at the first message read afterwards; and a pointer the
// player moves and clicks with meanwhile is not pulled back.
TEST_F(WindowTest, ASwitchPutsThePointerAtOnceAndAMoveMadeMeanwhileStands) {
    struct Case {
        Frame from, to;
        int x, y;      // the resting pointer in the window before
        int toX, toY;  // the point of the new window it is put at
    };
    const Case cases[] = {
        {{112, 84, 800, 600, 0}, {0, 0, 1024, 768, 1}, 328, 556, 420, 712},
        {{240, 60, 800, 600, 0}, {0, 0, 1280, 720, 1}, 260, 340, 472, 408},
        {{0, 0, 1024, 768, 1}, {112, 84, 800, 600, 0}, 420, 712, 328, 556},
        {{0, 0, 1280, 720, 1}, {240, 60, 800, 600, 0}, 472, 408, 260, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width << "x" << c.from.height << " to " << c.to.width << "x"
                                        << c.to.height);
        RestIn(c.from, c.x, c.y);
        POINT before{};
        SDL_GetMouseState(&before.x, &before.y);

        if (c.to.picture) SwitchTo(c.to);
        PushMotion(c.x, c.y);
        SetScaledPicture(hwnd, c.to.picture * 800, c.to.picture * 600);
        POINT now{};
        if (!c.to.picture) {
            SDL_GetMouseState(&now.x, &now.y);
            EXPECT_TRUE(now.x == before.x && now.y == before.y) << "moved before the window has its size and place";
            SetWindowPos(hwnd, nullptr, 0, 0, c.to.width, c.to.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            SDL_GetMouseState(&now.x, &now.y);
            EXPECT_TRUE(now.x == before.x && now.y == before.y) << "moved before the window has its place";
            SetWindowPos(hwnd, nullptr, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SDL_GetMouseState(&now.x, &now.y);
        EXPECT_EQ(now.x, c.toX) << "where the pointer is put before any message is read";
        EXPECT_EQ(now.y, c.toY);

        const int moveX = c.toX + 37, moveY = c.toY - 23;
        PushMotion(moveX, moveY);
        PushButton(SDL_BUTTON_LEFT, true, moveX, moveY);
        PushButton(SDL_BUTTON_LEFT, false, moveX, moveY);
        const std::vector<MSG> msgs = Posted();
        ASSERT_GE(msgs.size(), 3u);
        const POINT moved = ClientToPicture(hwnd, POINT{moveX, moveY});
        const UINT last[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
        for (size_t i = 0; i < 3; ++i) {
            const MSG& m = msgs[msgs.size() - 3 + i];
            EXPECT_EQ(m.message, last[i]);
            EXPECT_EQ(m.lParam, MAKELPARAM(moved.x, moved.y)) << "the player's own point, message " << m.message;
        }
    }
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Posted();
    SetScaledPicture(hwnd, 0, 0);
}

TEST_F(WindowTest, TimerTicksWhenNothingElseWaits) {
    // A period long enough that a busy machine pausing this thread between
    // two calls below does not make the timer due a second time.
    ASSERT_NE(SetTimer(hwnd, 7, 100, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    PostMessageW(hwnd, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not due again yet";
    EXPECT_TRUE(KillTimer(hwnd, 7));
}

TEST_F(WindowTest, HoverAndLeaveTracking) {
    PushMotion(10, 20);
    Posted();
    TRACKMOUSEEVENT t{sizeof(t), TME_HOVER | TME_LEAVE, hwnd, 10};
    ASSERT_TRUE(TrackMouseEvent(&t));
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    std::vector<MSG> msgs = Posted();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEHOVER);
    EXPECT_EQ(msgs[0].lParam, MAKELPARAM(10, 20));
    EXPECT_TRUE(Posted().empty()) << "one hover notice per arming";
    // Armed again while the mouse rests (as the event poll does after each
    // notice): the next notice waits a whole hover time, or an idle program
    // would get one on every poll and never idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // resting longer than the hover time
    TRACKMOUSEEVENT again{sizeof(again), TME_HOVER, hwnd, 50};
    ASSERT_TRUE(TrackMouseEvent(&again));
    EXPECT_TRUE(Posted().empty()) << "not at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    msgs = Posted();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEHOVER);

    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    msgs = Posted();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSELEAVE);
    // Asking while the mouse is outside answers at once.
    TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, hwnd, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&leave));
    msgs = Posted();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSELEAVE);
}

// On X, a button message carries the time the server gave its event: a
// release pumped after a slow frame still tells it came 40 ms after its press.
TEST_F(WindowTest, ButtonMessagesCarryTheServerTimeOfTheirEvent) {
#if defined(SDL_VIDEO_DRIVER_X11)
    ASSERT_EQ(SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE), SDL_DISABLE);
    auto serverButton = [](bool press, uint32_t serverTime) {
        SDL_SysWMmsg wm{};
        wm.subsystem = SDL_SYSWM_X11;
        wm.msg.x11.event.type = press ? ButtonPress : ButtonRelease;
        wm.msg.x11.event.xbutton.time = serverTime;
        SDL_Event e{};
        e.type = SDL_SYSWMEVENT;
        e.syswm.msg = &wm;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    // The server's clock runs 1,000,000 ms behind the program's.
    const uint32_t pressTime = timeGetTime() - 1'000'000u;
    serverButton(true, pressTime);
    PushButton(SDL_BUTTON_LEFT, true, 3, 4);
    std::vector<MSG> press = Posted();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    serverButton(false, pressTime + 40);
    PushButton(SDL_BUTTON_LEFT, false, 3, 4);
    std::vector<MSG> release = Posted();
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    ASSERT_EQ(press.size(), 1u);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(press[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(release[0].message, WM_LBUTTONUP);
    EXPECT_EQ(release[0].time - press[0].time, 40u);
#else
    GTEST_SKIP() << "SDL without X";
#endif
}

TEST_F(WindowTest, ClickOnInactiveWindowAsksMouseActivate) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Posted();
    SetActiveWindow(nullptr);
    gSent.clear();
    PushButton(SDL_BUTTON_LEFT, true, 3, 4);
    std::vector<MSG> msgs = Posted();
    EXPECT_TRUE(WasSent(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd)));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(msgs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    gSent.clear();
    PushButton(SDL_BUTTON_LEFT, false, 3, 4);
    Posted();
    EXPECT_FALSE(WasSent(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd)));
}

TEST_F(WindowTest, FocusGainOfADestroyedWindowMakesNoActivatingClick) {
    HWND other = CreateWindowExW(0, u"TestWide", u"other", WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(IsWindow(other));
    sdltest::Window(SDL_GetWindowID(GetSDLWindow(other)), SDL_WINDOWEVENT_FOCUS_GAINED);
    Posted();
    DestroyWindow(other);
    Posted();
    SetActiveWindow(hwnd);
    gSent.clear();
    PushButton(SDL_BUTTON_LEFT, true, 3, 4);
    Posted();
    EXPECT_FALSE(WasSent(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd)));
    PushButton(SDL_BUTTON_LEFT, false, 3, 4);
}

TEST_F(WindowTest, SystemMenuItemsAndWindowWords) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, 3, MF_BYPOSITION | MF_DISABLED);
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0u);

    int marker = 0;
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(GetWindowLongPtrA(hwnd, 0), reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(SetWindowLongPtrA(hwnd, 64, 1), 0) << "outside the extra bytes";
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345))));
}

TEST_F(WindowTest, ClipboardKeepsNonAsciiTextInBothForms) {
    const std::string text = "Gärten \xE2\x80\x94 \xF0\x9F\x8C\xBB";  // ä, em dash, sunflower
    ASSERT_TRUE(OpenClipboard(hwnd));
    EXPECT_FALSE(OpenClipboard(hwnd)) << "already open";
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
    CloseClipboard();

    ASSERT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(hwnd));
    const char* bytes = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes), text);
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    auto* units = static_cast<const unsigned char*>(GlobalLock(wide));
    std::u16string read;
    for (size_t i = 0; i + 1 < GlobalSize(wide) && (units[i] || units[i + 1]); i += 2) {
        read += static_cast<char16_t>(units[i] | units[i + 1] << 8);
    }
    EXPECT_EQ(read, utf::Utf8ToUtf16(text));
    CloseClipboard();
}

TEST(Win32Utf, ConvertsAndReplacesMalformedInput) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA4", u"\u00E4"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},          // cut short
        {"\xC0\xAF", u"\uFFFD"},      // overlong
        {"\xED\xA0\x80", u"\uFFFD"},  // a surrogate written in UTF-8
        {"a\xFFz", u"a\uFFFDz"},      // not a lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(utf::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf::Utf16ToUtf8(u"\U0001F600x"), "\xF0\x9F\x98\x80x");
    EXPECT_EQ(utf::Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx") << "a lone high surrogate";
}

TEST(Win32Shell, OpensOnlyWebAddressesAsOneArgument) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://example.test/a?b=1&c=2", true},
        {"HTTP://example.test", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.test/a b", false},
        {"https://example.test/\n", false},
        {"--help", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;

    // A stand-in browser that records its arguments, one per line.
    std::string dir = testharness::TestDir();
    std::string out = dir + "/args.txt";
    std::string script = dir + "/browser.sh";
    ASSERT_TRUE(testharness::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out + "'\n"));
    chmod(script.c_str(), 0755);
    SetBrowserProgram(script.c_str());
    const char* tricky = "https://example.test/?q=$(touch%20x);echo`id`|cat";
    EXPECT_GT(ShellExecuteA(nullptr, "open", tricky, nullptr, nullptr, 1), 32);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "/bin/sh", nullptr, nullptr, 1), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "iexplore.exe", "file:///etc/passwd", nullptr, 1), SE_ERR_ACCESSDENIED);
    // The browser runs on its own; give a busy machine up to 30 s to start it.
    for (int i = 0; i < 3000 && testharness::ReadFile(out).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(testharness::ReadFile(out), std::string(tricky) + "\n");
    SetBrowserProgram(nullptr);
}

// Runs in a copy of the test program: the handlers and the received signal
// stay for the life of the process.
TEST(Win32TerminationDeathTest, FirstSignalClosesTheFrontWindowOnceSecondEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        signal(SIGINT, SIG_IGN);  // as nohup or a script's background job leaves it
        InstallTerminationHandlers();
        raise(SIGINT);
        if (TerminationSignal() != 0) _exit(2);  // an ignored signal stays ignored

        raise(SIGHUP);  // before there is a window to ask
        if (TerminationSignal() != SIGHUP) _exit(3);

        WNDCLASSW cls{0, &RecordingProc, 0, 0, nullptr, nullptr, nullptr, nullptr, u"", u"TestSignal"};
        RegisterClassW(&cls);
        HWND w = CreateWindowExW(0, u"TestSignal", u"t", WS_CAPTION | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr,
                                 nullptr, nullptr);
        if (!IsWindow(w)) _exit(4);
        auto closes = [] {
            gSent.clear();
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_PAINT) BeginPaint(m.hwnd, nullptr);
            }
            int n = 0;
            for (const Sent& s : gSent) n += s.message == WM_CLOSE;
            return n;
        };
        if (closes() != 1 || !IsWindow(w)) _exit(5);  // asked to close; the procedure keeps it
        if (closes() != 0) _exit(6);                  // and asked once
        raise(SIGTERM);
        _exit(7);
    };
    EXPECT_EXIT(child(), ::testing::KilledBySignal(SIGTERM), "Second termination signal");
}

}  // namespace

namespace {

std::string gLogged;

TEST(Win32MessageBox, HeadlessBoxGoesToTheLogger) {
    gLogged.clear();
    win::SetMessageBoxLogger([](const char* line) { gLogged = line; });
    EXPECT_EQ(win::MessageBoxA(nullptr, "Failed to initialize window.", "Error", win::MB_ICONERROR), win::IDOK);
    EXPECT_EQ(gLogged, "Error: Failed to initialize window.");
    win::SetMessageBoxLogger(nullptr);
}

}  // namespace
