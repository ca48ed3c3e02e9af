/*
 * Draws a particle system's live records as screen-space quads, each a scaled, rotated and
 * coloured copy of the texture or of one animated frame. All T2dParticleRenderer instances write
 * into one process-wide vertex buffer and, in indexed mode, one index buffer; a count of live
 * instances frees both when the last one goes. Draw grows the buffers through EnsureBuffers, fills
 * one quad per record with FillQuad, then submits them in batches. FillQuad reads mFrameSize,
 * which SetTexture sets and Draw swaps briefly for each aligned animation frame.
 */
#include "engine/media/TParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"

namespace {

// A corner offset from the quad's centre in units of the frame size, with the texture coordinate
// that corner takes when no frame rectangle is given.
struct TCorner {
    float x, y, u, v;
};

// One quad as four indexed corners, or as two triangles of six.
constexpr TCorner kIndexedCorners[4] = {
    {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
// The six corners repeat corners 0, 1, 2 and 1, 3, 2 of the indexed list, the same two triangles
// the index buffer builds in EnsureBuffers.
constexpr TCorner kTriangleCorners[6] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1},
                                         {0.5f, -0.5f, 1, 0},  {0.5f, 0.5f, 1, 1},  {-0.5f, 0.5f, 0, 1}};

// The buffers every 2-D particle renderer draws from.
struct TSharedBuffers {
    std::vector<TVertex> vertices;
    std::vector<uint16_t> indices;
    // Count of live renderers; the destructor that brings it to zero frees both buffers.
    int renderers = 0;
};

// A function-local static, built on first use, so the buffers exist before any renderer's
// constructor touches them.
TSharedBuffers& Shared() {
    static TSharedBuffers buffers;
    return buffers;
}

// A colour component as the byte conversion expects it: 0 to 1 (NaN 0).
float Unit(float f) { return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; }

}  // namespace

T2dParticleRenderer::T2dParticleRenderer() {
    ++Shared().renderers;
    // Read once per renderer: true selects six unindexed vertices per quad instead of four indexed
    // ones, which changes the buffer layout, FillQuad and the draw path.
    mBrokenIndexedVertices = IsEnabled(Setting("brokenindexedverts"));
}

T2dParticleRenderer::~T2dParticleRenderer() {
    TSharedBuffers& shared = Shared();
    if (--shared.renderers == 0) {
        // Swapping with an empty vector releases the storage, which clear() would keep.
        std::vector<TVertex>().swap(shared.vertices);
        std::vector<uint16_t>().swap(shared.indices);
    }
}

TString T2dParticleRenderer::GetInitString() {
    // Sizes 2+2+1+4+1 add up to the 10 floats per record of kDefaultCount.
    return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
           "pFrame = Allocate(1);\n";
}

void T2dParticleRenderer::SetOption(TString name, const TVec4& value) {
    if (name == "blendmode") {
        const float mode = value.x;
        // The range test keeps the float-to-int conversion defined; NaN fails both comparisons and
        // gives mode 0, as does anything beyond a million. Other option names are ignored.
        mBlendMode = mode > -1.0e6f && mode < 1.0e6f ? int(mode) : 0;
    }
}

void T2dParticleRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
    mTexture = std::move(texture);
    // A null texture keeps the previous frame size; otherwise one scale unit is one texture pixel.
    if (mTexture) mFrameSize = TVec2(float(mTexture->GetWidth()), float(mTexture->GetHeight()));
}

const TVertex* T2dParticleRenderer::GetSharedVertices() { return Shared().vertices.data(); }

int T2dParticleRenderer::GetSharedVertexCapacity() { return int(Shared().vertices.size()); }

const uint16_t* T2dParticleRenderer::GetSharedIndices() {
    // Null in two-triangle mode, where EnsureBuffers leaves the index vector empty.
    return Shared().indices.empty() ? nullptr : Shared().indices.data();
}

void T2dParticleRenderer::EnsureBuffers(int capacity) {
    TSharedBuffers& shared = Shared();
    const int perQuad = mBrokenIndexedVertices ? 6 : 4;
    // Nothing is rebuilt while the buffer already holds capacity quads: capacity 100 in indexed
    // mode needs 400 vertices.
    if (int64_t(shared.vertices.size()) >= int64_t(perQuad) * capacity) return;

    // Twice what is needed, so that a growing effect does not reallocate on
    // every new maximum.
    const size_t quads = size_t(capacity) * 2;
    // assign discards all earlier contents; capacity 100 gives 200 quads, so 800 indexed or 1200
    // two-triangle vertices. rhw and specular are written only here; u and v are defaults FillQuad
    // overwrites.
    shared.vertices.assign(quads * size_t(perQuad), TVertex{});
    const TCorner* corners = mBrokenIndexedVertices ? kTriangleCorners : kIndexedCorners;
    for (size_t i = 0; i < shared.vertices.size(); ++i) {
        TVertex& v = shared.vertices[i];
        v.rhw = 0.5f;
        v.specular = 0xFFFFFFFFu;
        v.u = corners[i % size_t(perQuad)].u;
        v.v = corners[i % size_t(perQuad)].v;
    }
    // 16-bit indices reach 65536 vertices: larger systems draw in batches
    // that all use the indices of the first batch.
    std::vector<uint16_t>().swap(shared.indices);
    if (!mBrokenIndexedVertices) {
        // Capped at 16384 quads, so the highest index, 16383*4+3 = 65535, still fits uint16_t.
        const size_t indexedQuads = std::min(quads, size_t(kQuadsPerIndexedBatch));
        shared.indices.resize(indexedQuads * 6);
        for (size_t k = 0; k < indexedQuads; ++k) {
            // Triangles 0,1,2 and 1,3,2 of each quad have the same winding.
            const uint16_t b = uint16_t(k * 4);
            uint16_t* q = &shared.indices[k * 6];
            q[0] = b;
            q[1] = uint16_t(b + 1);
            q[2] = uint16_t(b + 2);
            q[3] = uint16_t(b + 1);
            q[4] = uint16_t(b + 3);
            q[5] = uint16_t(b + 2);
        }
    }
}

void T2dParticleRenderer::FillQuad(TVertex* out, const float* record, const TVec3& origin, const float* textureRect,
                                   float alphaFactor) const {
    const float scale = record[4];
    const float sx = mFrameSize.x * scale, sy = mFrameSize.y * scale;
    const float px = record[0] + origin.x, py = record[1] + origin.y;
    const float ux = record[2], uy = record[3];

    TColor diffuse(TVec4(Unit(record[5]), Unit(record[6]), Unit(record[7]), Unit(record[8])));
    // The alpha byte is scaled by the clamped fade factor and truncated: 255 at factor 0.5 gives
    // 127.
    diffuse.SetAlpha(uint8_t(int(float(diffuse.GetAlpha()) * Unit(alphaFactor))));

    const int count = mBrokenIndexedVertices ? 6 : 4;
    const TCorner* corners = mBrokenIndexedVertices ? kTriangleCorners : kIndexedCorners;
    for (int i = 0; i < count; ++i) {
        const TCorner& c = corners[i];
        TVertex& v = out[i];
        // The corner is scaled by the frame size and turned by the up vector (ux, uy). With the
        // default up (0, -1) the quad is unrotated: corner (-0.5, -0.5) of a 32x32 frame at scale
        // 1 lands at (px - 16, py - 16).
        v.x = px - c.x * sx * uy - c.y * sy * ux;
        v.y = py + c.x * sx * ux - c.y * sy * uy;
        v.z = origin.z;
        v.diffuse = diffuse.Value();
        if (textureRect) {
            v.u = c.u == 0 ? textureRect[0] : textureRect[2];
            v.v = c.v == 0 ? textureRect[1] : textureRect[3];
        } else {
            // Written every time: another renderer may have left a frame's
            // rectangle in the shared buffer.
            v.u = c.u;
            v.v = c.v;
        }
    }
}

void T2dParticleRenderer::Draw(const TVec3& position, float alphaFactor, const std::list<float*>& live, int capacity) {
    if (capacity <= 0) return;
    TRenderer* renderer = TRenderer::Peek();
    if (!renderer) return;
    EnsureBuffers(capacity);
    renderer->SetTexture(mTexture);
    renderer->SetBlendMode(mBlendMode);

    // Every position is shifted by half a unit on x and y before the corner offsets are added.
    const TVec3 origin(position.x - 0.5f, position.y - 0.5f, position.z);
    const int perQuad = mBrokenIndexedVertices ? 6 : 4;
    TVertex* vertices = Shared().vertices.data();
    // Records beyond the buffer's quad count are skipped; the buffer is never grown while drawing.
    const int maxQuads = int(Shared().vertices.size()) / perQuad;

    TAnimatedTexture* animation = mTexture && mTexture->IsKindOf(TAnimatedTexture::ClassId())
                                      ? static_cast<TAnimatedTexture*>(mTexture.get())
                                      : nullptr;
    const bool aligned = animation && IsEnabled(Setting("animatedparticles"));
    float width = 1.0f, height = 1.0f;
    TRect r0;
    TVec2 a0;
    if (animation) {
        uint32_t w = 0, h = 0;
        animation->GetAllocatedSize(&w, &h);
        // A zero allocated size is taken as 1 so the rectangle division below never divides by
        // zero.
        width = w ? float(w) : 1.0f;
        height = h ? float(h) : 1.0f;
        r0 = animation->GetFrameRect(0);
        a0 = animation->GetRegistrationPoint(0);
    }

    int quads = 0;
    for (const float* record : live) {
        if (quads >= maxQuads) break;
        TVertex* out = vertices + size_t(quads) * size_t(perQuad);
        if (!animation) {
            FillQuad(out, record, origin, nullptr, alphaFactor);
        } else {
            const float f = record[9];
            // Frame values outside plus or minus a million, or NaN, become -1 instead of an
            // undefined conversion.
            const int frame = f > -1.0e6f && f < 1.0e6f ? int(f) : -1;
            const TRect r = animation->GetFrameRect(frame);
            const float rect[4] = {float(r.left) / width, float(r.top) / height, float(r.right) / width,
                                   float(r.bottom) / height};
            if (!aligned) {
                FillQuad(out, record, origin, rect, alphaFactor);
            } else {
                // Frames of other sizes and registration points stay aligned
                // on frame 0.
                const TVec2 a = animation->GetRegistrationPoint(frame);
                const float s = record[4];
                // Half the size difference from frame 0, times the scale, is added to the
                // registration-point shift: a 40-pixel-wide frame against a 32-pixel frame 0 at
                // scale 2 moves 4*2 = 8 units right.
                const int dw = ((r.right - r.left) - (r0.right - r0.left)) / 2;
                const int dh = ((r.bottom - r.top) - (r0.bottom - r0.top)) / 2;
                const TVec3 at(origin.x + (a0.x - a.x) * s + float(dw) * s, origin.y + (a0.y - a.y) * s + float(dh) * s,
                               origin.z);
                const TVec2 kept = mFrameSize;
                // FillQuad takes its size from mFrameSize, so it is swapped to this frame's pixel
                // size and restored right after.
                mFrameSize = TVec2(float(r.right - r.left), float(r.bottom - r.top));
                FillQuad(out, record, at, rect, alphaFactor);
                mFrameSize = kept;
            }
        }
        ++quads;
    }

    if (!mBrokenIndexedVertices) {
        // Each batch starts its vertex array at its own first quad, so the batch-local indices of
        // the first batch serve every batch: 20000 quads draw as 16384 then 3616.
        for (int first = 0; first < quads; first += kQuadsPerIndexedBatch) {
            const int n = std::min(quads - first, kQuadsPerIndexedBatch);
            TVertexArray array = TVertexArray::Create(vertices + size_t(first) * 4, n * 4);
            renderer->DrawIndexedVertices(4, array, Shared().indices.data(), n * 6);
            array.Release();
        }
    } else if (quads > 0) {
        // Unindexed vertices have no 16-bit limit, so all quads go in one call.
        TVertexArray array = TVertexArray::Create(vertices, quads * 6);
        renderer->DrawVertices(4, array);
        array.Release();
    }
    // Blend mode returns to 0 so later draws do not inherit this effect's mode.
    renderer->SetBlendMode(0);
}
