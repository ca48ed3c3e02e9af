#pragma once
// TTexture: the image asset. Found by name in the asset cache or loaded from
// a PNG, JPEG or JPEG-2000 file (with an optional separate alpha image) into
// a device surface (TTextureData), and drawn as one textured quad through
// the renderer. Render targets and the plain surfaces of mouse cursors are
// textures too. Held through shared_ptr; the asset manager keeps a weak
// reference under the texture's cache key. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"

class TTextureData;
struct TDrawSpec;
struct TRect;

class TTexture : public TAsset {
public:
    // Flags of GetWithFlags.
    enum : uint32_t {
        kGetMipmap = 1,
        kGetAlpha = 2,    // force an alpha channel
        kGetNoAlpha = 4,  // force none; with neither, the image decides
    };

    static TClassId ClassId();
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // The cached texture of the name and flags, else a new one loaded from
    // the file; empty when loading fails. Key: the name with "\" turned into
    // "/", then ":a", ":m" as asked, then ":tex".
    static std::shared_ptr<TTexture> GetWithFlags(TString name, uint32_t flags);
    // A plain surface (never drawn by Draw; mouse cursors): key name + ":s:tex".
    static std::shared_ptr<TTexture> Get(TString name);
    // A colour image with the red channel of a second image as its alpha:
    // key colour + ":" + alpha (+ ":m") + ":tex".
    static std::shared_ptr<TTexture> GetWithAlpha(TString colour, TString alpha, bool mipmap);
    // A texture to draw into; empty when its surface cannot be made.
    static std::shared_ptr<TTexture> CreateRenderTarget(int width, int height, bool alpha);
    // A new texture with new texture data, registered under the key, or
    // under "%x:tex:r" of its address when the key is empty.
    static std::shared_ptr<TTexture> Create(TString key);
    // A new unregistered texture without a file whose surface is made at
    // once; empty when the surface cannot be created.
    static std::shared_ptr<TTexture> Create(uint32_t width, uint32_t height, bool renderTarget);

    // Takes ownership of the data.
    explicit TTexture(TTextureData* data);
    ~TTexture() override;

    void Release() override;
    void Restore() override;
    // Draws the image (or spec.sourceRect of it) as one quad, centred on the
    // transform origin unless kDrawUseOrigin places spec.origin there. Only
    // in 2-D drawing; plain surfaces are never drawn.
    virtual void Draw(const TDrawSpec& spec);
    // Draw at (x, y) scaled, then turned by rotation radians.
    virtual void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags);
    // Copies a rectangle (the whole image when null), clamped to the image,
    // unscaled to (x, y) of the target or of the back buffer; not while the
    // renderer is drawing.
    virtual void Blit(int x, int y, const TRect* source, std::shared_ptr<TTexture> target);
    virtual int GetWidth() const;
    virtual int GetHeight() const;

    bool IsSimple() const;
    bool HasAlpha() const;
    // Image size plus twice the border, rounded up to even.
    void GetAllocatedSize(uint32_t* width, uint32_t* height) const;
    bool Lock(uint32_t** pixels, uint32_t* pitch);
    void Unlock();
    TTextureData* GetData() const { return mData.get(); }

protected:
    // The key of an unnamed texture.
    TString UnnamedKey() const;

private:
    std::unique_ptr<TTextureData> mData;
};
