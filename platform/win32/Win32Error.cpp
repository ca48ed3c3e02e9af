/*
 * Keeps the last error per thread, so threads never see each other's.
 */
#include "platform/win32/Win32Types.h"

namespace win {

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

}  // namespace win
