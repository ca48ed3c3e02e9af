#pragma once
// TDrawSpec: the draw parameters a sprite tree hands down and a texture's
// draw consumes: a 2-D transform (row vectors, translation in row 2), an
// origin, a colour multiplier, an opacity, a source rectangle, flags and a
// blend mode.
#include <cstdint>

#include "engine/foundation/TMat.h"
#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

enum : uint32_t {
    kDrawFlipX = 1,       // mirror left-right
    kDrawFlipY = 2,       // mirror top-bottom
    kDrawSourceRect = 4,  // draw only sourceRect
    kDrawUseOrigin = 8,   // place origin at the transform origin; otherwise the image is centred on it
};

struct TDrawSpec {
    // Identity scaled by scale (when not 1), translated to position.
    TDrawSpec(const TVec2& position = TVec2(), float alpha = 1.0f, float scale = 1.0f, uint32_t flags = 0);

    // A copy of own placed under parent: the transforms multiply (own first),
    // the opacities multiply, mirroring toggles down the tree, and a blend
    // mode of -1 takes the parent's. Everything else is own's.
    static TDrawSpec Combine(const TDrawSpec& own, const TDrawSpec& parent);

    TMat3 transform;
    TVec2 origin;
    TVec4 colour;
    float alpha;
    TRect sourceRect;
    uint32_t flags;
    int32_t blendMode = -1;  // -1 leaves the renderer's blend mode as it is
};
