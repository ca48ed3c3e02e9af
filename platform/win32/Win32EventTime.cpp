/*
 * Reads the X server's timestamps of pointer button events out of SDL system events and maps them
 * onto the local clock by the smallest offset seen.
 */
#include "platform/win32/Win32EventTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace win::detail {

void WatchServerEventTimes() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only the x11 driver gets system events enabled; other drivers and builds without X11 do
    // nothing.
    if (driver && std::strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

bool ServerButtonTime(const SDL_Event& e, bool* press, uint32_t* serverTime) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return false;
    *press = x.type == ButtonPress;
    *serverTime = static_cast<uint32_t>(x.xbutton.time);
    return true;
#else
    (void)e;
    (void)press;
    (void)serverTime;
    return false;
#endif
}

uint32_t ServerClock::ToLocal(uint32_t serverTime, uint32_t readTime) {
    // Unsigned subtraction wraps and the signed difference compares offsets across the wrap. E.g.
    // server 1000 read 5000 gives 4000; then server 2000 read 5990 gives 3990, smaller, so it
    // replaces 4000 and 5990 is returned.
    const uint32_t offset = readTime - serverTime;
    if (!mKnown || static_cast<int32_t>(offset - mOffset) < 0) {
        mOffset = offset;
        mKnown = true;
    }
    return serverTime + mOffset;
}

}  // namespace win::detail
