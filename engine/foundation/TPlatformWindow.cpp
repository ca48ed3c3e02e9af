// The game window: its class and creation, the window procedure that records
// what the window is told in the platform's flags, activation bookkeeping and
// the display set-up for a size.
#include <cstdio>
#include <cstdlib>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPlatformHost.h"
#include "engine/foundation/TSettings.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Sync.h"
#include "platform/win32/Win32Utf.h"
#include "platform/win32/Win32Version.h"

namespace {

// The window procedure saw the window minimised (or hidden) last.
bool gWasMinimised = false;

// Reads the TPlatform pointer kept in the window's slot 0. It is null for messages that arrive
// before CreateMainWindow stores it, and after the destructor clears it, so every use below checks
// impl first.
TPlatformImpl* ImplOf(win::HWND hwnd) {
    auto* platform = reinterpret_cast<TPlatform*>(win::GetWindowLongPtrA(hwnd, 0));
    return platform ? platform->GetImpl() : nullptr;
}

// Windows version as major * 256 + minor.
int WindowsVersion() {
    win::DWORD v = win::GetVersion();
    // GetVersion keeps the major version in the low byte and the minor version in the next byte.
    // For example, 6.1 packs as 0x0601 and 5.1 as 0x0501, which are the two thresholds the window
    // procedure compares against.
    return static_cast<int>((v & 0xFF) << 8 | ((v >> 8) & 0xFF));
}

void DisableSizeCommand(win::HWND hwnd) {
    // Runs once at creation and again on every WM_INITMENUPOPUP, so the Size command is greyed
    // each time the system menu opens.
    win::EnableMenuItem(win::GetSystemMenu(hwnd, win::FALSE), win::SC_SIZE,
                        win::MF_BYCOMMAND | win::MF_DISABLED | win::MF_GRAYED);
}

}  // namespace

void TPlatform::CreateMainWindow() { mImpl->CreateMainWindow(); }

void TPlatformImpl::CreateMainWindow() {
    // Message boxes of the platform layer reach the log from here on.
    win::SetMessageBoxLogger([](const char* line) { Log("%s", line); });
    // Re-read here because this flag picks the A or W forms of the class, the window and the slot
    // writes. WndProc later uses the same flag to choose the default procedure, so all of these
    // must agree.
    mUtf8Mode = IsEnabled(Setting("utf8mode"));
    std::string className = GetWindowClassName().CStr();
    win::HICON icon = win::LoadIconA(mInstance, win::MAKEINTRESOURCEA(99));
    win::HCURSOR arrow = win::LoadCursorA(nullptr, win::IDC_ARROW);
    win::HBRUSH white = win::GetStockObject(win::WHITE_BRUSH);
    const win::UINT classStyle = win::CS_HREDRAW | win::CS_VREDRAW;
    if (mUtf8Mode) {
        std::u16string wideName = win::utf::Utf8ToUtf16(className);
        // The window's extra bytes hold the slot at index 0 that is filled below and read by
        // ImplOf.
        win::WNDCLASSW wc{classStyle, &TPlatformImpl::WndProc, 0, 4, mInstance, icon, arrow, white,
                          u"",        wideName.c_str()};
        win::RegisterClassW(&wc);
    } else {
        win::WNDCLASSA wc{classStyle, &TPlatformImpl::WndProc, 0, 4, mInstance, icon, arrow, white,
                          "",         className.c_str()};
        win::RegisterClassA(&wc);
    }

    // A host window that no longer exists ends the process before a child window is made under it.
    if (mExternalWindowParent && !win::IsWindow(mExternalWindowParent)) {
        Log("Error: mExternalWindowParent is lost, exiting!");
        exit(-1);
    }

    // Inside a host, the game window is a visible child without the app-window style. Otherwise it
    // is a top-level window with a caption and a minimise box but no maximise box. SetupDisplay
    // gives it its real size later.
    win::DWORD exStyle = mExternalWindowParent ? 0 : win::WS_EX_APPWINDOW;
    win::DWORD style = mExternalWindowParent
                           ? (win::WS_CHILD | win::WS_VISIBLE)
                           : (win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME | win::WS_MINIMIZEBOX);
    if (mUtf8Mode) {
        std::u16string wideName = win::utf::Utf8ToUtf16(className);
        mWindow = win::CreateWindowExW(exStyle, wideName.c_str(), u"Nimbrel", style, 0, 0, 480, 360,
                                       mExternalWindowParent, nullptr, mInstance, nullptr);
    } else {
        mWindow = win::CreateWindowExA(exStyle, className.c_str(), "Nimbrel", style, 0, 0, 480, 360,
                                       mExternalWindowParent, nullptr, mInstance, nullptr);
    }
    // On failure mWindow stays null. SetupDisplay and the destructor both check it before touching
    // the window.
    if (!mWindow) {
        Log("ERROR: TPlatformImpl::CreateMainWindow - the window could not be created (%u)",
            static_cast<unsigned>(win::GetLastError()));
        return;
    }
    // Ties the host window, when there is one, to the game window as its parent.
    SetHostParent(mWindow);

    char handle[32];
    // The handle is written as a signed decimal of its low 32 bits.
    snprintf(handle, sizeof(handle), "%d", static_cast<int>(reinterpret_cast<intptr_t>(mWindow)));
    SetSetting(Setting("hwnd"), handle);

    // With mAxTest set, the window is resized from its current client area and shown at once,
    // without waiting for SetupDisplay.
    if (mAxTest) {
        win::RECT client{};
        win::GetClientRect(mWindow, &client);
        win::SetWindowPos(mWindow, nullptr, 0, 0, 960 - client.right, 720 - client.bottom,
                          win::SWP_NOMOVE | win::SWP_NOZORDER);
        win::ShowWindow(mWindow, win::SW_SHOW);
    }

    win::HMENU menu = win::GetSystemMenu(mWindow, win::FALSE);
    DisableSizeCommand(mWindow);
    // Menu items 0 to 3 are greyed by position, in addition to SC_SIZE, which is greyed by
    // command.
    for (win::UINT position = 0; position < 4; ++position) {
        win::EnableMenuItem(menu, position, win::MF_BYPOSITION | win::MF_DISABLED | win::MF_GRAYED);
    }

    // Stores the TPlatform object, not the implementation; ImplOf goes through GetImpl to reach
    // it. Messages sent while CreateWindowEx ran found no pointer, so they used IsWindowUnicode
    // instead.
    if (mUtf8Mode) {
        win::SetWindowLongPtrW(mWindow, 0, reinterpret_cast<win::LONG_PTR>(TPlatform::Get()));
    } else {
        win::SetWindowLongPtrA(mWindow, 0, reinterpret_cast<win::LONG_PTR>(TPlatform::Get()));
    }
    win::SetActiveWindow(mWindow);

    // A second copy of the program asks this one, from the lock's listener
    // thread, to come to the front.
    win::HWND window = mWindow;
    // Replaces the constructor's hook, which could only log. The hook runs on another thread, so
    // it only posts a request to the window, captured by value.
    win::SetRaiseWindowHook([window] { win::PostRaiseRequest(window); });
}

win::LRESULT TPlatformImpl::WndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    using namespace win;
    TPlatformImpl* impl = ImplOf(hwnd);
    bool unicode = impl ? impl->mUtf8Mode : IsWindowUnicode(hwnd) != FALSE;
    auto defaultProc = [&](LPARAM l) {
        return unicode ? DefWindowProcW(hwnd, message, wParam, l) : DefWindowProcA(hwnd, message, wParam, l);
    };
    TDisplayHandler* display = TDisplayHandler::Get();
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();

    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (impl) {
                // A minimised window is made inactive and a restored or maximised one active, both
                // forced so full screen does not block the change. SIZE_MAXHIDE changes nothing.
                if (wParam == SIZE_MINIMIZED) {
                    impl->SetWindowActive(hwnd, false, true);
                } else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED || wParam == SIZE_MAXSHOW) {
                    impl->SetWindowActive(hwnd, true, true);
                }
            }
            return defaultProc(lParam);
        case WM_PAINT:
            if (manager) manager->Invalidate();
            if (impl) impl->mPaintRequested = true;
            return defaultProc(lParam);
        case WM_CLOSE:
            if (impl) impl->mCloseRequested = true;
            // Returning without DefWindowProc keeps the window alive; only the flag records the
            // request.
            return 0;  // the window stays; the game decides
        case WM_ERASEBKGND:
            // Reporting the background as erased stops Windows from painting it white before the
            // frame is drawn.
            return 1;
        case WM_ACTIVATEAPP:
            if (impl) impl->OnAppActivate(hwnd, wParam == 1);
            return defaultProc(lParam);
        case WM_SETCURSOR:
            // Returning 1 keeps DefWindowProc from putting back the class arrow over the cursor
            // the display just set.
            if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT && display && display->RefreshCursor()) return 1;
            return defaultProc(lParam);
        case WM_MOUSEACTIVATE:
            if (impl && !impl->mHosted) {
                impl->mMouseActivated = true;
                impl->mMouseActivateTime = GetEngineTime();
            }
            return defaultProc(lParam);
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // Only for a windowed, unhosted resize on 5.1 or later without the pq option. The
            // outer size is taken from the viewport plus the frame and caption. For example, an
            // 800x600 viewport with 4-pixel frames and a 19-pixel caption becomes 808x627.
            if (!HasPqOption() && impl && !impl->mHosted && WindowsVersion() >= 0x0501 && pos &&
                !(pos->flags & SWP_NOSIZE) && display && !display->IsFullScreen()) {
                int width = 0, height = 0;
                display->GetViewportSize(&width, &height);
                pos->cx = width + 2 * GetSystemMetrics(SM_CXFRAME);
                pos->cy = height + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
            }
            return defaultProc(lParam);
        }
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (impl && pos) {
                // A zero size or a position far off screen counts as hidden. Windows places
                // minimised windows near -32000. gWasMinimised makes the later reshow reactivate
                // the app once.
                if (pos->cx != 0 && pos->cy != 0 && pos->x >= -10000 && pos->y >= -10000) {
                    impl->mHidden = false;
                    if (gWasMinimised) {
                        impl->OnAppActivate(hwnd, true);
                        gWasMinimised = false;
                    }
                } else {
                    impl->mHidden = true;
                    impl->OnAppActivate(hwnd, false);
                    gWasMinimised = true;
                }
            }
            return defaultProc(lParam);
        }
        case WM_DISPLAYCHANGE:
            // The desktop mode is re-read only while the window is inactive.
            if (impl && !impl->mWindowActive && display) display->ReadDesktopMode();
            return defaultProc(lParam);
        case WM_NCHITTEST: {
            // No sizing by the border and no maximising with the mouse.
            LRESULT hit = defaultProc(lParam);
            // The hit codes from the maximise button through every sizing edge and corner report
            // nowhere, so the border cannot start a resize.
            if (hit == HTSIZE || (hit >= HTMAXBUTTON && hit <= HTBORDER)) return HTNOWHERE;
            return hit;
        }
        case WM_TIMER:
            // The 250 ms timer set in SetupDisplay arrives here and does no work.
            return 0;
        case WM_INITMENUPOPUP:
            DisableSizeCommand(hwnd);
            return 0;
        case WM_MOUSEMOVE: {
            LPARAM mapped = lParam;
            if (display) {
                int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
                // The default procedure receives the point after the display has mapped it, not
                // the raw client coordinates.
                display->MapMousePoint(&x, &y);
                mapped = MAKELPARAM(x, y);
            }
            if (manager && WindowsVersion() >= 0x0601) manager->Invalidate();
            return defaultProc(mapped);
        }
        case WM_MOUSELEAVE:
            if (display) display->EraseMouseImage();
            if (impl) {
                impl->mHoverTracking = false;
                impl->mMouseLeft = true;
                impl->mLeaveTracking = false;
            }
            return 0;
        case WM_USER:
            if (TGameStateHooks* state = TGameStateHooks::Get()) {
                // The host's WM_USER value is handed to the game state as "windowmessage".
                state->SetStateInt("windowmessage", static_cast<int>(wParam));
            }
            return 1;
        case WM_USER + 2:
            // Forwarded to the host unchanged. With no host, SendToHost returns 0, but the message
            // still answers 1.
            SendToHost(message, wParam, lParam);
            return 1;
        case WM_USER + 100:
            return 1;
        default:
            return defaultProc(lParam);
    }
}

void TPlatformImpl::SetWindowActive(win::HWND, bool active, bool forced) {
    // The sound side is told before the full-screen test. An unforced change in full screen
    // therefore reaches the sound but leaves the flags as they were. The changed flag toggles
    // rather than sets, so two changes before it is read cancel each other out.
    if (active == mWindowActive) return;
    if (TSoundHooks* sound = TSoundHooks::Get()) sound->SetActive(active);
    TDisplayHandler* display = TDisplayHandler::Get();
    bool fullScreen = display && display->IsFullScreen();
    if (fullScreen && !forced) return;
    mWindowActiveChanged = !mWindowActiveChanged;
    mWindowActive = active;
}

void TPlatformImpl::OnAppActivate(win::HWND window, bool active) {
    // The window side is switched first, forced. Sound may therefore hear SetActive twice for one
    // change. Deactivating in full screen also marks the window hidden.
    if (active == mAppActive) return;
    SetWindowActive(window, active, true);
    mAppActive = active;
    mAppActiveChanged = true;
    if (TSoundHooks* sound = TSoundHooks::Get()) sound->SetActive(active);
    if (active) {
        mHidden = false;
    } else {
        TDisplayHandler* display = TDisplayHandler::Get();
        if (display && display->IsFullScreen()) mHidden = true;
    }
}

void TPlatformImpl::SetupDisplay(int width, int height, bool fullScreen) {
    // With the pq option, the host gets the full-screen flag and the game window itself stays
    // windowed.
    if (HasPqOption()) {
        SetHostFullScreen(fullScreen);
        fullScreen = false;
    }
    mViewportScale.x = 1.0f;
    // "--axtest" makes the game's own window play the host: there is nothing
    // to embed it in, so it shows the game as an ordinary window does, at
    // the display's own size. Only a foreign host window scales and embeds.
    const bool foreignHost = mExternalWindowParent && mExternalWindowParent != mWindow;
    // The scale comes from the host's client width over the game width and is used for both axes.
    // For example, a host 1280 wide showing an 800-wide game gives 1.6. Requiring width > 0 avoids
    // dividing by zero.
    if (mHosted && foreignHost && width > 0) {
        win::RECT host{};
        win::GetClientRect(mExternalWindowParent, &host);
        float scale = static_cast<float>(host.right) / static_cast<float>(width);
        mViewportScale.x = scale;
        mViewportScale.y = scale;
    }
    TDisplayHandler* display = TDisplayHandler::Get();
    if (display) {
        display->SetDisplay(width, height, fullScreen, foreignHost);
        // mDisplaySetUp limits OnFirstDisplay to the first call of SetupDisplay.
        if (!mDisplaySetUp) display->OnFirstDisplay();
        display->CalibrateTexelOffset();
    } else if (mWindow) {
        // No display back end: the window still takes the size and shows.
        win::SetWindowPos(mWindow, nullptr, 0, 0, width, height, win::SWP_NOMOVE | win::SWP_NOZORDER);
        win::ShowWindow(mWindow, win::SW_SHOW);
    }
    mDisplaySetUp = true;
    // A timer with id 0 fires every 250 ms; WndProc consumes each tick and returns 0.
    if (mWindow) win::SetTimer(mWindow, 0, 250, nullptr);
    // Cursors are applied again once the display has been set for the new size.
    ReapplyCursors();
}
