#include "platform/win32/Win32Sync.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/win32/Win32Time.h"

namespace win {

namespace {

std::mutex gHookMutex;
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

const char kRaiseRequest[] = "raise\n";
const char kRaiseReply[] = "ok\n";

// Lock names are long paths: the files are named by a hash of the name, and
// by the user, so that copies of different users never meet in /tmp.
uint64_t HashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string BaseName(const std::string& name) {
    char text[80];
    snprintf(text, sizeof text, "cindrel-%u-%016llx", unsigned(getuid()), (unsigned long long)HashOf(name));
    return InstanceLockFolder() + "/" + text;
}

// The socket's address: its file beside the lock file, or, when that path is
// too long for a socket address, a name in the abstract namespace made of
// the file's base name (which holds the user id and the hash) and a hash of
// its folder. The abstract namespace is shared by the whole machine, so
// without the folder two copies whose locks live in different folders would
// take each other's address.
socklen_t FillAddress(const std::string& path, sockaddr_un* addr) {
    memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() < sizeof addr->sun_path) {
        memcpy(addr->sun_path, path.c_str(), path.size() + 1);
        return socklen_t(sizeof *addr);
    }
    const size_t slash = path.rfind('/');
    char folder[24];
    snprintf(folder, sizeof folder, "-%016llx",
             (unsigned long long)HashOf(path.substr(0, slash == std::string::npos ? 0 : slash)));
    std::string name = path.substr(slash + 1) + folder;
    if (name.size() + 1 > sizeof addr->sun_path) return 0;
    memcpy(addr->sun_path + 1, name.data(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool IsFileAddress(const sockaddr_un& addr) { return addr.sun_path[0] != 0; }

}  // namespace

void SetRaiseWindowHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    Hook() = std::move(hook);
}

std::string InstanceLockFolder() {
    const char* run = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (run && run[0] == '/' && stat(run, &st) == 0 && S_ISDIR(st.st_mode)) return run;
    return "/tmp";
}

SingleInstanceLock* SingleInstanceLock::Acquire(const std::string& name, bool* alreadyHeld) {
    if (alreadyHeld) *alreadyHeld = false;
    std::string base = BaseName(name);
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (alreadyHeld) *alreadyHeld = errno == EWOULDBLOCK;
        close(fd);
        return nullptr;
    }
    SingleInstanceLock* lock = new SingleInstanceLock;
    lock->mLockPath = base + ".lock";
    lock->mSocketPath = base + ".sock";
    lock->mLockFd = fd;
    lock->Listen();
    return lock;
}

void SingleInstanceLock::Listen() {
    sockaddr_un addr;
    socklen_t addrLen = FillAddress(mSocketPath, &addr);
    if (addrLen == 0) return;
    // We hold the lock, so a socket file left there belongs to a copy that
    // ended without cleaning up.
    if (IsFileAddress(addr)) unlink(mSocketPath.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    mode_t old = umask(0077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), addrLen);
    umask(old);
    if (bound != 0 || listen(fd, 4) != 0 || pipe2(mWakePipe, O_CLOEXEC) != 0) {
        close(fd);
        unlink(mSocketPath.c_str());
        return;
    }
    mListenFd = fd;
    mListener = std::thread([this] {
        for (;;) {
            pollfd fds[2] = {{mListenFd, POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) continue;
            int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Read the request with a short time limit; anything but the one
            // request we know is ignored.
            char buf[16] = {0};
            size_t got = 0;
            pollfd cfd = {client, POLLIN, 0};
            while (got < sizeof buf - 1 && poll(&cfd, 1, 500) > 0) {
                ssize_t n = read(client, buf + got, sizeof buf - 1 - got);
                if (n <= 0) break;
                got += size_t(n);
                if (memchr(buf, '\n', got)) break;
            }
            if (strcmp(buf, kRaiseRequest) == 0) {
                std::function<void()> hook;
                {
                    std::lock_guard<std::mutex> lock(gHookMutex);
                    hook = Hook();
                }
                if (hook) hook();
                ssize_t w = write(client, kRaiseReply, sizeof kRaiseReply - 1);
                (void)w;
            }
            close(client);
        }
    });
}

SingleInstanceLock::~SingleInstanceLock() {
    if (mListenFd >= 0) {
        ssize_t w = write(mWakePipe[1], "x", 1);
        (void)w;
        if (mListener.joinable()) mListener.join();
        close(mListenFd);
        close(mWakePipe[0]);
        close(mWakePipe[1]);
        unlink(mSocketPath.c_str());
    }
    // The lock file stays: removing it could let two copies lock two
    // different files of the same name.
    if (mLockFd >= 0) close(mLockFd);
}

bool RequestRaise(const std::string& name) {
    sockaddr_un addr;
    socklen_t addrLen = FillAddress(BaseName(name) + ".sock", &addr);
    if (addrLen == 0) return false;
    // The holder may have taken the lock a moment ago and not be listening
    // yet: try for a short while.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), addrLen) == 0) {
            bool ok = write(fd, kRaiseRequest, sizeof kRaiseRequest - 1) == ssize_t(sizeof kRaiseRequest - 1);
            char reply[8] = {0};
            pollfd pfd = {fd, POLLIN, 0};
            ok = ok && poll(&pfd, 1, 1000) > 0 && read(fd, reply, sizeof reply - 1) > 0 &&
                 strcmp(reply, kRaiseReply) == 0;
            close(fd);
            return ok;
        }
        close(fd);
        Sleep(50);
    }
    return false;
}

}  // namespace win
