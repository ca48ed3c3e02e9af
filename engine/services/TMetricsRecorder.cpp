/*
 * Holds the play-metrics state and writes it out. Values and timers fed by state keys are read
 * back by the block values when a record is formed; each record is the block name, a date line and
 * one formatted field per value, appended to the metrics file in the user folder. The play time is
 * the engine time since construction plus the total read from the time file, which saving replaces
 * whole. Until SetUserDataDir gives a non-empty folder, WriteRow and SaveElapsedTime do nothing.
 * The last metrics path set is kept at file scope for the exit upload.
 */
#include "engine/services/TMetricsRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TClock.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/services/TGameState.h"

namespace {

// Shared by every recorder, being file-scope; null means std::time.
TMetricsRecorder::TWallClock gWallClock = nullptr;

// A function-local static is built on first use, so it is ready even when called during another
// file's static initialisation.
std::string& MetricsFilePath() {
    static std::string path;
    return path;
}

}  // namespace

std::string GetMetricsFilePath() { return MetricsFilePath(); }
void SetMetricsFilePath(const std::string& path) { MetricsFilePath() = path; }

// ---------------------------------------------------------------- values and blocks

std::string TStatusValue::GetValue(const TMetricsRecorder& recorder) const {
    // A key never offered yields an empty text, which FormatMetricsField then writes as an empty
    // quoted field.
    auto it = recorder.Values().find(mKey);
    return it == recorder.Values().end() ? std::string() : it->second;
}

std::string TElapsedTimeValue::GetValue(const TMetricsRecorder& recorder) const {
    int32_t ms = 0;
    // ReadTimer leaves 0 for a missing timer, so that writes "0"; a running timer gives its time
    // up to this call.
    recorder.ReadTimer(mTimer, &ms);
    return std::to_string(ms);
}

void TStatusBlock::AppendValues(const TMetricsRecorder& recorder, std::vector<std::string>& texts) const {
    for (const auto& value : mValues) texts.push_back(value->GetValue(recorder));
}

// ---------------------------------------------------------------- records

std::string FormatMetricsField(const std::string& text) {
    std::string field;
    // Example: "42" stays bare; "abc" and "" are quoted; "12,5" begins with a digit but the comma
    // forces quotes; a"b becomes "a""b" with its inner quote doubled.
    bool quote = text.empty() || text[0] < '0' || text[0] > '9';
    for (char c : text) {
        if (c == '"') field += '"';
        if (c == '"' || c == ',' || c == '\r' || c == '\n') quote = true;
        field += c;
    }
    return quote ? "\"" + field + "\"" : field;
}

std::string FormatMetricsRecord(const std::string& name, const std::string& dateLine,
                                const std::vector<std::string>& texts) {
    // The date line goes in as is, not through FormatMetricsField.
    std::string line = name + "," + dateLine;
    for (const std::string& text : texts) line += "," + FormatMetricsField(text);
    line += "\r\n";
    return line;
}

// ---------------------------------------------------------------- recorder

TMetricsRecorder::TMetricsRecorder() : mStartTime(GetEngineTime()) {}

// The system rows are appended when the recorder goes away, so they follow every record written
// through it.
TMetricsRecorder::~TMetricsRecorder() { WriteSystemInfo(); }

uint32_t TMetricsRecorder::GetSessionTime() const { return GetEngineTime() - mStartTime; }

uint32_t TMetricsRecorder::GetTotalTime() const { return GetSessionTime() + mEarlierTime; }

void TMetricsRecorder::SetUserDataDir(const std::string& folder) {
    mUserFolder = folder;
    // mFileName begins with "/", so the folder is joined with no separator of its own:
    // "/home/u/game" gives "/home/u/game/metrics.txt".
    mMetricsPath = folder + mFileName;
    mTimePath = folder + "/time.dat";
    SetMetricsFilePath(mMetricsPath);
}

void TMetricsRecorder::SetOutputFile(const std::string& name) {
    // Examples: "stats.csv" becomes "/stats.csv" and is kept; "a/b" becomes "/a/b", which has a
    // "/" after the first character and is refused; "" becomes "/", too short, and is refused.
    std::string file = (!name.empty() && name[0] == '/') ? name : "/" + name;
    // The metrics file stays in the user folder.
    if (file.size() < 2 || file.find('/', 1) != std::string::npos || file.find("..") != std::string::npos) {
        Log("Metrics: refused output file name \"%s\"", name.c_str());
        return;
    }
    mFileName = file;
    mMetricsPath = mUserFolder + file;
    SetMetricsFilePath(mMetricsPath);
}

void TMetricsRecorder::LoadElapsedTime() {
    FILE* f = std::fopen(mTimePath.c_str(), "rb");
    if (!f) return;
    unsigned char bytes[4];
    // A short read leaves mEarlierTime as it was, 0 after construction.
    if (std::fread(bytes, 1, 4, f) == 4) mEarlierTime = ReadLE32(bytes);
    std::fclose(f);
}

void TMetricsRecorder::SaveElapsedTime() {
    if (mTimePath.empty() || mUserFolder.empty()) return;
    // The total includes the earlier runs, so the file holds the sum over all runs.
    uint32_t total = GetTotalTime();
    unsigned char bytes[4];
    WriteLE32(bytes, total);
    // A failed write is logged by the file layer and keeps the old time.
    NativeFileWriteReplace(mTimePath.c_str(), bytes, 4, TFileAccess::kPrivate);
}

void TMetricsRecorder::SetWallClock(TWallClock clock) { gWallClock = clock; }

std::string TMetricsRecorder::DateTimeLine() {
    static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The modulo arithmetic keeps each table index in range even for an out-of-range tm field.
    time_t now = gWallClock ? gWallClock() : std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d\n", kDays[(local.tm_wday % 7 + 7) % 7],
                  kMonths[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return std::string("The current date/time is: ") + text;
}

void TMetricsRecorder::WriteRow(const std::string& name, const std::vector<std::string>& texts) {
    if (mMetricsPath.empty() || mUserFolder.empty()) return;
    std::string line = FormatMetricsRecord(name, DateTimeLine(), texts);
    // The records tell how this user plays: a new file is his alone.
    const int fd = open(mMetricsPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // When fdopen fails no FILE owns the descriptor, so it is closed on its own below.
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "ab");
    if (!f) {
        if (fd >= 0) close(fd);
        Log("Metrics: %s could not be opened to add a record", mMetricsPath.c_str());
        return;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // A full disk may show only when the buffered record is flushed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Log("Metrics: a record could not be appended to %s whole", mMetricsPath.c_str());
}

void TMetricsRecorder::UpdateTimer(const std::string& key, const std::string& value) {
    const int32_t now = static_cast<int32_t>(GetEngineTime());
    // The prefix is compared over 12 characters and index 13 skips one separator:
    // "elapsed-time:level" sets timer "level".
    if (key.compare(0, 12, "elapsed-time") == 0) {
        // "elapsed-time" and a separator name the timer; alone it names none.
        if (key.size() > 13) mTimers[key.substr(13)] = StateTextToInt(value.c_str());
        return;
    }
    // A timer of 0 or more is stopped and holds its milliseconds; a negative one runs and holds
    // its time minus the start, so adding now gives the total. Example: 0 started at 1000 is
    // -1000; read at 1500 gives 500; "0" at 1600 stores 600; resumed at 2000 it is -1400; read at
    // 2100 gives 700.
    int32_t& timer = mTimers[key];
    // "0" stops only a running timer; a stopped one keeps its value.
    if (value == "0") {
        if (timer < 0) timer += now;
    } else if (value.compare(0, 7, "restart") == 0) {
        timer = -now;
    } else if (timer >= 0) {
        timer -= now;
    }
}

bool TMetricsRecorder::ReadTimer(const std::string& name, int32_t* ms) const {
    *ms = 0;
    auto it = mTimers.find(name);
    if (it == mTimers.end()) return false;
    *ms = it->second < 0 ? it->second + static_cast<int32_t>(GetEngineTime()) : it->second;
    return true;
}

// The name starts after 13 characters, as in UpdateTimer; a timer asked for before it is set is
// created stopped at 0. The static buffer is shared by every recorder, and "%12d" pads the number
// to 12 characters.
const char* TMetricsRecorder::GetState(const char* key) {
    static char answer[32];
    int32_t ms = 0;
    if (key && std::strlen(key) > 13) {
        std::string name = key + 13;
        mTimers.emplace(name, 0);
        ReadTimer(name, &ms);
    }
    std::snprintf(answer, sizeof answer, "%12d", ms);
    return answer;
}
