#pragma once
// A pausable millisecond clock over engine time, and the engine-time source
// that clocks and timed tasks read.
#include <cstdint>

// Engine time in ms (TPlatform::GetTime); 0 while there is no platform.
uint32_t GetEngineTime();
// Replaces the engine-time source (tests drive time by hand); null restores
// the platform's clock.
using TTimeSource = uint32_t (*)();
void SetEngineTimeSource(TTimeSource source);

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    // While running: offset - paused total + (engine time - base); paused: the frozen time.
    uint32_t GetTime() const;
    // Jumps to t, keeping the paused state.
    void SetTime(uint32_t t);
    // The first start runs from 0; later starts resume where the clock was paused.
    void Start();
    // True when it was already paused; otherwise freezes the clock.
    bool Pause();
    // Time 0 and paused.
    void Reset();
    bool IsPaused() const { return mPaused; }

    bool mPaused = true;
    bool mStarted = false;
    uint32_t mBaseTime = 0;
    uint32_t mOffset = 0;
    uint32_t mPausedAt = 0;
    uint32_t mTotalPaused = 0;
};
