#include "engine/services/TExitStatistics.h"

#include <cstdio>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/services/TMetricsRecorder.h"
#include "engine/services/TSimpleHttp.h"
#include "platform/win32/Win32Time.h"

const char* const kDefaultMetricsSite = Setting("site").defaultValue;

namespace {

constexpr size_t kPartSize = 65536;
unsigned gTimeoutMs = 20000;

// The metrics file: where the recorder wrote (an "outputfile" included),
// else "metrics.txt" in the user data folder.
std::string MetricsFile() {
    std::string path = GetMetricsFilePath();
    if (!path.empty()) return path;
    TPlatform* platform = TPlatform::Get();
    if (!platform || !*platform->GetUserFolder()) return std::string();
    return std::string(platform->GetUserFolder()) + "/metrics.txt";
}

bool ReadWhole(const std::string& path, std::string* data) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data->append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Keeps the bytes from `from` on: the file is replaced whole (a failure is
// logged by the file layer and keeps the whole file).
void KeepRest(const std::string& path, const std::string& data, size_t from) {
    NativeFileWriteReplace(path.c_str(), data.data() + from, data.size() - from, TFileAccess::kPrivate);
}

std::string Endpoint() {
    std::string site = GetSetting(Setting("site")).CStr();
    if (site.rfind("https://", 0) == 0 || site.rfind("http://", 0) == 0) return site + "/servlet/exitStats";
    return "https://" + site + "/servlet/exitStats";
}

// Posts one part; true when the server answered with a 2xx status.
bool PostPart(const std::string& url, const std::string& text) {
    TSimpleHttp http;
    http.Reset(url.c_str(), true, nullptr);
    http.AddParam("game", GetSetting(Setting("nbgamehandle")).CStr());
    http.AddParam("game_version", GetSetting(Setting("version")).CStr());
    http.AddParam("game_variant", "windows");
    http.AddParam("guid", GetSetting(Setting("computerid")).CStr());
    http.AddParam("game_data", text.c_str());
    http.Start(1);
    const uint32_t start = win::timeGetTime();
    int status = http.GetStatus();
    while (status == kHttpRunning) {
        if (win::timeGetTime() - start >= gTimeoutMs) {
            Log("Exit statistics: no answer from the metrics server within %u ms", gTimeoutMs);
            return false;
        }
        win::Sleep(50);
        status = http.GetStatus();
    }
    return status == kHttpDone;
}

}  // namespace

void SetExitStatisticsTimeout(unsigned milliseconds) { gTimeoutMs = milliseconds; }

bool PostExitStatistics() {
    const std::string path = MetricsFile();
    std::string data;
    if (path.empty() || !ReadWhole(path, &data) || data.empty()) return false;
    const std::string url = Endpoint();
    size_t sent = 0;
    while (sent < data.size()) {
        size_t size = data.size() - sent;
        if (size > kPartSize) {
            // Whole records where possible: cut after the last line end.
            size_t cut = data.rfind('\n', sent + kPartSize - 1);
            size = (cut != std::string::npos && cut >= sent) ? cut + 1 - sent : kPartSize;
        }
        std::string part = data.substr(sent, size);
        // The form carries text: a NUL byte would end it early.
        for (char& c : part)
            if (c == 0) c = ' ';
        if (!PostPart(url, part)) break;
        sent += size;
    }
    if (sent == data.size()) {
        std::remove(path.c_str());
        return true;
    }
    if (sent > 0) KeepRest(path, data, sent);
    return false;
}
