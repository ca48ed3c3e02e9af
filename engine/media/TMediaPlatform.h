#pragma once
// What media code reads of and asks of the platform object and the window
// manager: one set of answers for every file of the library, and the only
// file of it that includes the platform's headers (TPlatform.h,
// TEngineLinks.h). The stand-ins the display and sound back ends are written
// over (platform/directx, platform/dsound, platform/win32) are called where
// they are used. Without a platform object the application counts as
// inactive, the viewport scale is 1 and requests to the platform do
// nothing. Engine time is the foundation's GetEngineTime (TClock.h).
#include <cstdint>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"
#include "platform/win32/Win32Window.h"

class TStringTable;
class TTask;
class TTaskList;

namespace media {

// The platform object exists (made, and not yet torn down).
bool HasPlatform();
// The command line holds "-pq=" (run under a portal host).
bool PortalOption();
// Next number of the platform's random generator; 0 without a platform.
uint32_t Random();
// A new GUID as four words: the platform's, else one straight from the system.
void CreateGuid(uint32_t words[4]);
// The platform task list (run on every idle event), or null.
TTaskList* Tasks();
// Tasks run after a lost display device was restored: adds one; runs them.
void AddRestoreTask(TTask* task);
void RunRestoreTasks();
// Asks the event pump to end the run with this code.
void PostQuit(int exitCode);
// The string table, or null.
TStringTable* StringTable();

// The application is in front (the platform's activation state).
bool AppActive();
// The window is active and, once it reported a show state, shown.
bool WindowReady();
// The game window is in front of the desktop's other windows.
bool Foreground();
// The display runs full screen, as the platform reports it.
bool FullScreen();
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
// The display was rebuilt: the platform's next poll raises the display-reset
// event.
void MarkDisplayRebuilt();

// Cursor: shown or hidden by the platform; the built-in arrow into slot 0;
// the stored cursor images applied again.
bool CursorShown();
void ShowCursor(bool shown);
void SetDefaultCursor();
void ReapplyCursors();

// The window manager: repaint everything on the next draw pass; the windows
// are being drawn; a movie plays over them; the movie host sets both movie
// flags; the root window's rectangle and fill colour (false without one).
void InvalidateWindows();
bool InDrawPass();
bool MoviePlaying();
void SetMoviePlaying(bool playing);
void SetMovieInput(bool input);
bool RootFill(TRect* rect, float colour[4]);

}  // namespace media
