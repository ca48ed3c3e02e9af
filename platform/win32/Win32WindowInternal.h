#pragma once
// Shared state of the window and message stand-ins (not for engine code).
#include "platform/win32/Win32Window.h"

#include <string>
#include <vector>

namespace win::detail {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    bool unicode = false;
    int extraBytes = 0;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
};

struct WindowData {
    uint32_t handle = 0;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    bool unicode = false;
    SDL_Window* sdl = nullptr;
    HWND parent = nullptr;
    std::vector<LONG_PTR> words;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool needsPaint = false;
    RECT rect{};  // screen (top-level) or parent-client (child) coordinates
    // The size of the picture scaled to the client area, 0 x 0 for none.
    int pictureWidth = 0;
    int pictureHeight = 0;
    UINT menuState[7] = {};
};

// Main-thread lookups; null when the handle is not a live window.
WindowData* Find(HWND hwnd);
HWND ToHandle(const WindowData* w);
// The top-level window a window belongs to (itself when top-level).
WindowData* TopLevel(WindowData* w);
// Live top-level windows, front of the z-order first.
std::vector<HWND> ZOrder();
// Re-reads position and size from SDL.
void SyncRect(WindowData* w);
// Activation bookkeeping driven by SDL focus events.
void OnFocusGained(HWND hwnd);
void OnFocusLost(HWND hwnd);
// The window entered or left full screen: the pointer keeps its place on
// the picture, moved to where that place is now drawn (Win32Messages.cpp).
void PointerKeepsItsPicturePoint(HWND hwnd);
// The window has the size and place the switch gives it: a pointer kept on
// its place on the picture is moved to where that place is drawn now.
void PointerToItsPicturePoint(HWND hwnd);
// The point of the window's client area where a picture pixel is drawn (its
// middle); unchanged without a scaled picture. ClientToPicture maps it back.
POINT PictureToClient(HWND hwnd, POINT picture);
// Drops the queue state that refers to a destroyed window.
void ForgetWindowInQueue(HWND hwnd);
// Makes sure SDL's video subsystem runs; false (logged to stderr) when not.
bool EnsureVideo();

}  // namespace win::detail
