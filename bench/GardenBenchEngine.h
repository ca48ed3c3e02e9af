#pragma once
// The platform the garden benchmarks run on: SDL's headless drivers, a
// fresh data folder under the system's temporary folder, the log, and the
// garden's and the inhabitants' links installed. Made once per program.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "game/inhabitants/InstallInhabitants.h"
#include "game/world/InstallWorld.h"

namespace bench {

struct GardenEngine {
    explicit GardenEngine(const char* folder) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string dir = (std::filesystem::temp_directory_path() / folder).string();
        for (const char* sub : {"/user", "/common", "/desktop"}) std::filesystem::create_directories(dir + sub);
        InitLog(dir.c_str());
        platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "--multiple", 1, true));
        SetDataFolders((dir + "/user").c_str(), (dir + "/common").c_str(), (dir + "/desktop").c_str());
        InstallWorld();
        InstallInhabitants();
    }
    TPlatform* platform = nullptr;
};

}  // namespace bench
