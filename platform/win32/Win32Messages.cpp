#include "platform/win32/Win32Messages.h"

#include "platform/win32/Win32EventTime.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Termination.h"
#include "platform/win32/Win32Utf.h"
#include "platform/win32/Win32WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace win {

using detail::Find;
using detail::WindowData;

namespace {

// Removing this from the queue forgets the keyboard state (focus was lost).
constexpr UINT kInternalClearKeys = 0x7FFF0001;
// Brings its window to the front on the main thread (asked from any thread).
constexpr UINT kInternalRaise = 0x7FFF0002;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint32_t period;
    uint64_t due;
    TIMERPROC proc;
};

struct Queue {
    std::mutex mutex;
    std::deque<MSG> posted;
    POINT cursor{0, 0};  // screen position of the last mouse input, for posts from any thread
    // The place (pt) of the last pointer message the program read, as the
    // point of its window (readIn) the pointer was at, and whether it has
    // read one. Kept in the window's terms, not the desktop's: a window moved
    // since (a switch into or out of full screen) has the pointer at the
    // same point of it, and its old desktop place would be as far off as
    // the window moved.
    POINT readCursor{0, 0};
    HWND readIn = nullptr;
    bool pointerRead = false;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
};
Queue gQueue;

// Main-thread state of the SDL translation.
struct Mouse {
    HWND inside = nullptr;  // window under the mouse
    POINT client{0, 0};
    // The pointer in its SDL window's own pixels (before any picture scaling)
    // and where that window stood on the desktop then: together the
    // pointer's place on the desktop, which a window moved or resized under
    // a resting pointer does not change.
    POINT raw{0, 0};
    POINT origin{0, 0};
    // After such a move X may still deliver a motion queued before it, in
    // the window's old place, and SDL repeats that point in every button
    // event until the pointer really moves: while echoing, that point (or
    // SDL's clamp of it into the window) stands for the retaken one.
    bool echoing = false;
    POINT echo{0, 0};
    bool placed = false;      // raw and origin hold a pointer event's place since it entered
    HWND placedIn = nullptr;  // the window raw is in
    // Across a switch into or out of full screen the pointer keeps its place
    // on the picture: the platform moves it to where that place is drawn
    // after the switch, as soon as the window has its new size, and again
    // whenever the window moves or changes size before the player moves the
    // pointer himself.
    struct Keep {
        bool on = false;
        HWND in = nullptr;
        POINT picture{0, 0};  // the place on the picture
        bool warped = false;  // the pointer was moved there
        POINT target{0, 0};   // its point in the window then
        POINT origin{0, 0};   // the window's place then
        // From the move until its own motion comes back: the events X
        // queued before it (the crossings and motions the switch itself
        // caused, SDL's own warp back to its point in the window) are
        // outdated by it and stand for the kept place.
        bool settling = false;
    } keep;
    uint32_t buttons = 0;  // MK_ button bits
    HWND capture = nullptr;
    HWND hoverWnd = nullptr;
    uint32_t hoverTime = kDefaultHoverTime;
    uint64_t hoverArmed = 0;  // when hover tracking was last asked for
    uint64_t lastMove = 0;
    HWND leaveWnd = nullptr;
    uint32_t focusGainTicks = 0;
    bool focusGainFresh = false;  // no press since the last focus gain
    HWND focusGainWnd = nullptr;  // the window that gained it
};
Mouse gMouse;
uint16_t gKeyMods = 0;  // SDL modifiers of the last key event
bool gPumping = false;
DWORD gMessageTime = 0;

// The time of the display server's button event that the next SDL button
// event was made from, in the message clock.
struct ButtonTime {
    bool pending = false;
    bool press = false;
    DWORD time = 0;
};
ButtonTime gButtonTime;
detail::ServerClock gServerClock;

// First press within this many ms of gaining focus is the activating click.
constexpr uint32_t kActivationClickWindow = 100;

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Post(const MSG& m) {
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    gQueue.posted.push_back(m);
}

void NoteCursor(HWND hwnd) {
    POINT p = gMouse.client;
    ClientToScreen(hwnd, &p);
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    gQueue.cursor = p;
}

// A message stamped, as Windows stamps queued messages, with the time and a
// cursor position.
MSG Stamp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT cursor) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(NowMs());
    m.pt = cursor;
    return m;
}

// Stamped with the cursor position of the last mouse input. Safe on any
// thread that does not hold the queue lock.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT cursor;
    {
        std::lock_guard<std::mutex> lock(gQueue.mutex);
        cursor = gQueue.cursor;
    }
    return Stamp(hwnd, message, wParam, lParam, cursor);
}

WPARAM MouseKeys() {
    WPARAM k = gMouse.buttons;
    if (gKeyMods & KMOD_SHIFT) k |= MK_SHIFT;
    if (gKeyMods & KMOD_CTRL) k |= MK_CONTROL;
    return k;
}

// Scan codes Windows would report for the keys whose sides matter.
int ScanCode(int sideVk) {
    switch (sideVk) {
        case VK_LSHIFT:
            return 0x2A;
        case VK_RSHIFT:
            return 0x36;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return 0x1D;
        case VK_LMENU:
        case VK_RMENU:
            return 0x38;
        default:
            return 0;
    }
}

int SideFromMessage(const MSG& m) {
    int vk = static_cast<int>(m.wParam & 0xFF);
    int scan = static_cast<int>((m.lParam >> 16) & 0xFF);
    bool ext = (m.lParam >> 24) & 1;
    if (vk == VK_SHIFT) return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    if (vk == VK_CONTROL) return ext ? VK_RCONTROL : VK_LCONTROL;
    if (vk == VK_MENU) return ext ? VK_RMENU : VK_LMENU;
    return vk;
}

bool IsKeyMessage(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

// The messages of a pointer event, stamped with its place (moves, buttons,
// the wheel).
bool IsPointerMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_XBUTTONUP; }

void NoteRemoved(const MSG& m) {
    gMessageTime = m.time;
    if (IsPointerMessage(m.message)) {
        // Its place (pt) in its window, which has not moved since it was
        // made unless the pump that made it moved it; a message for no
        // window keeps its desktop point.
        POINT p = m.pt;
        const HWND in = ScreenToClient(m.hwnd, &p) ? m.hwnd : nullptr;
        std::lock_guard<std::mutex> lock(gQueue.mutex);
        gQueue.readCursor = p;
        gQueue.readIn = in;
        gQueue.pointerRead = true;
    }
    if (IsKeyMessage(m.message)) {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        UpdateKeyState(static_cast<int>(m.wParam & 0xFF), SideFromMessage(m), down);
    }
}

void TranslateKey(const SDL_KeyboardEvent& e, HWND hwnd) {
    VirtualKey vk = VirtualKeyFromSDL(e.keysym.sym, e.keysym.scancode);
    gKeyMods = e.keysym.mod;
    if (vk.vk == 0) return;
    bool down = e.type == SDL_KEYDOWN;
    bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    // Alt without Ctrl (Ctrl+Alt is AltGr on Windows) and F10 are system keys.
    bool sys = (alt && !ctrl) || vk.vk == VK_F10;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t l = 1;  // repeat count
    l |= static_cast<uint32_t>(ScanCode(vk.sideVk)) << 16;
    if (vk.extended) l |= 1u << 24;
    if (sys && alt) l |= 1u << 29;
    if (!down || e.repeat) l |= 1u << 30;
    if (!down) l |= 1u << 31;
    Post(Make(hwnd, msg, static_cast<WPARAM>(vk.vk), static_cast<LPARAM>(l)));
}

void TranslateText(const SDL_TextInputEvent& e, HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return;
    bool alt = (gKeyMods & KMOD_ALT) && !(gKeyMods & KMOD_CTRL);
    UINT msg = alt ? WM_SYSCHAR : WM_CHAR;
    for (uint32_t cp : utf::DecodeUtf8(e.text)) {
        if (w->unicode) {
            if (cp >= 0x10000) {
                uint32_t v = cp - 0x10000;
                Post(Make(hwnd, msg, 0xD800 + (v >> 10), 1));
                Post(Make(hwnd, msg, 0xDC00 + (v & 0x3FF), 1));
            } else {
                Post(Make(hwnd, msg, cp, 1));
            }
        } else {
            // 8-bit windows get Latin-1; anything beyond it has no byte.
            Post(Make(hwnd, msg, cp < 0x100 ? cp : '?', 1));
        }
    }
}

void MouseMoved(HWND hwnd, POINT client) {
    gMouse.inside = hwnd;
    gMouse.client = client;
    gMouse.lastMove = NowMs();
    NoteCursor(hwnd);
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

POINT WindowOrigin(SDL_Window* sdl) {
    int x = 0, y = 0;
    if (sdl) SDL_GetWindowPosition(sdl, &x, &y);
    return POINT{x, y};
}

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

bool Inside(SDL_Window* sdl, POINT raw) {
    int cw = 0, ch = 0;
    if (sdl) SDL_GetWindowSize(sdl, &cw, &ch);
    return raw.x >= 0 && raw.y >= 0 && raw.x < cw && raw.y < ch;
}

// The pointer's point in the window a motion or button event of SDL gives,
// an echo of the place before a move replaced by the retaken point. False
// when the event is such an echo and the pointer is no longer over the
// window (it stands on the desktop beside the window's new place).
bool PlacePointer(HWND hwnd, POINT raw) {
    SDL_Window* sdl = GetSDLWindow(hwnd);
    Mouse::Keep& keep = gMouse.keep;
    const bool kept = keep.on && keep.in == hwnd && keep.warped;
    if (kept && keep.settling) {
        if (Same(raw, keep.target)) keep.settling = false;  // the move's own motion
        raw = keep.target;
    } else if (gMouse.echoing) {
        int cw = 0, ch = 0;
        if (sdl) SDL_GetWindowSize(sdl, &cw, &ch);
        const POINT clamped{std::clamp<LONG>(gMouse.echo.x, 0, std::max(cw - 1, 0)),
                            std::clamp<LONG>(gMouse.echo.y, 0, std::max(ch - 1, 0))};
        const bool echo =
            (raw.x == gMouse.echo.x && raw.y == gMouse.echo.y) || (raw.x == clamped.x && raw.y == clamped.y);
        if (echo) {
            if (!Inside(sdl, gMouse.raw)) return false;
            raw = gMouse.raw;
        } else {
            gMouse.echoing = false;
        }
    }
    if (kept && !Same(raw, keep.target)) keep.on = false;  // the player moved the pointer
    gMouse.raw = raw;
    gMouse.origin = WindowOrigin(sdl);
    gMouse.placed = true;
    gMouse.placedIn = hwnd;
    return true;
}

void PointerLeft(HWND hwnd) {
    if (gMouse.inside == hwnd) gMouse.inside = nullptr;
    if (gMouse.hoverWnd == hwnd) gMouse.hoverWnd = nullptr;
    if (gMouse.leaveWnd == hwnd) {
        gMouse.leaveWnd = nullptr;
        Post(Make(hwnd, WM_MOUSELEAVE, 0, 0));
    }
}

void TranslateButton(const SDL_MouseButtonEvent& e, HWND hwnd) {
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (!PlacePointer(hwnd, POINT{e.x, e.y})) return;
    gMouse.inside = hwnd;
    gMouse.client = ClientToPicture(hwnd, gMouse.raw);
    NoteCursor(hwnd);
    UINT msg = 0;
    WPARAM bit = 0;
    WORD xbutton = 0;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            bit = MK_LBUTTON;
            break;
        case SDL_BUTTON_RIGHT:
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            bit = MK_RBUTTON;
            break;
        case SDL_BUTTON_MIDDLE:
            msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            bit = MK_MBUTTON;
            break;
        case SDL_BUTTON_X1:
            msg = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            bit = MK_XBUTTON1;
            xbutton = XBUTTON1;
            break;
        case SDL_BUTTON_X2:
            msg = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            bit = MK_XBUTTON2;
            xbutton = XBUTTON2;
            break;
        default:
            return;
    }
    if (down) {
        // The press that brings the window to the front asks first.
        bool activating = detail::TopLevel(Find(hwnd)) != Find(GetActiveWindow()) ||
                          (gMouse.focusGainFresh && e.timestamp - gMouse.focusGainTicks <= kActivationClickWindow);
        gMouse.focusGainFresh = false;
        if (activating) {
            SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, msg));
            if (GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
        }
        gMouse.buttons |= static_cast<uint32_t>(bit);
    } else {
        gMouse.buttons &= ~static_cast<uint32_t>(bit);
    }
    // Button messages carry the state after the change, as Windows reports it;
    // X-button messages add the button in the high word.
    WPARAM w = MouseKeys() | (static_cast<WPARAM>(xbutton) << 16);
    if (down && xbutton) w |= bit;
    MSG m = Make(hwnd, msg, w, MAKELPARAM(gMouse.client.x, gMouse.client.y));
    // Stamped with when the button went down or up, not when this pump read
    // it: a press read before a slow frame and its release read after it were
    // still a quick click.
    if (gButtonTime.pending && gButtonTime.press == down) m.time = gButtonTime.time;
    Post(m);
}

void TranslateWheel(const SDL_MouseWheelEvent& e, HWND hwnd) {
    int y = e.y;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
    // Sideways scrolling has a message of its own on Windows, which nothing
    // here handles; it must not read as a turn of the wheel.
    if (y == 0) return;
    POINT p = gMouse.client;
    ClientToScreen(hwnd, &p);  // wheel messages carry screen coordinates
    WPARAM w = MouseKeys() | (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(y * WHEEL_DELTA))) << 16);
    Post(Make(hwnd, WM_MOUSEWHEEL, w, MAKELPARAM(p.x, p.y)));
}

void SendPosChanged(HWND hwnd, UINT flags) {
    WindowData* w = Find(hwnd);
    if (!w) return;
    WINDOWPOS pos{hwnd, nullptr, 0, 0, 0, 0, flags};
    if (w->minimized) {
        pos.x = pos.y = -32000;
        pos.cx = 160;
        pos.cy = 28;
    } else {
        detail::SyncRect(w);
        pos.x = w->rect.left;
        pos.y = w->rect.top;
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// After a switch into or out of full screen: the pointer is moved to where
// its place on the picture is drawn now, unless it stands there already, and
// the move is posted. SDL's own warp back to the pointer's point in the
// window (and the crossings the new size and place cause) went before: X
// keeps the order, so everything up to this move's own motion is outdated.
void KeepPicturePoint() {
    Mouse::Keep& keep = gMouse.keep;
    HWND hwnd = keep.in;
    SDL_Window* sdl = GetSDLWindow(hwnd);
    if (!sdl) {
        keep.on = false;
        return;
    }
    const POINT now = WindowOrigin(sdl);
    const POINT target = detail::PictureToClient(hwnd, keep.picture);
    if (keep.warped && Same(now, keep.origin) && Same(target, keep.target)) return;
    keep.warped = keep.settling = true;
    keep.target = target;
    keep.origin = now;
    SDL_WarpMouseInWindow(sdl, target.x, target.y);
    SDL_PumpEvents();  // the events X made up to the move, and the move's own motion
    gMouse.raw = target;
    gMouse.origin = now;
    gMouse.placed = true;
    gMouse.placedIn = hwnd;
    gMouse.echoing = false;
    MouseMoved(hwnd, ClientToPicture(hwnd, target));
    Post(Make(hwnd, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(gMouse.client.x, gMouse.client.y)));
}

// The pump that moved the pointer is over. Without the move's own motion
// (the pointer stood there already) SDL's point, which it repeats in button
// events until the pointer moves, may be an outdated one: it stands for the
// kept place.
void EndSettling() {
    Mouse::Keep& keep = gMouse.keep;
    if (!keep.settling) return;
    keep.settling = false;
    POINT sdl{0, 0};
    SDL_GetMouseState(&sdl.x, &sdl.y);
    if (Same(sdl, keep.target)) return;
    gMouse.echoing = true;
    gMouse.echo = sdl;
}

// The pointer stays where it is on the desktop while the window changes size
// or place under it (a switch to or from full screen resizes the window and
// then centres it): its place in the window is taken again at once from the
// desktop point of the last pointer event and a move is posted, as Windows
// does, so the game's cursor and a click without a move go to what lies under
// the pointer, not to its spot in the window's old place. X and SDL are not
// asked where the pointer is: SDL's answer for the desktop is a cache that a
// warped pointer leaves stale, and its window point is the old place's.
void RetakePointer(HWND hwnd) {
    if (gMouse.keep.on && gMouse.keep.in == hwnd) {
        KeepPicturePoint();
        return;
    }
    SDL_Window* sdl = GetSDLWindow(hwnd);
    if (!sdl || gMouse.inside != hwnd || gMouse.capture || !gMouse.placed) return;
    const POINT now = WindowOrigin(sdl);
    if (now.x != gMouse.origin.x || now.y != gMouse.origin.y) {
        if (!gMouse.echoing) gMouse.echo = gMouse.raw;
        gMouse.echoing = true;
        gMouse.raw = POINT{gMouse.raw.x + gMouse.origin.x - now.x, gMouse.raw.y + gMouse.origin.y - now.y};
        gMouse.origin = now;
    }
    if (!Inside(sdl, gMouse.raw)) {
        PointerLeft(hwnd);
        return;
    }
    MouseMoved(hwnd, ClientToPicture(hwnd, gMouse.raw));
    Post(Make(hwnd, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(gMouse.client.x, gMouse.client.y)));
}

// A window moved by the program itself (SDL reports no move event for that
// on X) under the pointer, or switched into or out of full screen.
void RetakePointerIfMoved() {
    if (gMouse.keep.on) {
        KeepPicturePoint();
        return;
    }
    HWND hwnd = gMouse.inside;
    SDL_Window* sdl = hwnd ? GetSDLWindow(hwnd) : nullptr;
    if (!sdl) return;
    const POINT now = WindowOrigin(sdl);
    if (now.x != gMouse.origin.x || now.y != gMouse.origin.y) RetakePointer(hwnd);
}

void TranslateWindowEvent(const SDL_WindowEvent& e, HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
            w->visible = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            w->visible = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            w->needsPaint = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
            SendPosChanged(hwnd, SWP_NOSIZE | SWP_NOZORDER);
            RetakePointer(hwnd);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int cx = e.data1, cy = e.data2;
            WINDOWPOS pos{hwnd, nullptr, w->rect.left, w->rect.top, cx, cy, SWP_NOMOVE | SWP_NOZORDER};
            SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
            w = Find(hwnd);
            if (!w) return;
            if ((pos.cx != cx || pos.cy != cy) && w->sdl)
                SDL_SetWindowSize(w->sdl, std::max(pos.cx, 1), std::max(pos.cy, 1));
            w->needsPaint = true;
            SendPosChanged(hwnd, SWP_NOMOVE | SWP_NOZORDER);
            RetakePointer(hwnd);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!w->minimized) {
                w->minimized = true;
                SendPosChanged(hwnd, SWP_NOZORDER);
            }
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            w->maximized = e.event == SDL_WINDOWEVENT_MAXIMIZED;
            if (w->minimized || e.event == SDL_WINDOWEVENT_MAXIMIZED) {
                w->minimized = false;
                SendPosChanged(hwnd, SWP_NOZORDER);
            }
            w->needsPaint = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            gMouse.inside = hwnd;
            // Its motion follows; a crossing the switch caused leaves the kept place.
            if (!gMouse.keep.on || gMouse.keep.in != hwnd) gMouse.placed = gMouse.echoing = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (gMouse.keep.in == hwnd) {
                if (gMouse.keep.on && gMouse.keep.settling) break;  // outdated by the move
                gMouse.keep.on = false;
            }
            PointerLeft(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            gMouse.focusGainTicks = e.timestamp;
            gMouse.focusGainFresh = true;
            gMouse.focusGainWnd = hwnd;
            detail::OnFocusGained(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            MSG clear = Make(hwnd, kInternalClearKeys, 0, 0);
            Post(clear);
            gKeyMods = 0;
            gMouse.buttons = 0;
            detail::OnFocusLost(hwnd);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void CloseFrontWindow() {
    std::vector<HWND> z = detail::ZOrder();
    if (!z.empty()) SendMessageW(z.front(), WM_CLOSE, 0, 0);
}

HWND WindowOf(uint32_t sdlId) {
    HWND hwnd = WindowFromSDLId(sdlId);
    if (!hwnd) {
        // Events without a window (pushed ones, some drivers) go to the front window.
        std::vector<HWND> z = detail::ZOrder();
        if (!z.empty()) hwnd = z.front();
    }
    return hwnd;
}

void Translate(const SDL_Event& e) {
    if (e.type == SDL_SYSWMEVENT) {
        bool press = false;
        uint32_t serverTime = 0;
        if (detail::ServerButtonTime(e, &press, &serverTime)) {
            gButtonTime = ButtonTime{true, press, gServerClock.ToLocal(serverTime, static_cast<uint32_t>(NowMs()))};
        }
        return;
    }
    struct Consumed {
        ~Consumed() { gButtonTime.pending = false; }
    } consumed;  // a server time stamps only the event made from it
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            HWND hwnd = GetFocus() ? GetFocus() : WindowOf(e.key.windowID);
            if (hwnd) TranslateKey(e.key, hwnd);
            break;
        }
        case SDL_TEXTINPUT: {
            HWND hwnd = GetFocus() ? GetFocus() : WindowOf(e.text.windowID);
            if (hwnd) TranslateText(e.text, hwnd);
            break;
        }
        case SDL_MOUSEMOTION: {
            HWND hwnd = gMouse.capture ? gMouse.capture : WindowOf(e.motion.windowID);
            if (!hwnd) break;
            if (!PlacePointer(hwnd, POINT{e.motion.x, e.motion.y})) break;
            // In the picture's pixels when the window shows it scaled.
            MouseMoved(hwnd, ClientToPicture(hwnd, gMouse.raw));
            Post(Make(hwnd, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(gMouse.client.x, gMouse.client.y)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND hwnd = gMouse.capture ? gMouse.capture : WindowOf(e.button.windowID);
            if (hwnd) TranslateButton(e.button, hwnd);
            break;
        }
        case SDL_MOUSEWHEEL: {
            HWND hwnd = WindowOf(e.wheel.windowID);
            if (hwnd) TranslateWheel(e.wheel, hwnd);
            break;
        }
        case SDL_WINDOWEVENT: {
            HWND hwnd = WindowFromSDLId(e.window.windowID);
            if (hwnd) TranslateWindowEvent(e.window, hwnd);
            break;
        }
        case SDL_DISPLAYEVENT: {
            int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
            for (HWND hwnd : detail::ZOrder()) SendMessageW(hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(cx, cy));
            break;
        }
        case SDL_QUIT:
            // A request to end from outside: the front window is asked to close.
            CloseFrontWindow();
            break;
        default:
            break;
    }
}

void PumpSDL() {
    if (gPumping || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    gPumping = true;
    detail::WatchServerEventTimes();
    SDL_PumpEvents();
    RetakePointerIfMoved();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
    EndSettling();
    // A termination signal asks once a window exists to be asked.
    if (detail::TerminationRequestPending() && !detail::ZOrder().empty()) {
        detail::TakeTerminationRequest();
        CloseFrontWindow();
    }
    gPumping = false;
}

// The mouse must rest for the hover time after the tracking was asked for,
// not only since it last moved: a notice that re-arms the tracking gets its
// next notice one hover time later, not on the next poll.
void CheckHover() {
    if (!gMouse.hoverWnd || gMouse.inside != gMouse.hoverWnd) return;
    if (NowMs() - std::max(gMouse.lastMove, gMouse.hoverArmed) < gMouse.hoverTime) return;
    HWND hwnd = gMouse.hoverWnd;
    gMouse.hoverWnd = nullptr;  // one notice per arming
    Post(Make(hwnd, WM_MOUSEHOVER, MouseKeys(), MAKELPARAM(gMouse.client.x, gMouse.client.y)));
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

BOOL Peek(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    if (!msg) return FALSE;
    PumpSDL();
    CheckHover();
    std::unique_lock<std::mutex> lock(gQueue.mutex);
    std::vector<HWND> raise;
    for (auto it = gQueue.posted.begin(); it != gQueue.posted.end();) {
        if (it->message == kInternalRaise) {
            raise.push_back(it->hwnd);
            it = gQueue.posted.erase(it);
        } else {
            ++it;
        }
    }
    if (!raise.empty()) {
        lock.unlock();
        for (HWND w : raise) {
            if (!IsWindow(w)) continue;
            SetForegroundWindow(w);
            ShowWindow(w, SW_SHOWNORMAL);
        }
        lock.lock();
    }
    // Internal markers take effect in queue order.
    while (!gQueue.posted.empty() && gQueue.posted.front().message == kInternalClearKeys) {
        gQueue.posted.pop_front();
        ClearKeyState();
    }
    for (auto it = gQueue.posted.begin(); it != gQueue.posted.end(); ++it) {
        if (it->message == kInternalClearKeys || !Matches(*it, hwnd, lo, hi)) continue;
        *msg = *it;
        if (remove & PM_REMOVE) {
            gQueue.posted.erase(it);
            lock.unlock();
            NoteRemoved(*msg);
        }
        return TRUE;
    }
    if (gQueue.quit && (lo == 0 && hi == 0 ? true : (WM_QUIT >= lo && WM_QUIT <= hi)) && !hwnd) {
        *msg = Stamp(nullptr, WM_QUIT, static_cast<WPARAM>(gQueue.quitCode), 0, gQueue.cursor);
        if (remove & PM_REMOVE) gQueue.quit = false;
        return TRUE;
    }
    lock.unlock();
    // WM_PAINT stays until the window is validated (BeginPaint).
    for (HWND w : detail::ZOrder()) {
        WindowData* d = Find(w);
        if (!d || !d->needsPaint || !d->visible || d->minimized) continue;
        MSG m = Make(w, WM_PAINT, 0, 0);
        if (!Matches(m, hwnd, lo, hi)) continue;
        *msg = m;
        return TRUE;
    }
    lock.lock();
    uint64_t now = NowMs();
    for (Timer& t : gQueue.timers) {
        if (now < t.due) continue;
        MSG m = Stamp(t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), gQueue.cursor);
        if (!Matches(m, hwnd, lo, hi)) continue;
        *msg = m;
        if (remove & PM_REMOVE) t.due = now + t.period;
        return TRUE;
    }
    return FALSE;
}

LRESULT Dispatch(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace

namespace detail {
// The player's hand did not move across the switch: the pointer stays on
// the thing it was on (the tray's slot, the garden's spot), at the new
// scale. Neither SDL's warp back to the pointer's point in the window (which
// shifts it by the window's place) nor the desktop place (which puts it on
// another part of the picture, a dialog's button maybe) keeps that. A
// pointer off the window stays where it is.
void PointerKeepsItsPicturePoint(HWND hwnd) {
    if (!GetSDLWindow(hwnd) || gMouse.inside != hwnd || !gMouse.placed) return;
    if (!gMouse.keep.on || gMouse.keep.in != hwnd) gMouse.keep = Mouse::Keep{true, hwnd, gMouse.client};
    gMouse.keep.warped = gMouse.keep.settling = false;
    gMouse.echoing = false;
}

// Moved now, not at the next pump: the program goes on to rebuild its
// display and reads no message for a second or two. Until then SDL's warp
// back would stand (the old point of the window, in its new place), and a
// move made at the first read afterwards would pull back a pointer the
// player had moved meanwhile.
void PointerToItsPicturePoint(HWND hwnd) {
    if (gMouse.keep.on && gMouse.keep.in == hwnd) KeepPicturePoint();
}

void ForgetWindowInQueue(HWND hwnd) {
    {
        std::lock_guard<std::mutex> lock(gQueue.mutex);
        auto& q = gQueue.posted;
        q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), q.end());
        auto& t = gQueue.timers;
        t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
    }
    if (gMouse.inside == hwnd) gMouse.inside = nullptr;
    if (!gMouse.inside) gMouse.placed = gMouse.echoing = false;
    if (gMouse.keep.in == hwnd) gMouse.keep = Mouse::Keep{};
    if (gMouse.hoverWnd == hwnd) gMouse.hoverWnd = nullptr;
    if (gMouse.leaveWnd == hwnd) gMouse.leaveWnd = nullptr;
    if (gMouse.capture == hwnd) gMouse.capture = nullptr;
    // A focus gain of a window that is gone makes no later click an activating one.
    if (gMouse.focusGainWnd == hwnd) {
        gMouse.focusGainWnd = nullptr;
        gMouse.focusGainFresh = false;
    }
}
}  // namespace detail

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) { return Peek(msg, hwnd, lo, hi, remove); }
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT remove) { return Peek(msg, hwnd, lo, hi, remove); }

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    WPARAM ch = 0;
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
        ch = static_cast<WPARAM>(vk);
    } else if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        ch = static_cast<WPARAM>(vk - 'A' + 1);  // Ctrl+letter gives the control character
    }
    if (!ch) return FALSE;
    MSG m = *msg;
    m.message = WM_CHAR;
    m.wParam = ch;
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    gQueue.posted.push_front(m);  // the character comes next, as TranslateMessage posts it
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) { return Dispatch(msg); }
LRESULT DispatchMessageW(const MSG* msg) { return Dispatch(msg); }

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Post(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(hwnd, message, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* w = Find(hwnd);
    if (!w || !w->proc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return w->proc(hwnd, message, wParam, lParam);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hwnd, message, wParam, lParam);
}

void PostRaiseRequest(HWND hwnd) { Post(Make(hwnd, kInternalRaise, 0, 0)); }

void PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    gQueue.quit = true;
    gQueue.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    uint32_t period = std::max<UINT>(elapseMs, 10);  // Windows' lower limit
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    for (Timer& t : gQueue.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = NowMs() + period;
            t.proc = proc;
            return id ? id : 1;
        }
    }
    if (!hwnd && id == 0) {
        id = 1;
        while (std::any_of(gQueue.timers.begin(), gQueue.timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == id; })) {
            ++id;
        }
    }
    gQueue.timers.push_back({hwnd, id, period, NowMs() + period, proc});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(gQueue.mutex);
    auto& t = gQueue.timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD wakeMask) {
    if (wakeMask == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) {
        if (milliseconds != INFINITE) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return WAIT_TIMEOUT;
    }
    {
        std::lock_guard<std::mutex> lock(gQueue.mutex);
        if (!gQueue.posted.empty() || gQueue.quit) return WAIT_OBJECT_0 + count;
    }
    int got = SDL_WaitEventTimeout(nullptr, milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds));
    return got ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

void* BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    WindowData* w = Find(hwnd);
    if (!w) return nullptr;
    w->needsPaint = false;
    if (paint) {
        paint->hdc = reinterpret_cast<void*>(static_cast<uintptr_t>(w->handle));
        paint->fErase = FALSE;
        GetClientRect(hwnd, &paint->rcPaint);
    }
    return reinterpret_cast<void*>(static_cast<uintptr_t>(w->handle));
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return IsWindow(hwnd); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) || !IsWindow(track->hwndTrack)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND hwnd = track->hwndTrack;
    bool cancel = (track->dwFlags & TME_CANCEL) != 0;
    if (track->dwFlags & TME_HOVER) {
        if (cancel) {
            if (gMouse.hoverWnd == hwnd) gMouse.hoverWnd = nullptr;
        } else {
            gMouse.hoverWnd = hwnd;
            gMouse.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : track->dwHoverTime;
            gMouse.hoverArmed = NowMs();
        }
    }
    if (track->dwFlags & TME_LEAVE) {
        if (cancel) {
            if (gMouse.leaveWnd == hwnd) gMouse.leaveWnd = nullptr;
        } else if (gMouse.inside != hwnd) {
            Post(Make(hwnd, WM_MOUSELEAVE, 0, 0));  // not inside: the notice comes at once
        } else {
            gMouse.leaveWnd = hwnd;
        }
    }
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    HWND old = gMouse.capture;
    if (!IsWindow(hwnd)) return old;
    gMouse.capture = hwnd;
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = gMouse.capture;
    gMouse.capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return gMouse.capture; }

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    // One pump translates every SDL event waiting (a quick hand's move,
    // click and next move come together) before the program reads the
    // first message: while pointer messages wait unread, the pointer is
    // where the last one read put it, so that each event is told at its
    // own place (a press where the button went down, not where the pointer
    // went on to), as the key state follows the messages read.
    bool unread = false;
    POINT read{0, 0};
    HWND readIn = nullptr;
    {
        std::lock_guard<std::mutex> lock(gQueue.mutex);
        unread = gQueue.pointerRead && std::any_of(gQueue.posted.begin(), gQueue.posted.end(),
                                                   [](const MSG& m) { return IsPointerMessage(m.message); });
        read = gQueue.readCursor;
        readIn = gQueue.readIn;
    }
    if (unread && (!readIn || ClientToScreen(readIn, &read))) {
        *point = read;
        return TRUE;
    }
    *point = gMouse.client;
    if (gMouse.inside) {
        ClientToScreen(gMouse.inside, point);
        return TRUE;
    }
    // Over none of our windows, as after a window shrank or moved from under
    // the resting pointer (leaving full screen): its place on the desktop,
    // where the window it was last placed in now stands, not that window's
    // point from before the move.
    if (gMouse.placed && Find(gMouse.placedIn)) {
        POINT p = ClientToPicture(gMouse.placedIn, gMouse.raw);
        if (ClientToScreen(gMouse.placedIn, &p)) *point = p;
    }
    return TRUE;
}

DWORD GetMessageTime() { return gMessageTime; }

}  // namespace win
