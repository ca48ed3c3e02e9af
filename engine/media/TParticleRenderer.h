#pragma once
// Particle renderers. TParticleRenderer is what a particle system talks to:
// it names the members a particle needs (as Lua text run in the system's
// state), their starting values, and draws the live particles.
// T2dParticleRenderer, the one renderer of the engine, draws every live
// particle as a textured quad turned along its up vector, optionally with a
// frame of an animated texture, from one vertex buffer that all 2-D particle
// renderers share. Main thread only.
#include <cstdint>
#include <list>
#include <memory>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/media/TVertexArray.h"

class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;
    // Draws the live records (newest first) at the effect's position.
    virtual void Draw(const TVec3& position, float alphaFactor, const std::list<float*>& live, int capacity) = 0;
    virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
    virtual void SetOption(TString name, const TVec4& value) = 0;
    // The floats a new particle's record starts with.
    virtual const float* GetDefaults() = 0;
    virtual int GetDefaultCount() = 0;
    // Lua text that allocates the renderer's members.
    virtual TString GetInitString() = 0;
};

class T2dParticleRenderer : public TParticleRenderer {
public:
    // Record layout: 0-1 position, 2-3 up, 4 scale, 5-8 colour, 9 frame.
    static constexpr int kDefaultCount = 10;
    // Quads one indexed draw can address with 16-bit indices.
    static constexpr int kQuadsPerIndexedBatch = 65536 / 4;

    T2dParticleRenderer();
    ~T2dParticleRenderer() override;
    T2dParticleRenderer(const T2dParticleRenderer&) = delete;
    T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

    void Draw(const TVec3& position, float alphaFactor, const std::list<float*>& live, int capacity) override;
    void SetTexture(std::shared_ptr<TTexture> texture) override;
    // "blendmode": the blend mode from the value's first number.
    void SetOption(TString name, const TVec4& value) override;
    const float* GetDefaults() override { return mDefaults; }
    int GetDefaultCount() override { return kDefaultCount; }
    TString GetInitString() override;

    int GetBlendMode() const { return mBlendMode; }
    TVec2 GetFrameSize() const { return mFrameSize; }
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    bool UsesTwoTriangles() const { return mBrokenIndexedVertices; }

    // Writes one particle's quad (4 vertices, or 6 in two-triangle mode).
    // With a texture rectangle (left, top, right, bottom in 0..1) the
    // corners take its edges, else the fixed 0 and 1.
    void FillQuad(TVertex* out, const float* record, const TVec3& origin, const float* textureRect,
                  float alphaFactor) const;

    // The shared buffers, for tests: vertices and their capacity, indices.
    static const TVertex* GetSharedVertices();
    static int GetSharedVertexCapacity();
    static const uint16_t* GetSharedIndices();

private:
    void EnsureBuffers(int capacity);

    int mBlendMode = 0;
    TVec2 mFrameSize{1.0f, 1.0f};
    float mDefaults[kDefaultCount] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    std::shared_ptr<TTexture> mTexture;
    bool mBrokenIndexedVertices = false;
};
