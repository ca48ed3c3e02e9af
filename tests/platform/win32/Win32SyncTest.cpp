// The single-instance lock across two real processes.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/Win32Sync.h"
#include "platform/win32/Win32Time.h"
#include "tests/harness/TestHarness.h"

using namespace win;

namespace {

// Runs fn in a child process and returns its exit status (-1 when it did not
// exit normally).
template <typename Fn>
int InChild(Fn fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(Win32Sync, SecondProcessFindsLockAndRaisesFirst) {
    std::atomic<int> raised{0};
    SetRaiseWindowHook([&] { ++raised; });
    bool held = true;
    SingleInstanceLock* lock = SingleInstanceLock::Acquire("/opt/game/verdalune_MUTEX", &held);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(held);
    EXPECT_TRUE(lock->Listening());
    EXPECT_EQ(lock->LockPath().rfind(testharness::TestDir() + "/runtime/", 0), 0u);

    // Another process: the same name is taken, and the holder is asked.
    int rc = InChild([] {
        bool otherHeld = false;
        SingleInstanceLock* second = SingleInstanceLock::Acquire("/opt/game/verdalune_MUTEX", &otherHeld);
        if (second || !otherHeld) return 10;
        return RequestRaise("/opt/game/verdalune_MUTEX") ? 0 : 11;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(raised.load(), 1);

    // A different name is free in the other process.
    rc = InChild([] {
        bool otherHeld = true;
        SingleInstanceLock* other = SingleInstanceLock::Acquire("/other/place_MUTEX", &otherHeld);
        bool ok = other && !otherHeld;
        delete other;
        return ok ? 0 : 12;
    });
    EXPECT_EQ(rc, 0);

    delete lock;
    SetRaiseWindowHook(nullptr);

    // Released: the next process takes it, and nobody answers a raise.
    rc = InChild([] {
        bool otherHeld = true;
        SingleInstanceLock* again = SingleInstanceLock::Acquire("/opt/game/verdalune_MUTEX", &otherHeld);
        bool ok = again != nullptr;
        delete again;
        return ok ? 0 : 13;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(RequestRaise("/opt/game/verdalune_MUTEX"));
}

// Runtime folders too long for a socket file use the machine-wide abstract
// namespace: a holder in one folder must neither block nor answer for the
// same name in another folder.
TEST(Win32Sync, LongFoldersKeepTheirOwnSocket) {
    const std::string dirA = testharness::TestDir() + "/" + std::string(110, 'a');
    const std::string dirB = testharness::TestDir() + "/" + std::string(110, 'b');
    ASSERT_TRUE(testharness::WriteFile(dirA + "/.keep", ""));
    ASSERT_TRUE(testharness::WriteFile(dirB + "/.keep", ""));
    std::atomic<int> raised{0};
    SetRaiseWindowHook([&] { ++raised; });
    bool held = true;
    setenv("XDG_RUNTIME_DIR", dirA.c_str(), 1);
    SingleInstanceLock* lockA = SingleInstanceLock::Acquire("long-folder-test", &held);
    ASSERT_NE(lockA, nullptr);
    EXPECT_TRUE(lockA->Listening());
    setenv("XDG_RUNTIME_DIR", dirB.c_str(), 1);
    SingleInstanceLock* lockB = SingleInstanceLock::Acquire("long-folder-test", &held);
    ASSERT_NE(lockB, nullptr);
    EXPECT_TRUE(lockB->Listening()) << "the holder in the other folder took the address";
    delete lockA;
    EXPECT_TRUE(RequestRaise("long-folder-test")) << "the holder of this folder answers";
    EXPECT_EQ(raised.load(), 1);
    delete lockB;
    SetRaiseWindowHook(nullptr);
}

TEST(Win32Sync, ListenerIgnoresOtherRequests) {
    // A short runtime folder, so the socket is a file beside the lock.
    char shortDir[] = "/tmp/cindrel-rt-XXXXXX";
    ASSERT_NE(mkdtemp(shortDir), nullptr);
    setenv("XDG_RUNTIME_DIR", shortDir, 1);
    std::atomic<int> raised{0};
    SetRaiseWindowHook([&] { ++raised; });
    bool held = false;
    SingleInstanceLock* lock = SingleInstanceLock::Acquire("garbage-test", &held);
    ASSERT_NE(lock, nullptr);
    // A client that sends something else gets no answer and raises nothing.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(lock->SocketPath().size(), sizeof addr.sun_path);
    strcpy(addr.sun_path, lock->SocketPath().c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(write(fd, "nonsense\n", 9), 9);
    char reply[8];
    EXPECT_EQ(read(fd, reply, sizeof reply), 0);  // closed without a reply
    close(fd);
    EXPECT_EQ(raised.load(), 0);
    EXPECT_TRUE(RequestRaise("garbage-test"));
    EXPECT_EQ(raised.load(), 1);
    std::string socketPath = lock->SocketPath();
    EXPECT_EQ(access(socketPath.c_str(), F_OK), 0);
    delete lock;
    EXPECT_NE(access(socketPath.c_str(), F_OK), 0);  // removed
    SetRaiseWindowHook(nullptr);
    std::string cleanup = std::string("rm -rf ") + shortDir;
    EXPECT_EQ(system(cleanup.c_str()), 0);
}
