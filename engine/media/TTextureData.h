#pragma once
// The device surface of a texture. TTextureData is the device-independent
// record; TDxTextureData (TDxTextureData.h) keeps the DirectDraw surface.
#include <cstdint>
#include <memory>

#include "engine/foundation/TString.h"

// Flags of a texture's data.
enum : uint8_t {
    kTexRenderTarget = 0x01,  // can be drawn into and gets its own z-buffer
    kTexAlpha = 0x02,         // keeps an alpha channel
    kTexAlphaFromImage = 0x04,  // set and cleared by the image loader
    kTexMipmaps = 0x08,       // a full mipmap chain
    kTexSimple = 0x10,        // an off-screen plain surface drawn by blits
    kTexSystemMemory = 0x20,  // with kTexSimple: the surface lives in system memory
    kTexGenerated = 0x80,     // no file; creation without a device counts as success
};

struct TRect;
class TTexture;

class TTextureData {
public:
    virtual ~TTextureData() = default;
    virtual void ReleaseSurface() = 0;
    virtual void Restore() = 0;
    // Writes 32-bit ARGB pixels (blue byte first), rows `pitch` pixels apart,
    // over the image area.
    virtual bool WritePixels(uint32_t pitch, uint32_t height, const uint32_t* pixels) = 0;
    virtual bool CreateSurface(uint32_t width, uint32_t height, bool clear) = 0;
    // Copies a rectangle (the whole image when null) to (x, y) of the target
    // texture, or of the display's blit target when the target is empty.
    virtual void BlitTo(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) = 0;
    virtual void Clear() = 0;
    // Pixels as 32-bit ARGB with the pitch in pixels; a surface of another
    // format is served through a conversion buffer that Unlock writes back.
    virtual bool Lock(uint32_t** pixels, uint32_t* pitch) = 0;
    virtual void Unlock() = 0;

    // Decodes the image (and its alpha image) into a newly created surface.
    // The image decoders install the loader; without one this fails.
    bool LoadFromFiles(TString colourFile, const TString* alphaFile);
    using ImageLoader = bool (*)(TTextureData& data, TString colourFile, const TString* alphaFile);
    static void SetImageLoader(ImageLoader loader);

    TString mColourFile;
    TString mAlphaFile;
    uint32_t mImageWidth = 0, mImageHeight = 0;
    uint32_t mSurfaceWidth = 0, mSurfaceHeight = 0;
    uint32_t mBorderX = 0, mBorderY = 0;
    uint8_t mFlags = 0;

protected:
    TTextureData() = default;
    TTextureData(const TTextureData&) = delete;
    TTextureData& operator=(const TTextureData&) = delete;
};
