/*
 * Builds map meshes from the ground sample model and checks the slot table and the rebuild of
 * chunk buffers after a device loss. CutGround loads the sample through the model loader, sorts
 * each triangle into an n x n grid by its centre and gives every chunk its own vertex list and
 * 16-bit local indices. ExpectRestored reads the device buffers back and compares them with the
 * CPU copies. The fixture starts key curves, models and map meshes in that order and releases them
 * in the reverse order.
 */
#include "engine/model3d/map_mesh.h"

#include "engine/model3d/key_curve.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/model_loader.h"
#include "platform/gfx/resources.h"
#include "tools/xfile-maker/sample_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

class MapMeshTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        KeyCurveInitialize();
        ASSERT_TRUE(ModelInitialize());
        ASSERT_TRUE(MapMeshInitialize());
    }
    void TearDown() override
    {
        MapMeshReleaseAll();
        ModelFinalize();
        KeyCurveReleaseAll();
        Model3DDeviceTest::TearDown();
    }

    // The ground sample cut into n x n chunks by each triangle's centre over its two widest axes.
    static MapMesh* CutGround(int32_t n, bool longVertices)
    {
        const std::vector<uint8_t> bytes = xmaker::write_file(*xmaker::make_model("ground"), xmaker::Form::Binary);
        CModelLoader loader;
        if (!loader.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, 0, ModelGetManager()))
            return nullptr;
        CModel* model = nullptr;
        if (!loader.GetModel(&model))
            return nullptr;
        CBaseMesh* source = model->GetMeshArray()[0];
        const MeshVertex* vertices = source->GetVertices()->GetBuffer();
        const uint32_t vertexCount = source->GetVertices()->GetCount();
        const uint16_t* indices = source->GetIndices()->GetBuffer();
        const uint32_t indexCount = source->GetIndices()->GetCount();
        // The bounds start at plus or minus 1e30 so the first vertex sets both.
        float lo[3] = { 1e30f, 1e30f, 1e30f }, hi[3] = { -1e30f, -1e30f, -1e30f };
        for (uint32_t i = 0; i < vertexCount; ++i)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], vertices[i].position[a]);
                hi[a] = std::max(hi[a], vertices[i].position[a]);
            }
        int axes[3] = { 0, 1, 2 };
        // Sorts the axes by extent, widest first; axes[0] picks the column and axes[1] the row, so
        // the ground is cut across its two largest dimensions whichever plane it lies in.
        std::sort(axes, axes + 3, [&](int a, int b) { return hi[a] - lo[a] > hi[b] - lo[b]; });
        auto* mesh = new MapMesh;
        mesh->gridSize = n;
        mesh->longVertices = longVertices;
        mesh->vsMajor = 2;
        mesh->chunks.resize(static_cast<size_t>(n) * n);
        std::vector<std::map<uint16_t, uint16_t>> remap(mesh->chunks.size());
        for (uint32_t t = 0; t + 2 < indexCount; t += 3) {
            int cell[2];
            for (int k = 0; k < 2; ++k) {
                const int a = axes[k];
                float centre = 0;
                for (int c = 0; c < 3; ++c)
                    centre += vertices[indices[t + c]].position[a] / 3.0f;
                // Maps the centre into 0..n; the clamp pulls a centre equal to hi into the last
                // cell. With lo 0, hi 10 and n 4, a centre of 10 gives 4 and is clamped to 3.
                cell[k] = std::clamp(static_cast<int>((centre - lo[a]) / (hi[a] - lo[a]) * n), 0, n - 1);
            }
            // cell[1] is the row and cell[0] the column, matching the row-by-row order of
            // MapMesh::chunks.
            const size_t at = static_cast<size_t>(cell[1]) * n + cell[0];
            MapMeshChunk& chunk = mesh->chunks[at];
            for (int c = 0; c < 3; ++c) {
                const uint16_t global = indices[t + c];
                // remap turns a source index into the chunk's local index; try_emplace inserts
                // only the first time, so a vertex shared within one chunk is copied once, and a
                // vertex on a border is copied into each chunk that uses it.
                auto [it, fresh] = remap[at].try_emplace(global, static_cast<uint16_t>(chunk.vertices.size()));
                if (fresh) {
                    MapMeshVertex v;
                    std::memcpy(v.position, vertices[global].position, 12);
                    std::memcpy(v.normal, vertices[global].normal, 12);
                    // Tangent is +X and binormal is +Z, which gives the long-layout check at
                    // offset 24 known bytes.
                    v.tangent[0] = 1.0f;
                    v.binormal[2] = 1.0f;
                    v.colour = vertices[global].colour;
                    std::memcpy(v.uv, vertices[global].uv, 8);
                    chunk.vertices.push_back(v);
                }
                chunk.indices.push_back(it->second);
            }
        }
        // The chunks hold their own copies, so the model can be released here.
        model->Release();
        return mesh;
    }

    // Reads a buffer back through a lock; a null buffer or a failed lock returns zeros of the
    // requested size, which then fail the comparisons.
    template <class Buffer> static std::vector<std::byte> Contents(Buffer* buffer, size_t bytes)
    {
        std::vector<std::byte> out(bytes);
        void* locked = nullptr;
        if (buffer && plat::gfx::succeeded(buffer->lock(0, 0, &locked, 0)) && locked) {
            std::memcpy(out.data(), locked, bytes);
            buffer->unlock();
        }
        return out;
    }

    // Every non-empty chunk has its three device objects holding its CPU copy; empty ones none.
    static void ExpectRestored(const MapMesh& mesh)
    {
        // 60 and 36 are the strides of the long and short layouts.
        const size_t stride = mesh.longVertices ? 60 : 36;
        for (size_t i = 0; i < mesh.chunks.size(); ++i) {
            SCOPED_TRACE(i);
            const MapMeshChunk& chunk = mesh.chunks[i];
            if (chunk.vertices.empty()) {
                EXPECT_EQ(chunk.declaration, nullptr);
                EXPECT_EQ(chunk.vertexBuffer, nullptr);
                EXPECT_EQ(chunk.indexBuffer, nullptr);
                continue;
            }
            ASSERT_NE(chunk.declaration, nullptr);
            ASSERT_NE(chunk.vertexBuffer, nullptr);
            ASSERT_NE(chunk.indexBuffer, nullptr);
            const std::vector<std::byte> v = Contents(chunk.vertexBuffer, chunk.vertices.size() * stride);
            const MapMeshVertex& last = chunk.vertices.back();
            // Only the last vertex is compared; the 24 bytes from position cover position and
            // normal together, and colour and uv sit at 48 and 52 in the long layout or 24 and 28
            // in the short one.
            const std::byte* at = v.data() + (chunk.vertices.size() - 1) * stride;
            EXPECT_EQ(0, std::memcmp(at, last.position, 24));
            EXPECT_EQ(0, std::memcmp(at + (mesh.longVertices ? 48 : 24), &last.colour, 4));
            EXPECT_EQ(0, std::memcmp(at + (mesh.longVertices ? 52 : 28), last.uv, 8));
            if (mesh.longVertices) {
                // Tangent and binormal, 24 bytes at offset 24, exist only in the long layout.
                EXPECT_EQ(0, std::memcmp(at + 24, last.tangent, 24));
            }
            const std::vector<std::byte> x = Contents(chunk.indexBuffer, chunk.indices.size() * 2);
            EXPECT_EQ(0, std::memcmp(x.data(), chunk.indices.data(), x.size()));
        }
    }
};

TEST_F(MapMeshTest, SlotsOutsideTheTableOrEmptyAreRefused)
{
    // 0 and 255 are in range but empty, so both calls fail there just as for the slots outside the
    // table.
    for (int32_t slot : { -1, 256, 1000, -7, 0, 255 }) {
        EXPECT_FALSE(MapMeshRelease(slot)) << slot;
        EXPECT_FALSE(MapMeshRestore(slot)) << slot;
    }
    // Loss and reset over the empty table do nothing.
    Zoro3D_ResetDevice(true);
    // A red line would mean a chunk failed to rebuild; the log must contain none.
    EXPECT_EQ(log_.Take().find("[red]"), std::string::npos);
}

TEST_F(MapMeshTest, ChunksAreRebuiltAfterALossAndTheEmptyOneLeftAlone)
{
    for (bool longVertices : { false, true }) {
        SCOPED_TRACE(longVertices);
        MapMesh* mesh = CutGround(4, longVertices);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->chunks.size(), 16u);
        // Emptying chunk 5 checks that a chunk without vertices gets no device objects and logs no
        // failure.
        mesh->chunks[5].vertices.clear();
        mesh->chunks[5].indices.clear();
        ASSERT_TRUE(MapMeshAttach(7, mesh));
        // A second attach to the used slot is refused and leaves the mesh in place.
        EXPECT_FALSE(MapMeshAttach(7, mesh));
        ASSERT_TRUE(MapMeshRestore(7));
        ASSERT_NO_FATAL_FAILURE(ExpectRestored(*mesh));

        MapMeshOnLostDevice();
        EXPECT_EQ(mesh->chunks[0].vertexBuffer, nullptr);
        EXPECT_EQ(mesh->chunks[0].indexBuffer, nullptr);
        // Loss drops only the buffers; the declaration survives until the restore replaces it.
        EXPECT_NE(mesh->chunks[0].declaration, nullptr);
        // A forced reset runs every hook: the chunks come back from their CPU copies.
        Zoro3D_ResetDevice(true);
        ASSERT_NO_FATAL_FAILURE(ExpectRestored(*mesh));
        EXPECT_EQ(log_.Take().find("[red]"), std::string::npos);

        EXPECT_TRUE(MapMeshRelease(7));
        EXPECT_EQ(MapMeshGet(7), nullptr);
        // The first release emptied the slot, so a second release finds nothing to free.
        EXPECT_FALSE(MapMeshRelease(7));
    }
}

} // namespace
