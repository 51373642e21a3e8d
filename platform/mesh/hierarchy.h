#pragma once
#include "platform/mesh/mesh_loader.h"

#include <array>
#include <cstdint>
#include <string>

// Frame hierarchies as a loader hands them to an allocator: frames with their transform, a
// chain of mesh containers, siblings and a first child. The allocator decides what a frame and
// a container hold beyond these blocks; the tree is destroyed through the same allocator.
namespace plat::mesh {

inline constexpr uint32_t hierarchy_ok = 0;
inline constexpr uint32_t hierarchy_fail = 0x80004005;
inline constexpr uint32_t hierarchy_out_of_memory = 0x8007000E;

struct HierarchyMeshContainer;

struct HierarchyFrame {
    virtual ~HierarchyFrame() = default;
    std::string name;
    std::array<float, 16> transform {}; // row-major
    std::array<float, 16> combined {};
    HierarchyMeshContainer* mesh_container = nullptr;
    HierarchyFrame* sibling = nullptr;
    HierarchyFrame* first_child = nullptr;
};

struct HierarchyMeshContainer {
    virtual ~HierarchyMeshContainer() = default;
    std::string name;
    Mesh mesh;
    std::vector<Material> materials;
    std::vector<uint32_t> adjacency; // three per face
    SkinInfo skin;
    bool skinned = false;
    HierarchyMeshContainer* next = nullptr;
};

class AllocateHierarchy {
public:
    virtual ~AllocateHierarchy() = default;
    virtual uint32_t create_frame(const char* name, HierarchyFrame** out) = 0;
    // materials and adjacency may be null; skin is null for a mesh without bones.
    virtual uint32_t create_mesh_container(const char* name, const Mesh& mesh, const Material* materials,
        uint32_t material_count, const uint32_t* adjacency, const SkinInfo* skin, HierarchyMeshContainer** out)
        = 0;
    virtual uint32_t destroy_frame(HierarchyFrame* frame) = 0;
    virtual uint32_t destroy_mesh_container(HierarchyMeshContainer* container) = 0;
};

// Destroys a whole tree: each frame's containers, its children and its siblings, through the
// allocator that made them. Null does nothing.
void frame_destroy(HierarchyFrame* frame, AllocateHierarchy& allocator);

} // namespace plat::mesh
