#pragma once
// The log file: "logfile.txt" in the per-user data folder. Each line is the
// local date and time, ": " and the message. The file is removed at start,
// opened for every line, and wraps: once past 102400 bytes, writing restarts
// at byte 51200 behind a banner. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"

// Where the log wraps, and where writing restarts after a wrap.
constexpr uint32_t kLogWrapSize = 102400;
constexpr uint32_t kLogRestartOffset = 51200;
extern const char kLogWrapBanner[];

// Starts the log in a folder (created when missing, one level) and removes
// an existing log there. A null or empty folder stops the log.
void InitLog(const char* folder);
// printf-style; dropped until InitLog was called.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
TString GetLogPath();
// Counters shown by the renderer's statistics overlay; always 0.
uint32_t GetMemoryUsed();
uint32_t GetMaxMemoryUsed();
