#include "engine/ui/TWindowManager.h"

#include "engine/foundation/TPlatform.h"
#include "engine/ui/TWindowScript.h"

TWindowManager::TWindowManager() = default;

TWindowManager::~TWindowManager() = default;

TWindowManager* TWindowManager::Get() {
    TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetWindowManager() : nullptr;
}

void TWindowManager::SetScript(TWindowScript* script) {
    mScript = script;
    TPlatform* platform = TPlatform::Get();
    if (script != nullptr && platform != nullptr) platform->AddTask(script);
}
