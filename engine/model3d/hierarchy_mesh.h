#pragma once
#include "engine/core/matrix.h"
#include "engine/render2d/zoro3d.h"
#include "platform/mesh/hierarchy.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTexture;

// The mesh container the allocator makes: the drawing mesh, and for skins the source mesh, the
// attribute table and the bone matrices; one texture per material; bounds.
struct ModelMeshContainer : plat::mesh::HierarchyMeshContainer {
    ~ModelMeshContainer() override;
    plat::mesh::Mesh source; // skinned containers only
    std::vector<plat::mesh::AttributeRange> attributeTable;
    std::vector<const CMatrix*> boneFrameMatrices;
    std::vector<CMatrix> boneMatrices;
    std::vector<CMatrix> boneOffsets;
    uint32_t boneCount = 0;
    std::vector<CTexture*> textures; // one reference each, or null
    float radius = 0;
    std::array<float, 3> centre {};
    std::array<float, 3> boxMin {};
    std::array<float, 3> boxMax {};
    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;
};

// Builds frame and mesh-container blocks for a frame hierarchy, loading the materials' textures.
class CModelAlloc : public plat::mesh::AllocateHierarchy {
public:
    CModelAlloc(TextureFormatKind kind = FormatKind::Color32Alpha, uint32_t colorKey = 0)
        : kind_(kind)
        , colorKey_(colorKey)
    {
    }
    uint32_t create_frame(const char* name, plat::mesh::HierarchyFrame** out) override;
    uint32_t create_mesh_container(const char* name, const plat::mesh::Mesh& mesh,
        const plat::mesh::Material* materials, uint32_t materialCount, const uint32_t* adjacency,
        const plat::mesh::SkinInfo* skin, plat::mesh::HierarchyMeshContainer** out) override;
    uint32_t destroy_frame(plat::mesh::HierarchyFrame* frame) override;
    uint32_t destroy_mesh_container(plat::mesh::HierarchyMeshContainer* container) override;

    uint32_t GetFrameCount() const { return frames_; }
    uint32_t GetMeshContainerCount() const { return containers_; }

private:
    uint32_t frames_ = 0;
    uint32_t containers_ = 0;
    TextureFormatKind kind_;
    uint32_t colorKey_;
};

// The controller a slot keeps beside its tree; the table only releases it.
class HierarchyController {
public:
    virtual ~HierarchyController() = default;
};

// One hierarchy kept in the table: its root frame, a block it owns and its controller.
struct HierarchyMeshSlot {
    plat::mesh::HierarchyFrame* root = nullptr;
    std::unique_ptr<uint8_t[]> block;
    std::unique_ptr<HierarchyController> controller;
};

inline constexpr int32_t kHierarchyMeshSlots = 1024;

bool HierarchyMeshInitialize();
// False for -1, a slot outside the table or a free slot; otherwise the tree, the block and the
// controller go and the slot is free again.
bool HierarchyMeshRelease(int32_t slot);
void HierarchyMeshReleaseAll();
// Puts a record in a free slot, taking it over; false (the record destroyed) for a slot outside
// the table or one in use.
bool HierarchyMeshSet(int32_t slot, HierarchyMeshSlot* record);
HierarchyMeshSlot* HierarchyMeshGet(int32_t slot);
