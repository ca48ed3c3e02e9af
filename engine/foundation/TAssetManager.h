#pragma once
// TAssetManager: the cache of live assets by key. It holds weak references
// only, so it never keeps an asset alive; a second request for a key finds the
// asset while someone still holds it. Around display rebuilds it tells every
// live asset to release and later restore its device data.
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"

class TAssetManager {
public:
    // The one manager (created by the platform); null while none exists.
    static TAssetManager* Get();

    TAssetManager();
    virtual ~TAssetManager();
    TAssetManager(const TAssetManager&) = delete;
    TAssetManager& operator=(const TAssetManager&) = delete;

    // The live asset under the key; empty when there is none or it has died.
    // A miss leaves the map as it was.
    std::shared_ptr<TAsset> Find(TString key);
    // Stores a weak reference under the key, replacing what was there.
    void Register(TString key, const std::shared_ptr<TAsset>& asset);
    // Erases the entry under the key, if any.
    void Remove(TString key);
    // Number of entries, live and expired alike.
    int GetCount() const;

    // Before a display change: Release on every live asset, in key order;
    // entries whose asset has died are dropped.
    void ReleaseAll();
    // After the display is back: Restore on every live asset, in key order.
    void RestoreAll();

private:
    std::vector<std::shared_ptr<TAsset>> LiveAssets(bool dropDead);

    std::map<TString, std::weak_ptr<TAsset>> mAssets;
};
