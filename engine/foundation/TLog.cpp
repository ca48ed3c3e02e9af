#include "engine/foundation/TLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

const char kLogWrapBanner[] = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

namespace {
// The log is written from the main thread; the lock only keeps a line from
// another thread (the single-instance listener's notice) from interleaving.
std::mutex gLogMutex;
TString gLogPath;
uint32_t gWritePos = 0;
// Lines that could not be written since the last one that was.
uint32_t gLostLines = 0;

// The line's stamp: the local date and time as asctime writes them, without
// the newline.
TString TimeStamp() {
    time_t now = time(nullptr);
    char stamp[64] = {0};
    struct tm local;
    if (localtime_r(&now, &local)) asctime_r(&local, stamp);
    TString when(stamp);
    if (when.Length() > 0) when.Erase(when.Length() - 1, 1);  // its newline
    return when;
}

// Writes all the bytes at the offset; false when any could not be written.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}
}  // namespace

void InitLog(const char* folder) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (!folder || !*folder) {
        // No folder: no log (lines are formatted and dropped).
        gLogPath = TString();
        gWritePos = 0;
        gLostLines = 0;
        return;
    }
    // The log names files and folders of the user's: the folder is the
    // user's own, as the XDG rules ask of a folder made for user data.
    if (access(folder, F_OK) != 0) mkdir(folder, 0700);
    gLogPath = TString(folder) + "/logfile.txt";
    if (gLogPath.Length() != 0) {
        remove(gLogPath.CStr());
        gWritePos = 0;
        gLostLines = 0;
    }
}

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TString message = TString::FormatV(format, args);
    va_end(args);
    TString when = TimeStamp();
    TString line = when + ": " + message + "\n";

    std::lock_guard<std::mutex> lock(gLogMutex);
    // A plain copy of the path: the shared TString block stays on this side.
    std::string path = gLogPath.CStr();
    if (path.empty()) return;
    // Lines lost to a full disk or a file-size limit are counted, and the
    // next line that fits says how many went before it.
    if (gLostLines > 0) {
        line = when +
               TString::Format(": Log: %u line%s before this one could not be written\n", unsigned(gLostLines),
                               gLostLines == 1 ? "" : "s") +
               line;
    }
    TString bytes = line;
    off_t at = off_t(gWritePos);
    if (gWritePos > kLogWrapSize) {
        bytes = TString(kLogWrapBanner) + line;
        at = off_t(kLogRestartOffset);
    }
    // The log holds file and folder names of the user's: his alone.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        ++gLostLines;
        return;
    }
    struct stat before {};
    const off_t oldEnd = fstat(fd, &before) == 0 ? before.st_size : at;
    if (WriteAllAt(fd, bytes.CStr(), size_t(bytes.Length()), at)) {
        gWritePos = uint32_t(at + off_t(bytes.Length()));
        gLostLines = 0;
    } else {
        // A part of the line may have reached the file past its old end:
        // cut it off, so that the next line follows the last whole one and
        // the write position never passes what the file holds.
        if (at + off_t(bytes.Length()) > oldEnd) {
            const int cut = ftruncate(fd, oldEnd > at ? oldEnd : at);
            (void)cut;  // when even that fails, the next line overwrites the part
        }
        ++gLostLines;
    }
    close(fd);
}

TString GetLogPath() {
    std::lock_guard<std::mutex> lock(gLogMutex);
    return TString(gLogPath.CStr());
}

uint32_t GetMemoryUsed() { return 0; }
uint32_t GetMaxMemoryUsed() { return 0; }
