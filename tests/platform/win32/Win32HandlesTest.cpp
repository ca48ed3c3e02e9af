// Mutexes, events and threads behind HANDLEs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Time.h"

namespace {

// Opening one name twice gives two handles to the same mutex; the second create still returns a
// usable handle but sets ERROR_ALREADY_EXISTS, while the first leaves ERROR_SUCCESS, so a stale
// error code cannot pass the first check.
TEST(Win32Handles, NamedMutexesAreSharedAndRecursive) {
    win::HANDLE a = win::CreateMutexA(nullptr, win::FALSE, "HandlesTestMutex");
    EXPECT_EQ(win::GetLastError(), win::ERROR_SUCCESS);
    win::HANDLE b = win::CreateMutexA(nullptr, win::FALSE, "HandlesTestMutex");
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    ASSERT_EQ(win::WaitForSingleObject(a, win::INFINITE), win::WAIT_OBJECT_0);
    ASSERT_EQ(win::WaitForSingleObject(b, 0), win::WAIT_OBJECT_0);  // the same mutex, again by its owner

    // Another thread waits until both levels are released.
    std::atomic<int> stage{0};
    // While the main thread owns the mutex twice over, the other thread's zero-timeout wait times
    // out, and its release fails because only the owner may release.
    std::thread other([&] {
        EXPECT_EQ(win::WaitForSingleObject(a, 0), win::WAIT_TIMEOUT);
        EXPECT_FALSE(win::ReleaseMutex(a));  // not the owner
        stage = 1;
        EXPECT_EQ(win::WaitForSingleObject(b, win::INFINITE), win::WAIT_OBJECT_0);
        stage = 2;
        win::ReleaseMutex(b);
    });
    while (stage < 1) std::this_thread::yield();
    // Releasing one of the two levels leaves the mutex owned, so after the 20 ms pause the other
    // thread must still be blocked at stage 1; only the second release lets its infinite wait
    // succeed.
    EXPECT_TRUE(win::ReleaseMutex(a));
    win::Sleep(20);
    EXPECT_EQ(stage, 1);
    EXPECT_TRUE(win::ReleaseMutex(a));
    other.join();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(win::CloseHandle(a));
    EXPECT_TRUE(win::CloseHandle(b));
    // A second close of the same handle fails with ERROR_INVALID_HANDLE, and waiting on it then
    // returns WAIT_FAILED instead of blocking.
    EXPECT_FALSE(win::CloseHandle(b));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::WaitForSingleObject(b, 0), win::WAIT_FAILED);
}

TEST(Win32Handles, AutoResetEventsReleaseOneWait) {
    win::HANDLE event = win::CreateEventA(nullptr, win::FALSE, win::FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);
    win::SetEvent(event);
    // An auto-reset event is consumed by the one wait that succeeds, so the next zero-timeout wait
    // times out.
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);
    // A manual-reset event created signalled stays signalled across waits until ResetEvent clears
    // it.
    win::HANDLE manual = win::CreateEventA(nullptr, win::TRUE, win::TRUE, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(manual, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(manual, 0), win::WAIT_OBJECT_0);
    win::ResetEvent(manual);
    EXPECT_EQ(win::WaitForSingleObject(manual, 0), win::WAIT_TIMEOUT);
    // A named event is refused with nullptr, although named mutexes are accepted.
    EXPECT_EQ(win::CreateEventA(nullptr, win::FALSE, win::FALSE, "named"), nullptr);
    win::CloseHandle(event);
    win::CloseHandle(manual);
}

TEST(Win32Handles, ThreadsReportTheirExitCode) {
    std::atomic<bool> go{false};
    // The thread procedure must be a capture-free lambda to convert to a function pointer, so it
    // reaches the local flag through this static pointer.
    static std::atomic<bool>* gate;
    gate = &go;
    win::DWORD id = 0;
    win::HANDLE thread = win::CreateThread(
        nullptr, 0,
        [](void* parameter) -> win::DWORD {
            while (!*gate) std::this_thread::yield();
            // The parameter 7 travels through the void* by way of uintptr_t and comes back as the
            // exit code.
            return static_cast<win::DWORD>(reinterpret_cast<uintptr_t>(parameter));
        },
        reinterpret_cast<void*>(uintptr_t(7)), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    win::DWORD code = 0;
    EXPECT_TRUE(win::GetExitCodeThread(thread, &code));
    // The gate holds the thread running, so the exit code is read while it is certainly still
    // active.
    EXPECT_EQ(code, win::STILL_ACTIVE);
    go = true;
    EXPECT_EQ(win::WaitForSingleObject(thread, win::INFINITE), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    win::CloseHandle(thread);
}

}  // namespace
