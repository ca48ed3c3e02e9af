// The event poll: one engine event per call, from the window-state flags the
// window procedure set or from one queued window message; with nothing
// queued, the idle work and a 1 ms pause.
#include "engine/foundation/TClock.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Termination.h"
#include "platform/win32/Win32Time.h"

#include <algorithm>
#include <cstring>

namespace {

// Pending high half of a UTF-16 pair typed into a Unicode window (0: none).
char16_t gHighSurrogate = 0;
bool gFirstPoll = true;
bool gTerminationLogged = false;
// Last mouse position seen in a message, for when there is no display.
int gLastMouseX = 0;
int gLastMouseY = 0;

constexpr uint32_t kActivationClickGate = 400;
// The longest sleep of the idle poll.
constexpr uint32_t kMaxIdleWait = 10;

bool TrackMouseHover(win::HWND window) {
    win::TRACKMOUSEEVENT track{sizeof(win::TRACKMOUSEEVENT), win::TME_HOVER, window, win::HOVER_DEFAULT};
    return win::TrackMouseEvent(&track) != win::FALSE;
}

bool TrackMouseLeave(win::HWND window) {
    win::TRACKMOUSEEVENT track{sizeof(win::TRACKMOUSEEVENT), win::TME_LEAVE, window, win::HOVER_DEFAULT};
    return win::TrackMouseEvent(&track) != win::FALSE;
}

uint32_t KeyboardModifiers() {
    uint32_t mods = 0;
    if (win::GetKeyState(win::VK_CONTROL) < 0) mods |= kModCtrl;
    if (win::GetKeyState(win::VK_SHIFT) < 0) mods |= kModShift;
    return mods;
}

// kModRepeat when a key message (or the character made from it) comes from a
// held key: bit 30 of lParam, the key's previous state, is set.
uint32_t KeyRepeat(const win::MSG& msg) { return (msg.lParam & (1 << 30)) != 0 ? kModRepeat : 0; }

// Mouse position for an event: the display's when there is one, else the
// message's own (client coordinates; wheel messages carry screen ones).
void MousePosition(const win::MSG& msg, win::HWND window, int* x, int* y) {
    if (TDisplayHandler* display = TDisplayHandler::Get()) {
        display->GetMousePosition(x, y);
        return;
    }
    win::POINT p{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
    if (msg.message == win::WM_MOUSEWHEEL) win::ScreenToClient(window, &p);
    gLastMouseX = p.x;
    gLastMouseY = p.y;
    *x = p.x;
    *y = p.y;
}

}  // namespace

// Full screen and active: keep the window in front of everything.
void TPlatformImpl::BringWindowToTop() {
    using namespace win;
    if (mHidden) {
        Sleep(50);
        return;
    }
    HWND window = mWindow;
    if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST)) Log("Window does NOT have topmost style");
    if (GetForegroundWindow() != window && !SetForegroundWindow(window)) {
        Log("Error using BringWindowToTop: %x", static_cast<unsigned>(GetLastError()));
    }
    SetActiveWindow(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    if (rect.left != 0 || rect.top != 0) ShowWindow(window, SW_SHOWNORMAL);
    HWND first = win::GetWindow(window, GW_HWNDFIRST);
    if (first && first != window && IsWindowVisible(first)) {
        int width = 0, height = 0;
        if (TDisplayHandler* display = TDisplayHandler::Get()) display->GetViewportSize(&width, &height);
        if (!SetWindowPos(window, HWND_TOP, 0, 0, width, height, SWP_NOCOPYBITS | SWP_DEFERERASE)) {
            Log("Error using BringWindowToTop: %x", static_cast<unsigned>(GetLastError()));
        }
    }
}

void TPlatform::GetEvent(TEvent* event) { mImpl->GetEvent(event); }

void TPlatformImpl::GetEvent(TEvent* event) {
    using namespace win;
    TDisplayHandler* display = TDisplayHandler::Get();
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    TGameStateHooks* hooks = TGameStateHooks::Get();
    const bool pq = HasPqOption();
    const bool watchHost = pq || (hooks && hooks->WatchesHostWindow());
    MakeEvent(event, kEventNone, 0, 0, 0, 0);

    if (watchHost && mExternalWindowParent && !IsWindow(mExternalWindowParent)) {
        MakeEvent(event, kEventQuit, 0, 0, 0, 0);
        return;
    }

    if (gFirstPoll) {
        gFirstPoll = false;
        if (TGameStateHooks* state = TGameStateHooks::Get()) state->SetStateInt("loadbroadcast", 0);
        Sleep(500);
        if (TGameStateHooks* state = TGameStateHooks::Get()) state->SetStateInt("sessionready", 0);
    }

    MSG msg{};
    while (TGameStateHooks* state = TGameStateHooks::Get()) {
        if (!state->QuerySuspendGame()) break;
        Sleep(1);
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                MakeEvent(event, kEventQuit, 0, 0, 0, 0);
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    if (mWindowActiveChanged) {
        mWindowActiveChanged = false;
        if (!mWindowActive && display) display->ResetWorkingCount();
        MakeEvent(event, kEventActivate, 0, 0, mWindowActive ? 1 : 0, 0);
        return;
    }

    bool ready = !display || display->IsDeviceReady();
    if (!ready && PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        MakeEvent(event, kEventQuit, 0, 0, 0, 0);
        return;
    }
    if (!mHidden && mWindowActive && !mWindowActiveChanged && !ready) {
        display->Restore();
        return;  // kEventNone
    }
    if (mDisplayRebuilt) {
        mDisplayRebuilt = false;
        MakeEvent(event, kEventDisplayReset, 0, 0, 0, 0);
        return;
    }
    if (mPaintRequested) {
        mPaintRequested = false;
        MakeEvent(event, kEventPaint, 0, 0, 0, 0);
        if (!ready && !mHidden) display->Restore();
        return;
    }
    if (mAppActiveChanged) {
        mAppActiveChanged = false;
        MakeEvent(event, kEventActivate, 0, 0, mAppActive ? 1 : 0, 0);
        return;
    }
    if (mCloseRequested) {
        mCloseRequested = false;
        const int signal = win::TerminationSignal();
        if (signal != 0 && !gTerminationLogged) {
            gTerminationLogged = true;
            Log("Signal %d (%s) asks the program to end: closing the window.", signal, strsignal(signal));
        }
        // A movie over the windows stops before the game hears of the close.
        if (manager) manager->OnCloseRequested();
        // The code carries the termination signal behind the close (0 for the
        // close button): a session that ends the program is not asked.
        MakeEvent(event, kEventClose, 0, 0, signal, 0);
        return;
    }
    if (mMouseLeft) {
        mMouseLeft = false;
        int x = gLastMouseX, y = gLastMouseY;
        if (display) display->GetMousePosition(&x, &y);
        MakeEvent(event, kEventMouseLeave, x, y, 0, 0);
        return;
    }

    BOOL got = mUtf8Mode ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    if (!got) {
        if (display && display->IsFullScreen() && mWindowActive && !mWindowActiveChanged) BringWindowToTop();
        if (TSoundHooks* sound = TSoundHooks::Get()) sound->OnIdle();
        mTasks.Run(0);
        TrimFreedMemory(GetEngineTime());
        MakeEvent(event, kEventIdle, 0, 0, 0, 0);
        // Sleeps until the first task or the windows' idle work is due, at
        // most kMaxIdleWait (messages posted from other threads and the
        // window timers are seen by then). A plain sleep: waiting for input
        // through SDL polls the X connection every millisecond, costlier
        // than the walk of the task lists it replaces; input that comes
        // meanwhile is handled before the draw pass the sleep waited for.
        uint32_t wait = mTasks.TimeUntilDue(kMaxIdleWait);
        if (wait > 1)
            if (TWindowManagerHooks* windows = TWindowManagerHooks::Get()) wait = windows->TimeUntilIdleWork(wait);
        wait = std::max<uint32_t>(wait, 1);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, 0);
        return;
    }

    // How long ago the message's input happened (its own time), for pointer
    // events: a message read late still tells when the button moved.
    const auto messageAge = static_cast<int32_t>(timeGetTime() - msg.time);
    const uint32_t age = messageAge > 0 ? static_cast<uint32_t>(messageAge) : 0;
    // The click that activates the window is swallowed: its press, and its
    // release when it came within 400 ms. A playing movie that has the
    // input swallows every click.
    auto gated = [&](bool release) {
        bool moviePlaying = manager && manager->IsMoviePlaying();
        if (mMouseActivated && !moviePlaying) {
            if (release) mMouseActivated = false;
            const uint32_t happened = GetEngineTime() - age;
            if (static_cast<int32_t>(happened - mMouseActivateTime) < static_cast<int32_t>(kActivationClickGate)) {
                Log("Input: the %s of the click that activated the window is swallowed", release ? "release" : "press");
                return true;
            }
        }
        return manager && manager->IsMovieInput();
    };
    auto press = [&]() {
        if (mExternalWindowParent) SetFocus(mWindow);
        SetCapture(mWindow);
    };
    int x = 0, y = 0;

    switch (msg.message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(msg.hwnd, &paint);
            EndPaint(msg.hwnd, &paint);
            MakeEvent(event, kEventPaint, 0, 0, 0, 0);
            mHoverTracking = false;
            break;
        }
        case WM_QUIT:
            MakeEvent(event, kEventQuit, 0, 0, 0, 0);
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            uint32_t mods = KeyboardModifiers();
            if (msg.lParam & (1 << 24)) mods |= kModExtended;
            const uint32_t repeat = KeyRepeat(msg);
            bool alt = (msg.lParam & (1 << 29)) != 0;
            if (msg.message == WM_SYSKEYDOWN && alt) {
                const bool toggle =
                    msg.wParam == static_cast<WPARAM>(VK_RETURN) || msg.wParam == static_cast<WPARAM>(VK_F1);
                // A held Alt+Enter or Alt+F1 toggles once; its repeats would flip the
                // display or the overlay back and forth for as long as the key is down.
                if (toggle && repeat) break;
                if (msg.wParam == static_cast<WPARAM>(VK_RETURN)) {
                    if (!mHosted || pq) {
                        if (pq) {
                            SetFullScreen(!IsFullScreen());
                        } else if (display) {
                            display->SetFullScreen(!display->IsFullScreen());
                        }
                        if (display || pq) {
                            MakeEvent(event, kEventFullScreen, 0, 0, (display && display->IsFullScreen()) ? 1 : 0, 0);
                            // The switch can take seconds. Clicks made while it ran were aimed at
                            // the picture as it was, and the game answers the switch by opening
                            // its pause menu: they would land on that menu's buttons. They are
                            // dropped; the player's next click meets the screen as it is now.
                            // Pointer moves stay: the window resized and moved under the resting
                            // pointer posts one with the pointer's place in the new picture, the
                            // only news of it until the player moves the pointer.
                            MSG stale;
                            while (PeekMessageA(&stale, nullptr, WM_LBUTTONDOWN, WM_XBUTTONUP, PM_REMOVE)) {
                            }
                        }
                    }
                } else if (msg.wParam == static_cast<WPARAM>(VK_F1)) {
                    if (display) display->ToggleStatistics();
                } else {
                    MakeEvent(event, kEventKeyDown, 0, 0, static_cast<int>(msg.wParam), mods | kModAlt | repeat);
                }
                break;
            }
            int vk = LOWORD(msg.wParam);
            // Insert on its own is no key for the game; Shift+Insert is (paste).
            if (vk == VK_INSERT && (mods & ~kModExtended) != kModShift) break;
            MakeEvent(event, kEventKeyDown, 0, 0, TranslateKey(vk), mods | repeat);
            break;
        }
        case WM_KEYUP:
            MakeEvent(event, kEventKeyUp, 0, 0, TranslateKey(static_cast<int>(msg.wParam)), KeyboardModifiers());
            break;
        case WM_CHAR:
            if (!mUtf8Mode) {
                MakeEvent(event, kEventChar, 0, 0, static_cast<int>(msg.wParam), KeyboardModifiers() | KeyRepeat(msg));
            } else {
                auto unit = static_cast<char16_t>(msg.wParam);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    gHighSurrogate = unit;
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    if (gHighSurrogate) {
                        int cp = 0x10000 + ((gHighSurrogate - 0xD800) << 10) + (unit - 0xDC00);
                        gHighSurrogate = 0;
                        MakeEvent(event, kEventText, 0, 0, cp, 0);
                    }
                } else {
                    MakeEvent(event, kEventText, 0, 0, unit, KeyRepeat(msg));
                }
            }
            break;
        case WM_MOUSEMOVE:
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseMove, x, y, 0, 0);
            if (!mHoverTracking) mHoverTracking = TrackMouseHover(mWindow);
            if (!mLeaveTracking) mLeaveTracking = TrackMouseLeave(mWindow);
            break;
        case WM_LBUTTONDOWN:
            if (gated(false)) break;
            press();
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseDown, x, y, 0, MouseKeyModifiers(msg.wParam));
            break;
        case WM_LBUTTONUP:
            if (gated(true)) break;
            ReleaseCapture();
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseUp, x, y, 0, 0);
            break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (gated(false)) break;
            press();
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseButton, x, y,
                      msg.message == WM_RBUTTONDOWN ? kButtonRightDown : kButtonMiddleDown,
                      MouseKeyModifiers(msg.wParam));
            break;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (gated(true)) break;
            ReleaseCapture();
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseButton, x, y, msg.message == WM_RBUTTONUP ? kButtonRightUp : kButtonMiddleUp,
                      0);
            break;
        case WM_MOUSEWHEEL: {
            if (gated(false)) break;
            auto delta = static_cast<int16_t>(HIWORD(msg.wParam));
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseButton, x, y, delta > 0 ? kButtonWheelForward : kButtonWheelBackward,
                      MouseKeyModifiers(LOWORD(msg.wParam)));
            break;
        }
        case WM_XBUTTONDOWN: {
            if (gated(false)) break;
            press();
            WORD keys = LOWORD(msg.wParam);
            int code = (keys & MK_XBUTTON1) ? kButtonX1Down : (keys & MK_XBUTTON2) ? kButtonX2Down : -1;
            if (code < 0) break;
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseButton, x, y, code, 0);
            break;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(msg.lParam) != mWindow) MakeEvent(event, kEventMouseLeave, 0, 0, 0, 0);
            break;
        case WM_MOUSEHOVER:
            mHoverTracking = TrackMouseHover(mWindow);
            MousePosition(msg, mWindow, &x, &y);
            MakeEvent(event, kEventMouseHover, x, y, 0, 0);
            break;
        default:
            break;  // kEventNone (WM_TIMER among them)
    }

    if (event->type >= kEventMouseDown && event->type <= kEventMouseHover) event->age = age;

    // The host never sees right clicks on the game window.
    if (mHosted && (msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP) && msg.hwnd == mWindow) return;
    TranslateMessage(&msg);
    if (mUtf8Mode) {
        DispatchMessageW(&msg);
    } else {
        DispatchMessageA(&msg);
    }
}

void TPlatform::AddTask(TTask* task) { mImpl->mTasks.Add(task); }

bool TPlatform::RemoveTask(TTask* task) { return mImpl->mTasks.Remove(task); }

TTaskList* TPlatform::GetTaskList() { return &mImpl->mTasks; }

void TPlatform::PostQuitMessage(int exitCode) { win::PostQuitMessage(exitCode); }
