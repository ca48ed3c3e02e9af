#include "engine/ui/TWindowManager.h"

#include "engine/foundation/TPlatform.h"
#include "engine/ui/TWindowScript.h"

namespace {
TWindowManager* gInstance = nullptr;
}  // namespace

TWindowManager::TWindowManager() { gInstance = this; }

TWindowManager::~TWindowManager() {
    if (gInstance == this) gInstance = nullptr;
}

TWindowManager* TWindowManager::Get() { return gInstance; }

void TWindowManager::SetScript(TWindowScript* script) {
    mScript = script;
    TPlatform* platform = TPlatform::Get();
    if (script != nullptr && platform != nullptr) platform->AddTask(script);
}
