/*
 * Engine time comes from a replaceable source or the platform; TClock makes it pausable by keeping
 * a base, an offset and the total time paused.
 */
#include "engine/foundation/TClock.h"

#include "engine/foundation/TPlatform.h"

namespace {
TTimeSource gTimeSource = nullptr;
}  // namespace

uint32_t GetEngineTime() {
    if (gTimeSource) return gTimeSource();
    TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

void SetEngineTimeSource(TTimeSource source) { gTimeSource = source; }

uint32_t TClock::GetTime() const {
    if (mPaused) return mPausedAt;
    return mOffset - mTotalPaused + (GetEngineTime() - mBaseTime);
}

void TClock::SetTime(uint32_t t) {
    mBaseTime = GetEngineTime();
    mOffset = t;
    mPausedAt = t;
    mTotalPaused = 0;
}

void TClock::Start() {
    if (!mPaused) return;
    if (!mStarted) {
        mStarted = true;
        SetTime(0);
        mPaused = false;
        return;
    }
    // Running time now (as if never paused since the last set) minus the frozen time.
    mPaused = false;
    // mPaused is cleared first so that GetTime computes running time rather than the frozen value.
    // For example, set to 0 at engine time 1000, paused at 1500 and resumed at 1800: running is
    // 800, mTotalPaused grows by 300, and the clock reads 500.
    uint32_t running = GetTime();
    mTotalPaused += running - mPausedAt;
}

bool TClock::Pause() {
    if (mPaused) return true;
    mPausedAt = GetTime();
    mPaused = true;
    return false;
}

void TClock::Reset() {
    SetTime(0);
    mPaused = true;
}
