#pragma once
// A game-state handler over a plug-in module: a library in the asset folder
// whose name ends in ".nbmod" and which exports "CreateHandler" and
// "DestroyHandler". Everything is forwarded to the module's handler object.
#include "engine/foundation/TString.h"
#include "engine/services/TGameStateHandler.h"

struct TGameStateModule {
    void* module = nullptr;
    TCreateHandlerFunction create = nullptr;
    TDestroyHandlerFunction destroy = nullptr;
    TGameStateHandler* handler = nullptr;
};

class TDllGameState : public TGameStateHandler {
public:
    TDllGameState();
    ~TDllGameState() override;

    // Loads the module named by a file name at the top level of the asset
    // root (GetAssetRoot). Names with a folder part, a data-folder prefix or a native
    // path prefix are refused, and so is anything that is not a real file
    // there (pack entries included). True only when the module made its
    // handler object.
    bool Load(TString name);

    bool SetState(const char* key, const char* value) override;
    const char* GetState(const char* key, const char* currentValue) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QuerySuspendGame() override;

private:
    TGameStateModule* mModule;
};

// The real path of a module name in the asset folder, or empty when the name
// does not denote a file lying directly in it.
TString ResolveModulePath(TString assetFolder, TString name);

// Offers every file at the top level of the asset root whose lower-cased
// name ends in ".nbmod" (except "prevella.nbmod"), in ascending name order,
// to a new TDllGameState and adds those that load to the game-state chain.
// Returns how many were added.
int LoadPluginModules();
