/*
 * Loads a little-endian triangle mesh into a TModel and shares loaded models through the asset
 * manager. Get looks a name up in the manager and otherwise calls Init. Init checks the magic and
 * the two counts, reads the vertex and index blocks whole, then decodes them. Restore runs Init
 * again on the file name that a successful load stored.
 */
#include "engine/foundation/TMesh.h"

#include <cstring>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"

namespace {

const int kHeaderSize = 8;
const int kVertexSize = 16;
const int kTriangleSize = 6;

// Decodes a signed 16-bit fixed-point value: raw 1500 gives 1.5 and raw -1500 gives -1.5.
float ReadFixed(const uint8_t* p) { return float(int16_t(ReadLE16(p)) / 1000.0); }

// Reads exactly count bytes; false when the file holds fewer.
bool ReadExactly(TFile* file, std::vector<uint8_t>& out, int count) {
    out.assign(size_t(count), 0);
    // A zero count skips the read, so an empty block (no vertices or no triangles) still succeeds.
    return count == 0 || FileRead(file, out.data(), count) == count;
}

}  // namespace

TClassId TModel::ClassId() { return reinterpret_cast<TClassId>(&TModel::ClassId); }

TModel::TModel() = default;

TModel::~TModel() = default;

const char* TModel::GetClassName() const { return "TModel"; }

bool TModel::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

void TModel::Restore() {
    if (!mMesh) return;
    // The name is copied first because Init resets mMesh, which destroys the record that holds
    // mFileName.
    TString name = mMesh->mFileName;
    Init(name.CStr());
}

std::shared_ptr<TModel> TModel::Get(TString name) {
    TAssetManager* manager = TAssetManager::Get();
    if (manager) {
        if (std::shared_ptr<TModel> model = AssetCast<TModel>(manager->Find(name))) return model;
    }
    auto model = std::make_shared<TModel>();
    // A model that fails to load is not registered, and without a manager a loaded model is
    // returned uncached.
    if (!model->Init(name.CStr())) return nullptr;
    if (manager) manager->Register(name, model);
    return model;
}

bool TModel::Init(const char* name) {
    mMesh.reset();
    if (name == nullptr || std::strstr(name, ".mesh") == nullptr) return false;

    TFile* file = FileOpen(name, kFileReadBinary);
    if (file == nullptr) {
        Log("TModel::Init: Failed to load %s", name);
        return false;
    }
    // The record is made before the magic check, so a file with another magic leaves an empty
    // record rather than a null one.
    mMesh = std::make_unique<TMeshData>();

    std::vector<uint8_t> header;
    if (!ReadExactly(file, header, 4) || std::memcmp(header.data(), "TRIS", 4) != 0) {
        FileClose(file);
        return false;
    }

    std::vector<uint8_t> counts, vertexBytes, indexBytes;
    const char* fault = nullptr;
    if (!ReadExactly(file, counts, kHeaderSize - 4)) {
        fault = "no counts";
    } else {
        uint32_t vertexCount = ReadLE16(&counts[0]);
        uint32_t triangleCount = ReadLE16(&counts[2]);
        // Both counts are at most 65535, so the byte sizes fit an int: 2 vertices and 1 triangle
        // need 32 and 6 bytes, 46 bytes in all with the header.
        if (!ReadExactly(file, vertexBytes, int(vertexCount) * kVertexSize)) {
            fault = "fewer vertices than its count";
        } else if (!ReadExactly(file, indexBytes, int(triangleCount) * kTriangleSize)) {
            fault = "fewer triangles than its count";
        } else {
            TMeshData& mesh = *mMesh;
            mesh.mVertices.resize(vertexCount);
            for (uint32_t v = 0; v < vertexCount; ++v) {
                const uint8_t* p = &vertexBytes[size_t(v) * kVertexSize];
                float f[8];
                for (int k = 0; k < 8; ++k) f[k] = ReadFixed(p + 2 * k);
                mesh.mVertices[v] = TMeshVertex{TVec3(f[0], f[1], f[2]), TVec3(f[3], f[4], f[5]), TVec2(f[6], f[7])};
            }
            mesh.mIndices.resize(size_t(triangleCount) * 3);
            for (size_t i = 0; i < mesh.mIndices.size(); ++i) {
                mesh.mIndices[i] = ReadLE16(&indexBytes[i * 2]);
                // Reading continues past a bad index, and any index at or past the vertex count
                // refuses the whole file.
                if (mesh.mIndices[i] >= vertexCount) fault = "a vertex index past its vertex count";
            }
        }
    }
    FileClose(file);

    if (fault != nullptr) {
        Log("TModel::Init: Refused mesh file %s: %s", name, fault);
        // The record is kept but emptied and mFileName stays unset, so GetMesh still returns a
        // mesh with no data.
        mMesh->mVertices.clear();
        mMesh->mIndices.clear();
        return false;
    }
    mMesh->mFileName = name;
    return true;
}
