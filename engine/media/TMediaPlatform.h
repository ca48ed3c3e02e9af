#pragma once
// What the display code reads of the platform and the window manager: one
// set of answers for every file of the display back end. Without a platform
// object the application counts as inactive and the viewport scale is 1.
// Engine time is the foundation's GetEngineTime (TClock.h).
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "platform/win32/Win32Window.h"

class TPlatformImpl;

namespace media {

// The platform side, or null while there is no platform object.
TPlatformImpl* PlatformImpl();
// The application is in front (the platform's activation state).
bool AppActive();
// The window is active and, once it reported a show state, shown.
bool WindowReady();
// The game window, or null.
win::HWND GameWindow();
// Run inside a host window ("-wnd=", "--axtest").
bool Hosted();
// The host window, or null.
win::HWND HostWindow();
// The platform's viewport scale (both axes), and its horizontal factor
// (never 0 or less).
TVec2 ViewportScale();
float ViewportScaleX();
void SetViewportScale(const TVec2& scale);
// The window manager: repaint everything on the next draw pass; the windows
// are being drawn; a movie plays over them.
void InvalidateWindows();
bool InDrawPass();
bool MoviePlaying();

}  // namespace media
