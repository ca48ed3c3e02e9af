#include "engine/foundation/TLog.h"

#include <sys/stat.h>
#include <unistd.h>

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
}  // namespace

void InitLog(const char* folder) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (!folder || !*folder) {
        // No folder: no log (lines are formatted and dropped).
        gLogPath = TString();
        gWritePos = 0;
        return;
    }
    if (access(folder, F_OK) != 0) mkdir(folder, 0755);
    gLogPath = TString(folder) + "/logfile.txt";
    if (gLogPath.Length() != 0) {
        remove(gLogPath.CStr());
        gWritePos = 0;
    }
}

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TString message = TString::FormatV(format, args);
    va_end(args);
    time_t now = time(nullptr);
    char stamp[64] = {0};
    struct tm local;
    if (localtime_r(&now, &local)) asctime_r(&local, stamp);
    TString when(stamp);
    if (when.Length() > 0) when.Erase(when.Length() - 1, 1);  // its newline
    TString line = when + ": " + message + "\n";

    std::lock_guard<std::mutex> lock(gLogMutex);
    // A plain copy of the path: the shared TString block stays on this side.
    std::string path = gLogPath.CStr();
    if (path.empty()) return;
    FILE* f = fopen(path.c_str(), "r+");
    if (!f) f = fopen(path.c_str(), "w");
    if (!f) return;
    if (gWritePos > kLogWrapSize) {
        fseek(f, long(kLogRestartOffset), SEEK_SET);
        fputs(kLogWrapBanner, f);
    } else {
        fseek(f, long(gWritePos), SEEK_SET);
    }
    fwrite(line.CStr(), 1, size_t(line.Length()), f);
    long pos = ftell(f);
    if (pos >= 0) gWritePos = uint32_t(pos);
    fflush(f);
    fclose(f);
}

TString GetLogPath() {
    std::lock_guard<std::mutex> lock(gLogMutex);
    return TString(gLogPath.CStr());
}

uint32_t GetMemoryUsed() { return 0; }
uint32_t GetMaxMemoryUsed() { return 0; }
