/*
 * Implements texture lookup, creation and drawing. The Get functions build a cache key from the
 * name and options and return the cached texture when the asset manager has one. Otherwise they
 * create a texture registered under that key and load its data from file. Draw turns a draw spec
 * into four transformed vertices and may cull them against the clip rectangle. It then sends them
 * to the renderer as one quad, or through DrawMaskedQuad's subdivided grid when the renderer has a
 * soft mask. At static initialisation the image and animation file extensions are registered with
 * the asset map.
 */
#include "engine/media/TTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TAssetMap.h"
#include "engine/foundation/TRect.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TVertexArray.h"

namespace {

void TextureClassTag() {}

// Uses the platform's texture data when a platform object exists, and the default TDxTextureData
// otherwise.
TTextureData* NewTextureData() {
    TPlatformData* platform = TPlatformData::Get();
    return platform ? platform->CreateTextureData() : new TDxTextureData();
}

// The quad of a texture's draw (corners top-left, top-right, bottom-right,
// bottom-left) drawn through a soft mask. Where the quad meets a spot's
// outer circle it is cut into a fine grid whose vertices carry the mask's
// factor in their opacity; the renderer's shading blends it across each
// piece. The rest of the quad is drawn in few large pieces.
void DrawMaskedQuad(TRenderer* renderer, const TVertex quad[4], const TSoftMask& mask) {
    constexpr float kStep = 4.0f;  // the grid's pitch in pixels
    constexpr int kMaxCuts = 40;   // for each spot along each edge
    const TVec2 p0(quad[0].x, quad[0].y), e1(quad[1].x - quad[0].x, quad[1].y - quad[0].y),
        e2(quad[3].x - quad[0].x, quad[3].y - quad[0].y);
    // The cross product of the two edges. It is near zero when the quad has no area, and then no
    // spot is mapped into the quad.
    const float det = e1.x * e2.y - e1.y * e2.x;
    const float sLength = std::hypot(e1.x, e1.y), tLength = std::hypot(e2.x, e2.y);
    // The end cuts 0 and 1 stay in every list, so the quad is drawn as at least one whole piece.
    std::vector<float> ss{0.0f, 1.0f}, ts{0.0f, 1.0f};
    // Fine cuts from `from` to `to` of the quad's parameter along an edge
    // `length` pixels long.
    auto cut = [&](std::vector<float>& out, float from, float to, float length) {
        from = std::clamp(from, 0.0f, 1.0f);
        to = std::clamp(to, 0.0f, 1.0f);
        if (to <= from) return;
        // Cuts cover the span at about one per kStep pixels, with at most 40 pieces per spot. For
        // example, the span 0.2 to 0.5 of a 200-pixel edge gives ceil(60 / 4) = 15 pieces, which
        // is 16 parameters.
        const int n = std::clamp(int(std::ceil((to - from) * length / kStep)), 1, kMaxCuts);
        for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * float(i) / float(n));
    };
    // The quad's own parameters (s along the top edge, t down the left one)
    // of the box round each spot's circle, when the quad is not flat.
    for (int i = 0; i < mask.count && std::fabs(det) > 1e-6f; ++i) {
        float sMin = 1.0f, sMax = 0.0f, tMin = 1.0f, tMax = 0.0f;
        for (const TVec2 box : {TVec2(-1, -1), TVec2(1, -1), TVec2(1, 1), TVec2(-1, 1)}) {
            const TVec2 d = mask.spots[i].centre + box * mask.spots[i].outer - p0;
            // Solves d = s * e1 + t * e2 by Cramer's rule. The grid is built from quad[0], e1 and
            // e2 alone, so quad[2] is taken as quad[0] + e1 + e2.
            const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
            sMin = std::min(sMin, s);
            sMax = std::max(sMax, s);
            tMin = std::min(tMin, t);
            tMax = std::max(tMax, t);
        }
        // A box that lies wholly outside the quad clamps to an empty span and adds no cuts.
        cut(ss, sMin, sMax, sLength);
        cut(ts, tMin, tMax, tLength);
    }
    for (std::vector<float>* cuts : {&ss, &ts}) {
        // Sorting and removing duplicates merges the cuts of overlapping spots with the end
        // values.
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    // Every grid vertex takes the opacity of the first corner, which the mask then scales.
    const float alpha = float(quad[0].diffuse >> 24);
    auto at = [&](float s, float t) {
        TVertex v = quad[0];
        v.x = quad[0].x + e1.x * s + e2.x * t;
        v.y = quad[0].y + e1.y * s + e2.y * t;
        v.u = quad[0].u + (quad[1].u - quad[0].u) * s + (quad[3].u - quad[0].u) * t;
        v.v = quad[0].v + (quad[1].v - quad[0].v) * s + (quad[3].v - quad[0].v) * t;
        const float factor = mask.FactorAt(TVec2(v.x, v.y));
        // An opacity of 200 with a mask factor of 0.5 becomes 100; the result is clamped to 0..255
        // before it replaces the top byte.
        const auto a = uint32_t(std::lround(std::clamp(alpha * factor, 0.0f, 255.0f)));
        v.diffuse = (v.diffuse & 0x00FFFFFFu) | a << 24;
        return v;
    };
    std::vector<TVertex> row(ts.size() * ss.size());
    for (size_t j = 0; j < ts.size(); ++j)
        for (size_t i = 0; i < ss.size(); ++i) row[j * ss.size() + i] = at(ss[i], ts[j]);
    std::vector<TVertex> triangles;
    triangles.reserve((ts.size() - 1) * (ss.size() - 1) * 6);
    // Each grid cell a-b-c-d, going round from its top-left corner, becomes the two triangles
    // a-b-c and a-c-d.
    for (size_t j = 0; j + 1 < ts.size(); ++j)
        for (size_t i = 0; i + 1 < ss.size(); ++i) {
            const TVertex& a = row[j * ss.size() + i];
            const TVertex& b = row[j * ss.size() + i + 1];
            const TVertex& c = row[(j + 1) * ss.size() + i + 1];
            const TVertex& d = row[(j + 1) * ss.size() + i];
            // A piece the mask hides whole is left out.
            if (!((a.diffuse | b.diffuse | c.diffuse | d.diffuse) >> 24)) continue;
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    if (!triangles.empty()) renderer->DrawVertices(4, TVertexArray::Create(triangles.data(), int(triangles.size())));
}

// Makes a name written with backslashes share its cache key with the same name written with
// slashes.
TString Slashed(TString name) { return name.Replace("\\", "/", TString::kAll); }

std::shared_ptr<TTexture> Cached(TString key) {
    TAssetManager* assets = TAssetManager::Get();
    return assets ? AssetCast<TTexture>(assets->Find(key)) : nullptr;
}

// Loads a new texture under the key with the data flags given; empty when
// loading fails (the texture dies and its cache entry expires).
std::shared_ptr<TTexture> LoadNew(TString key, uint8_t setFlags, uint8_t clearFlags, TString name, TString alpha) {
    std::shared_ptr<TTexture> texture = TTexture::Create(key);
    TTextureData* data = texture->GetData();
    // Clear flags are applied after set flags, so a flag that appears in both ends up cleared.
    data->mFlags = uint8_t((data->mFlags | setFlags) & ~clearFlags);
    if (!data->Load(name.CStr(), alpha.CStr())) return nullptr;
    return texture;
}

}  // namespace

TClassId TTexture::ClassId() { return reinterpret_cast<TClassId>(&TextureClassTag); }
const char* TTexture::GetClassName() const { return "TTexture"; }
bool TTexture::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

std::shared_ptr<TTexture> TTexture::GetWithFlags(TString name, uint32_t flags) {
    TString key = Slashed(name);
    // For "ui\btn.png" with kGetAlpha and kGetMipmap, the key is "ui/btn.png:a:m:tex".
    if (flags & kGetAlpha) key += ":a";
    if (flags & kGetMipmap) key += ":m";
    key += ":tex";
    if (auto cached = Cached(key)) return cached;
    uint8_t set = 0, clear = 0;
    // kGetAlpha wins over kGetNoAlpha; with neither flag, kTexAlphaFromImage lets the decoded
    // image decide during loading.
    if (flags & kGetAlpha)
        set |= kTexAlpha;
    else if (flags & kGetNoAlpha)
        clear |= kTexAlpha;
    else
        set |= kTexAlphaFromImage;
    // Mipmaps are cleared explicitly when they are not asked for, whatever the defaults of the new
    // data are.
    if (flags & kGetMipmap)
        set |= kTexMipmaps;
    else
        clear |= kTexMipmaps;
    return LoadNew(key, set, clear, name, TString());
}

std::shared_ptr<TTexture> TTexture::Get(TString name) {
    // The ":s" part keeps a plain surface apart from a drawable texture of the same file.
    const TString key = Slashed(name) + ":s:tex";
    if (auto cached = Cached(key)) return cached;
    return LoadNew(key, kTexSimple | kTexAlphaFromImage, 0, name, TString());
}

std::shared_ptr<TTexture> TTexture::GetWithAlpha(TString colour, TString alpha, bool mipmap) {
    // The names are joined as given, without turning backslashes into slashes.
    TString key = colour + ":" + alpha;
    if (mipmap) key += ":m";
    key += ":tex";
    if (auto cached = Cached(key)) return cached;
    return LoadNew(key, uint8_t(kTexAlpha | (mipmap ? kTexMipmaps : 0)), uint8_t(mipmap ? 0 : kTexMipmaps), colour,
                   alpha);
}

std::shared_ptr<TTexture> TTexture::CreateRenderTarget(int width, int height, bool alpha) {
    if (width <= 0 || height <= 0) return nullptr;
    // The empty key registers the target under its own address-based key.
    std::shared_ptr<TTexture> texture = Create(TString());
    TTextureData* data = texture->GetData();
    // No file: the surface is made again from the size after a device loss.
    data->mFlags = uint8_t(kTexRenderTarget | kTexGenerated | (alpha ? kTexAlpha : 0));
    if (!data->CreateSurface(uint32_t(width), uint32_t(height), true)) return nullptr;
    return texture;
}

std::shared_ptr<TTexture> TTexture::Create(TString key) {
    auto texture = std::make_shared<TTexture>(NewTextureData());
    if (TAssetManager* assets = TAssetManager::Get())
        assets->Register(key.Length() ? key : texture->UnnamedKey(), texture);
    return texture;
}

std::shared_ptr<TTexture> TTexture::Create(uint32_t width, uint32_t height, bool renderTarget) {
    TTextureData* data = NewTextureData();
    // This texture is never registered with the asset manager and gets no alpha flag.
    data->mFlags = kTexGenerated | (renderTarget ? kTexRenderTarget : 0);
    auto texture = std::make_shared<TTexture>(data);
    // The texture already owns the data at this point, so when the surface fails, dropping the
    // local pointer frees both.
    if (!data->CreateSurface(width, height, true)) return nullptr;
    return texture;
}

TTexture::TTexture(TTextureData* data) : mData(data) {}

TTexture::~TTexture() {
    // Only textures without a recorded colour file are removed by their unnamed key; Load records
    // the file name of a loaded texture.
    if (mData && mData->mColourFile.Length() == 0)
        if (TAssetManager* assets = TAssetManager::Get()) assets->Remove(UnnamedKey());
}

// The object's address in hex keeps the keys of live unnamed textures distinct.
TString TTexture::UnnamedKey() const { return TString::Format("%zx:tex:r", reinterpret_cast<size_t>(this)); }

int TTexture::GetWidth() const { return mData ? int(mData->mImageWidth) : 0; }
int TTexture::GetHeight() const { return mData ? int(mData->mImageHeight) : 0; }
bool TTexture::IsSimple() const { return mData && (mData->mFlags & kTexSimple); }
bool TTexture::HasAlpha() const { return mData && (mData->mFlags & kTexAlpha); }

// A 100-pixel image with a 14-pixel border gives (100 + 28 + 1) & ~1 = 128; a 99-pixel image with
// no border gives 100.
void TTexture::GetAllocatedSize(uint32_t* width, uint32_t* height) const {
    *width = (mData->mImageWidth + 2 * mData->mBorderX + 1) & ~1u;
    *height = (mData->mImageHeight + 2 * mData->mBorderY + 1) & ~1u;
}

bool TTexture::Lock(uint32_t** pixels, uint32_t* pitch) { return mData && mData->Lock(pixels, pitch); }
void TTexture::Unlock() {
    if (mData) mData->Unlock();
}
void TTexture::Release() {
    if (mData) mData->ReleaseSurface();
}
void TTexture::Restore() {
    if (mData) mData->Restore();
}

void TTexture::Draw(const TDrawSpec& spec) {
    TRenderer* renderer = TRenderer::Peek();
    // Nothing is drawn outside 2-D mode or for plain surfaces.
    if (!mData || !renderer || !renderer->IsIn2d() || (mData->mFlags & kTexSimple)) return;
    const TRect r = (spec.flags & kDrawSourceRect) ? spec.sourceRect : TRect(0, 0, GetWidth(), GetHeight());
    const float w = float(r.right - r.left), h = float(r.bottom - r.top);
    // The default offset is minus half the width and height, which centres the quad on the
    // transform's origin; for a rect 64 wide it is -32.
    const TVec2 o = (spec.flags & kDrawUseOrigin)
                        ? -spec.origin
                        : TVec2(float(r.left - r.right) * 0.5f, float(r.top - r.bottom) * 0.5f);
    // Corners go top-left, top-right, bottom-right, bottom-left, which is the order DrawMaskedQuad
    // expects.
    TVec2 corners[4] = {o, o + TVec2(w, 0), o + TVec2(w, h), o + TVec2(0, h)};
    // Flipping swaps corner positions, not texture coordinates, so the image appears mirrored.
    if (spec.flags & kDrawFlipY) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.flags & kDrawFlipX) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    // A surface size of 0 is treated as 1 to avoid a division by zero.
    const float sw = float(mData->mSurfaceWidth ? mData->mSurfaceWidth : 1);
    const float sh = float(mData->mSurfaceHeight ? mData->mSurfaceHeight : 1);
    // Texture coordinates are fractions of the surface: pixels 0 to 100 of a 128-wide surface map
    // to u from 0 to 0.78125.
    const TVec2 topLeft(float(r.left) / sw, float(r.top) / sh), bottomRight(float(r.right) / sw, float(r.bottom) / sh);
    TVertex vertices[4];
    BuildQuadVertices(TVec2(0, 0), vertices, corners, topLeft, bottomRight, spec.transform, spec.alpha, spec.colour.x,
                      spec.colour.y, spec.colour.z);

    if (IsEnabled(Setting("softwaretextureculling"))) {
        TRect clip = renderer->GetClipRect();
        // A clip rectangle whose right is not beyond its left means no clipping.
        if (clip.right > clip.left) {
            const TRect viewport = renderer->GetViewport();
            clip = TRect(clip.left - viewport.left, clip.top - viewport.top, clip.right - viewport.left,
                         clip.bottom - viewport.top);
            float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
            for (const TVertex& v : vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
            // The clip is first shifted by minus the viewport's top-left. The quad is skipped only
            // when its vertex bounding box lies wholly outside that clip.
            if (float(clip.right) < minX || float(clip.left) > maxX || float(clip.bottom) < minY ||
                float(clip.top) > maxY)
                return;
        }
    }
    renderer->SetTexture(std::static_pointer_cast<TTexture>(shared_from_this()));
    // A blend mode of -1 keeps the renderer's current mode.
    if (spec.blendMode != -1) renderer->SetBlendMode(spec.blendMode);
    // With a soft mask active, the masked grid replaces the single quad.
    if (const TSoftMask* mask = renderer->GetSoftMask()) {
        DrawMaskedQuad(renderer, vertices, *mask);
        return;
    }
    renderer->DrawVertices(6, TVertexArray::Create(vertices, 4));
}

void TTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) {
    TRenderer* renderer = TRenderer::Peek();
    if (!mData || !renderer || !renderer->IsIn2d()) return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.transform.Rotate(rotation);
    Draw(spec);
}

void TTexture::Blit(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) {
    if (!mData) return;
    if (TRenderer* renderer = TRenderer::Peek(); renderer && renderer->IsDrawing()) return;
    TRect r = source ? *source : TRect(0, 0, int32_t(mData->mImageWidth), int32_t(mData->mImageHeight));
    // A source of (-5, 0, 300, 50) on a 256 x 64 image is clamped to (0, 0, 256, 50).
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, int32_t(mData->mImageWidth));
    r.bottom = std::min(r.bottom, int32_t(mData->mImageHeight));
    mData->BlitTo(x, y, &r, std::move(target));
}

namespace {

// Asset maps load image names as textures and descriptions as animations.
TString TextureMapKey(TString name, TString flags) { return Slashed(name + flags) + ":tex"; }
TString AnimationMapKey(TString name, TString flags) { return TAnimatedTexture::MakeCacheKey(name + flags, "", ""); }
// Loads through GetWithFlags with no flags, so the image decides its alpha and no mipmaps are
// made.
std::shared_ptr<TAsset> LoadTextureAsset(TString loadName, TString) { return TTexture::GetWithFlags(loadName, 0); }
std::shared_ptr<TAsset> LoadAnimationAsset(TString loadName, TString) {
    return TAnimatedTexture::Get(loadName, "", "");
}

// Runs during static initialisation; the stored value itself is never read.
const bool gImageAssetLoaders = [] {
    for (const char* extension : {"jpg", "png", "jp2"})
        TAssetMap::RegisterLoader(extension, TAssetMap::Loader{TTexture::ClassId(), TextureMapKey, LoadTextureAsset});
    for (const char* extension : {"xml", "anm"})
        TAssetMap::RegisterLoader(extension,
                                  TAssetMap::Loader{TAnimatedTexture::ClassId(), AnimationMapKey, LoadAnimationAsset});
    return true;
}();

}  // namespace
