/*
 * Stands in for the multimedia timer calls using the monotonic clock and nanosleep. Timer period
 * requests are only counted per period, in a map that one mutex guards, and TimerPeriodRequests
 * reads that count back.
 */
#include "platform/win32/Win32Time.h"

#include <time.h>

#include <map>
#include <mutex>

namespace win {

namespace {
std::mutex gPeriodMutex;
// A function-local static, so the map is built on first use.
std::map<UINT, int>& Periods() {
    static std::map<UINT, int> periods;
    return periods;
}
}  // namespace

DWORD timeGetTime() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Only the low 32 bits of the millisecond count are kept, so the value wraps about every 49.7
    // days.
    uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return DWORD(ms);
}

MMRESULT timeBeginPeriod(UINT periodMs) {
    if (periodMs == 0) return TIMERR_NOCANDO;
    std::lock_guard<std::mutex> lock(gPeriodMutex);
    ++Periods()[periodMs];
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT periodMs) {
    std::lock_guard<std::mutex> lock(gPeriodMutex);
    auto it = Periods().find(periodMs);
    if (it == Periods().end() || it->second == 0) return TIMERR_NOCANDO;
    --it->second;
    return TIMERR_NOERROR;
}

int TimerPeriodRequests(UINT periodMs) {
    std::lock_guard<std::mutex> lock(gPeriodMutex);
    auto it = Periods().find(periodMs);
    return it == Periods().end() ? 0 : it->second;
}

void Sleep(DWORD ms) {
    timespec ts;
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    // When the sleep is interrupted, nanosleep writes the unslept rest back into ts, so the loop
    // sleeps only that rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace win
