#pragma once
// The mouse cursor over SDL: system cursors and the visibility counter.
// A null cursor hides the hardware cursor; the display back end then draws
// its own software image.
#include "platform/win32/Win32Window.h"

namespace win {

inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<uintptr_t>(32512));
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(static_cast<uintptr_t>(32514));
inline const char* const IDC_HAND = reinterpret_cast<const char*>(static_cast<uintptr_t>(32649));

// A system cursor (instance null) by id; null for an unknown id.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// Makes the cursor current; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Display counter: the cursor shows while it is 0 or more. Returns the new count.
int ShowCursor(BOOL show);

}  // namespace win
