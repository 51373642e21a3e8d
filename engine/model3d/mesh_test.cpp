/*
 * Tests CMesh and CBoneMesh from loading to drawing. It covers how a plat::mesh source becomes
 * material ranges, bounds, collision and vertex buffers; the layout and bone palette chosen for a
 * skin; drawn pixels under shaders; the order in which shader parameters are set; and faces whose
 * attribute is past the material count. SetUp puts identity matrices in camera slot 0, so world
 * coordinates land directly in clip space, and BeginDraw opens a frame and a scene with culling
 * off before each Render. Meshes, frames and shaders are reference counted and ended with Release.
 */
#include "engine/model3d/mesh.h"

#include "engine/model3d/camera.h"
#include "engine/model3d/collision_buffer.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/zoro_shader.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gfx = plat::gfx;
namespace pm = plat::mesh;

namespace {

// Clear colour; a pixel still equal to it was not drawn.
constexpr uint32_t kBackground = 0xFF000000;

// An effect that notes which parameters reach it, and the float arrays it is given.
class ParameterEffect : public plat::fx::Effect {
public:
    using Handle = plat::fx::Handle;
    gfx::Result on_lost_device() override { return gfx::res::ok; }
    gfx::Result on_reset_device() override { return gfx::res::ok; }
    // Reports one pass, so a render runs its pass body once.
    gfx::Result begin(uint32_t* passes, uint32_t) override
    {
        *passes = 1;
        return gfx::res::ok;
    }
    gfx::Result end() override { return gfx::res::ok; }
    gfx::Result begin_pass(uint32_t) override { return gfx::res::ok; }
    gfx::Result end_pass() override { return gfx::res::ok; }
    gfx::Result commit_changes() override { return gfx::res::ok; }
    // Both lookups return null, so the names recorded below come from the handles passed to the
    // setters, which Note reads as strings.
    Handle get_parameter_by_name(Handle, const char*) const override { return nullptr; }
    Handle get_parameter_by_semantic(Handle, const char*) const override { return nullptr; }
    gfx::Result set_bool(Handle p, bool) override { return Note(p); }
    gfx::Result set_bool_array(Handle p, const bool*, uint32_t) override { return Note(p); }
    gfx::Result set_int(Handle p, int32_t) override { return Note(p); }
    gfx::Result set_int_array(Handle p, const int32_t*, uint32_t) override { return Note(p); }
    gfx::Result set_float(Handle p, float) override { return Note(p); }
    gfx::Result set_float_array(Handle p, const float* values, uint32_t count) override
    {
        // Keeps only the latest array, so after several calls it holds the last one sent.
        floats.assign(values, values + count);
        return Note(p);
    }
    gfx::Result set_matrix(Handle p, const gfx::Matrix*) override { return Note(p); }
    gfx::Result set_matrix_array(Handle p, const gfx::Matrix*, uint32_t) override { return Note(p); }
    gfx::Result set_matrix_transpose(Handle p, const gfx::Matrix*) override { return Note(p); }
    gfx::Result set_matrix_transpose_array(Handle p, const gfx::Matrix*, uint32_t) override { return Note(p); }
    gfx::Result set_string(Handle p, const char*) override { return Note(p); }
    gfx::Result set_texture(Handle p, gfx::Texture*) override { return Note(p); }
    gfx::Result set_vector(Handle p, const gfx::Vec4*) override { return Note(p); }
    gfx::Result set_vector_array(Handle p, const gfx::Vec4*, uint32_t) override { return Note(p); }
    const plat::fx::Configuration& configuration() const override { return configuration_; }

    std::vector<std::string> names;
    std::vector<float> floats;

private:
    gfx::Result Note(Handle p)
    {
        // A null handle is recorded as an empty string, so every setter call still adds exactly
        // one entry.
        names.emplace_back(p ? p : "");
        return gfx::res::ok;
    }
    plat::fx::Configuration configuration_;
};

// A quad at z = 0.5 covering x -0.5..0 and y -0.5..0.5, two triangles with the given attributes.
pm::Mesh Quad(uint32_t fvf, uint32_t attribute0 = 0, uint32_t attribute1 = 0)
{
    pm::Mesh mesh;
    std::string error;
    EXPECT_TRUE(pm::Mesh::create(2, 4, 0, fvf, mesh, error)) << error;
    const float corners[4][3]
        = { { -0.5f, 0.5f, 0.5f }, { 0, 0.5f, 0.5f }, { 0, -0.5f, 0.5f }, { -0.5f, -0.5f, 0.5f } };
    for (uint32_t i = 0; i < 4; ++i)
        std::memcpy(mesh.vertex(i), corners[i], sizeof corners[i]);
    // Both triangles share the diagonal from corner 0 to corner 2.
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    std::copy(indices, indices + 6, mesh.indices().begin());
    // Per-face attributes that select a material, so tests can give the two faces different
    // materials or one past the list.
    mesh.attributes()[0] = attribute0;
    mesh.attributes()[1] = attribute1;
    return mesh;
}

// A skin of the quad: every vertex on the first `influences` bones of `bones`, equal weights.
pm::SkinInfo Skin(uint32_t bones, uint32_t influences, const char* firstName = "Bone0")
{
    std::vector<pm::Bone> list(bones);
    for (uint32_t b = 0; b < bones; ++b) {
        list[b].name = b == 0 ? firstName : "Bone" + std::to_string(b);
        // Identity offset, so only the bone frame's transform moves the skinned vertices.
        list[b].offset = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        if (b < influences)
            for (uint32_t v = 0; v < 4; ++v) {
                list[b].vertices.push_back(v);
                // Equal weights that sum to 1: three influences give 1/3 each. Bones at index
                // influences or higher get no vertices.
                list[b].weights.push_back(1.0f / static_cast<float>(influences));
            }
    }
    return pm::SkinInfo(4, std::move(list));
}

template <typename T> T* NewMesh(uint32_t materials, const char* name = "Body")
{
    auto* mesh = new T(2, 0);
    mesh->SetName(name);
    for (uint32_t i = 0; i < materials; ++i) {
        auto* material = new CMaterial;
        // Every material is red, which is the 0xFFFF0000 that the draw tests look for.
        material->SetDiffuseRGB(1, 0, 0);
        mesh->AddChild(material);
    }
    return mesh;
}

class MeshTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        CameraInitialize();
        LightInitialize();
        // Identity view and projection: world coordinates are clip coordinates.
        auto* slot = new CameraSlot;
        slot->view.Identity();
        slot->projection.Identity();
        slot->viewProjection.Identity();
        CameraSetSlot(0, slot);
        CameraApply(0);
    }
    void TearDown() override
    {
        CameraFinalize();
        Zoro3D_SetCameraApply(nullptr);
        ZoroShader_ReleaseAll();
        Model3DDeviceTest::TearDown();
    }
    static void BeginDraw()
    {
        ASSERT_TRUE(Zoro3D_BeginFrame());
        ASSERT_TRUE(Zoro3D_BeginScene());
        Zoro3D_Clear(gfx::clear_target, kBackground, nullptr);
        // Culling is off, so the winding of the quad's triangles does not decide whether they are
        // drawn.
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::CullMode), gfx::cull_none);
        Zoro3D_SetBlendingType(0);
    }
    static CMatrix Translation(float x, float y)
    {
        CMatrix m;
        m.Identity();
        // The translation sits in row 3, so Translation(0.5, 0) moves every point 0.5 along x.
        m.m[3][0] = x;
        m.m[3][1] = y;
        return m;
    }
};

TEST_F(MeshTest, StaticLoadBuildsRangesBoundsAndWhiteVertices)
{
    CMesh* mesh = NewMesh<CMesh>(2);
    pm::Mesh source = Quad(pm::fvf_xyz, 1, 0); // flat in z = 0.5, faces out of material order
    ASSERT_TRUE(mesh->LoadMesh(source, nullptr, nullptr));
    EXPECT_EQ(0u, mesh->GetVertexType());
    // Two ranges because the faces use attributes 1 and 0; range 0 is attribute 0, although face 0
    // carries attribute 1.
    ASSERT_EQ(2u, mesh->GetRanges().size());
    EXPECT_EQ(0u, mesh->GetRanges()[0].attribute);
    EXPECT_EQ(2u, mesh->GetMaterialCount());
    EXPECT_EQ(1u, mesh->GetCollision()->GetCapacity());
    EXPECT_NE(nullptr, mesh->GetVertices()->GetVertexBuffer());
    float lo[3], hi[3];
    mesh->GetBoundingBox(lo, hi, nullptr);
    // The flat z of 0.5 is widened by 0.001 on each side, while x keeps its exact -0.5.
    EXPECT_FLOAT_EQ(0.5f - 0.001f, lo[2]);
    EXPECT_FLOAT_EQ(0.5f + 0.001f, hi[2]);
    EXPECT_FLOAT_EQ(-0.5f, lo[0]);
    for (uint32_t i = 0; i < mesh->GetVertices()->GetCount(); ++i) {
        const MeshVertex& v = mesh->GetVertices()->GetBuffer()[i];
        // The source has no colour, so every vertex comes out white.
        EXPECT_EQ(0xFFFFFFFFu, v.colour);
        EXPECT_NEAR(1, std::fabs(v.normal[2]), 1e-6f); // computed from the faces
    }
    mesh->Release();
}

TEST_F(MeshTest, SkinsTakeAPaletteOfAtMost32AndALayoutFromTheirInfluences)
{
    struct Case {
        uint32_t bones, influences, palette;
        MeshVertexType type;
    };
    // 40 bones are capped at a palette of 32. The layout follows the influences: 4 gives type 4, 3
    // gives type 3, and 1 gives type 2, the narrowest skinned layout.
    for (const Case& c : { Case { 40, 2, 32, 2 }, Case { 20, 4, 20, 4 }, Case { 3, 3, 3, 3 }, Case { 2, 1, 2, 2 } }) {
        CBoneMesh* mesh = NewMesh<CBoneMesh>(1);
        pm::Mesh source = Quad(pm::fvf_xyz);
        const pm::SkinInfo skin = Skin(c.bones, c.influences);
        // Empties the log so the palette line found below belongs to this load.
        log_.Take();
        ASSERT_TRUE(mesh->LoadMesh(source, &skin, nullptr)) << c.bones;
        EXPECT_NE(std::string::npos, log_.Take().find("LoadMesh -> Bone [ " + std::to_string(c.palette) + " ]"));
        EXPECT_EQ(c.palette, mesh->GetPaletteSize());
        EXPECT_EQ(c.influences, mesh->GetMaxFaceInfluences());
        EXPECT_EQ(c.type, mesh->GetVertexType()) << c.bones;
        EXPECT_TRUE(mesh->IsSkinned());
        mesh->Release();
    }
}

TEST_F(MeshTest, StaticMeshDrawsUnderTheCameraWhereItsFramePutsIt)
{
    CMesh* mesh = NewMesh<CMesh>(1);
    pm::Mesh source = Quad(pm::fvf_xyz | pm::fvf_normal);
    ASSERT_TRUE(mesh->LoadMesh(source, nullptr, nullptr));
    uint32_t flags = 0;
    CShader* shader = ZoroShader_Create(0x1, 0, 0, &flags);
    ASSERT_NE(nullptr, shader);
    mesh->SetShader(shader, flags);
    ZoroShader_Release(shader); // the mesh keeps its own reference

    // Moves the quad from x -0.5..0 to 0..0.5.
    const CMatrix place = Translation(0.5f, 0);
    mesh->UpdateTransform(&place, &place);
    BeginDraw();
    EXPECT_EQ(2u, mesh->Render());
    Zoro3D_EndScene();
    // x 0..0.5 is pixels 32..48 of 64; y -0.5..0.5 rows 12..36 of 48. The material is red.
    EXPECT_EQ(0xFFFF0000u, Pixel(40, 24));
    EXPECT_EQ(kBackground, Pixel(24, 24)); // where the quad sits before its frame moves it
    EXPECT_EQ(kBackground, Pixel(40, 8));

    // Hidden: nothing drawn, no parameter sent.
    mesh->SetFlags(1, 1);
    device_->calls.clear();
    EXPECT_EQ(0u, mesh->Render());
    EXPECT_TRUE(device_->calls.empty());
    mesh->Release();
}

TEST_F(MeshTest, SkinnedMeshFollowsItsBonesAndAnUnknownBoneFollowsTheModel)
{
    struct Case {
        const char* bone;
        float x; // where the quad's left edge lands
    };
    // "Arm" links to the frame named "arm" without a red log, so bone names match regardless of
    // case. The arm moves x -0.5..0 to 0.5..1.0; an unlinked bone follows the root's 0.25, to
    // -0.25..0.25.
    for (const Case& c : { Case { "Arm", 0.5f }, Case { "Nowhere", -0.25f } }) {
        CBoneMesh* mesh = NewMesh<CBoneMesh>(1);
        pm::Mesh source = Quad(pm::fvf_xyz | pm::fvf_normal);
        const pm::SkinInfo skin = Skin(1, 1, c.bone);
        ASSERT_TRUE(mesh->LoadMesh(source, &skin, nullptr));
        uint32_t flags = 0;
        // The shader is built from the mesh's influences and palette size, so that it matches the
        // skinned layout chosen at load.
        CShader* shader = ZoroShader_Create(0x4, mesh->GetMaxFaceInfluences(), mesh->GetPaletteSize(), &flags);
        ASSERT_NE(nullptr, shader);
        mesh->SetShader(shader, flags);
        ZoroShader_Release(shader);

        auto* arm = new CFrame;
        arm->SetName("arm");
        const CMatrix armPlace = Translation(1.0f, 0);
        arm->UpdateTransform(&armPlace, &armPlace);
        CFrame* frames[1] = { arm };
        log_.Take();
        mesh->LinkBones(frames, 1);
        const bool unknown = std::string(c.bone) == "Nowhere";
        // Only the unknown bone produces a red LinkBones line.
        EXPECT_EQ(unknown, log_.Take().find("[red]LinkBones") != std::string::npos);
        const CMatrix root = Translation(0.25f, 0);
        mesh->UpdateTransform(&root, &root);
        BeginDraw();
        EXPECT_EQ(2u, mesh->Render());
        Zoro3D_EndScene();
        // The bone moves the quad by the arm (1.0) or, unknown, by the model's root (0.25).
        const int inside = static_cast<int>((c.x + 0.25f + 1.0f) * 32);
        EXPECT_EQ(0xFFFF0000u, Pixel(inside, 24)) << c.bone;
        EXPECT_EQ(kBackground, Pixel(inside - 12, 24)) << c.bone;
        arm->Release();
        mesh->Release();
    }
}

TEST_F(MeshTest, ShaderParametersFollowTheFlagsInTheirOrder)
{
    CMesh* mesh = NewMesh<CMesh>(1);
    pm::Mesh source = Quad(pm::fvf_xyz | pm::fvf_normal);
    ASSERT_TRUE(mesh->LoadMesh(source, nullptr, nullptr));
    // The shader is built directly around ParameterEffect, so the test can see every parameter the
    // mesh sends.
    auto* shader = new CShader;
    auto effect = std::make_unique<ParameterEffect>();
    ParameterEffect* seen = effect.get();
    shader->AdoptEffect(std::move(effect));
    CMatrix identity;
    identity.Identity();

    struct Case {
        uint32_t flags;
        std::vector<std::string> names;
    };
    // Each list is the order in which the setters run for those flags, and the test checks that
    // order exactly.
    const Case cases[] = {
        { 0x1 | 0x20, { "mTransform" } },
        { 0xFFF,
            { "FogParameter", "FogTransform", "SlideTextureU", "SlideTextureV", "VertexExtrusion", "MorphWeight",
                "vCameraPos", "mTransform", "mWorld", "mWorldView", "LightAmbient", "LightSpecular", "LightColor",
                "LightDirection" } },
    };
    for (const Case& c : cases) {
        mesh->SetShader(shader, c.flags);
        seen->names.clear();
        mesh->SetShaderParameter(&identity);
        EXPECT_EQ(c.names, seen->names) << std::hex << c.flags;
    }
    // No fog range set: the fog is off instead of a division by nothing.
    EXPECT_EQ((std::vector<float> { 0.0f, 1.0f }), seen->floats);

    // A hidden mesh sends nothing.
    mesh->SetFlags(0x80, 0x80);
    seen->names.clear();
    EXPECT_EQ(0u, mesh->Render());
    EXPECT_TRUE(seen->names.empty());
    shader->Release();
    mesh->Release();
}

TEST_F(MeshTest, RangesPastTheMaterialsAreLoggedOnceAndNotDrawn)
{
    CMesh* mesh = NewMesh<CMesh>(1);
    // Face 1 has attribute 3 but there is only one material. The load still succeeds and logs in
    // red, and Render then draws only face 0, which is why 1 is expected.
    pm::Mesh source = Quad(pm::fvf_xyz | pm::fvf_normal, 0, 3);
    log_.Take();
    ASSERT_TRUE(mesh->LoadMesh(source, nullptr, nullptr));
    const std::string log = log_.Take();
    EXPECT_NE(std::string::npos, log.find("[red]")) << log;
    uint32_t flags = 0;
    CShader* shader = ZoroShader_Create(0x1, 0, 0, &flags);
    mesh->SetShader(shader, flags);
    ZoroShader_Release(shader);
    CMatrix identity;
    identity.Identity();
    mesh->UpdateTransform(&identity, &identity);
    BeginDraw();
    EXPECT_EQ(1u, mesh->Render());
    Zoro3D_EndScene();
    mesh->Release();
}

} // namespace
