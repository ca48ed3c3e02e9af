// Feeds arbitrary metrics scripts to the metrics handler: each input line is
// one operation, "key=value". A line beginning "@" advances the engine clock
// by value seconds, "?" reads the key, "!" asks the four queries; any other
// line is a state write. The handler writes into a scratch folder, which is
// emptied after every input; the folder keys of the input are not obeyed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/foundation/TClock.h"
#include "engine/services/TGameState.h"
#include "engine/services/TMetricsGameStateHandler.h"

namespace {

uint32_t gNow = 1;
uint32_t Now() { return gNow; }

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/fuzz_metrics.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) abort();
        return std::string(made);
    }();
    return folder;
}

// The scratch folder goes when the fuzzer ends.
void RemoveFolder() {
    std::remove((Folder() + "/dxdiag.xml").c_str());
    rmdir(Folder().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetEngineTimeSource(Now);
    gNow = 1;
    const std::string folder = Folder();
    static const bool cleanup = atexit(RemoveFolder) == 0;
    (void)cleanup;
    {
        TPrevellaHandler* handler = TPrevellaHandler::Create();
        handler->SetState("userdatadir", folder.c_str());
        std::string text(reinterpret_cast<const char*>(data), size);
        size_t at = 0;
        while (at <= text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            size_t eq = line.find('=');
            std::string key = line.substr(0, eq);
            std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            if (!key.empty() && key[0] == '@') {
                gNow += uint32_t(StateTextToInt(value.c_str())) % 7200 * 1000;
            } else if (!key.empty() && key[0] == '?') {
                handler->GetState(key.c_str() + 1, value.c_str());
            } else if (!key.empty() && key[0] == '!') {
                handler->QueryRestartMode();
                handler->QueryJumpToMenu();
                handler->QueryMuteGame();
                handler->QuerySuspendGame();
            } else if (key != "userdatadir" && key != "outputfile") {
                handler->SetState(key.c_str(), value.c_str());
            }
        }
        handler->Shutdown();
        delete handler;
    }
    std::remove((folder + "/metrics.txt").c_str());
    std::remove((folder + "/time.dat").c_str());
    return 0;
}
