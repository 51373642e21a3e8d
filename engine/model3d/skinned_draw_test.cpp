// A generated shader drawing a mesh end to end: a skinned vertex buffer and its indices bound by
// the mesh buffers, the shader's pass around the draw, pixels read back from the back buffer.
#include "engine/model3d/mesh_buffers.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/zoro_shader.h"

#include <cmath>
#include <cstdlib>

namespace gfx = plat::gfx;

namespace {

constexpr uint32_t kBackground = 0xFF000000;

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

class SkinnedDraw : public Model3DDeviceTest {
protected:
    void TearDown() override
    {
        ZoroShader_ReleaseAll();
        Model3DDeviceTest::TearDown();
    }
};

} // namespace

TEST_F(SkinnedDraw, LitSkinnedQuadLandsWhereItsBonesPutIt)
{
    uint32_t parameterFlags = 0;
    CShader* shader = ZoroShader_Create(0x4 | 0x800, 2, 2, &parameterFlags);
    ASSERT_NE(nullptr, shader);
    EXPECT_EQ(0x8F9u, parameterFlags);

    // A quad in clip space, x -0.5..0 and y -0.5..0.5, every vertex half on bone 0 and half on bone 1.
    auto* vertices = new CVertexBuffer(4);
    const float corners[4][2] = { { -0.5f, 0.5f }, { 0.0f, 0.5f }, { 0.0f, -0.5f }, { -0.5f, -0.5f } };
    for (uint32_t i = 0; i < 4; ++i) {
        MeshVertex& v = vertices->GetBuffer()[i];
        v = MeshVertex {};
        v.position[0] = corners[i][0];
        v.position[1] = corners[i][1];
        v.position[2] = 0.5f;
        v.normal[2] = -1.0f;
        v.blendWeights[0] = 0.5f;
        v.blendWeights[1] = 0.125f; // stored but not read by a two-bone shader
        v.blendIndices = 0x00000100; // bone 0, then bone 1
        v.colour = 0xFFFFFFFF;
    }
    ASSERT_TRUE(vertices->Create(2, 0, 4));
    auto* indices = new CMeshIndex(6);
    const uint16_t triangles[6] = { 0, 1, 2, 0, 2, 3 };
    std::copy(triangles, triangles + 6, indices->GetBuffer());
    ASSERT_TRUE(indices->Create(2, 0));

    ASSERT_TRUE(Zoro3D_BeginFrame());
    ASSERT_TRUE(Zoro3D_BeginScene());
    Zoro3D_Clear(gfx::clear_target, kBackground, nullptr);
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::CullMode), gfx::cull_none);
    Zoro3D_SetBlendingType(0);
    Zoro3D_SetTexture(0, nullptr);

    uint32_t passes = 0;
    ASSERT_TRUE(ZoroShader_Begin(shader, &passes));
    ASSERT_EQ(1u, passes);
    ZoroShader_BeginPass(shader, 0);
    CMatrix identity;
    identity.Identity();
    CMatrix bones[2];
    bones[0].Identity();
    bones[1].Identity();
    bones[1].m[3][0] = 0.5f; // bone 1 moves right by half a clip unit
    ZoroShader_SetMatrix(shader, "mTransform", &identity);
    ZoroShader_SetMatrixArray(shader, "mBoneMatrixArray", bones, 2);
    const gfx::Vec4 ambient { 0.25f, 0.25f, 0.25f, 0.0f };
    const gfx::Vec4 directions[4] = { { 0, 0, 1, 0 }, {}, {}, {} };
    const gfx::Vec4 colours[4] = { { 0.5f, 0.25f, 0.0f, 1.0f }, {}, {}, {} };
    const gfx::Vec4 white { 1, 1, 1, 1 };
    ZoroShader_SetVector(shader, "LightAmbient", &ambient);
    ZoroShader_SetVectorArray(shader, "LightDirection", directions, 4);
    ZoroShader_SetVectorArray(shader, "LightColor", colours, 4);
    ZoroShader_SetVector(shader, "MaterialDiffuse", &white);
    ZoroShader_CommitChanges(shader);
    vertices->Apply();
    indices->SetIndices();
    EXPECT_EQ(
        gfx::res::ok, Zoro3D_GetDevice()->draw_indexed_primitive(gfx::PrimitiveType::TriangleList, 0, 0, 4, 0, 2));
    ZoroShader_EndPass(shader);
    ZoroShader_End(shader);
    Zoro3D_EndScene();
    EXPECT_EQ(nullptr, Zoro3D_GetDevice()->software().get_vertex_program());

    // Skinned: x moves by 0.5 x 0.5 to -0.25..0.25, which is pixels 24..40 of 64 (x + 1) x 32;
    // y -0.5..0.5 is rows 12..36 of 48 by (1 - y) x 24.
    // Lit: ambient 0.25 plus light 0 fully on the normal, (0.75, 0.5, 0.25).
    const uint32_t lit = Pixel(32, 24);
    EXPECT_NEAR(191.25, Channel(lit, 16), 1.0);
    EXPECT_NEAR(127.5, Channel(lit, 8), 1.0);
    EXPECT_NEAR(63.75, Channel(lit, 0), 1.0);
    struct Probe {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {
        { 25, 13, true },
        { 39, 35, true },
        { 38, 24, true },
        { 20, 24, false }, // where the unskinned quad would have been
        { 42, 24, false },
        { 32, 10, false },
        { 32, 38, false },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.inside, Pixel(p.x, p.y) == lit) << p.x << "," << p.y;
    EXPECT_EQ(kBackground, Pixel(20, 24));

    vertices->Release();
    indices->Release();
    ZoroShader_Release(shader);
}
