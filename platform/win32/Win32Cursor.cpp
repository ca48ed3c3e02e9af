/*
 * Maps system cursor ids to SDL cursors, created once per id and cached for the run, and keeps the
 * current cursor and a show counter under one mutex. SetCursor and ShowCursor each push that pair
 * to SDL through Apply.
 */
#include "platform/win32/Win32Cursor.h"

#include "platform/win32/Win32WindowInternal.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace win {

namespace {

std::mutex gCursorMutex;
std::map<uintptr_t, SDL_Cursor*> gSystemCursors;  // kept for the whole run, as system cursors are shared
HCURSOR gCurrent = nullptr;
int gShowCount = 0;

// Does nothing before SDL video starts; the state then reaches SDL at the next SetCursor or
// ShowCursor.
void Apply() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (gCurrent && gShowCount >= 0) {
        SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(gCurrent));
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    if (instance) return nullptr;  // the program carries no cursor resources
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    SDL_SystemCursor kind;
    if (id == reinterpret_cast<uintptr_t>(IDC_ARROW)) {
        kind = SDL_SYSTEM_CURSOR_ARROW;
    } else if (id == reinterpret_cast<uintptr_t>(IDC_WAIT)) {
        kind = SDL_SYSTEM_CURSOR_WAIT;
    } else if (id == reinterpret_cast<uintptr_t>(IDC_HAND)) {
        kind = SDL_SYSTEM_CURSOR_HAND;
    } else {
        return nullptr;
    }
    if (!detail::EnsureVideo()) return nullptr;
    std::lock_guard<std::mutex> lock(gCursorMutex);
    // operator[] inserts a null entry for a new id, which the next lines fill; if creation fails
    // the default cursor is cached under that id instead.
    SDL_Cursor*& c = gSystemCursors[id];
    if (!c) c = SDL_CreateSystemCursor(kind);
    if (!c) c = SDL_GetDefaultCursor();  // drivers without system cursors
    return reinterpret_cast<HCURSOR>(c);
}

HCURSOR SetCursor(HCURSOR cursor) {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    HCURSOR old = gCurrent;
    gCurrent = cursor;
    Apply();
    return old;
}

HCURSOR GetCursor() {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    return gCurrent;
}

int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> lock(gCursorMutex);
    // The counter has no bounds: from 0, two hides need two shows to return to 0, and
    // ShowCursor(FALSE) alone returns -1 and hides.
    gShowCount += show ? 1 : -1;
    Apply();
    return gShowCount;
}

}  // namespace win
