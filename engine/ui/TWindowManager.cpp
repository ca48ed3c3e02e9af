#include "engine/ui/TWindowManager.h"

#include "engine/foundation/TPlatform.h"

TWindowManager::TWindowManager() = default;

TWindowManager::~TWindowManager() = default;

TWindowManager* TWindowManager::Get() {
    TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetWindowManager() : nullptr;
}
