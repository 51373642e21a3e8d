/*
 * Checks that CModelAlloc fills mesh containers with their derived mesh, material, skin and bounds
 * data. It also checks that the slot table takes over records and frees their trees and
 * controllers. The fixture brings up the device, the texture store and an empty table, then tears
 * them down in reverse, releasing every slot before textures are finalised.
 */
#include "engine/model3d/hierarchy_mesh.h"

#include "engine/model3d/model3d_test_support.h"
#include "engine/render2d/texture_api.h"

#include <cstring>
#include <string>

namespace pm = plat::mesh;

namespace {

// One face on the corners (0,0,0), (2,0,0) and (0,1,0), so its box runs from (0,0,0) to (2,1,0).
pm::Mesh Triangle(uint32_t fvf)
{
    pm::Mesh mesh;
    std::string error;
    EXPECT_TRUE(pm::Mesh::create(1, 3, 0, fvf, mesh, error)) << error;
    const float corners[3][3] = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 1, 0 } };
    for (uint32_t i = 0; i < 3; ++i)
        std::memcpy(mesh.vertex(i), corners[i], sizeof corners[i]);
    const uint16_t indices[3] = { 0, 1, 2 };
    std::copy(indices, indices + 3, mesh.indices().begin());
    return mesh;
}

// Counts destructions, so a test can see that releasing a slot destroys its controller exactly
// once.
struct CountingController : HierarchyController {
    explicit CountingController(int* gone)
        : gone_(gone)
    {
    }
    ~CountingController() override { ++*gone_; }
    int* gone_;
};

class HierarchyMeshTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        ASSERT_TRUE(TextureInitialize());
        ASSERT_TRUE(HierarchyMeshInitialize());
    }
    void TearDown() override
    {
        // Slots go before the texture store, since freeing their containers releases textures.
        HierarchyMeshReleaseAll();
        TextureFinalize();
        Model3DDeviceTest::TearDown();
    }
};

TEST_F(HierarchyMeshTest, ContainersCarryTheirMeshMaterialsAndBounds)
{
    CModelAlloc allocator;
    pm::HierarchyMeshContainer* made = nullptr;
    pm::Material wood;
    wood.diffuse = { 0.8f, 0.4f, 0.0f, 1 };
    wood.has_texture = true;
    // A drive path, so only the file name reaches the texture loader; the container is made even
    // though the file is missing.
    wood.texture_filename = "C:\\maps\\missing.png";
    // Drops earlier output so the log checks see only this load.
    log_.Take();
    ASSERT_EQ(pm::hierarchy_ok,
        allocator.create_mesh_container("Plain", Triangle(pm::fvf_xyz), &wood, 1, nullptr, nullptr, &made));
    auto* c = static_cast<ModelMeshContainer*>(made);
    const std::string log = log_.Take();
    EXPECT_NE(std::string::npos, log.find("POLYGON [ 1 ] : VERTEX [ 3 ] : ")) << log;
    EXPECT_NE(std::string::npos, log.find("BOX [ (0.000,0.000,0.000)-(2.000,1.000,0.000) ] : ")) << log;
    EXPECT_TRUE(c->mesh.fvf() & pm::fvf_normal); // given one, with normals computed
    // Ambient red is diffuse red 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(0.2f, c->materials[0].ambient[0]);
    EXPECT_TRUE(c->materials[0].texture_filename.empty());
    EXPECT_EQ(1u, c->textures.size());
    // One face gives three adjacency entries.
    EXPECT_EQ(3u, c->adjacency.size());
    EXPECT_FALSE(c->skinned);
    allocator.destroy_mesh_container(made);

    // No materials: one grey one.
    ASSERT_EQ(pm::hierarchy_ok,
        allocator.create_mesh_container(
            "Grey", Triangle(pm::fvf_xyz | pm::fvf_normal), nullptr, 0, nullptr, nullptr, &made));
    c = static_cast<ModelMeshContainer*>(made);
    ASSERT_EQ(1u, c->materials.size());
    EXPECT_FLOAT_EQ(0.5f, c->materials[0].specular[1]);
    allocator.destroy_mesh_container(made);
    // Counts containers made, not those alive: both were destroyed already.
    EXPECT_EQ(2u, allocator.GetMeshContainerCount());

    // A null out pointer fails before anything is made or counted.
    EXPECT_EQ(pm::hierarchy_fail,
        allocator.create_mesh_container("Nowhere", Triangle(pm::fvf_xyz), nullptr, 0, nullptr, nullptr, nullptr));
}

TEST_F(HierarchyMeshTest, SlotsHoldATreeABlockAndAController)
{
    CModelAlloc allocator;
    pm::HierarchyFrame* root = nullptr;
    pm::HierarchyFrame* arm = nullptr;
    pm::HierarchyFrame* leg = nullptr;
    ASSERT_EQ(pm::hierarchy_ok, allocator.create_frame("Root", &root));
    ASSERT_EQ(pm::hierarchy_ok, allocator.create_frame("Arm", &arm));
    // A null name leaves the frame's name empty.
    ASSERT_EQ(pm::hierarchy_ok, allocator.create_frame(nullptr, &leg));
    EXPECT_FLOAT_EQ(1, root->transform[15]);
    EXPECT_EQ("", leg->name);
    root->first_child = arm;
    arm->sibling = leg;
    std::vector<pm::Bone> bones(1);
    bones[0].name = "Arm";
    bones[0].vertices = { 0, 1, 2 };
    bones[0].weights = { 1, 1, 1 };
    // The offset moves x by -1, read back from row 3 of the copied matrix.
    bones[0].offset = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1 };
    const pm::SkinInfo skin(3, bones);
    pm::HierarchyMeshContainer* container = nullptr;
    ASSERT_EQ(pm::hierarchy_ok,
        allocator.create_mesh_container("Skin", Triangle(pm::fvf_xyz), nullptr, 0, nullptr, &skin, &container));
    auto* skinned = static_cast<ModelMeshContainer*>(container);
    EXPECT_TRUE(skinned->skinned);
    EXPECT_EQ(1u, skinned->boneCount);
    EXPECT_FLOAT_EQ(-1, skinned->boneOffsets[0].m[3][0]);
    // The single face yields one attribute range.
    EXPECT_EQ(1u, skinned->attributeTable.size());
    // Attached to the arm, the container is freed with the tree when the slot is released.
    arm->mesh_container = container;
    EXPECT_EQ(3u, allocator.GetFrameCount());

    int controllersGone = 0;
    auto* record = new HierarchyMeshSlot;
    record->root = root;
    record->block.reset(new uint8_t[64]());
    record->controller = std::make_unique<CountingController>(&controllersGone);
    ASSERT_TRUE(HierarchyMeshSet(7, record));
    EXPECT_EQ(record, HierarchyMeshGet(7));
    EXPECT_FALSE(HierarchyMeshSet(7, new HierarchyMeshSlot)); // in use: the newcomer goes

    // -1, slots outside the table and free slots are refused.
    for (int32_t slot : { -1, 1024, -5, 3 })
        EXPECT_FALSE(HierarchyMeshRelease(slot)) << slot;
    // Release frees the tree, the block and the controller, so the counter sees one destruction.
    EXPECT_TRUE(HierarchyMeshRelease(7));
    EXPECT_EQ(1, controllersGone);
    EXPECT_EQ(nullptr, HierarchyMeshGet(7));
    EXPECT_FALSE(HierarchyMeshRelease(7));
}

TEST_F(HierarchyMeshTest, ReleaseAllEmptiesEverySlot)
{
    int gone = 0;
    // The first, a middle and the last of the 1024 slots.
    for (int32_t slot : { 0, 500, 1023 }) {
        auto* record = new HierarchyMeshSlot;
        CModelAlloc allocator;
        // The frame outlives this allocator, since release frees the tree through an allocator of
        // its own.
        allocator.create_frame("Root", &record->root);
        record->controller = std::make_unique<CountingController>(&gone);
        ASSERT_TRUE(HierarchyMeshSet(slot, record));
    }
    HierarchyMeshReleaseAll();
    EXPECT_EQ(3, gone);
    EXPECT_EQ(nullptr, HierarchyMeshGet(1023));
}

} // namespace
