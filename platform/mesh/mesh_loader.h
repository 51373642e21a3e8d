#pragma once
#include "platform/mesh/mesh.h"
#include "platform/mesh/skin_info.h"
#include "platform/xfile/file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Turns a Mesh data object of a .x file into a mesh, its materials and its skin, as the model
// loader needs them.
namespace plat::mesh {

struct Material {
    std::array<float, 4> diffuse {}; // red, green, blue, alpha
    std::array<float, 4> ambient {};
    std::array<float, 4> specular {};
    std::array<float, 4> emissive {};
    float power = 0;
    bool has_texture = false;
    std::string texture_filename; // as written in the file
};

// Effect instances: a .x mesh may name effects, which this reader does not take; the list is
// always empty but kept so callers release what they were given.
struct EffectInstance { };

struct LoadedMesh {
    Mesh mesh;
    std::vector<uint32_t> adjacency; // three per face
    std::vector<Material> materials; // one per attribute number
    std::vector<EffectInstance> effects;
    SkinInfo skin; // 0 bones when the mesh has no SkinWeights
};

// Reads faces as fans, MeshNormals (a position used with several normals is split: the first
// vertices keep their numbers and first normal, copies are appended in order of need),
// MeshTextureCoords, MeshVertexColors, MeshMaterialList with inline or referenced Materials
// (faces past the list take its last index) and SkinWeights (bones in file order, carried onto
// split vertices). The format is XYZ with NORMAL, DIFFUSE and TEX1 when the file has them.
// A mesh with no material list gets one grey material.
// Refused, with a reason: no vertices or faces, an index out of range, counts that disagree,
// a position that is not finite, more than 65535 vertices after splitting.
bool load_skin_mesh(const plat::xfile::Data& object, uint32_t options, LoadedMesh& out, std::string& error);

} // namespace plat::mesh
