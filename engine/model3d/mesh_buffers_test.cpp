/*
 * Tests how MeshVertex records are narrowed into the eight device layouts, which buffer creation
 * arguments each vertex shader version gets, rebuilding after a device loss, and the logged
 * failures. Each test fills a CVertexBuffer with Sample records whose fields all differ, so a
 * misplaced field shows up as a byte mismatch. Contents reads the device buffer back for
 * comparison with an expected image built by memcpy from the same samples. Buffers are made with
 * new and ended with Release, because their destructors are protected.
 */
#include "engine/model3d/mesh_buffers.h"

#include "engine/model3d/model3d_test_support.h"

#include <cstring>
#include <vector>

namespace gfx = plat::gfx;

namespace {

// Makes every field of every vertex distinct: for i = 1, f = 100, so position is 101..103, normal
// 104..106, blendWeights 113..115 and uv 116, 117, while blendIndices counts up from 0x03020100
// and colour counts down from 0xFF8040C0.
MeshVertex Sample(uint32_t i)
{
    const float f = float(i) * 100.0f;
    MeshVertex v {};
    for (int k = 0; k < 3; ++k) {
        v.position[k] = f + 1 + float(k);
        v.normal[k] = f + 4 + float(k);
        v.morphPosition[k] = f + 7 + float(k);
        v.morphNormal[k] = f + 10 + float(k);
        v.blendWeights[k] = f + 13 + float(k);
    }
    v.blendIndices = 0x03020100u + i;
    v.colour = 0xFF8040C0u - i;
    v.uv[0] = f + 16;
    v.uv[1] = f + 17;
    return v;
}

// Copies n raw bytes into a vector so that two images can be compared with EXPECT_EQ and printed
// on a mismatch.
std::vector<uint8_t> Bytes(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return { b, b + n };
}

class MeshBuffers : public Model3DDeviceTest {
protected:
    // The samples go into the CPU copy before Create, and the later byte checks show that Create
    // builds the device buffer from them. The caller owns the returned object and must Release it.
    CVertexBuffer* Filled(uint32_t count)
    {
        auto* vb = new CVertexBuffer(count);
        for (uint32_t i = 0; i < count; ++i)
            vb->GetBuffer()[i] = Sample(i);
        return vb;
    }
    static std::vector<uint8_t> Contents(const CVertexBuffer& vb)
    {
        const gfx::VertexBuffer* b = vb.GetVertexBuffer();
        // With no device buffer the result is empty, so a lost buffer compares unequal to any
        // filled image.
        return b ? Bytes(b->data(), b->size()) : std::vector<uint8_t> {};
    }
};

// One expected element of a layout: offset, size, and the MeshVertex field it copies from.
struct Piece {
    uint32_t offset, size;
    // Byte offset of the source field inside MeshVertex; with the header's layout, position is at
    // 0, normal 12, morphPosition 24, morphNormal 36, blendWeights 48, blendIndices 60, colour 64
    // and uv 68.
    size_t from;
};

} // namespace

TEST_F(MeshBuffers, EachTypePacksItsFieldsAtTheTableOffsets)
{
    // Offsets are taken with offsetof so that the table does not depend on hand-counted positions
    // inside MeshVertex.
    constexpr size_t P = offsetof(MeshVertex, position), N = offsetof(MeshVertex, normal),
                     MP = offsetof(MeshVertex, morphPosition), MN = offsetof(MeshVertex, morphNormal),
                     W = offsetof(MeshVertex, blendWeights), I = offsetof(MeshVertex, blendIndices),
                     C = offsetof(MeshVertex, colour), T = offsetof(MeshVertex, uv);
    struct Case {
        MeshVertexType type;
        uint32_t stride;
        std::vector<Piece> pieces;
    };
    // Each stride is the sum of its pieces: type 3 keeps two of the three weights, giving
    // 12+12+8+4+4+8 = 48. Type 7 is a single 76-byte piece that copies the whole record.
    const Case cases[] = {
        { 0, 36, { { 0, 12, P }, { 12, 12, N }, { 24, 4, C }, { 28, 8, T } } },
        { 1, 60, { { 0, 12, P }, { 12, 12, N }, { 24, 12, MP }, { 36, 12, MN }, { 48, 4, C }, { 52, 8, T } } },
        { 2, 44, { { 0, 12, P }, { 12, 12, N }, { 24, 4, W }, { 28, 4, I }, { 32, 4, C }, { 36, 8, T } } },
        { 3, 48, { { 0, 12, P }, { 12, 12, N }, { 24, 8, W }, { 32, 4, I }, { 36, 4, C }, { 40, 8, T } } },
        { 4, 52, { { 0, 12, P }, { 12, 12, N }, { 24, 12, W }, { 36, 4, I }, { 40, 4, C }, { 44, 8, T } } },
        { 5, 68,
            { { 0, 12, P }, { 12, 12, N }, { 24, 12, MP }, { 36, 12, MN }, { 48, 4, W }, { 52, 4, I }, { 56, 4, C },
                { 60, 8, T } } },
        { 6, 72,
            { { 0, 12, P }, { 12, 12, N }, { 24, 12, MP }, { 36, 12, MN }, { 48, 8, W }, { 56, 4, I }, { 60, 4, C },
                { 64, 8, T } } },
        { 7, 76, { { 0, 76, 0 } } },
    };
    for (const Case& c : cases) {
        CVertexBuffer* vb = Filled(3);
        ASSERT_TRUE(vb->Create(2, 0, c.type)) << c.type;
        EXPECT_EQ(c.stride, MeshVertexStride(c.type));
        const std::vector<uint8_t> got = Contents(*vb);
        ASSERT_EQ(3u * c.stride, got.size()) << c.type;
        // Starts zero-filled and is overwritten piece by piece; since the pieces tile each stride,
        // a field the buffer misplaces or drops leaves bytes that differ.
        std::vector<uint8_t> expected(got.size(), 0);
        // Vertex i starts at i times the stride: for type 2, vertex 1's weight lands at 44 + 24 =
        // 68.
        for (uint32_t i = 0; i < 3; ++i) {
            const MeshVertex v = Sample(i);
            for (const Piece& p : c.pieces)
                std::memcpy(&expected[i * c.stride + p.offset], reinterpret_cast<const uint8_t*>(&v) + p.from, p.size);
        }
        EXPECT_EQ(expected, got) << "type " << c.type;
        // The declaration describes the same layout, in stream 0.
        const auto& elements = vb->GetDeclaration()->layout().elements();
        // Type 7's declaration still has eight elements, one per MeshVertex field, although its
        // expected image is one piece; every other type has one element per piece.
        ASSERT_EQ(c.type == 7 ? 8u : c.pieces.size(), elements.size()) << c.type;
        EXPECT_EQ(c.stride, vb->GetDeclaration()->layout().min_stride()) << c.type;
        vb->Release();
    }
}

TEST_F(MeshBuffers, SoftwareVertexShadersPutBothBuffersInSystemMemory)
{
    struct Case {
        uint16_t major, minor;
        uint32_t vertexUsage;
        gfx::Pool pool;
    };
    // The device runs no vertex shaders in hardware: 2.0 goes to software, 0.0 (none) does not.
    const Case cases[] = {
        { 2, 0, 0x18, gfx::Pool::SystemMem },
        { 0, 0, 0x208, gfx::Pool::Default },
    };
    for (const Case& c : cases) {
        // Clears the recording so that at(0) below is this case's creation call and not the
        // previous case's.
        device_->calls.clear();
        CVertexBuffer* vb = Filled(2);
        auto* ib = new CMeshIndex(6);
        ASSERT_TRUE(vb->Create(c.major, c.minor, 0));
        ASSERT_TRUE(ib->Create(c.major, c.minor));
        // The vertex buffer holds 2 vertices of type 0 at 36 bytes each, 72 in all; the index
        // buffer holds 6 indices of 2 bytes, 12 in all.
        EXPECT_EQ((DeviceCall { "create_vertex_buffer", 72, c.vertexUsage, uint32_t(c.pool) }),
            device_->Named("create_vertex_buffer").at(0));
        EXPECT_EQ((DeviceCall { "create_index_buffer", 12, 0x8, uint32_t(c.pool) }),
            device_->Named("create_index_buffer").at(0));
        vb->Release();
        ib->Release();
    }
}

TEST_F(MeshBuffers, LossReleasesAndResetRebuildsTheSameBytes)
{
    CVertexBuffer* vb = Filled(4);
    auto* ib = new CMeshIndex(6);
    const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    std::memcpy(ib->GetBuffer(), indices, sizeof indices);
    // Type 4 stores three weights at a stride of 52, which is the stride the binding check below
    // expects.
    ASSERT_TRUE(vb->Create(2, 0, 4));
    ASSERT_TRUE(ib->Create(2, 0));
    const std::vector<uint8_t> vertexBytes = Contents(*vb);
    const std::vector<uint8_t> indexBytes = Bytes(ib->GetIndexBuffer()->data(), ib->GetIndexBuffer()->size());
    EXPECT_EQ(Bytes(indices, sizeof indices), indexBytes);

    // The device is lost first and then each object drops its device resources. After the reset
    // each one rebuilds from its CPU copy, which is why the bytes must equal those captured before
    // the loss.
    Zoro3D_GetDevice()->software().simulate_device_loss();
    vb->OnLostDevice();
    ib->OnLostDevice();
    EXPECT_EQ(nullptr, vb->GetVertexBuffer());
    EXPECT_EQ(nullptr, vb->GetDeclaration());
    EXPECT_EQ(nullptr, ib->GetIndexBuffer());
    Zoro3D_ResetDevice(true);
    vb->OnResetDevice();
    ib->OnResetDevice();
    EXPECT_EQ(vertexBytes, Contents(*vb));
    ASSERT_NE(nullptr, ib->GetIndexBuffer());
    EXPECT_EQ(indexBytes, Bytes(ib->GetIndexBuffer()->data(), ib->GetIndexBuffer()->size()));
    // The layout chosen at Create survives the loss and the reset.
    EXPECT_EQ(4u, vb->GetType());

    // Binding: the declaration, then stream 0 with the type's stride; the indices.
    device_->calls.clear();
    vb->Apply();
    ib->SetIndices();
    const std::vector<DeviceCall> expected { { "set_vertex_declaration", 1 }, { "set_stream_source", 0, 0, 52 },
        { "set_indices", 1 } };
    EXPECT_EQ(expected, device_->calls);
    vb->Release();
    ib->Release();
}

TEST_F(MeshBuffers, FailuresLogOneRedLineAndReturnFalse)
{
    struct Case {
        const char* what;
        std::function<void(RecordingDevice&)> arm;
        bool index;
        MeshVertexType type;
        const char* line;
    };
    // Most cases match only the start of the logged line, up to "[ "; the type outside the table
    // is matched in full, type number included. Type 8 is kMeshVertexTypeNone, which has no stride
    // and no declaration.
    const Case cases[] = {
        { "vertex buffer", [](RecordingDevice& d) { d.failCreateVertexBuffer = gfx::res::out_of_video_memory; }, false,
            0, "[red]頂点バッファの生成に失敗 [ " },
        { "declaration", [](RecordingDevice& d) { d.failCreateVertexDeclaration = gfx::res::invalid_call; }, false, 2,
            "[red]頂点シェーダ宣言の生成に失敗 [ " },
        { "type outside the table", [](RecordingDevice&) {}, false, 8,
            "[red]頂点バッファの生成に失敗 [ 頂点タイプ 8 ]" },
        { "index buffer", [](RecordingDevice& d) { d.failCreateIndexBuffer = gfx::res::out_of_video_memory; }, true, 0,
            "[red]インデックスバッファの生成に失敗 [ " },
    };
    for (const Case& c : cases) {
        // Clears all three failure switches so that each case arms only its own.
        device_->failCreateVertexBuffer.reset();
        device_->failCreateIndexBuffer.reset();
        device_->failCreateVertexDeclaration.reset();
        c.arm(*device_);
        bool ok;
        if (c.index) {
            auto* ib = new CMeshIndex(3);
            ok = ib->Create(2, 0);
            ib->Release();
        } else {
            CVertexBuffer* vb = Filled(3);
            ok = vb->Create(2, 0, c.type);
            vb->Release();
        }
        EXPECT_FALSE(ok) << c.what;
        // Take empties the log, so each case searches only the lines it produced.
        const std::string log = log_.Take();
        EXPECT_NE(std::string::npos, log.find(c.line)) << c.what << "\n" << log;
    }
}
