#pragma once
// The DirectDraw surface of a texture: creation by the device's rules
// (square sizes, alpha formats, render targets with their own z-buffer,
// D3DX textures), pixel upload and read-back in 32-bit ARGB, locking through
// a conversion buffer for other formats, restore after a display change.
#include "engine/media/TTextureData.h"
#include "platform/directx/DDraw.h"

class TDxTextureData : public TTextureData {
public:
    TDxTextureData() = default;
    ~TDxTextureData() override;

    void ReleaseSurface() override;
    void Restore() override;
    bool WritePixels(uint32_t pitch, uint32_t height, const uint32_t* pixels) override;
    bool CreateSurface(uint32_t width, uint32_t height, bool clear) override;
    void BlitTo(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) override;
    void Clear() override;
    bool Lock(uint32_t** pixels, uint32_t* pitch) override;
    void Unlock() override;
    // Reads the image area into 32-bit ARGB rows `pitch` pixels apart,
    // limited to the destination's pitch and height.
    bool ReadPixels(uint32_t pitch, uint32_t height, uint32_t* pixels);

    dx::IDirectDrawSurface7* GetSurface() const { return mSurface; }
    int32_t GetMipLevels() const { return mMipLevels; }
    bool IsMadeByD3DX() const { return mMadeByD3DX; }

    // Forgets the alpha texture format chosen for the process.
    static void ClearFormatCache();

private:
    dx::IDirectDrawSurface7* mSurface = nullptr;
    int32_t mMipLevels = 0;
    bool mMadeByD3DX = false;
    uint32_t* mConversion = nullptr;
    // An X8R8G8B8 surface lent by Lock in place, whose unused byte Unlock
    // stores as 0 again; null pixels otherwise.
    struct LentPixels {
        uint32_t* pixels = nullptr;
        uint32_t pitch = 0;
    };
    LentPixels mLentOpaque;
};

// The DirectDraw surface of a texture whose data is a TDxTextureData; null for no texture or
// for other data.
dx::IDirectDrawSurface7* DxSurfaceOf(const std::shared_ptr<TTexture>& texture);

// The name without anything from its first "?" exists, by itself or with
// ".jp2", ".png" or ".jpg" appended (tried in that order).
bool FileExistsWithImageSuffix(TString name);
