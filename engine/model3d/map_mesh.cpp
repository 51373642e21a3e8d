/*
 * Keeps a table of 256 map-mesh slots that outside code fills, and builds or drops the device
 * objects of each mesh's chunks. MapMeshInitialize empties the table and registers the loss and
 * reset hooks with Zoro3D. On loss only the vertex and index buffers go. On reset every used slot
 * passes through MapMeshRestore, which walks the chunks row by row and hands each to RestoreChunk.
 * RestoreChunk rebuilds the declaration, vertex buffer and index buffer in that order from the
 * chunk's CPU copies, and any failure leaves that chunk with none.
 */
#include "engine/model3d/map_mesh.h"

#include "engine/core/log.h"
#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/resources.h"

#include <cstring>

namespace gfx = plat::gfx;
using gfx::decl_type::d3dcolor;
using gfx::decl_type::float2;
using gfx::decl_type::float3;

namespace {

// Every element reads stream 0 with usage index 0 and the default method; only offset, type and
// usage differ.
constexpr gfx::VertexElement E(uint16_t offset, uint8_t type, uint8_t usage)
{
    return { 0, offset, type, gfx::decl_method_default, usage, 0 };
}

// Position at 0, normal at 12, colour at 24 and uv at 28; with 8 uv bytes that ends at 36, which
// is kShortStride.
constexpr gfx::VertexElement kShortElements[]
    = { E(0, float3, gfx::decl_usage::position), E(12, float3, gfx::decl_usage::normal),
          E(24, d3dcolor, gfx::decl_usage::color), E(28, float2, gfx::decl_usage::texcoord), gfx::decl_end };
// These offsets follow MapMeshVertex field by field, so 52 + 8 = 60 = kLongStride and a record can
// be copied whole into the buffer.
constexpr gfx::VertexElement kLongElements[]
    = { E(0, float3, gfx::decl_usage::position), E(12, float3, gfx::decl_usage::normal),
          E(24, float3, gfx::decl_usage::tangent), E(36, float3, gfx::decl_usage::binormal),
          E(48, d3dcolor, gfx::decl_usage::color), E(52, float2, gfx::decl_usage::texcoord), gfx::decl_end };
constexpr uint32_t kShortStride = 36;
constexpr uint32_t kLongStride = 60;

// A non-null entry belongs to the table: MapMeshRelease deletes it and empties the slot.
std::array<MapMesh*, kMapMeshSlotCount> g_slots {};

bool InRange(int32_t slot) { return slot >= 0 && slot < kMapMeshSlotCount; }

// Gives back one reference and nulls the pointer, so a second call does nothing and later code
// sees the object as gone.
template <class T> void ReleaseDeviceObject(T*& object)
{
    if (object) {
        object->release();
        object = nullptr;
    }
}

void ReleaseChunkObjects(MapMeshChunk& chunk)
{
    ReleaseDeviceObject(chunk.indexBuffer);
    ReleaseDeviceObject(chunk.vertexBuffer);
    ReleaseDeviceObject(chunk.declaration);
}

// Drops whatever the chunk had already built, then logs the step with the chunk's row and column
// and the device's error text.
void FailChunk(MapMeshChunk& chunk, const char* what, int32_t row, int32_t column, uint32_t result)
{
    ReleaseChunkObjects(chunk);
    LogPrintRed("%s (%d,%d) [ %s ]", what, static_cast<int>(row), static_cast<int>(column), Zoro3D_GetError(result));
    LogNewLine();
}

// Releases first so that a restore over live objects replaces them rather than leaking them; an
// empty chunk stops there with no device objects.
void RestoreChunk(ZoroDevice* device, const MapMesh& mesh, MapMeshChunk& chunk, int32_t row, int32_t column)
{
    ReleaseChunkObjects(chunk);
    if (chunk.vertices.empty())
        return;
    // Under software vertex processing for the mesh's shader version the buffers go into system
    // memory with the software flag; otherwise they are dynamic, write-only buffers in the default
    // pool.
    const bool software = Zoro3D_IsSoftwareVertexProcessing(mesh.vsMajor, mesh.vsMinor);
    const uint32_t vertexUsage = software ? (gfx::usage_write_only | gfx::usage_software_processing)
                                          : (gfx::usage_write_only | gfx::usage_dynamic);
    const uint32_t indexUsage
        = software ? gfx::usage_software_processing : (gfx::usage_write_only | gfx::usage_dynamic);
    const gfx::Pool pool = software ? gfx::Pool::SystemMem : gfx::Pool::Default;

    uint32_t result
        = device->create_vertex_declaration(mesh.longVertices ? kLongElements : kShortElements, &chunk.declaration);
    if (gfx::failed(result)) {
        ReleaseChunkObjects(chunk);
        LogPrintRed("頂点シェーダ宣言の生成に失敗 [ %s ]", Zoro3D_GetError(result));
        LogNewLine();
        return;
    }
    const uint32_t stride = mesh.longVertices ? kLongStride : kShortStride;
    // Computed in 64 bits, so a count times stride that would wrap 32 bits becomes invalid_call
    // instead of a buffer too short for the copy below.
    const uint64_t vertexBytes = static_cast<uint64_t>(chunk.vertices.size()) * stride;
    result = vertexBytes > 0xFFFFFFFFu
        ? gfx::res::invalid_call
        : device->create_vertex_buffer(static_cast<uint32_t>(vertexBytes), vertexUsage, 0, pool, &chunk.vertexBuffer);
    if (gfx::failed(result)) {
        FailChunk(chunk, "頂点バッファの生成に失敗", row, column, result);
        return;
    }
    void* locked = nullptr;
    result = chunk.vertexBuffer->lock(0, 0, &locked, 0);
    if (gfx::failed(result) || !locked) {
        FailChunk(chunk, "頂点バッファのロックに失敗", row, column, result);
        return;
    }
    auto* out = static_cast<std::byte*>(locked);
    // Long vertices copy the 60-byte record as it is; short ones leave out tangent and binormal
    // (record bytes 24 to 47) and pack the rest into 36 bytes.
    for (const MapMeshVertex& v : chunk.vertices) {
        if (mesh.longVertices) {
            std::memcpy(out, &v, kLongStride);
        } else {
            std::memcpy(out, v.position, 12);
            std::memcpy(out + 12, v.normal, 12);
            std::memcpy(out + 24, &v.colour, 4);
            std::memcpy(out + 28, v.uv, 8);
        }
        out += stride;
    }
    chunk.vertexBuffer->unlock();

    // Two bytes per 16-bit index; an empty index list counts as a failure, so a chunk with
    // vertices but no indices ends with no device objects.
    const uint64_t indexBytes = static_cast<uint64_t>(chunk.indices.size()) * 2;
    result = indexBytes == 0 || indexBytes > 0xFFFFFFFFu
        ? gfx::res::invalid_call
        : device->create_index_buffer(
            static_cast<uint32_t>(indexBytes), indexUsage, gfx::Format::Index16, pool, &chunk.indexBuffer);
    if (gfx::failed(result)) {
        FailChunk(chunk, "インデックスバッファの生成に失敗", row, column, result);
        return;
    }
    locked = nullptr;
    result = chunk.indexBuffer->lock(0, 0, &locked, 0);
    if (gfx::failed(result) || !locked) {
        FailChunk(chunk, "インデックスバッファのロックに失敗", row, column, result);
        return;
    }
    std::memcpy(locked, chunk.indices.data(), static_cast<size_t>(indexBytes));
    chunk.indexBuffer->unlock();
}

} // namespace

bool MapMeshInitialize()
{
    g_slots.fill(nullptr);
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::MapMesh, MapMeshOnLostDevice, MapMeshOnResetDevice);
    return true;
}

// Declarations survive the loss; RestoreChunk releases and re-creates them along with the buffers.
void MapMeshOnLostDevice()
{
    for (MapMesh* mesh : g_slots)
        if (mesh)
            for (MapMeshChunk& chunk : mesh->chunks) {
                ReleaseDeviceObject(chunk.vertexBuffer);
                ReleaseDeviceObject(chunk.indexBuffer);
            }
}

void MapMeshOnResetDevice()
{
    for (int32_t slot = 0; slot < kMapMeshSlotCount; ++slot)
        if (g_slots[static_cast<size_t>(slot)])
            MapMeshRestore(slot);
}

bool MapMeshRestore(int32_t slot)
{
    // Anything outside the table is treated like "no slot".
    if (!InRange(slot) || !g_slots[static_cast<size_t>(slot)])
        return false;
    MapMesh& mesh = *g_slots[static_cast<size_t>(slot)];
    ZoroDevice* device = Zoro3D_GetDevice();
    // With no device nothing is rebuilt, yet the call still reports true because the slot holds a
    // mesh.
    if (!device)
        return true;
    const int32_t n = mesh.gridSize;
    for (size_t i = 0; i < mesh.chunks.size(); ++i) {
        // Chunk i sits at row i / n, column i % n; with n = 4, chunk 5 is row 1, column 1. A grid
        // size of 0 or less labels every chunk (0,0). These values only appear in log lines.
        const int32_t row = n > 0 ? static_cast<int32_t>(i) / n : 0;
        const int32_t column = n > 0 ? static_cast<int32_t>(i) % n : 0;
        RestoreChunk(device, mesh, mesh.chunks[i], row, column);
    }
    return true;
}

bool MapMeshRelease(int32_t slot)
{
    if (!InRange(slot) || !g_slots[static_cast<size_t>(slot)])
        return false;
    MapMesh* mesh = g_slots[static_cast<size_t>(slot)];
    // The slot is emptied before the mesh is taken apart; then follow the tree, each chunk's
    // device objects, the texture references, the shader reference and finally the mesh.
    g_slots[static_cast<size_t>(slot)] = nullptr;
    mesh->tree.reset();
    for (MapMeshChunk& chunk : mesh->chunks)
        ReleaseChunkObjects(chunk);
    for (MapMeshMaterial& material : mesh->materials)
        for (CTexture*& texture : material.textures) {
            // Each texture pointer holds one reference, given back here and nulled.
            TextureRelease(texture);
            texture = nullptr;
        }
    ZoroShader_Release(mesh->shader);
    delete mesh;
    return true;
}

void MapMeshReleaseAll()
{
    for (int32_t slot = 0; slot < kMapMeshSlotCount; ++slot)
        MapMeshRelease(slot);
}

// Refuses null meshes and slots that are out of range or already used, so a slot's mesh is never
// overwritten without being freed; on success the table owns the mesh.
bool MapMeshAttach(int32_t slot, MapMesh* mesh)
{
    if (!InRange(slot) || g_slots[static_cast<size_t>(slot)] || !mesh)
        return false;
    g_slots[static_cast<size_t>(slot)] = mesh;
    return true;
}

// Null for an out-of-range slot as well as for an empty one.
MapMesh* MapMeshGet(int32_t slot) { return InRange(slot) ? g_slots[static_cast<size_t>(slot)] : nullptr; }
