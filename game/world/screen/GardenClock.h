#pragma once
// GardenClock: the game clock's range and the saturating "clock + delay" that
// every deadline uses, apart from the time source (CGardenTime) so that the
// garden state can use them without depending on that source.
#include <cstdint>

namespace gardenclock {

// The game clock stops at kClockEnd: every deadline is the clock plus at most
// a few minutes, and the headroom above it (2^29 ms, 149 hours) keeps
// "clock + delay" from wrapping to a negative time. A loaded garden whose
// clock is past kClockRebase has its clock and every saved deadline moved
// back by kClockRebase, so that it plays on for at least 149 hours more
// before the clock stops.
inline constexpr int32_t kClockEnd = INT32_MAX - (1 << 29);
inline constexpr int32_t kClockRebase = 1 << 30;

// clock + ms, held at the ends of the 32-bit range instead of wrapping.
inline int32_t After(int32_t clock, int32_t ms) {
    const int64_t sum = int64_t(clock) + int64_t(ms);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

}  // namespace gardenclock
