#pragma once
// The single-instance lock across processes. A named lock is a lock file
// (flock) in $XDG_RUNTIME_DIR (else /tmp); its holder listens on a Unix
// socket beside it, and a second copy asks the holder over that socket to
// raise its window.
#include <functional>
#include <string>
#include <thread>

namespace win {

// Called (on the listener's own thread) when another copy asks this one to
// raise its window. The window code installs it; until then the engine's
// hook only logs the request.
void SetRaiseWindowHook(std::function<void()> hook);

// The folder the lock and socket files live in.
std::string InstanceLockFolder();

class SingleInstanceLock {
public:
    // Takes the lock of a name. Null when it cannot be had: *alreadyHeld is
    // then true when another process holds it, false for any other failure.
    static SingleInstanceLock* Acquire(const std::string& name, bool* alreadyHeld);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    const std::string& LockPath() const { return mLockPath; }
    const std::string& SocketPath() const { return mSocketPath; }
    // Whether the raise-request listener runs (false when its socket could
    // not be made; the lock itself still holds).
    bool Listening() const { return mListenFd >= 0; }

private:
    SingleInstanceLock() = default;
    void Listen();

    std::string mLockPath;
    std::string mSocketPath;
    int mLockFd = -1;
    int mListenFd = -1;
    int mWakePipe[2] = {-1, -1};
    std::thread mListener;
};

// Asks the holder of the named lock to raise its window, waiting at most
// about a second. True when the holder confirmed.
bool RequestRaise(const std::string& name);

}  // namespace win
