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

class CGardenTime {
public:
    // The game clock stops at kClockEnd: every deadline is the clock plus at
    // most a few minutes, and the headroom above it (2^29 ms, 149 hours)
    // keeps "clock + delay" from wrapping to a negative time. A loaded garden
    // whose clock is past kClockRebase has its clock and every saved deadline
    // moved back by kClockRebase, so that it plays on for at least 149 hours
    // more before the clock stops.
    static constexpr int32_t kClockEnd = INT32_MAX - (1 << 29);
    static constexpr int32_t kClockRebase = 1 << 30;
    // clock + ms, held at the ends of the 32-bit range instead of wrapping.
    static int32_t After(int32_t clock, int32_t ms) {
        const int64_t sum = int64_t(clock) + int64_t(ms);
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
    }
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
