#pragma once
// The texture asset as the display code uses it: an image held in a device
// surface (TTextureData), with its size, the storage it occupies and
// ARGB pixel access. Loading by name and drawing come with the renderer.
#include <cstdint>
#include <memory>

#include "engine/foundation/TAsset.h"

class TTextureData;

class TTexture : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // A new texture without a name whose surface is made at once; empty when
    // the surface cannot be created.
    static std::shared_ptr<TTexture> Create(uint32_t width, uint32_t height, bool renderTarget);

    // Takes ownership of the data.
    explicit TTexture(TTextureData* data);
    ~TTexture() override;

    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // Image size plus twice the border, rounded up to even.
    void GetAllocatedSize(uint32_t* width, uint32_t* height) const;
    bool Lock(uint32_t** pixels, uint32_t* pitch);
    void Unlock();
    TTextureData* GetData() const { return mData.get(); }

    void Release() override;
    void Restore() override;

private:
    std::unique_ptr<TTextureData> mData;
};
