#pragma once
// The vertex batch handed to the renderer's draw calls, and the filler of a
// textured 2-D quad's four vertices.
#include <cstdint>

#include "engine/foundation/TMat.h"
#include "engine/foundation/TVec.h"

// The 32-byte lit vertex of all 2-D drawing (vertex kind 2): position, a
// fourth float that the engine always sets to 0.5, diffuse and specular
// colours packed 0xAARRGGBB, texture coordinates. Kinds 3 and the others
// have the same size (see TPlatformData's vertex formats).
struct TVertex {
    float x, y, z;
    float rhw;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(TVertex) == 32, "vertices are 32 bytes");

// A handle to {format kind, vertices (not owned), count}. Made for one draw
// call; the vertex data always stays the caller's. The record lives in the
// handle itself, so making one per draw allocates nothing.
class TVertexArray {
public:
    // Kind 2, the untransformed lit vertex of the 2-D path.
    static TVertexArray Create(const void* vertices, int count);
    // Kind 3, the pre-transformed vertex with a reciprocal w.
    static TVertexArray CreateKind3(const void* vertices, int count);

    TVertexArray() = default;
    // Moving hands the record over and leaves the source empty.
    TVertexArray(TVertexArray&& other) noexcept : mRecord(other.mRecord) { other.Release(); }
    TVertexArray& operator=(TVertexArray&& other) noexcept;
    TVertexArray(const TVertexArray&) = delete;
    TVertexArray& operator=(const TVertexArray&) = delete;

    void SetCount(int count);
    // Frees the record; the vertices stay where they are.
    void Release();

    // An empty handle answers kind 0, no vertices and count 0.
    int GetKind() const { return mRecord.kind; }
    const void* GetVertices() const { return mRecord.vertices; }
    int GetCount() const { return mRecord.count; }

private:
    struct Record {
        int kind = 0;  // 0: the handle is empty
        const void* vertices = nullptr;
        int count = 0;
    };
    TVertexArray(int kind, const void* vertices, int count);
    Record mRecord;
};

// Fills four kind-2 vertices of a quad: each corner is transformed in place
// and placed at corner + offset (z 0.1); the texture corners give (u, v) as
// top-left, top-right, bottom-right, bottom-left, ready for a triangle fan.
// Alpha is clamped to a byte; red, green and blue keep the low 8 bits of
// component x 255.
void BuildQuadVertices(const TVec2& offset, TVertex out[4], TVec2 corners[4], const TVec2& textureTopLeft,
                       const TVec2& textureBottomRight, const TMat3& transform, float alpha, float red, float green,
                       float blue);
