#pragma once
// TModel: an indexed triangle mesh read from a ".mesh" file, held as an asset.
//
// The file ("TRIS" meshes), little-endian, no padding:
//   0      4       magic "TRIS"
//   4      2       vertex count V (unsigned)
//   6      2       triangle count T (unsigned)
//   8      16 * V  vertices: eight signed 16-bit values each, value / 1000.0
//   8+16V  6 * T   indices: three unsigned 16-bit vertex indices per triangle
// Anything after the indices is not read.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

// One vertex: eight floats in file order.
struct TMeshVertex {
    TVec3 mPosition;
    TVec3 mNormal;
    TVec2 mTexCoord;
};

struct TMeshData {
    std::vector<TMeshVertex> mVertices;
    std::vector<uint16_t> mIndices;  // three per triangle
    TString mFileName;               // set when a load succeeds

    uint32_t GetVertexCount() const { return uint32_t(mVertices.size()); }
    uint32_t GetIndexCount() const { return uint32_t(mIndices.size()); }
};

class TModel : public TAsset {
public:
    static TClassId ClassId();

    TModel();
    ~TModel() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Reads the mesh file again (the mesh is rebuilt from disk after a
    // display restore).
    void Restore() override;

    // The live model cached under the name, or a newly loaded one registered
    // under it; empty when the file cannot be loaded.
    static std::shared_ptr<TModel> Get(TString name);

    // Loads the mesh file. A name without ".mesh" or with another magic fails
    // quietly; an unreadable file or one whose counts or indices do not match
    // its contents fails with a log line and leaves no mesh data.
    bool Init(const char* name);

    // The mesh record; null before the first load began.
    const TMeshData* GetMesh() const { return mMesh.get(); }

private:
    std::unique_ptr<TMeshData> mMesh;
};
