#pragma once
// When an input event happened, as the display server stamped it. A pump
// reads what waited since the last one: the event's own time, not the time
// it was read, tells how long the player held a button.
#include <cstdint>

union SDL_Event;

namespace win::detail {

// Asks SDL to hand on the display server's own events (where SDL runs on X),
// whose times the next call reads.
void WatchServerEventTimes();

// For an SDL system event carrying an X pointer button event: true, with
// whether it was a press and the event's server time in ms. False for any
// other event.
bool ServerButtonTime(const SDL_Event& e, bool* press, uint32_t* serverTime);

// Server times in the local clock. Clocks differ by an offset; an event is
// read no sooner than it happened, so the smallest (read time - server time)
// seen is that offset, and a time mapped through it never lies after the
// time it was read.
class ServerClock {
public:
    uint32_t ToLocal(uint32_t serverTime, uint32_t readTime);

private:
    bool mKnown = false;
    uint32_t mOffset = 0;
};

}  // namespace win::detail
