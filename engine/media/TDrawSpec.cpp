/*
 * Builds draw specs: the constructor scales the transform and puts the position in its row 2, and
 * Combine nests a child spec under its parent.
 */
#include "engine/media/TDrawSpec.h"

TDrawSpec::TDrawSpec(const TVec2& position, float a, float scale, uint32_t f)
    : origin(0, 0), colour(1, 1, 1, 1), alpha(a), flags(f) {
    if (scale != 1.0f) transform.Scale(scale);
    transform.m[2] = TVec3(position.x, position.y, 1);
}

TDrawSpec TDrawSpec::Combine(const TDrawSpec& own, const TDrawSpec& parent) {
    TDrawSpec s = own;
    s.transform = TMat3::Multiply(own.transform, parent.transform);
    s.alpha = own.alpha * parent.alpha;
    // A child with kDrawFlipX under a parent with kDrawFlipX gives 1 ^ 1 = 0, so it draws
    // unflipped.
    s.flags = own.flags ^ (parent.flags & (kDrawFlipX | kDrawFlipY));
    if (own.blendMode == -1) s.blendMode = parent.blendMode;
    return s;
}
