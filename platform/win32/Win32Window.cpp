/*
 * Keeps the windowing state in process-wide tables: classes by name, windows by small integer
 * handle, a front-first list of top-level windows, and the foreground, active and focus windows.
 * Each top-level window owns an SDL window, created hidden after EnsureVideo has started SDL's
 * video. A child window has no SDL window and keeps its rectangle relative to its parent. Changes
 * reach the window procedure through SendMessageW as WM_WINDOWPOSCHANGING and then
 * WM_WINDOWPOSCHANGED, which DefProc turns into WM_SIZE. A window given a scaled picture reports
 * the picture's size as its client area, and ClientToPicture maps points onto it.
 */
#include "platform/win32/Win32Window.h"

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Utf.h"
#include "platform/win32/Win32WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace win {

namespace detail {
namespace {

// Recursive because code that holds the lock, such as Create, calls helpers like ToFront that lock
// it again.
std::recursive_mutex gMutex;
std::map<std::string, std::unique_ptr<WindowClass>> gClasses;
// Owns every WindowData; the pointers that Find hands out stay valid until DestroyWindow erases
// the entry.
std::map<uint32_t, std::unique_ptr<WindowData>> gWindows;
std::vector<uint32_t> gZOrder;  // top-level handles, front first
// Handles start at 0x10 and grow by 4, so none of them is 0, a value Find rejects.
uint32_t gNextHandle = 0x10;
HWND gForeground = nullptr;
HWND gActive = nullptr;
HWND gFocus = nullptr;

// System menu positions and their commands.
constexpr UINT kMenuCommands[7] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
// A system menu handle is this bit or'ed with the window's handle; MenuItem tests the bit and
// masks it off to find the window.
constexpr uintptr_t kMenuTag = 0x40000000;

// Why video could not start the last time it was tried; empty when it runs.
std::string gDisplayProblem;

// SDL's drivers that show nothing on a screen.
bool IsHeadlessDriver(const char* driver) {
    // These drivers start even without a desktop, so a successful video start alone does not show
    // that a screen exists.
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// SDL_VIDEODRIVER holds one driver name or a comma-separated list.
bool DriverAskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || !asked) return false;
    std::string list = asked;
    size_t start = 0;
    // Using <= lets a trailing empty piece be compared too. With "x11,offscreen" the pieces are
    // "x11" and then "offscreen", after which start passes the end.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

void ToFront(uint32_t handle) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Removing the handle before inserting it keeps each handle in the list once.
    gZOrder.erase(std::remove(gZOrder.begin(), gZOrder.end(), handle), gZOrder.end());
    gZOrder.insert(gZOrder.begin(), handle);
}

}  // namespace

bool EnsureVideo() {
    // Once video is running, the hints and the display check below are not repeated.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // The close button sends WM_CLOSE; the game decides when to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::string problem;
    // Two cases count as failure: SDL's video not starting, and a headless driver that SDL picked
    // on its own rather than one named in SDL_VIDEODRIVER; the second case shuts video down again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("No display found: SDL's video could not start (") + SDL_GetError() + ").";
    } else if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !DriverAskedFor(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem = "No display found: ";
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        // Names whichever display variables are set, since they point to a display that did not
        // answer.
        if ((x11 && *x11) || (wayland && *wayland)) {
            problem += "no X server or Wayland compositor answered at";
            if (x11 && *x11) problem += std::string(" DISPLAY=") + x11;
            if (wayland && *wayland) problem += std::string(" WAYLAND_DISPLAY=") + wayland;
            problem += ".";
        } else {
            problem += "neither DISPLAY nor WAYLAND_DISPLAY is set.";
        }
    }
    if (problem.empty()) {
        gDisplayProblem.clear();
        return true;
    }
    problem += " Start the game in a desktop session, or set SDL_VIDEODRIVER=offscreen to run it without a window.";
    if (problem != gDisplayProblem) fprintf(stderr, "%s\n", problem.c_str());  // once, not for every caller
    gDisplayProblem = problem;
    return false;
}

WindowData* Find(HWND hwnd) {
    uintptr_t h = reinterpret_cast<uintptr_t>(hwnd);
    // Handles are 32-bit table keys, so 0 and any pointer value above 32 bits match no window.
    if (h == 0 || h > 0xFFFFFFFFu) return nullptr;
    // The lock covers only the lookup; the caller then uses the pointer without it.
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    auto it = gWindows.find(static_cast<uint32_t>(h));
    return it == gWindows.end() ? nullptr : it->second.get();
}

HWND ToHandle(const WindowData* w) { return w ? reinterpret_cast<HWND>(static_cast<uintptr_t>(w->handle)) : nullptr; }

WindowData* TopLevel(WindowData* w) {
    // Climbs while the window has WS_CHILD and a parent. A parent that no longer exists stops the
    // climb at the last window found, and a window without WS_CHILD is its own top level.
    while (w && (w->style & WS_CHILD) && w->parent) {
        WindowData* p = Find(w->parent);
        if (!p) break;
        w = p;
    }
    return w;
}

std::vector<HWND> ZOrder() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    std::vector<HWND> out;
    for (uint32_t h : gZOrder) out.push_back(reinterpret_cast<HWND>(static_cast<uintptr_t>(h)));
    return out;
}

void SyncRect(WindowData* w) {
    // Child windows (which have no SDL window) and minimized windows keep the rectangle they have,
    // so a minimized window remembers where it was.
    if (!w || !w->sdl || w->minimized) return;
    int x = 0, y = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    SDL_GetWindowSize(w->sdl, &cw, &ch);
    // SDL gives the client area's position and size; because the frame is drawn outside, rect
    // serves as both the client and the window rectangle, in screen coordinates.
    w->rect = {x, y, x + cw, y + ch};
}

void OnFocusGained(HWND hwnd) {
    bool wasForeground = gForeground != nullptr;
    gForeground = hwnd;
    gActive = hwnd;
    gFocus = hwnd;
    // WM_ACTIVATEAPP(1) is sent only when the program had no foreground window; moving the
    // foreground between its own windows sends none.
    if (!wasForeground) SendMessageW(hwnd, WM_ACTIVATEAPP, 1, 0);
}

void OnFocusLost(HWND hwnd) {
    // A window that is not the foreground window loses nothing here, and no message is sent.
    if (gForeground != hwnd) return;
    gForeground = nullptr;
    gActive = nullptr;
    gFocus = nullptr;
    SendMessageW(hwnd, WM_ACTIVATEAPP, 0, 0);
}

}  // namespace detail

bool OpenDisplay(std::string* problem) {
    bool ok = detail::EnsureVideo();
    // The problem text is the last one EnsureVideo stored, and it is empty on success.
    if (problem) *problem = ok ? std::string() : detail::gDisplayProblem;
    return ok;
}

using detail::Find;
using detail::WindowClass;
using detail::WindowData;

namespace {

ATOM Register(const std::string& name, WNDPROC proc, bool unicode, int extra, HICON icon, HCURSOR cursor) {
    // Empty names and null procedures are refused before the table is touched.
    if (name.empty() || !proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
    if (detail::gClasses.count(name)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    auto cls = std::make_unique<WindowClass>();
    cls->name = name;
    cls->proc = proc;
    cls->unicode = unicode;
    // A negative extra size is taken as none.
    cls->extraBytes = std::max(extra, 0);
    cls->icon = icon;
    cls->cursor = cursor;
    detail::gClasses[name] = std::move(cls);
    // An atom is 0xC000 plus the class count after insertion, so the first class gets 0xC001.
    return static_cast<ATOM>(0xC000 + detail::gClasses.size());
}

HWND Create(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y, int width,
            int height, HWND parent) {
    WindowClass* cls = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
        auto it = detail::gClasses.find(className);
        if (it != detail::gClasses.end()) cls = it->second.get();
    }
    // Refused: an unknown class, a parent handle that is no window, or a child style with no
    // parent to place the window in.
    if (!cls || (parent && !Find(parent)) || ((style & WS_CHILD) && !parent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto w = std::make_unique<WindowData>();
    w->cls = cls;
    w->proc = cls->proc;
    w->unicode = cls->unicode;
    w->parent = parent;
    w->style = style;
    w->exStyle = exStyle;
    w->title = title;
    // Extra bytes are rounded up to whole LONG_PTR words, with at least one word: with 8-byte
    // words, 12 bytes give 2 words and 0 bytes give 1.
    size_t words = (static_cast<size_t>(cls->extraBytes) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR);
    w->words.assign(std::max<size_t>(words, 1), 0);
    // Sizes below 1 become 1, so the rectangle is never empty and SDL gets a positive size.
    width = std::max(width, 1);
    height = std::max(height, 1);
    w->rect = {x, y, x + width, y + height};
    // Only top-level windows get an SDL window; their rect is then replaced by what SDL reports.
    if (!(style & WS_CHILD)) {
        if (!detail::EnsureVideo()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Created hidden; showing happens only through ShowWindow, which also handles the z-order
        // and the foreground.
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
        w->sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
        if (!w->sdl) {
            // No GL here: the window still works; the display reports the failure.
            fprintf(stderr, "SDL window with OpenGL failed (%s); creating it without\n", SDL_GetError());
            w->sdl = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
        }
        if (!w->sdl) {
            fprintf(stderr, "SDL window creation failed: %s\n", SDL_GetError());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        detail::SyncRect(w.get());
    }
    HWND hwnd;
    {
        std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
        // The handle is assigned and the window published under a single lock, so no two windows
        // share a handle.
        w->handle = detail::gNextHandle;
        detail::gNextHandle += 4;
        hwnd = detail::ToHandle(w.get());
        bool topLevel = !(style & WS_CHILD);
        detail::gWindows[w->handle] = std::move(w);
        if (topLevel) detail::ToFront(reinterpret_cast<uintptr_t>(hwnd));
    }
    if (style & WS_VISIBLE) {
        // The style loses WS_VISIBLE because visibility is kept in the visible flag, and
        // GetWindowLongPtrA adds the bit back. ShowWindow then shows the window, puts it in front
        // and gives it the foreground.
        Find(hwnd)->style &= ~WS_VISIBLE;
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

std::string ClassNameA(const char* name) { return name ? std::string(name) : std::string(); }

LRESULT DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowData* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_CLOSE:
            // By default, a close request destroys the window.
            DestroyWindow(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // A nonzero answer reports the background as already erased.
            return 1;
        case WM_NCHITTEST: {
            RECT r{};
            GetWindowRect(hwnd, &r);
            // Hit-tests the point, in screen coordinates, against the window rectangle; with no
            // frame inside the SDL window, the whole window counts as client area.
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            return (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? HTCLIENT : HTNOWHERE;
        }
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_SETCURSOR:
            // The class cursor is set only over the client area and only when the class has one;
            // otherwise the answer is 0.
            if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT && w->cls && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return 1;
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SYSCOMMAND: {
            // The low four bits are masked off before the command is compared with the menu
            // commands.
            UINT cmd = static_cast<UINT>(wParam & 0xFFF0);
            for (int i = 0; i < 7; ++i) {
                // A command whose menu item is grayed or disabled, as EnableMenuItem stored it for
                // that position, is ignored.
                if (detail::kMenuCommands[i] == cmd && (w->menuState[i] & (MF_GRAYED | MF_DISABLED))) return 0;
            }
            // Close goes through WM_CLOSE, so the window procedure can handle it before DefProc
            // destroys the window. Move, size and maximize do nothing here.
            if (cmd == SC_CLOSE) SendMessageW(hwnd, WM_CLOSE, 0, 0);
            if (cmd == SC_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
            if (cmd == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pos && !(pos->flags & SWP_NOSIZE)) {
                // Each size change is followed by WM_SIZE carrying the state and the client size.
                // A minimized window reports SIZE_MINIMIZED with the 0 x 0 client area that
                // GetClientRect answers.
                WPARAM kind = w->minimized ? SIZE_MINIMIZED : (w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
                RECT r{};
                GetClientRect(hwnd, &r);
                SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(r.right, r.bottom));
            }
            return 0;
        }
        default:
            return 0;
    }
}

// Sends the WINDOWPOS pair around a change; returns the (possibly changed) size.
void SendPosChanged(HWND hwnd, int x, int y, int cx, int cy, UINT flags) {
    // pos is valid only for the duration of this call.
    WINDOWPOS pos{hwnd, nullptr, x, y, cx, cy, flags};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) return 0;
    // The A and W calls register into the same table, keyed by UTF-8 name; only the unicode flag
    // differs.
    return Register(ClassNameA(wc->lpszClassName), wc->lpfnWndProc, false, wc->cbWndExtra, wc->hIcon, wc->hCursor);
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) return 0;
    return Register(utf::Utf16ToUtf8(wc->lpszClassName), wc->lpfnWndProc, true, wc->cbWndExtra, wc->hIcon, wc->hCursor);
}

BOOL UnregisterClassA(const char* name, HINSTANCE) {
    std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
    std::string n = ClassNameA(name);
    for (auto& [h, w] : detail::gWindows) {
        if (w->cls && w->cls->name == n) return FALSE;  // still in use
    }
    return detail::gClasses.erase(n) ? TRUE : FALSE;
}

HICON LoadIconA(HINSTANCE, const char*) {
    // The program carries no icon resource: the window keeps the desktop's default icon.
    return nullptr;
}

// Gives each stock object index its own handle value.
HBRUSH GetStockObject(int object) { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x100 + object)); }

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, HINSTANCE, void*) {
    return Create(exStyle, ClassNameA(className), title ? title : "", style, x, y, width, height, parent);
}

HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU, HINSTANCE, void*) {
    // A null class name or title becomes an empty string through Utf16ToUtf8.
    return Create(exStyle, utf::Utf16ToUtf8(className), utf::Utf16ToUtf8(title), style, x, y, width, height, parent);
}

BOOL DestroyWindow(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Children first, as Windows destroys them with their parent.
    std::vector<HWND> children;
    {
        std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
        for (auto& [h, c] : detail::gWindows) {
            if (c->parent == hwnd) children.push_back(detail::ToHandle(c.get()));
        }
    }
    // The recursion destroys grandchildren before their parents.
    for (HWND c : children) DestroyWindow(c);
    // Capture is released first, so it does not keep naming a destroyed window.
    if (GetCapture() == hwnd) ReleaseCapture();
    // WM_DESTROY reaches the procedure while the window is still in the table, so the procedure
    // can still query it.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    detail::ForgetWindowInQueue(hwnd);
    std::unique_ptr<WindowData> owned;
    {
        std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
        auto it = detail::gWindows.find(w->handle);
        if (it == detail::gWindows.end()) return TRUE;  // destroyed from its own WM_DESTROY
        // Ownership leaves the table, so the WindowData outlives the lock; it is freed when owned
        // goes out of scope, after its SDL window is destroyed.
        owned = std::move(it->second);
        detail::gWindows.erase(it);
        auto& z = detail::gZOrder;
        z.erase(std::remove(z.begin(), z.end(), owned->handle), z.end());
        // Foreground, active and focus are cleared without any WM_ACTIVATEAPP.
        if (detail::gForeground == hwnd) detail::gForeground = nullptr;
        if (detail::gActive == hwnd) detail::gActive = nullptr;
        if (detail::gFocus == hwnd) detail::gFocus = nullptr;
    }
    if (owned->sdl) SDL_DestroyWindow(owned->sdl);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL IsWindowUnicode(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return (w && w->unicode) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return w ? w->parent : nullptr;
}

HWND FindWindowA(const char* className, const char* title) {
    std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
    // Only top-level windows are searched, front first; a null class name or title matches any
    // window.
    for (uint32_t h : detail::gZOrder) {
        WindowData* w = detail::gWindows[h].get();
        if (className && (!w->cls || w->cls->name != className)) continue;
        if (title && w->title != title) continue;
        return detail::ToHandle(w);
    }
    return nullptr;
}

namespace {
// The extra window word at a byte index, null when the class has none there.
LONG_PTR* WordSlot(WindowData* w, int index) {
    // Negative and unaligned indices are refused. With 8-byte words, index 8 is word 1 and index 4
    // has no word.
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
    size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
    return slot < w->words.size() ? &w->words[slot] : nullptr;
}
constexpr DWORD kErrorInvalidIndex = 1413;
}  // namespace

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    WindowData* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    if (index == GWLP_WNDPROC) {
        // Subclassing: the window's procedure is replaced; the old one is
        // answered so that the new one can hand messages on.
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWL_STYLE) {
        old = static_cast<LONG_PTR>(w->style);
        w->style = static_cast<DWORD>(value);
    } else if (index == GWL_EXSTYLE) {
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        // Keeps the SDL window's always-on-top state matched to WS_EX_TOPMOST.
        if (w->sdl) SDL_SetWindowAlwaysOnTop(w->sdl, (w->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
    } else if (LONG_PTR* slot = WordSlot(w, index)) {
        old = *slot;
        *slot = value;
    } else {
        // An unknown index answers 0 with kErrorInvalidIndex as the last error.
        SetLastError(kErrorInvalidIndex);
        return 0;
    }
    return old;
}

// There is no ANSI/Unicode difference, because procedures and words are stored the same way.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtrA(hwnd, index, value); }

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    WindowData* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
    // WS_VISIBLE is reported from the visible flag, because Create keeps it out of the stored
    // style.
    if (index == GWL_STYLE) return static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0));
    if (index == GWL_EXSTYLE) {
        DWORD ex = w->exStyle;
        // A full-screen SDL window also counts as topmost.
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALWAYS_ON_TOP))) {
            ex |= WS_EX_TOPMOST;
        }
        return static_cast<LONG_PTR>(ex);
    }
    if (LONG_PTR* slot = WordSlot(w, index)) return *slot;
    SetLastError(kErrorInvalidIndex);
    return 0;
}

// Truncates the value to 32 bits.
LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }

uintptr_t SetClassLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowData* w = Find(hwnd);
    // Only the class cursor can be changed. An unknown window gives ERROR_INVALID_HANDLE, and any
    // other index gives kErrorInvalidIndex.
    if (!w || !w->cls || index != GCL_HCURSOR) {
        SetLastError(w ? kErrorInvalidIndex : ERROR_INVALID_HANDLE);
        return 0;
    }
    uintptr_t old = reinterpret_cast<uintptr_t>(w->cls->cursor);
    // The cursor belongs to the class, so every window of that class uses the new one in
    // WM_SETCURSOR.
    w->cls->cursor = reinterpret_cast<HCURSOR>(value);
    return old;
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // The answer is the previous visibility, not success.
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    WindowData* top = detail::TopLevel(w);
    switch (command) {
        case SW_HIDE:
            w->visible = false;
            if (w->sdl) SDL_HideWindow(w->sdl);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            w->visible = true;
            if (w->sdl) {
                SDL_ShowWindow(w->sdl);
                SDL_MinimizeWindow(w->sdl);
            }
            if (!w->minimized) {
                w->minimized = true;
                // Only the first minimize reports a move: to the off-screen spot and size that
                // GetWindowRect answers while minimized. DefProc turns this into WM_SIZE with
                // SIZE_MINIMIZED.
                SendPosChanged(hwnd, -32000, -32000, 160, 28, SWP_NOZORDER);
            }
            // Minimizing gives up the foreground, with WM_ACTIVATEAPP(0), if the window's
            // top-level window held it.
            detail::OnFocusLost(detail::ToHandle(top));
            break;
        case SW_SHOWMAXIMIZED:
            w->visible = true;
            if (w->sdl) {
                SDL_ShowWindow(w->sdl);
                SDL_MaximizeWindow(w->sdl);
            }
            w->minimized = false;
            w->maximized = true;
            // The maximized size is read back from SDL and reported as a size change.
            detail::SyncRect(w);
            SendPosChanged(hwnd, w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                           SWP_NOZORDER);
            break;
        default: {  // SW_SHOWNORMAL, SW_SHOW, SW_RESTORE and the rest show the window
            bool wasMinimized = w->minimized;
            w->visible = true;
            if (w->sdl) {
                SDL_ShowWindow(w->sdl);
                // Restores the SDL window from minimized, or from maximized for SW_RESTORE and
                // SW_SHOWNORMAL; SW_SHOW leaves a maximized window maximized.
                if (wasMinimized || command == SW_RESTORE || command == SW_SHOWNORMAL) SDL_RestoreWindow(w->sdl);
            }
            w->minimized = false;
            if (command == SW_RESTORE || command == SW_SHOWNORMAL) w->maximized = false;
            detail::SyncRect(w);
            // A size is reported only when leaving the minimized state; showing a normal window
            // again sends no WM_SIZE.
            if (wasMinimized) {
                SendPosChanged(hwnd, w->rect.left, w->rect.top, w->rect.right - w->rect.left,
                               w->rect.bottom - w->rect.top, SWP_NOZORDER);
            }
            w->needsPaint = true;
            // Only a top-level window moves to the front and takes the foreground; showing a child
            // changes neither.
            if (top == w) {
                detail::ToFront(w->handle);
                if (detail::gForeground != hwnd) detail::OnFocusGained(hwnd);
            }
            break;
        }
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return (w && w->visible) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return (w && w->minimized) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
    if (w->sdl) SDL_SetWindowTitle(w->sdl, w->title.c_str());
    return TRUE;
}

BOOL SetWindowTextW(HWND hwnd, const char16_t* text) {
    std::string utf8 = utf::Utf16ToUtf8(text);
    return SetWindowTextA(hwnd, utf8.c_str());
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
    WindowData* w = Find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // Copies at most size - 1 bytes and terminates the result: the title "Game" with size 3 gives
    // "Ga" and returns 2.
    size_t n = std::min(w->title.size(), static_cast<size_t>(size - 1));
    memcpy(buffer, w->title.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowData* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    // A minimized window has an empty client area, matching the WM_SIZE sent when it was
    // minimized.
    if (w->minimized) {
        *rect = {0, 0, 0, 0};
        return TRUE;
    }
    // With a scaled picture, the program sees the picture's size whatever size the SDL window
    // really has.
    if (w->pictureWidth > 0 && w->pictureHeight > 0) {
        *rect = {0, 0, w->pictureWidth, w->pictureHeight};
        return TRUE;
    }
    detail::SyncRect(w);
    *rect = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowData* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    if (w->minimized) {
        *rect = {-32000, -32000, -32000 + 160, -32000 + 28};
        return TRUE;
    }
    detail::SyncRect(w);
    *rect = w->rect;
    // A child's rect is relative to its parent's client origin. Adding the parent's screen origin,
    // which comes from the parent's own GetWindowRect and so on up the chain, gives screen
    // coordinates.
    if ((w->style & WS_CHILD) && w->parent) {
        POINT origin{0, 0};
        ClientToScreen(w->parent, &origin);
        rect->left += origin.x;
        rect->right += origin.x;
        rect->top += origin.y;
        rect->bottom += origin.y;
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    RECT r{};
    if (!point || !GetWindowRect(hwnd, &r)) return FALSE;
    // The client origin and the window corner coincide here, so the window corner is the offset.
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    RECT r{};
    if (!point || !GetWindowRect(hwnd, &r)) return FALSE;
    // The exact inverse of ClientToScreen.
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowData* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    detail::SyncRect(w);
    // A missing position or size is filled in from the current rectangle, so WM_WINDOWPOSCHANGING
    // sees a complete WINDOWPOS that it may edit.
    if (flags & SWP_NOMOVE) {
        x = w->rect.left;
        y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = w->rect.right - w->rect.left;
        cy = w->rect.bottom - w->rect.top;
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The procedure may have destroyed the window while handling the message, so the window is
    // looked up again.
    w = Find(hwnd);
    if (!w) return FALSE;
    // Size comes from the pos the procedure may have edited, clamped to at least 1.
    cx = std::max(pos.cx, 1);
    cy = std::max(pos.cy, 1);
    if (w->sdl) {
        if (!(pos.flags & SWP_NOMOVE)) SDL_SetWindowPosition(w->sdl, pos.x, pos.y);
        if (!(pos.flags & SWP_NOSIZE)) SDL_SetWindowSize(w->sdl, cx, cy);
        if (!(pos.flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
            SDL_SetWindowAlwaysOnTop(w->sdl, (w->exStyle & WS_EX_TOPMOST) ? SDL_TRUE : SDL_FALSE);
            // Only HWND_TOP and HWND_TOPMOST move the window to the front of the list; other
            // insert-after values leave the order as it is.
            if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
                detail::ToFront(w->handle);
                if (!(pos.flags & SWP_NOACTIVATE)) SDL_RaiseWindow(w->sdl);
            }
        }
        detail::SyncRect(w);
        // A window manager may refuse a size; SDL then keeps the asked size as pending.
        if (!(pos.flags & SWP_NOSIZE)) w->rect = {w->rect.left, w->rect.top, w->rect.left + cx, w->rect.top + cy};
    } else {
        // A child has no SDL window, so its rect is moved and sized directly; a move alone keeps
        // the current size.
        if (!(pos.flags & SWP_NOMOVE))
            w->rect = {pos.x, pos.y, pos.x + (w->rect.right - w->rect.left), pos.y + (w->rect.bottom - w->rect.top)};
        if (!(pos.flags & SWP_NOSIZE)) {
            w->rect.right = w->rect.left + cx;
            w->rect.bottom = w->rect.top + cy;
        }
    }
    if (pos.flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    if (pos.flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    w->needsPaint = true;
    // Passing pos.flags on lets DefProc send WM_SIZE only when the size was meant to change.
    SendPosChanged(hwnd, w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                   pos.flags);
    // Placed by the program (SDL tells no such move on X), as a window is
    // centred after leaving full screen: a kept pointer follows at once.
    if (!(pos.flags & SWP_NOMOVE)) detail::PointerToItsPicturePoint(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    // The repaint argument is ignored, since SetWindowPos marks the window for painting anyway.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN: {
            SDL_Rect bounds{0, 0, 0, 0};
            if (!detail::EnsureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) {
                // Without a display, or when display 0 gives no bounds, the answer is 1024 x 768.
                return index == SM_CXSCREEN ? 1024 : 768;
            }
            // Only display 0 is measured.
            return index == SM_CXSCREEN ? bounds.w : bounds.h;
        }
        case SM_CYCAPTION:
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 0;  // the window manager draws the frame outside the SDL window
        default:
            return 0;
    }
}

HWND GetForegroundWindow() { return detail::gForeground; }

BOOL SetForegroundWindow(HWND hwnd) {
    // A child handle resolves to its top-level window, which is then raised and put in front.
    WindowData* w = detail::TopLevel(Find(hwnd));
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (w->sdl) SDL_RaiseWindow(w->sdl);
    detail::ToFront(w->handle);
    HWND top = detail::ToHandle(w);
    if (detail::gForeground != top) detail::OnFocusGained(top);
    return TRUE;
}

HWND SetActiveWindow(HWND hwnd) {
    // A non-null unknown handle leaves the active window as it is; the old one is returned either
    // way.
    HWND old = detail::gActive;
    if (!hwnd || Find(hwnd)) detail::gActive = hwnd;  // null deactivates
    return old;
}

HWND GetActiveWindow() { return detail::gActive; }

HWND SetFocus(HWND hwnd) {
    HWND old = detail::gFocus;
    // A null or unknown handle leaves the focus unchanged.
    if (Find(hwnd)) detail::gFocus = hwnd;
    return old;
}

HWND GetFocus() { return detail::gFocus; }

// Puts the window in front and raises its SDL window, keeping its position and size.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HWND GetTopWindow(HWND parent) {
    if (parent) return nullptr;  // child windows keep no z-order here
    std::vector<HWND> z = detail::ZOrder();
    return z.empty() ? nullptr : z.front();
}

HWND GetWindow(HWND hwnd, UINT relation) {
    if (relation == GW_CHILD) {
        // The oldest child window (the lowest handle: handles only grow).
        std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
        HWND first = nullptr;
        uint32_t lowest = UINT32_MAX;
        for (auto& [h, w] : detail::gWindows)
            if (w->parent == hwnd && w->handle < lowest) {
                lowest = w->handle;
                first = detail::ToHandle(w.get());
            }
        return first;
    }
    std::vector<HWND> z = detail::ZOrder();
    if (relation == GW_HWNDFIRST) return z.empty() ? nullptr : z.front();
    // Answers the window after hwnd in front-first order; the last window, or a handle not in the
    // list, has none.
    if (relation == GW_HWNDNEXT) {
        auto it = std::find(z.begin(), z.end(), hwnd);
        if (it != z.end() && ++it != z.end()) return *it;
    }
    // Any other relation is answered with null.
    return nullptr;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure answers 0.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // The rectangle and the erase flag are ignored, and the whole window is marked.
    w->needsPaint = true;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // Sends WM_PAINT only when the window is marked; ShowWindow, SetWindowPos and InvalidateRect
    // set the mark.
    if (w->needsPaint) SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    WindowData* w = Find(hwnd);
    if (!w) return nullptr;
    if (revert) {
        // Reverting clears the grayed and disabled state of every item and answers null.
        for (UINT& s : w->menuState) s = 0;
        return nullptr;
    }
    // The handle encodes the window itself, so there is no menu object; the handle works for as
    // long as the window exists.
    return reinterpret_cast<HMENU>(detail::kMenuTag | w->handle);
}

namespace {
// The window whose system menu a menu handle is, and the item's position.
WindowData* MenuItem(HMENU menu, UINT item, UINT flags, int* position) {
    uintptr_t m = reinterpret_cast<uintptr_t>(menu);
    if (!(m & detail::kMenuTag)) return nullptr;
    WindowData* w = Find(reinterpret_cast<HWND>(m & ~detail::kMenuTag));
    if (!w) return nullptr;
    if (flags & MF_BYPOSITION) {
        // By position, items run from 0 to 6, the seven entries of kMenuCommands.
        if (item >= 7) return nullptr;
        *position = static_cast<int>(item);
        return w;
    }
    for (int i = 0; i < 7; ++i) {
        // By command, position 5 has no command (0), so it can be reached only by position.
        if (detail::kMenuCommands[i] && detail::kMenuCommands[i] == item) {
            *position = i;
            return w;
        }
    }
    return nullptr;
}
}  // namespace

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    int pos = 0;
    WindowData* w = MenuItem(menu, item, flags, &pos);
    if (!w) return -1;  // the item does not exist
    UINT old = w->menuState[pos];
    // Only the grayed and disabled bits are stored, so enabling an item stores 0.
    w->menuState[pos] = flags & (MF_GRAYED | MF_DISABLED);
    return static_cast<BOOL>(old);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    int pos = 0;
    WindowData* w = MenuItem(menu, item, flags, &pos);
    // An unknown menu or item answers with all bits set.
    return w ? w->menuState[pos] : 0xFFFFFFFFu;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The A and W defaults share DefProc, so they behave the same.
    return DefProc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefProc(hwnd, message, wParam, lParam);
}

SDL_Window* GetSDLWindow(HWND hwnd) {
    // A child window answers with its top-level window's SDL window.
    WindowData* w = detail::TopLevel(Find(hwnd));
    return w ? w->sdl : nullptr;
}

void SetScaledPicture(HWND hwnd, int width, int height) {
    WindowData* w = Find(hwnd);
    if (!w) return;
    // A zero or negative width or height turns the scaled picture off entirely.
    const bool on = width > 0 && height > 0;
    w->pictureWidth = on ? width : 0;
    w->pictureHeight = on ? height : 0;
    detail::PointerKeepsItsPicturePoint(hwnd);
    // Entering full screen the window has the desktop's size and corner
    // already. Leaving it, it still has them: the program gives it its own
    // size and then places it, and the pointer follows that move.
    if (on) detail::PointerToItsPicturePoint(hwnd);
}

namespace {
// Where the picture lies in the window's client area: its scale and its
// top left corner (the same fit as the present: the smaller of the two
// scales, centred). False without a scaled picture.
bool PictureFit(const WindowData* w, double* scale, double* left, double* top) {
    if (!w || !w->sdl || w->pictureWidth <= 0 || w->pictureHeight <= 0) return false;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w->sdl, &cw, &ch);
    // Example: for a 1280 x 720 window and a 640 x 480 picture, the scales are 2 and 1.5, so 1.5
    // is used. The picture then covers 960 x 720, with left 160 and top 0.
    if (cw <= 0 || ch <= 0) return false;
    *scale = std::min(double(cw) / w->pictureWidth, double(ch) / w->pictureHeight);
    *left = (cw - w->pictureWidth * *scale) / 2;
    *top = (ch - w->pictureHeight * *scale) / 2;
    return true;
}
}  // namespace

POINT ClientToPicture(HWND hwnd, POINT client) {
    WindowData* w = Find(hwnd);
    double scale = 1, left = 0, top = 0;
    if (!PictureFit(w, &scale, &left, &top)) return client;
    // The centre of the client pixel (x + 0.5) is mapped and then floored: in the 1280 x 720
    // example, x = 160 gives 0.33, so column 0.
    const auto x = LONG(std::floor((client.x + 0.5 - left) / scale));
    const auto y = LONG(std::floor((client.y + 0.5 - top) / scale));
    // Points in the bars beside the picture are clamped to its edge: x = 100 gives -39.67, which
    // floors to -40 and clamps to 0.
    return POINT{std::clamp<LONG>(x, 0, w->pictureWidth - 1), std::clamp<LONG>(y, 0, w->pictureHeight - 1)};
}

namespace detail {
POINT PictureToClient(HWND hwnd, POINT picture) {
    WindowData* w = Find(hwnd);
    // In the 1280 x 720 example, picture column 639 goes to floor(160 + 639.5 * 1.5) = 1119, which
    // maps back to 639.
    double scale = 1, left = 0, top = 0;
    if (!PictureFit(w, &scale, &left, &top)) return picture;
    // The middle of the picture pixel's square: ClientToPicture maps it back.
    return POINT{LONG(std::floor(left + (picture.x + 0.5) * scale)), LONG(std::floor(top + (picture.y + 0.5) * scale))};
}
}  // namespace detail

HWND WindowFromSDLId(uint32_t sdlWindowId) {
    std::lock_guard<std::recursive_mutex> lock(detail::gMutex);
    // A linear search over every window, child windows included; children have no SDL window and
    // are skipped.
    for (auto& [h, w] : detail::gWindows) {
        if (w->sdl && SDL_GetWindowID(w->sdl) == sdlWindowId) return detail::ToHandle(w.get());
    }
    return nullptr;
}

}  // namespace win
