#pragma once
// GardenClock: the game clock with the deadlines that follow it (autosave,
// week end, the shop's closing), the clock's range and the saturating
// "clock + delay" that every deadline uses, apart from the time source
// (CGardenTime) so that the garden state can use them without depending on
// that source. Times are game-clock milliseconds.
#include <cstdint>

#include "engine/foundation/TSaturated.h"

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
inline int32_t After(int32_t clock, int32_t ms) { return AddSaturated(clock, ms); }

}  // namespace gardenclock

struct GardenClock {
    // The autosave period: "timeToSave", but never less than
    // kMinSaveInterval, so that a values file without it (0) does not save
    // at every tick.
    static constexpr int32_t kMinSaveInterval = 10000;
    int32_t SaveInterval() const { return timeToSave > kMinSaveInterval ? timeToSave : kMinSaveInterval; }
    // The shop closes by itself "initShopTimeToClose" from now.
    void RestartShopCloseTimer() { shopCloseTime = gardenclock::After(gameClock, initShopTimeToClose); }

    // The running total, in milliseconds, of the screen's frame timer (the
    // screen's tick writes it).
    int32_t gameClock = 0;
    // Milliseconds the clock advanced in the current tick (0 while paused).
    int32_t frameTime = 0;
    // Set by "CPP_SetPause"; cleared by every tick.
    bool paused = false;
    // "timeToSave" and the next autosave; autosaveOn: autosave allowed (the
    // main loop clears it just before its own save at quit).
    int32_t timeToSave = 0;
    int32_t nextSaveTime = 0;
    bool autosaveOn = true;
    // The end of the current game week and "timeEndWeek", a week's length.
    int32_t weekEndTime = 0;
    int32_t timeEndWeek = 0;
    // When the shop closes by itself, and "initShopTimeToClose".
    int32_t shopCloseTime = 0;
    int32_t initShopTimeToClose = 0;
};
