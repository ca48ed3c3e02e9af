/*
 * Implements the vertex handle's record moves and the quad filler. The filler turns colour floats
 * into bytes and writes four transformed, textured vertices.
 */
#include "engine/media/TVertexArray.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/TPlatformUtils.h"

TVertexArray::TVertexArray(int kind, const void* vertices, int count) : mRecord{kind, vertices, count} {}

TVertexArray& TVertexArray::operator=(TVertexArray&& other) noexcept {
    // Without the self check, the source's Release would also empty this handle.
    if (this != &other) {
        mRecord = other.mRecord;
        other.Release();
    }
    return *this;
}

TVertexArray TVertexArray::Create(const void* vertices, int count) { return TVertexArray(2, vertices, count); }

TVertexArray TVertexArray::CreateKind3(const void* vertices, int count) { return TVertexArray(3, vertices, count); }

void TVertexArray::SetCount(int count) {
    // An empty handle keeps count 0, so its kind, vertices and count stay consistent.
    if (mRecord.kind != 0) mRecord.count = count;
}

void TVertexArray::Release() { mRecord = Record(); }

namespace {

// trunc(value x 255) as an integer; values the conversion cannot hold (and
// NaN) count as 0 rather than overflowing.
int64_t Scaled255(float value) {
    const double scaled = std::trunc(double(value) * 255.0);
    // The bound lies below 2^63, so the cast cannot overflow; NaN fails the comparison and also
    // gives 0.
    if (!(std::fabs(scaled) < 9.0e18)) return 0;
    return int64_t(scaled);
}

// The low 8 bits, wrapping like the byte store of a larger integer.
uint8_t LowByte(float value) { return uint8_t(uint64_t(Scaled255(value)) & 0xFF); }

// Example: 1.5 scales to 382, which clamps to 255 while LowByte keeps 126. -0.5 scales to -127,
// which clamps to 0 while LowByte keeps 129.
uint8_t ClampedByte(float value) {
    const int64_t v = Scaled255(value);
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

void BuildQuadVertices(const TVec2& offset, TVertex out[4], TVec2 corners[4], const TVec2& textureTopLeft,
                       const TVec2& textureBottomRight, const TMat3& transform, float alpha, float red, float green,
                       float blue) {
    std::memset(out, 0, 4 * sizeof(TVertex));
    const uint8_t a = ClampedByte(alpha);
    const uint32_t diffuse = TColor(LowByte(red), LowByte(green), LowByte(blue), a).Value();
    const uint32_t specular = TColor(0, 0, 0, 255).Value();
    const float us[4] = {textureTopLeft.x, textureBottomRight.x, textureBottomRight.x, textureTopLeft.x};
    const float vs[4] = {textureTopLeft.y, textureTopLeft.y, textureBottomRight.y, textureBottomRight.y};
    for (int i = 0; i < 4; ++i) {
        // The transformed corner is written back, so the caller gets the corners after the
        // transform but before the offset is added.
        corners[i] = TransformPoint(corners[i], transform);
        TVertex& v = out[i];
        v.x = corners[i].x + offset.x;
        v.y = corners[i].y + offset.y;
        v.z = 0.1f;
        v.rhw = 0.5f;
        v.diffuse = diffuse;
        v.specular = specular;
        v.u = us[i];
        v.v = vs[i];
    }
}
