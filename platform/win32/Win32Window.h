#pragma once
// Windows, window classes and the window calls the engine makes, over SDL2.
// Every top-level window is one SDL window created with SDL_WINDOW_OPENGL so
// that the display back end can put its GL context in it (GetSDLWindow).
// The SDL window's size is the client area; there is no non-client frame, so
// the frame and caption metrics are 0 and the window and client rectangles
// have the same size.
#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace win {

struct HWND__;
using HWND = HWND__*;  // small handle numbers, never addresses
struct HICON__;
using HICON = HICON__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;
using ATOM = WORD;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Get/SetWindowLong indexes.
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GCL_HCURSOR = -12;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_DEFERERASE = 0x2000;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// GetSystemMetrics indexes.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// System menu.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYPOSITION = 0x0400;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_CHILD = 5;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char16_t* lpszMenuName;
    const char16_t* lpszClassName;
};

// Classes: a Unicode class (RegisterClassW) makes Unicode windows, whose
// WM_CHAR carries UTF-16 units; an 8-bit class makes windows whose WM_CHAR
// carries Latin-1 bytes. Registering a name twice fails (0).
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassA(const char* name, HINSTANCE instance);

// Resource loading: the program has one icon (the window icon); any id gives it.
HICON LoadIconA(HINSTANCE instance, const char* name);
inline const char* MAKEINTRESOURCEA(int id) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}
HBRUSH GetStockObject(int object);
constexpr int WHITE_BRUSH = 0;

// Creates a window of a registered class; 0 with ERROR_INVALID_PARAMETER for
// an unknown class or a parent that is not a window. WM_CREATE is not sent:
// nothing here handles it. A window with WS_VISIBLE is shown at once.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY, then removes the window (and its SDL window).
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowUnicode(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND FindWindowA(const char* className, const char* title);

// Window words: index 0 upward in steps of the pointer size within the class's
// extra bytes (at least one pointer is always kept), or GWL_STYLE/GWL_EXSTYLE.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG GetWindowLongA(HWND hwnd, int index);
// GCL_HCURSOR: the class cursor of the window's class; returns the old one.
uintptr_t SetClassLongA(HWND hwnd, int index, LONG_PTR value);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, const char* text);
BOOL SetWindowTextW(HWND hwnd, const char16_t* text);
// Title as UTF-8 (test and diagnostic helper).
int GetWindowTextA(HWND hwnd, char* buffer, int size);

BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Sends WM_WINDOWPOSCHANGING (the window procedure may change the size),
// applies the change through SDL and sends WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
int GetSystemMetrics(int index);

// Foreground, activation and focus among the program's own windows.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL BringWindowToTop(HWND hwnd);
// Z-order of the top-level windows (front first).
HWND GetTopWindow(HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);

// Marks the client area for repainting; WM_PAINT comes when the queue is empty.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

// System menu: its items are, by position, Restore, Move, Size, Minimize,
// Maximize, Close. Only the enabled state is kept.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_GRAYED/MF_DISABLED state of an item (test and diagnostic helper).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message to a window procedure (one saved when subclassing).
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The SDL window behind a top-level window, null when there is none. The
// display back end creates its GL context in it.
SDL_Window* GetSDLWindow(HWND hwnd);
// The window of an SDL window id, 0 when none.
HWND WindowFromSDLId(uint32_t sdlWindowId);

// While a top-level window shows a picture of width x height scaled to its
// client area (proportions kept, centred: full screen over a larger desktop),
// its client rectangle, mouse messages and the cursor position are in the
// picture's pixels, as after a display-mode change. 0 x 0 ends it. Called
// right after the window entered or left full screen, across which a pointer
// over the window keeps its place on the picture: at the next pump it is
// moved to where that place is drawn at the new scale.
void SetScaledPicture(HWND hwnd, int width, int height);
// A point of the window's real client area in picture pixels; a point on the
// bars beside the picture goes to its nearest edge. Unchanged without a
// scaled picture.
POINT ClientToPicture(HWND hwnd, POINT client);

// Starts SDL's video on a display the player can see. SDL falls back to its
// offscreen driver when no X server or Wayland compositor answers; that
// counts as no display unless SDL_VIDEODRIVER asked for it (tests, headless
// runs). False, with the reason in *problem, when there is none.
bool OpenDisplay(std::string* problem);

}  // namespace win
