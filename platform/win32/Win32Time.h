#pragma once
// Multimedia timer services over CLOCK_MONOTONIC.
#include "platform/win32/Win32Types.h"

namespace win {

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD timeGetTime();
// Timer resolution requests: the monotonic clock already has 1 ms
// resolution, so these only check and count the requests (a period of 0 is
// refused, and an end without a matching begin too).
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);
// Number of begin requests not yet ended with the same period.
int TimerPeriodRequests(UINT periodMs);

void Sleep(DWORD ms);

}  // namespace win
