#pragma once
#include "platform/mesh/vertex_layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A triangle mesh as the model path takes it over from the .x reader: vertices in a flexible
// vertex format, 16-bit triangles and one attribute (material or bone-combination number) per
// face, with the operations the loader and the mesh classes run on it.
namespace plat::mesh {

inline constexpr uint32_t kNoAdjacent = 0xFFFFFFFF;
inline constexpr uint32_t kMaxVertices = 65535; // 16-bit indices

// Mesh options and optimisation flags (their numbers are the device library's).
inline constexpr uint32_t mesh_32bit = 0x001;
inline constexpr uint32_t mesh_systemmem = 0x110;
inline constexpr uint32_t mesh_managed = 0x220;
inline constexpr uint32_t optimize_attrsort = 0x2000000;
inline constexpr uint32_t optimize_vertexcache = 0x4000000;

struct AttributeRange {
    uint32_t attribute = 0;
    uint32_t face_start = 0;
    uint32_t face_count = 0;
    uint32_t vertex_start = 0;
    uint32_t vertex_count = 0;
    bool operator==(const AttributeRange&) const = default;
};

class Mesh {
public:
    // False with a reason for no faces or vertices, more vertices than 16-bit indices reach,
    // 32-bit index options or a vertex format without a position.
    static bool create(
        uint32_t faces, uint32_t vertices, uint32_t options, uint32_t fvf, Mesh& out, std::string& error);

    uint32_t fvf() const { return fvf_; }
    uint32_t options() const { return options_; }
    const VertexLayout& layout() const { return layout_; }
    uint32_t stride() const { return layout_.stride; }
    uint32_t vertex_count() const { return vertex_count_; }
    uint32_t face_count() const { return static_cast<uint32_t>(attributes_.size()); }

    std::span<uint8_t> vertices() { return vertices_; }
    std::span<const uint8_t> vertices() const { return vertices_; }
    std::span<uint16_t> indices() { return indices_; }
    std::span<const uint16_t> indices() const { return indices_; }
    std::span<uint32_t> attributes() { return attributes_; }
    std::span<const uint32_t> attributes() const { return attributes_; }
    uint8_t* vertex(uint32_t i) { return vertices_.data() + size_t { i } * layout_.stride; }
    const uint8_t* vertex(uint32_t i) const { return vertices_.data() + size_t { i } * layout_.stride; }
    std::array<float, 3> position(uint32_t i) const;

    // Empty until the faces are sorted by attribute (optimize with optimize_attrsort) or a table
    // is set; then one range per run of equal attributes.
    const std::vector<AttributeRange>& attribute_table() const { return table_; }
    void set_attribute_table(std::vector<AttributeRange> table) { table_ = std::move(table); }

    // A copy in another vertex format: the elements both formats hold are copied, new ones
    // are zero, blend weights by position.
    bool clone(uint32_t options, uint32_t fvf, Mesh& out, std::string& error) const;

    // Three entries per face: the face across each edge (corners 0-1, 1-2, 2-0), found by equal
    // corner positions, or kNoAdjacent.
    std::vector<uint32_t> adjacency() const;

    // optimize_attrsort: faces sorted by attribute, keeping their order within one attribute,
    // and the attribute table built. optimize_vertexcache: vertices renumbered in order of first
    // use, face order kept: with no depth buffer the face order is the drawing order.
    // The remaps, when asked for, give for each new face / vertex its old number.
    void optimize(
        uint32_t flags, std::vector<uint32_t>* face_remap = nullptr, std::vector<uint32_t>* vertex_remap = nullptr);

    // Rebuilds the attribute table from the faces as they stand.
    void build_attribute_table();

private:
    uint32_t fvf_ = 0;
    uint32_t options_ = 0;
    VertexLayout layout_;
    uint32_t vertex_count_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<uint32_t> attributes_;
    std::vector<AttributeRange> table_;
};

// Box and sphere over positions stride bytes apart (the first three floats of each). The
// sphere's centre is the mean position and its radius reaches the farthest one. False for no
// positions or a stride shorter than a position.
bool compute_bounding_box(
    const uint8_t* first, uint32_t count, uint32_t stride, std::array<float, 3>& min, std::array<float, 3>& max);
bool compute_bounding_sphere(
    const uint8_t* first, uint32_t count, uint32_t stride, std::array<float, 3>& centre, float& radius);

// Smooth normals: each face adds its unit normal weighted by the corner's angle to its three
// vertices, degenerate faces add nothing, and every sum is normalised. False when the format
// has no normal.
bool compute_normals(Mesh& mesh);

} // namespace plat::mesh
