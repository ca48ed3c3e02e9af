#include "engine/foundation/TAssetManager.h"

#include <utility>

namespace {
TAssetManager* gAssetManager = nullptr;
}

TAssetManager* TAssetManager::Get() { return gAssetManager; }

TAssetManager::TAssetManager() { gAssetManager = this; }

TAssetManager::~TAssetManager() {
    if (gAssetManager == this) gAssetManager = nullptr;
}

std::shared_ptr<TAsset> TAssetManager::Find(TString key) {
    auto it = mAssets.find(key);
    if (it == mAssets.end()) return nullptr;
    return it->second.lock();
}

void TAssetManager::Register(TString key, const std::shared_ptr<TAsset>& asset) { mAssets[key] = asset; }

void TAssetManager::Remove(TString key) { mAssets.erase(key); }

int TAssetManager::GetCount() const { return int(mAssets.size()); }

// Both walks first collect the live assets in key order and hold them, so that
// an asset whose Release or Restore registers or removes entries (or lets
// another asset die) cannot disturb the walk.
std::vector<std::shared_ptr<TAsset>> TAssetManager::LiveAssets(bool dropDead) {
    std::vector<std::shared_ptr<TAsset>> live;
    for (auto it = mAssets.begin(); it != mAssets.end();) {
        if (std::shared_ptr<TAsset> asset = it->second.lock()) {
            live.push_back(std::move(asset));
            ++it;
        } else if (dropDead) {
            it = mAssets.erase(it);
        } else {
            ++it;
        }
    }
    return live;
}

void TAssetManager::ReleaseAll() {
    for (const auto& asset : LiveAssets(true)) asset->Release();
}

void TAssetManager::RestoreAll() {
    for (const auto& asset : LiveAssets(false)) asset->Restore();
}
