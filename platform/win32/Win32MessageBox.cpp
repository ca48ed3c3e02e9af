/*
 * Shows a message box through SDL with an icon chosen from the type's icon bits, logs the text
 * first when a logger is set, and falls back to stderr when no real display is available or SDL
 * fails.
 */
#include "platform/win32/Win32MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace win {

namespace {
std::atomic<MessageBoxLogger> gLogger{nullptr};
}  // namespace

void SetMessageBoxLogger(MessageBoxLogger logger) { gLogger = logger; }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const char* t = text ? text : "";
    const char* c = caption ? caption : "Error";
    if (MessageBoxLogger logger = gLogger) {
        std::string line = std::string(c) + ": " + t;
        logger(line.c_str());
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // Only the icon bits 0xF0 are checked; MB_ICONINFORMATION and any other value keep the
    // information style.
    if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    // The offscreen and dummy drivers have no display to show a box on.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    bool headless = !driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    if (headless || SDL_ShowSimpleMessageBox(flags, c, t, GetSDLWindow(owner)) != 0) {
        fprintf(stderr, "%s: %s\n", c, t);
    }
    return IDOK;
}

}  // namespace win
