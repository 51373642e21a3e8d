#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CShader;
class CTexture;

namespace plat::gfx {
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
}

// A large ground or level mesh cut into n x n chunks, each with its own buffers so that chunks
// draw and cull apart, with a four-way tree over them, materials of four textures and a shader.
// The engine keeps 256 slots of them and carries them through device loss, reset and exit;
// it has no operation that builds one, so at run time the slots stay empty.

// The CPU copy of a chunk vertex. The long device form is this record as it is; the short form
// keeps position, normal, colour and texture coordinates (36 bytes).
struct MapMeshVertex {
    float position[3] = {};
    float normal[3] = {};
    float tangent[3] = {};
    float binormal[3] = {};
    uint32_t colour = 0xFFFFFFFF;
    float uv[2] = {};
};
static_assert(sizeof(MapMeshVertex) == 60, "the long form is the record itself");

struct MapMeshChunk {
    plat::gfx::VertexDeclaration* declaration = nullptr;
    plat::gfx::VertexBuffer* vertexBuffer = nullptr;
    plat::gfx::IndexBuffer* indexBuffer = nullptr;
    std::vector<MapMeshVertex> vertices; // empty: the chunk gets no device objects
    std::vector<uint16_t> indices;
};

struct MapMeshTreeNode {
    std::array<std::unique_ptr<MapMeshTreeNode>, 4> children;
};

struct MapMeshMaterial {
    std::array<CTexture*, 4> textures {}; // one reference each
};

struct MapMesh {
    int32_t gridSize = 0; // n: n x n chunks, row by row
    std::vector<MapMeshChunk> chunks;
    bool longVertices = false;
    std::unique_ptr<MapMeshTreeNode> tree;
    std::vector<MapMeshMaterial> materials;
    uint16_t vsMajor = 0;
    uint16_t vsMinor = 0;
    CShader* shader = nullptr; // one reference
};

inline constexpr int32_t kMapMeshSlotCount = 256;

bool MapMeshInitialize();
void MapMeshOnLostDevice();
void MapMeshOnResetDevice();
// Re-creates every chunk's declaration and buffers from its CPU copy; a chunk that fails keeps
// none (one red line says which). A slot outside 0-255 or an empty one does nothing.
bool MapMeshRestore(int32_t slot);
// False for a slot outside 0-255 or an empty one; else frees the mesh and empties the slot.
bool MapMeshRelease(int32_t slot);
void MapMeshReleaseAll();

// Puts a built mesh into an empty slot, which takes it over; false (the mesh left to the caller)
// for a used slot or one outside 0-255. Only the room's own code and tests build map meshes.
bool MapMeshAttach(int32_t slot, MapMesh* mesh);
MapMesh* MapMeshGet(int32_t slot);
