#pragma once
// TAsset: the base of every resource that is loaded from a file and shared by
// several users (textures, animations, sounds, script chunks, meshes). Assets
// are owned only through shared_ptr; the asset manager keeps weak references
// to find them again and to tell them about display rebuilds.
#include <memory>

// A class identifier: the address of a small static function of the class.
using TClassId = const void*;

class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    static TClassId ClassId();

    virtual const char* GetClassName() const;
    // True for the class's own identifier and each base's.
    virtual bool IsKindOf(TClassId id) const;
    virtual ~TAsset();
    // Drops device-dependent data before the display goes away.
    virtual void Release();
    // Rebuilds device-dependent data once the display is back.
    virtual void Restore();

protected:
    TAsset() = default;
    TAsset(const TAsset&) = delete;
    TAsset& operator=(const TAsset&) = delete;
};

// Converts a shared pointer to an asset into one to a subclass when the asset
// is of that kind (IsKindOf), sharing ownership; empty otherwise.
template <class T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<TAsset>& asset) {
    if (!asset || !asset->IsKindOf(T::ClassId())) return nullptr;
    return std::static_pointer_cast<T>(asset);
}
