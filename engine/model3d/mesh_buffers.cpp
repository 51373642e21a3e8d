/*
 * Builds the device vertex and index buffers for meshes. Each of the eight vertex layouts gives a
 * stride and an element list. CVertexBuffer::Create packs every MeshVertex into the chosen layout
 * by copying each element's bytes from the field SourceOffset names, then creates the matching
 * vertex declaration. CMeshIndex::Create copies 16-bit indices into a device index buffer. Both
 * classes keep their CPU-side arrays and the shader version they were created with, so
 * OnLostDevice can drop the device objects and OnResetDevice can rebuild them; Apply and
 * SetIndices bind them to stream 0 and the index slot.
 */
#include "engine/model3d/mesh_buffers.h"

#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gfx = plat::gfx;
using gfx::decl_type::d3dcolor;
using gfx::decl_type::float1;
using gfx::decl_type::float2;
using gfx::decl_type::float3;
using gfx::decl_usage::blend_indices;
using gfx::decl_usage::blend_weight;
using gfx::decl_usage::color;
using gfx::decl_usage::normal;
using gfx::decl_usage::position;
using gfx::decl_usage::texcoord;

namespace {

// Every element lives in stream 0 and uses the default method; the usage index defaults to 0.
constexpr gfx::VertexElement E(uint16_t offset, uint8_t type, uint8_t usage, uint8_t index = 0)
{
    return { 0, offset, type, gfx::decl_method_default, usage, index };
}

// The largest layout has eight elements plus the end marker, so nine slots are needed.
constexpr size_t kMaxElements = 9;
using ElementList = std::array<gfx::VertexElement, kMaxElements>;
constexpr gfx::VertexElement End = gfx::decl_end;

struct LayoutRow {
    uint32_t stride;
    ElementList elements;
};

// Strides are the sums of the element sizes: row 0 is 12 + 12 + 4 + 8 = 36, and row 2 adds a
// 4-byte weight and 4 index bytes for 44. Rows 1 and 5 to 7 add a second position and normal at
// usage index 1, 24 more bytes, so row 5 is 44 + 24 = 68.
constexpr std::array<LayoutRow, kMeshVertexTypeCount> kLayouts { {
    { 36, { E(0, float3, position), E(12, float3, normal), E(24, d3dcolor, color), E(28, float2, texcoord), End } },
    { 60,
        { E(0, float3, position), E(12, float3, normal), E(24, float3, position, 1), E(36, float3, normal, 1),
            E(48, d3dcolor, color), E(52, float2, texcoord), End } },
    { 44,
        { E(0, float3, position), E(12, float3, normal), E(24, float1, blend_weight), E(28, d3dcolor, blend_indices),
            E(32, d3dcolor, color), E(36, float2, texcoord), End } },
    { 48,
        { E(0, float3, position), E(12, float3, normal), E(24, float2, blend_weight), E(32, d3dcolor, blend_indices),
            E(36, d3dcolor, color), E(40, float2, texcoord), End } },
    { 52,
        { E(0, float3, position), E(12, float3, normal), E(24, float3, blend_weight), E(36, d3dcolor, blend_indices),
            E(40, d3dcolor, color), E(44, float2, texcoord), End } },
    { 68,
        { E(0, float3, position), E(12, float3, normal), E(24, float3, position, 1), E(36, float3, normal, 1),
            E(48, float1, blend_weight), E(52, d3dcolor, blend_indices), E(56, d3dcolor, color),
            E(60, float2, texcoord), End } },
    { 72,
        { E(0, float3, position), E(12, float3, normal), E(24, float3, position, 1), E(36, float3, normal, 1),
            E(48, float2, blend_weight), E(56, d3dcolor, blend_indices), E(60, d3dcolor, color),
            E(64, float2, texcoord), End } },
    { 76,
        { E(0, float3, position), E(12, float3, normal), E(24, float3, position, 1), E(36, float3, normal, 1),
            E(48, float3, blend_weight), E(60, d3dcolor, blend_indices), E(64, d3dcolor, color),
            E(68, float2, texcoord), End } },
} };

// The MeshVertex field an element takes its bytes from (the first ones, for a short weight).
size_t SourceOffset(const gfx::VertexElement& e)
{
    // Only as many bytes as the element's type holds are copied, so a float1 weight takes just the
    // first of blendWeights.
    switch (e.usage) {
    case position:
        // Usage index 1 reads the morph target's position or normal instead of the base ones.
        return e.usage_index == 0 ? offsetof(MeshVertex, position) : offsetof(MeshVertex, morphPosition);
    case normal:
        return e.usage_index == 0 ? offsetof(MeshVertex, normal) : offsetof(MeshVertex, morphNormal);
    case blend_weight:
        return offsetof(MeshVertex, blendWeights);
    case blend_indices:
        return offsetof(MeshVertex, blendIndices);
    case color:
        return offsetof(MeshVertex, colour);
    default:
        // Every other usage, texcoord included, reads uv.
        return offsetof(MeshVertex, uv);
    }
}

// Vertex shaders newer than the device runs in hardware go to system memory with software
// processing; the rest to the default pool.
bool Software(uint16_t major, uint16_t minor) { return Zoro3D_IsSoftwareVertexProcessing(major, minor); }

} // namespace

// A type outside the table gives stride 0 here and a null element list below.
uint32_t MeshVertexStride(MeshVertexType type) { return type < kMeshVertexTypeCount ? kLayouts[type].stride : 0; }

const gfx::VertexElement* MeshVertexElements(MeshVertexType type)
{
    return type < kMeshVertexTypeCount ? kLayouts[type].elements.data() : nullptr;
}

// ---- CMeshIndex ---------------------------------------------------------------------------

CMeshIndex::CMeshIndex(uint32_t count)
    : count_(count)
    , indices_(std::make_unique<uint16_t[]>(count))
{
}

uint16_t* CMeshIndex::GetBuffer() { return indices_.get(); }

uint32_t CMeshIndex::GetCount() { return count_; }

bool CMeshIndex::Create(uint16_t vsMajor, uint16_t vsMinor)
{
    // The old buffer is dropped first, so any failure below leaves no buffer bound to this object.
    buffer_.reset();
    vsMajor_ = vsMajor;
    vsMinor_ = vsMinor;
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!device)
        return false;
    const bool software = Software(vsMajor, vsMinor);
    // A count whose byte size does not fit 32 bits is refused as the device would refuse it.
    const uint64_t wide = uint64_t(count_) * 2;
    const auto bytes = static_cast<uint32_t>(wide);
    gfx::Result r = wide > UINT32_MAX ? gfx::res::invalid_call : gfx::res::ok;
    if (gfx::succeeded(r))
        r = device->create_index_buffer(bytes, gfx::usage_write_only, gfx::Format::Index16,
            software ? gfx::Pool::SystemMem : gfx::Pool::Default, buffer_.put());
    if (gfx::failed(r)) {
        LogPrintRed("インデックスバッファの生成に失敗 [ %s ]", Zoro3D_GetError(r));
        LogNewLine();
        return false;
    }
    void* data = nullptr;
    r = buffer_->lock(0, bytes, &data, 0);
    if (gfx::failed(r)) {
        LogPrintRed("インデックスバッファのロックに失敗 [ %s ]", Zoro3D_GetError(r));
        LogNewLine();
        return false;
    }
    // The CPU copy is kept after the upload, so OnResetDevice can fill a new buffer from it.
    std::memcpy(data, indices_.get(), bytes);
    buffer_->unlock();
    return true;
}

void CMeshIndex::SetIndices()
{
    if (ZoroDevice* device = Zoro3D_GetDevice())
        device->set_indices(buffer_.get());
}

void CMeshIndex::OnLostDevice() { buffer_.reset(); }

// The result of the rebuild is not checked here; a failure is only logged inside Create.
void CMeshIndex::OnResetDevice() { Create(vsMajor_, vsMinor_); }

// ---- CVertexBuffer ------------------------------------------------------------------------

CVertexBuffer::CVertexBuffer(uint32_t count)
    : count_(count)
    , vertices_(std::make_unique<MeshVertex[]>(count))
{
}

MeshVertex* CVertexBuffer::GetBuffer() { return vertices_.get(); }

uint32_t CVertexBuffer::GetCount() { return count_; }

bool CVertexBuffer::Create(uint16_t vsMajor, uint16_t vsMinor, MeshVertexType type)
{
    // Both device objects are dropped before the type is checked, so a rejected type leaves
    // neither, and type_ keeps its previous value.
    buffer_.reset();
    declaration_.reset();
    // Only the eight layouts exist; anything else would index past the table.
    if (type >= kMeshVertexTypeCount) {
        LogPrintRed("頂点バッファの生成に失敗 [ 頂点タイプ %u ]", type);
        LogNewLine();
        return false;
    }
    type_ = type;
    vsMajor_ = vsMajor;
    vsMinor_ = vsMinor;
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!device)
        return false;
    const bool software = Software(vsMajor, vsMinor);
    const LayoutRow& layout = kLayouts[type];
    // The size is computed in 64 bits, so a stride times a count past 32 bits is caught here
    // before the device sees it.
    const uint64_t bytes = uint64_t(layout.stride) * count_;
    gfx::Result r = bytes > UINT32_MAX ? gfx::res::invalid_call : gfx::res::ok;
    if (gfx::succeeded(r))
        r = device->create_vertex_buffer(static_cast<uint32_t>(bytes),
            software ? gfx::usage_write_only | gfx::usage_software_processing
                     : gfx::usage_write_only | gfx::usage_dynamic,
            0, software ? gfx::Pool::SystemMem : gfx::Pool::Default, buffer_.put());
    if (gfx::failed(r)) {
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", Zoro3D_GetError(r));
        LogNewLine();
        return false;
    }
    void* data = nullptr;
    r = buffer_->lock(0, 0, &data, 0);
    if (gfx::failed(r)) {
        LogPrintRed("頂点バッファのロックに失敗 [ %s ]", Zoro3D_GetError(r));
        LogNewLine();
        return false;
    }
    auto* out = static_cast<std::byte*>(data);
    for (uint32_t i = 0; i < count_; ++i) {
        const auto* source = reinterpret_cast<const std::byte*>(&vertices_[i]);
        // The offset is computed in size_t, so i times the stride cannot wrap in 32 bits.
        std::byte* target = out + size_t(i) * layout.stride;
        for (const gfx::VertexElement& e : layout.elements) {
            // Stops at the first unused element, so the rows shorter than nine elements end there.
            if (e.type == gfx::decl_type::unused)
                break;
            std::memcpy(target + e.offset, source + SourceOffset(e), gfx::decl_type_size(e.type));
        }
    }
    buffer_->unlock();
    // The declaration comes from the same row whose elements were just written, so the shader
    // reads exactly the layout placed in the buffer.
    r = device->create_vertex_declaration(layout.elements.data(), declaration_.put());
    if (gfx::failed(r)) {
        LogPrintRed("頂点シェーダ宣言の生成に失敗 [ %s ]", Zoro3D_GetError(r));
        LogNewLine();
        return false;
    }
    return true;
}

void CVertexBuffer::Apply()
{
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!device)
        return;
    device->set_vertex_declaration(declaration_.get());
    // The stride comes from the type stored by the last successful type check, which is the one
    // the buffer was built with.
    device->set_stream_source(0, buffer_.get(), 0, MeshVertexStride(type_));
}

void CVertexBuffer::OnLostDevice()
{
    buffer_.reset();
    declaration_.reset();
}

void CVertexBuffer::OnResetDevice()
{
    // Nothing to rebuild before the first Create.
    if (type_ != kMeshVertexTypeNone)
        Create(vsMajor_, vsMinor_, type_);
}
