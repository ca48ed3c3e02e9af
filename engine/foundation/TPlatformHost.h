#pragma once
// The link to a portal host program whose window holds the game window:
// the host window and the host's full-screen flag, process-wide.
#include "platform/win32/Win32Window.h"

// The host window becomes the parent of the game window (none when top-level).
void SetHostParent(win::HWND gameWindow);
win::HWND GetHostWindow();
// Stores the flag and tells the host (WM_USER, wParam 1 or 0).
void SetHostFullScreen(bool fullScreen);
bool GetHostFullScreen();
// Sends a message to the host window; 0 when there is none.
win::LRESULT SendToHost(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
