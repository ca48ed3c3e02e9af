/*
 * Tests how .mesh files load into TModel. A file holds a 4-byte magic, then 16-bit little-endian
 * counts of vertices and triangles, then eight 16-bit values per vertex and three indices per
 * triangle. MeshFile builds such bytes. The fixture points the data folders and the log at a fresh
 * user folder, so files written there are reached by "user:" names and refusals show up in the
 * log. The tests cover decoded values, bad files, missing and non-mesh names, and how TModel::Get
 * and the asset manager share and reload models.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TMesh.h"
#include "tests/harness/TestHarness.h"

namespace {

void Put16(std::string& out, int v) {
    // Low byte first; a negative value is written in two's complement, so -1000 becomes 0x18,
    // 0xFC.
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// A mesh file from vertex values (eight per vertex) and indices.
std::string MeshFile(const std::vector<int>& values, const std::vector<int>& indices, const char* magic = "TRIS") {
    std::string out(magic, 4);
    // The counts are of vertices and triangles, so the division drops any part of a vertex or
    // triangle left over.
    Put16(out, int(values.size() / 8));
    Put16(out, int(indices.size() / 3));
    for (int v : values) Put16(out, v);
    for (int i : indices) Put16(out, i);
    return out;
}

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        mUser = testharness::TestDir() + "/user";
        SetDataFolders(mUser.c_str(), (testharness::TestDir() + "/common").c_str(), testharness::TestDir().c_str());
        InitLog(mUser.c_str());
    }
    void TearDown() override {
        // Sets the log back to none and drops the file aliases, so the next test starts from
        // nothing.
        InitLog(nullptr);
        ClearFileAliases();
    }
    void Write(const std::string& name, const std::string& bytes) { testharness::WriteFile(mUser + "/" + name, bytes); }
    std::string LogText() { return testharness::ReadFile(mUser + "/logfile.txt"); }

    std::string mUser;
    TAssetManager mManager;
};

// Three vertices of eight values each, read as position x, y, z, normal x, y, z and texture u, v.
// Each value is divided by 1000, so 32767 reads as 32.767 and -32768 as -32.768.
const std::vector<int> kTriangle = {
    1000, -1000, 32767, 0, 0, 1000, 500, -32768,  //
    0,    0,     0,     0, 0, 0,    0,   0,       //
    1,    2,     3,     4, 5, 6,    7,   8,
};

}  // namespace

TEST_F(MeshTest, ReadsVerticesAsFixedPointAndIndices) {
    // Bytes after the indices are ignored.
    Write("tri.mesh", MeshFile(kTriangle, {0, 1, 2, 2, 1, 0}) + "trailing");
    TModel model;
    ASSERT_TRUE(model.Init("user:tri.mesh"));
    const TMeshData* mesh = model.GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    ASSERT_EQ(mesh->GetIndexCount(), 6u);
    const TMeshVertex& v = mesh->mVertices[0];
    EXPECT_FLOAT_EQ(v.mPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(v.mPosition.y, -1.0f);
    EXPECT_FLOAT_EQ(v.mPosition.z, 32.767f);
    EXPECT_FLOAT_EQ(v.mNormal.z, 1.0f);
    EXPECT_FLOAT_EQ(v.mTexCoord.x, 0.5f);
    EXPECT_FLOAT_EQ(v.mTexCoord.y, -32.768f);
    // The third vertex's last value, 8, reads as 0.008.
    EXPECT_FLOAT_EQ(mesh->mVertices[2].mTexCoord.y, 0.008f);
    EXPECT_EQ(mesh->mIndices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 0}));
    EXPECT_STREQ(mesh->mFileName.CStr(), "user:tri.mesh");
}

TEST_F(MeshTest, AnEmptyMeshLoads) {
    Write("empty.mesh", MeshFile({}, {}));
    TModel model;
    ASSERT_TRUE(model.Init("user:empty.mesh"));
    EXPECT_EQ(model.GetMesh()->GetVertexCount(), 0u);
    EXPECT_EQ(model.GetMesh()->GetIndexCount(), 0u);
}

TEST_F(MeshTest, RefusesBadFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool logged;
    };
    std::string truncated = MeshFile(kTriangle, {0, 1, 2});
    // A wrong magic, or a file too short for the magic, is refused without a log line. A file that
    // ends inside the counts, the vertices or the indices, or that holds an index past the last
    // vertex, is refused with one. vertices.mesh keeps the 8-byte header and 16 of the 24 vertex
    // values.
    const Case cases[] = {
        {"magic.mesh", MeshFile(kTriangle, {0, 1, 2}, "TRIZ"), false},
        {"short.mesh", std::string("TR"), false},
        {"nocounts.mesh", std::string("TRIS\x01", 5), true},
        {"vertices.mesh", truncated.substr(0, 8 + 16 * 2), true},
        {"indices.mesh", truncated.substr(0, truncated.size() - 1), true},
        {"index.mesh", MeshFile(kTriangle, {0, 1, 3}), true},
    };
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        std::string before = LogText();
        TModel model;
        EXPECT_FALSE(model.Init(("user:" + std::string(c.name)).c_str())) << c.name;
        // A refused model may still have a mesh, but then the mesh must be empty.
        if (model.GetMesh()) {
            EXPECT_EQ(model.GetMesh()->GetVertexCount(), 0u) << c.name;
            EXPECT_EQ(model.GetMesh()->GetIndexCount(), 0u) << c.name;
        }
        // A longer log shows that the refusal was logged.
        EXPECT_EQ(LogText().size() > before.size(), c.logged) << c.name;
    }
}

TEST_F(MeshTest, MissingFilesAndOtherNames) {
    TModel model;
    EXPECT_FALSE(model.Init("user:absent.mesh"));
    EXPECT_NE(LogText().find("TModel::Init: Failed to load user:absent.mesh"), std::string::npos);
    Write("tri.txt", MeshFile(kTriangle, {0, 1, 2}));
    EXPECT_FALSE(model.Init("user:tri.txt"));  // not a mesh name: not even opened
    EXPECT_EQ(model.GetMesh(), nullptr);
}

TEST_F(MeshTest, GetSharesTheLiveModelAndRestoreRereadsTheFile) {
    Write("tri.mesh", MeshFile(kTriangle, {0, 1, 2}));
    // While a model is alive, a second Get of the same name returns the same pointer; a missing
    // file gives null.
    auto first = TModel::Get("user:tri.mesh");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TModel::Get("user:tri.mesh"), first);
    EXPECT_EQ(TModel::Get("user:nothing.mesh"), nullptr);

    Write("tri.mesh", MeshFile(kTriangle, {0, 1, 2, 2, 1, 0}));
    // ReleaseAll followed by RestoreAll reloads the live model from disk, so it now has the
    // rewritten file's six indices.
    mManager.ReleaseAll();
    mManager.RestoreAll();
    EXPECT_EQ(first->GetMesh()->GetIndexCount(), 6u);

    std::weak_ptr<TModel> watch = first;
    // Once the last shared pointer is gone the model is freed, so the manager keeps no strong
    // reference to it; a later Get loads it anew.
    first.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_NE(TModel::Get("user:tri.mesh"), nullptr);
}
