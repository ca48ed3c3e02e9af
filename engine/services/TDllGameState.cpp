/*
 * Loads game-state handler plug-ins from the asset folder and forwards every handler call to the
 * object the plug-in creates. LoadPluginModules scans the asset root for names ending in ".nbmod",
 * sorts them and gives each one to a new TDllGameState. Load resolves the name to a regular file
 * lying directly in that folder, loads it as a library, looks up its CreateHandler and
 * DestroyHandler exports and creates the handler. Until a handler exists, the setters and queries
 * answer false and GetState returns the value it was given.
 */
#include "engine/services/TDllGameState.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/TPlatform.h"
#include "engine/services/TGameState.h"
#include "platform/win32/Win32Module.h"

TDllGameState::TDllGameState() : mModule(new TGameStateModule) {}

TDllGameState::~TDllGameState() {
    // The handler is destroyed through the module's own export before the library is freed,
    // because both its code and the destroy function live in that library. A Load that failed
    // part-way leaves only some fields set, so each step here checks its own field.
    if (mModule->handler && mModule->destroy) {
        mModule->destroy(mModule->handler);
        mModule->handler = nullptr;
    }
    if (mModule->module) {
        win::FreeLibrary(mModule->module);
        mModule->module = nullptr;
        mModule->create = nullptr;
        mModule->destroy = nullptr;
    }
    delete mModule;
}

namespace {

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string Lower(std::string s) {
    // The cast keeps bytes above 127 non-negative, as tolower requires.
    for (char& c : s) c = char(tolower((unsigned char)c));
    return s;
}

}  // namespace

TString ResolveModulePath(TString assetFolder, TString name) {
    std::string n = name.CStr();
    // Only a plain file name: no folders, no "user:"/"common:"/"::" prefixes.
    if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\:") != std::string::npos) return TString();
    std::string folder = RealPath(assetFolder.CStr());
    if (folder.empty()) return TString();
    // realpath resolves links and "..", so a name that leads elsewhere fails the prefix test, and
    // a '/' after the prefix would mean a subfolder. Example: folder "/g/assets" and name
    // "a.nbmod" give "/g/assets/a.nbmod", which is accepted.
    std::string path = RealPath(folder + "/" + n);
    if (path.empty() || path.compare(0, folder.size() + 1, folder + "/") != 0 ||
        path.find('/', folder.size() + 1) != std::string::npos)
        return TString();
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TString();
    return TString(path.c_str());
}

bool TDllGameState::Load(TString name) {
    TString path = ResolveModulePath(GetAssetRoot(), name);
    if (path.Length() == 0) return false;
    // The file name keeps its own extension: no ".dll" mapping applies.
    mModule->module = win::LoadLibraryA(path.CStr());
    if (!mModule->module) return false;
    mModule->create = reinterpret_cast<TCreateHandlerFunction>(win::GetProcAddress(mModule->module, "CreateHandler"));
    if (!mModule->create) return false;
    mModule->destroy =
        reinterpret_cast<TDestroyHandlerFunction>(win::GetProcAddress(mModule->module, "DestroyHandler"));
    if (!mModule->destroy) return false;
    mModule->handler = mModule->create();
    return mModule->handler != nullptr;
}

bool TDllGameState::SetState(const char* key, const char* value) {
    return mModule->handler ? mModule->handler->SetState(key, value) : false;
}

const char* TDllGameState::GetState(const char* key, const char* currentValue) {
    return mModule->handler ? mModule->handler->GetState(key, currentValue) : currentValue;
}

bool TDllGameState::QueryRestartMode() { return mModule->handler ? mModule->handler->QueryRestartMode() : false; }
bool TDllGameState::QueryJumpToMenu() { return mModule->handler ? mModule->handler->QueryJumpToMenu() : false; }
bool TDllGameState::QueryMuteGame() { return mModule->handler ? mModule->handler->QueryMuteGame() : false; }
bool TDllGameState::QuerySuspendGame() { return mModule->handler ? mModule->handler->QuerySuspendGame() : false; }

int LoadPluginModules() {
    TString assetFolder = GetAssetRoot();
    std::vector<std::pair<std::string, std::string>> names;  // lower-cased, real
    if (DIR* dir = opendir(assetFolder.CStr())) {
        while (dirent* e = readdir(dir)) {
            std::string real = e->d_name;
            std::string lower = Lower(real);
            const bool module = lower.size() >= 6 && lower.compare(lower.size() - 6, 6, ".nbmod") == 0;
            if (lower == "prevella.nbmod" || !module) continue;
            names.emplace_back(lower, real);
        }
        closedir(dir);
    }
    // Pairs sort by the lower-cased name first, so the load order ignores case; the real name,
    // which is the one loaded, only breaks ties.
    std::sort(names.begin(), names.end());
    int added = 0;
    for (const auto& entry : names) {
        TDllGameState* module = new TDllGameState;
        if (module->Load(entry.second.c_str())) {
            TGameState::AddHandler(module);
            ++added;
        } else {
            // Deleting runs the destructor, which frees whatever library Load had already loaded.
            delete module;
        }
    }
    return added;
}
