#pragma once
// CGardenTime: the garden's clock, the length of the current frame and the
// garden's random integer, as the inhabitants and the interface read them.
// The garden's own source reads the garden state (CGameWindowState's
// gameClock and frameTime, both written by the garden screen's tick) and
// draws from CGameWindowState::RandomInt; tests install a source of their
// own (a settable clock and scripted rolls) with Set, and Set(nullptr)
// brings back the garden's own. Set does not take ownership. Main thread
// only.
#include <cstdint>

#include "game/world/screen/GardenClock.h"

class CGardenTime {
public:
    // The clock's range and the saturating add (GardenClock.h).
    static constexpr int32_t kClockEnd = gardenclock::kClockEnd;
    static constexpr int32_t kClockRebase = gardenclock::kClockRebase;
    static int32_t After(int32_t clock, int32_t ms) { return gardenclock::After(clock, ms); }
    // The current game clock + ms, as After.
    static int32_t FromNow(int32_t ms) { return After(Clock(), ms); }

    virtual ~CGardenTime() = default;

    // The installed source, else the garden's own.
    static CGardenTime& Get();
    static void Set(CGardenTime* time);

    // Game-clock milliseconds (0 while no garden state exists).
    virtual int32_t GetGameClock() = 0;
    // Milliseconds the clock advanced in the current tick (0 while paused or
    // without a garden state).
    virtual int32_t GetFrameTime() = 0;
    // An integer from lo to hi, both included (hi < lo swaps the bounds).
    virtual int32_t RandomInt(int32_t lo, int32_t hi) = 0;

    // Shorthands for Get().
    static int32_t Clock() { return Get().GetGameClock(); }
    static int32_t Frame() { return Get().GetFrameTime(); }
    static int32_t Roll(int32_t lo, int32_t hi) { return Get().RandomInt(lo, hi); }
};
