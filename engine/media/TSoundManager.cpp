#include "engine/media/TSoundManager.h"

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

namespace {
TSoundManager* gInstance = nullptr;
}  // namespace

TSoundManager::TSoundManager() { gInstance = this; }

TSoundManager::~TSoundManager() {
    if (gInstance == this) gInstance = nullptr;
}

TSoundManager* TSoundManager::Get() { return gInstance; }

float TSoundManager::GetVolume(int group) const {
    if (group == -1) return mMasterVolume;
    auto it = mGroupVolumes.find(group);
    return mMasterVolume * (it == mGroupVolumes.end() ? 1.0f : it->second);
}

void TSoundManager::SetMasterVolume(float volume) { mMasterVolume = Clamp01(volume); }

void TSoundManager::SetGroupVolume(int group, float volume) { mGroupVolumes[group] = Clamp01(volume); }
