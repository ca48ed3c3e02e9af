#pragma once
// The device surface of a texture. TTextureData is the device-independent
// record; TDxTextureData (TDxTextureData.h) keeps the DirectDraw surface.
#include <cstdint>
#include <memory>

#include "engine/foundation/TString.h"

// Flags of a texture's data.
enum : uint8_t {
    kTexRenderTarget = 0x01,       // can be drawn into and gets its own z-buffer
    kTexAlpha = 0x02,              // keeps an alpha channel
    kTexAlphaFromImage = 0x04,     // the loader decides kTexAlpha from the decoded image
    kTexMipmaps = 0x08,            // a full mipmap chain
    kTexSimple = 0x10,             // an off-screen plain surface drawn by blits
    kTexSystemMemory = 0x20,       // with kTexSimple: the surface lives in system memory
    kTexLarge = kTexSystemMemory,  // the loader allows storage beyond 1024 (option "slow")
    kTexGenerated = 0x80,          // no file; creation without a device counts as success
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

    // Loads an image file into a new surface. The name may end in options
    // after its last "?" ("slow", "simple", "alpha", "mipmap"); a name
    // without a file of its own is tried with ".png", ".jpg" and ".jp2".
    // The alpha name (empty: none) gives a separate image whose red channel
    // becomes the alpha channel; it is tried with ".jpg" and ".png" when
    // missing. A JPEG takes "<name>.mask.png" as its alpha image when the
    // setting "automergemask" is on. False when a file is missing, a decoder
    // fails or the storage would pass 1024 pixels without "slow"; true,
    // with the names recorded for a later restore, even when the device
    // made no surface yet.
    bool Load(const char* name, const char* alphaName);
    // Load with the names as the restore path keeps them.
    bool LoadFromFiles(TString colourFile, const TString* alphaFile);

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
