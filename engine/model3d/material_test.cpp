/*
 * Tests CMaterial, CStyle and CCollisionBuffer with gtest. The material cases run on MaterialTest,
 * which starts the device fixture and then the texture module and stops them in the reverse order;
 * they check the colour rules, texture reference counts, name bounds, the calls DrawSubset makes
 * on the recording device, and when the state block reaches the device. The style and
 * collision-buffer cases need no device and use plain TEST. Objects made with new are given back
 * with Release, and textures from TextureCreate with TextureRelease.
 */
#include "engine/model3d/material.h"

#include "engine/model3d/collision_buffer.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/style.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <cstring>
#include <vector>

namespace {

class MaterialTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        // The material cases create textures, so a texture module that fails to start aborts the
        // test before its body runs.
        ASSERT_TRUE(TextureInitialize());
    }
    void TearDown() override
    {
        // The texture module goes down before the device fixture, the reverse of SetUp's order.
        TextureFinalize();
        Model3DDeviceTest::TearDown();
    }
};

// Each channel is compared on its own, so a failure names the channel that differs.
void ExpectRgba(const std::array<float, 4>& got, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(r, got[0]);
    EXPECT_FLOAT_EQ(g, got[1]);
    EXPECT_FLOAT_EQ(b, got[2]);
    EXPECT_FLOAT_EQ(a, got[3]);
}

// Compares all sixteen elements within 1e-5, and names the row and column of any that differs.
void ExpectMatrix(const CMatrix& expected, const CMatrix& got)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.m[r][c], got.m[r][c], 1e-5f) << "row " << r << " column " << c;
}

// The ambient here comes from the ambient rule on the default colours: emissive 0 plus diffuse 1 x
// 0.3 gives 0.3 in each colour channel, while the ambient alpha stays 0.
TEST_F(MaterialTest, NewMaterialIsWhiteWithTheAmbientFloor)
{
    auto* material = new CMaterial;
    ExpectRgba(material->GetMaterial().diffuse, 1, 1, 1, 1);
    ExpectRgba(material->GetMaterial().ambient, 0.3f, 0.3f, 0.3f, 0);
    EXPECT_FALSE(material->GetStateEnable());
    // The buffer is preset to "x" so that the check proves GetTextureName writes an empty string
    // and does not just leave the buffer as it was.
    char name[CMaterial::kTextureNameSize] = "x";
    material->GetTextureName(0, name);
    EXPECT_STREQ("", name);
    material->Release();
}

TEST_F(MaterialTest, AmbientFollowsEmissiveAndDiffuseWhateverTheCallerGives)
{
    auto* material = new CMaterial;
    Material3D given;
    given.diffuse = { 0.5f, 1.0f, 0.0f, 1.0f };
    given.emissive = { 0.1f, 0.0f, 0.0f, 0.0f };
    given.ambient = { 9, 9, 9, 9 };
    given.power = 7;
    material->SetMaterial(&given);
    // The ambient is derived from the given colours: red 0.1 + 0.5 x 0.3 = 0.25, green 0 + 1 x 0.3
    // = 0.3, blue 0 + 0 = 0. The alpha 9 is the caller's own value, so only red, green and blue
    // are derived.
    ExpectRgba(material->GetMaterial().ambient, 0.25f, 0.3f, 0.0f, 9);
    EXPECT_FLOAT_EQ(7, material->GetMaterial().power);
    // SetDiffuseRGB leaves the alpha alone and SetDiffuseAlpha leaves the colour alone, so the two
    // calls together give all four values.
    material->SetDiffuseRGB(0.1f, 0.2f, 0.3f);
    material->SetDiffuseAlpha(0.4f);
    ExpectRgba(material->GetMaterial().diffuse, 0.1f, 0.2f, 0.3f, 0.4f);
    material->Release();
}

TEST_F(MaterialTest, StageTexturesHoldOneReferenceAndStagesPastThreeAreIgnored)
{
    CTexture* texture = TextureCreate(8, 8, FormatKind::Color32Alpha);
    ASSERT_NE(nullptr, texture);
    // The count is read first because the test does not assume what count TextureCreate starts a
    // texture with; every check after this is relative to it.
    const uint32_t refs = texture->GetRefCount();
    auto* material = new CMaterial;
    material->SetTexture(2, texture);
    EXPECT_EQ(refs + 1, texture->GetRefCount());
    material->SetTexture(2, texture); // the same texture again keeps one reference
    EXPECT_EQ(refs + 1, texture->GetRefCount());
    material->SetTexture(2, nullptr);
    EXPECT_EQ(refs, texture->GetRefCount());
    // Stage 4 lies past the last stage, so no reference is taken and GetTexture gives null for it.
    material->SetTexture(4, texture);
    EXPECT_EQ(refs, texture->GetRefCount());
    EXPECT_EQ(nullptr, material->GetTexture(4));
    // A reference is left held at stage 1 so that the Release below shows the destructor returning
    // it.
    material->SetTexture(1, texture);
    material->Release(); // the destructor gives the reference back
    EXPECT_EQ(refs, texture->GetRefCount());
    TextureRelease(texture);
}

TEST_F(MaterialTest, TextureNamesAreCutAndBoundedToFourStages)
{
    auto* material = new CMaterial;
    // 400 characters are more than the 260-byte name buffer can hold, so 259 are kept, followed by
    // the terminator.
    const std::string longName(400, 'a');
    material->SetTextureName(3, longName.c_str());
    material->SetTextureName(4, "ignored");
    char name[CMaterial::kTextureNameSize];
    material->GetTextureName(3, name);
    EXPECT_EQ(std::string(259, 'a'), name);
    material->GetTextureName(4, name);
    EXPECT_STREQ("", name);
    // A shorter name replaces the long one entirely; no tail of the 259 'a's is left behind.
    material->SetTextureName(3, "cube.png");
    material->GetTextureName(3, name);
    EXPECT_STREQ("cube.png", name);
    material->Release();
}

TEST_F(MaterialTest, DrawSubsetDrawsTheRangeAndBindsStageTextures)
{
    auto* material = new CMaterial;
    CTexture* texture = TextureCreate(8, 8, FormatKind::Color32Alpha);
    material->SetTexture(0, texture);
    device_->calls.clear();

    // The fields are attribute, face start, face count, vertex start and vertex count, the same
    // order Render uses when it builds a range. A face count of 0 returns 0 before any device
    // call, texture binding included.
    const AttributeRange empty { 0, 5, 0, 0, 4 };
    EXPECT_EQ(0u, material->DrawSubset(0, nullptr, &empty));
    EXPECT_TRUE(device_->calls.empty());

    const AttributeRange range { 0, 5, 12, 2, 30 };
    // The result is the range's face count.
    EXPECT_EQ(12u, material->DrawSubset(0, nullptr, &range));
    const std::vector<DeviceCall> draws = device_->Named("draw_indexed_primitive");
    ASSERT_EQ(1u, draws.size());
    // Start index 15 is face start 5 times three indices per face. The 12 is the face count and
    // the 2 is the vertex start.
    EXPECT_EQ((DeviceCall { "draw_indexed_primitive", 15, 12, 2 }), draws[0]);
    EXPECT_EQ(30u, device_->lastDrawVertexCount);
    // Every stage is bound: stage 0 to the texture, the others to nothing.
    const std::vector<DeviceCall> expected { { "set_texture", 0, 1, 0 }, { "set_texture", 1, 0, 0 },
        { "set_texture", 2, 0, 0 }, { "set_texture", 3, 0, 0 } };
    EXPECT_EQ(expected, device_->Named("set_texture"));

    // With the textures going to the effect, the device stages are left alone.
    device_->calls.clear();
    // With flag 0x400 the draw still reports the same 12 faces.
    EXPECT_EQ(12u, material->DrawSubset(0x400, nullptr, &range));
    EXPECT_EQ(0u, device_->Count("set_texture"));
    material->Release();
    TextureRelease(texture);
}

// States stored while the block is off are kept in the material but never reach the device; once
// it is switched on, the next draw applies them.
TEST_F(MaterialTest, TheStateBlockAppliesOnlyWhenSwitchedOn)
{
    auto* material = new CMaterial;
    material->SetBlendingType(2);
    material->SetTextureStageState(1, 1, 7);
    material->SetSamplerState(0, 5, 1);
    material->SetTextureStageState(4, 1, 7); // past the stages: ignored
    // kSamplerStateCount is one past the last state in the sampler table.
    material->SetSamplerState(0, kSamplerStateCount, 1); // past the table: ignored
    material->SetZTestEnable(true);
    const AttributeRange range { 0, 0, 1, 0, 3 };
    // The device value is read before the first draw, so the check below shows that the draw left
    // it unchanged.
    const uint32_t before = Zoro3D_GetTextureStageState(1, 1);
    material->DrawSubset(0, nullptr, &range);
    EXPECT_EQ(before, Zoro3D_GetTextureStageState(1, 1));

    material->SetStateEnable(true);
    material->DrawSubset(0, nullptr, &range);
    EXPECT_EQ(7u, Zoro3D_GetTextureStageState(1, 1));
    EXPECT_EQ(1u, Zoro3D_GetSamplerState(0, 5));
    // Blend type and depth test are read back from the block itself, which stores them whether or
    // not it is switched on.
    EXPECT_EQ(2u, material->GetStateBlock().blendType);
    EXPECT_EQ(1u, material->GetStateBlock().depthTest);
    material->Release();
}

// TransformReset discards the position and the turn set before it, and Update then makes all four
// matrices the identity.
TEST(StyleTest, ResetAndUpdateGiveIdentities)
{
    CStyle style;
    style.SetPosition(4, 5, 6);
    style.RotateY(1000);
    style.TransformReset();
    style.Update();
    CMatrix identity;
    identity.Identity();
    for (const CMatrix* m : { &style.rotation, &style.inverseRotation, &style.world, &style.inverseTransform })
        ExpectMatrix(identity, *m);
}

TEST(StyleTest, QuarterTurnAboutY)
{
    CStyle style;
    // Per the test's name, 16384 is a quarter turn: the x axis moves from (1, 0, 0) to (0, 0, -1),
    // the z axis to (1, 0, 0), and the y axis stays put.
    style.RotateY(16384);
    EXPECT_NEAR(0, style.xAxis.x, 1e-6f);
    EXPECT_NEAR(0, style.xAxis.y, 1e-6f);
    EXPECT_NEAR(-1, style.xAxis.z, 1e-6f);
    EXPECT_NEAR(1, style.zAxis.x, 1e-6f);
    EXPECT_NEAR(0, style.zAxis.z, 1e-6f);
    EXPECT_FLOAT_EQ(1, style.yAxis.y);
}

TEST(StyleTest, UpdateScalesPlacesAndInverts)
{
    CStyle style;
    style.SetPosition(1, 2, 3);
    style.scale = { 2, 2, 2 };
    style.Update();
    // Matrices keep the translation in the last row: scale 2 on the diagonal, then 1, 2, 3.
    ExpectMatrix(CMatrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1), style.world);
    // The inverse transform undoes only the placement, -1, -2, -3, and not the scale of 2.
    ExpectMatrix(CMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1), style.inverseTransform);

    // A turned style: the inverse transform carries a world point back to local space.
    style.RotateY(8192);
    style.Update();
    CVector3D local { 0.5f, -1.0f, 2.0f };
    CVector3D world;
    // The world point is built from rotation and translation only, with no scale, matching what
    // inverseTransform undoes.
    world.TransformCoordFrom(local, style.rotation * CMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));
    CVector3D back;
    back.TransformCoordFrom(world, style.inverseTransform);
    EXPECT_NEAR(local.x, back.x, 1e-5f);
    EXPECT_NEAR(local.y, back.y, 1e-5f);
    EXPECT_NEAR(local.z, back.z, 1e-5f);

    // Both the copy constructor and Get carry the turned state over: the world matrix for one, the
    // axes for the other.
    const CStyle copy(style);
    ExpectMatrix(style.world, copy.world);
    CStyle other;
    style.Get(other);
    EXPECT_FLOAT_EQ(style.xAxis.z, other.xAxis.z);
}

TEST(CollisionBufferTest, FillsToCapacityAndReadsBack)
{
    // The buffer is made with a capacity of two entries, so the third Add is refused and the count
    // stays at 2.
    auto* buffer = new CCollisionBuffer(2);
    const float a[3] = { 1, 2, 3 }, b[3] = { 4, 5, 6 }, n[3] = { 0, 0, 1 }, w[3] = { 0, 1, 0 };
    EXPECT_TRUE(buffer->Add(a, b, n, w));
    EXPECT_TRUE(buffer->Add(b, a, w, n));
    EXPECT_FALSE(buffer->Add(a, a, a, a));
    EXPECT_EQ(2u, buffer->GetCount());
    float out[3] = {};
    // Index 2 equals the count, one past the last entry, so the read fails.
    EXPECT_FALSE(buffer->Get(2, out, nullptr, nullptr, nullptr));
    float worldNormal[3] = {};
    // Null out-pointers are passed for the fields not wanted. The fifth argument gives back the
    // fourth value given to Add, which was n for the second entry.
    EXPECT_TRUE(buffer->Get(1, out, nullptr, nullptr, worldNormal));
    EXPECT_EQ(0, std::memcmp(b, out, sizeof out));
    EXPECT_EQ(0, std::memcmp(n, worldNormal, sizeof worldNormal));
    // Clear empties the buffer, so even index 0 fails afterwards.
    buffer->Clear();
    EXPECT_EQ(0u, buffer->GetCount());
    EXPECT_FALSE(buffer->Get(0, out, nullptr, nullptr, nullptr));
    buffer->Release();
}

} // namespace
