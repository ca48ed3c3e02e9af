#include "engine/media/TTexture.h"

#include <cstring>

#include "engine/media/TDxTextureData.h"
#include "engine/media/TPlatformData.h"

namespace {
void TextureClassTag() {}
}  // namespace

TClassId TTexture::ClassId() { return reinterpret_cast<TClassId>(&TextureClassTag); }
const char* TTexture::GetClassName() const { return "TTexture"; }
bool TTexture::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

std::shared_ptr<TTexture> TTexture::Create(uint32_t width, uint32_t height, bool renderTarget) {
    TPlatformData* platform = TPlatformData::Get();
    TTextureData* data = platform ? platform->CreateTextureData() : new TDxTextureData();
    data->mFlags = kTexGenerated | (renderTarget ? kTexRenderTarget : 0);
    auto texture = std::make_shared<TTexture>(data);
    if (!data->CreateSurface(width, height, true)) return nullptr;
    return texture;
}

TTexture::TTexture(TTextureData* data) : mData(data) {}
TTexture::~TTexture() = default;

uint32_t TTexture::GetWidth() const { return mData->mImageWidth; }
uint32_t TTexture::GetHeight() const { return mData->mImageHeight; }

void TTexture::GetAllocatedSize(uint32_t* width, uint32_t* height) const {
    *width = (mData->mImageWidth + 2 * mData->mBorderX + 1) & ~1u;
    *height = (mData->mImageHeight + 2 * mData->mBorderY + 1) & ~1u;
}

bool TTexture::Lock(uint32_t** pixels, uint32_t* pitch) { return mData->Lock(pixels, pitch); }
void TTexture::Unlock() { mData->Unlock(); }
void TTexture::Release() { mData->ReleaseSurface(); }
void TTexture::Restore() { mData->Restore(); }
