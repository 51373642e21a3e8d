#pragma once
#include "platform/mesh/mesh.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The bones of a skinned mesh and the conversion into an indexed-blended mesh, whose faces are
// split into bone combinations that each fit a palette of bone matrices.
namespace plat::mesh {

inline constexpr uint32_t kNoBone = 0xFFFFFFFF;
inline constexpr uint32_t kMaxInfluences = 4;

struct Bone {
    std::string name; // the frame that drives the bone
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    std::array<float, 16> offset {}; // row-major, from mesh space into the bone's space
};

struct BoneCombination {
    uint32_t attribute = 0; // the material of its faces
    uint32_t face_start = 0;
    uint32_t face_count = 0;
    uint32_t vertex_start = 0;
    uint32_t vertex_count = 0;
    std::vector<uint32_t> bone_ids; // palette-size entries; kNoBone where unused
};

struct BlendedMesh {
    Mesh mesh;
    uint32_t max_influences = 0; // most bones on one vertex, at most kMaxInfluences
    std::vector<BoneCombination> combinations;
};

class SkinInfo {
public:
    SkinInfo() = default;
    SkinInfo(uint32_t vertex_count, std::vector<Bone> bones)
        : vertex_count_(vertex_count)
        , bones_(std::move(bones))
    {
    }

    uint32_t vertex_count() const { return vertex_count_; }
    uint32_t bone_count() const { return static_cast<uint32_t>(bones_.size()); }
    const Bone& bone(uint32_t b) const { return bones_[b]; }
    const std::string& bone_name(uint32_t b) const { return bones_[b].name; }
    const std::array<float, 16>& bone_offset(uint32_t b) const { return bones_[b].offset; }
    // Most bones on one vertex, counting non-zero weights.
    uint32_t max_vertex_influences() const;

    // Each vertex keeps its non-zero influences by falling weight, at most four (renormalised
    // when some are cut; a vertex with none takes bone 0 at weight 1). Faces are grouped by
    // attribute and packed in order into combinations whose bones fit the palette; a face that
    // alone needs more bones than the palette holds keeps its heaviest ones. Vertices are
    // copied per combination with their palette numbers as four index bytes, in the format
    // XYZB(max influences) with the last beta as those bytes, and each face's attribute becomes
    // its combination number (the combination keeps the material).
    // options: mesh options of the result, with optimize_vertexcache applied to it when set.
    bool convert_to_indexed_blended_mesh(
        const Mesh& mesh, uint32_t options, uint32_t palette_size, BlendedMesh& out, std::string& error) const;

private:
    uint32_t vertex_count_ = 0;
    std::vector<Bone> bones_;
};

} // namespace plat::mesh
