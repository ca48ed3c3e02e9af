#pragma once
// Kernel objects inside this process: mutexes (named ones are shared by name,
// and all are recursive for the thread that owns them), events and threads,
// reached through HANDLEs and waited on with WaitForSingleObject.
#include <cstddef>

#include "platform/win32/Win32Types.h"

namespace win {

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD ERROR_NOT_OWNER = 288;

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// A second mutex of a name that still exists gives a new handle to the same
// mutex, with last error ERROR_ALREADY_EXISTS.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// Unnamed events only; a name is refused (null, ERROR_INVALID_PARAMETER).
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Starts the routine on a new thread at once (the stack size and the flags are
// ignored). The handle is signalled when the routine returns.
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                    DWORD* threadId);
// STILL_ACTIVE while the routine runs, then its result.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// A mutex is taken (recursively), an auto-reset event is reset by the wait
// that it releases, a thread is waited for until it ends.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The object lives on while other handles name it (or, for a thread, until
// its routine returns).
BOOL CloseHandle(HANDLE handle);

}  // namespace win
