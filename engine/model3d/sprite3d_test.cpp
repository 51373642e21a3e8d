#include "engine/model3d/sprite3d.h"

#include "engine/core/math_table.h"
#include "engine/model3d/camera.h"
#include "engine/model3d/model3d_test_support.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Sprite3DTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        ASSERT_TRUE(TextureInitialize());
        ASSERT_TRUE(Sprite3DInitialize());
        TextureSetTexelOffset(0.0f);
        texture_ = TextureCreate(64, 128, 12);
        ASSERT_NE(texture_, nullptr);
        sprite_ = Sprite3DCreate(600, 4);
        ASSERT_NE(sprite_, nullptr);
    }
    void TearDown() override
    {
        if (sprite_)
            sprite_->Release();
        TextureRelease(texture_);
        Sprite3DFinalize();
        TextureFinalize();
        Model3DDeviceTest::TearDown();
    }

    std::vector<Vertex3D> Stored() const
    {
        std::vector<Vertex3D> v(sprite_->GetVertexCount());
        std::memcpy(v.data(), sprite_->GetStore(), v.size() * sizeof(Vertex3D));
        return v;
    }

    CTexture* texture_ = nullptr;
    CSprite3D* sprite_ = nullptr;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;

TEST_F(Sprite3DTest, SquareCornersAndTextureCoordinates)
{
    sprite_->SetTexture(0, texture_);
    CStyle style;
    const Rect2D source { 0, 0, 32, 64 };
    ASSERT_TRUE(sprite_->DrawSquare(&style, 10, 0, 0, 2, 4, &source, 0xFF102030, 1));
    const std::vector<Vertex3D> v = Stored();
    ASSERT_EQ(v.size(), 6u);
    struct Corner {
        float x, y, u, vv;
    };
    // Triangles (0, 1, 2) and (2, 3, 0), clockwise seen from -z; the texture's left column at -x
    // and its top row at +y; the source is half the texture each way.
    const Corner expected[6] = { { 9, 2, 0, 0 }, { 11, 2, 0.5f, 0 }, { 11, -2, 0.5f, 0.5f }, { 11, -2, 0.5f, 0.5f },
        { 9, -2, 0, 0.5f }, { 9, 2, 0, 0 } };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].colour, 0xFF102030u);
        EXPECT_FLOAT_EQ(v[i].tex[0].u, expected[i].u);
        EXPECT_FLOAT_EQ(v[i].tex[0].v, expected[i].vv);
    }
}

// Checked by hand: a camera 2 units back on -z looking along +z (90-degree field, screen y up),
// a 2 x 2 quad at the origin, so the quad covers x 20..44 and y 12..36 of the 64 x 48 screen.
// Each quarter of the texture must land in the same quarter of the screen, with back faces culled
// as the device does by default.
TEST_F(Sprite3DTest, SquareShowsItsTextureTheRightWayRoundToACameraLookingAlongZ)
{
    int32_t pitch = 0;
    void* bits = nullptr;
    ASSERT_TRUE(texture_->Lock(nullptr, &pitch, &bits, nullptr, nullptr, nullptr));
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            static constexpr uint32_t kQuarters[2][2] = { { 0xFFFF0000, 0xFF0000FF }, { 0xFF00FF00, 0xFFFFFFFF } };
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + size_t(y) * uint32_t(pitch));
            row[x] = kQuarters[y / 64][x / 32];
        }
    texture_->Unlock();
    sprite_->SetTexture(0, texture_);
    const Rect2D source { 0, 0, 64, 128 };
    ASSERT_TRUE(sprite_->DrawSquare(nullptr, 0, 0, 0, 2, 2, &source, kWhite, 1));
    sprite_->Flush();

    CameraInitialize();
    auto* slot = new CameraSlot;
    slot->view.Identity();
    slot->view.m[3][2] = 2.0f;
    const float zn = 0.5f, zf = 10.0f;
    slot->projection.Set(0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    slot->viewProjection = slot->view * slot->projection;
    ASSERT_TRUE(CameraSetSlot(0, slot));
    ASSERT_TRUE(Zoro3D_BeginFrame());
    ASSERT_TRUE(Zoro3D_BeginScene());
    Zoro3D_Clear(plat::gfx::clear_target, 0xFF000000, nullptr);
    CameraApply(0);
    Zoro3D_SetRenderState(static_cast<uint32_t>(plat::gfx::RenderState::Lighting), 0);
    Zoro3D_SetRenderState(static_cast<uint32_t>(plat::gfx::RenderState::CullMode), plat::gfx::cull_ccw);
    Zoro3D_SetFilterEnable(false);
    Zoro3D_SetBlendingType(0);
    sprite_->Render();
    Zoro3D_EndScene();
    CameraFinalize();

    struct Probe {
        int32_t x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        { 24, 16, 0xFFFF0000 }, // top left: the texture's top-left quarter
        { 40, 16, 0xFF0000FF }, // top right
        { 24, 32, 0xFF00FF00 }, // bottom left
        { 40, 32, 0xFFFFFFFF }, // bottom right
        { 10, 24, 0xFF000000 }, // beside the quad
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y) & 0xFFFFFF, p.colour & 0xFFFFFF) << p.x << ", " << p.y;
}

TEST_F(Sprite3DTest, OnlyStagesBelowTheCountWithATextureAreMapped)
{
    for (uint32_t s = 0; s < 4; ++s)
        sprite_->SetTexture(s, texture_);
    const Rect2D sources[4] = { { 0, 0, 64, 128 }, { 0, 0, 64, 128 }, { 0, 0, 64, 128 }, { 0, 0, 64, 128 } };
    struct Case {
        const char* name;
        const Rect2D* sources;
        uint32_t stageCount;
        uint32_t mapped;
    };
    const Case cases[] = {
        { "two stages", sources, 2, 2 },
        { "a count past four is four", sources, 9, 4 },
        { "no rectangles map nothing", nullptr, 4, 0 },
    };
    CStyle style;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite_->Clear();
        ASSERT_TRUE(sprite_->DrawSquare(&style, 0, 0, 0, 2, 2, c.sources, kWhite, c.stageCount));
        const Vertex3D corner1 = Stored()[1]; // (uR, vT) = (1, 0)
        for (uint32_t s = 0; s < 4; ++s)
            EXPECT_FLOAT_EQ(corner1.tex[s].u, s < c.mapped ? 1.0f : 0.0f) << s;
    }
    // Stage 4 is no stage; a stage without a texture stays at zero.
    sprite_->SetTexture(4, texture_);
    EXPECT_EQ(sprite_->GetTexture(4), nullptr);
    sprite_->SetTexture(1, nullptr);
    sprite_->Clear();
    ASSERT_TRUE(sprite_->DrawSquare(&style, 0, 0, 0, 2, 2, sources, kWhite, 4));
    EXPECT_FLOAT_EQ(Stored()[1].tex[1].u, 0.0f);
    EXPECT_FLOAT_EQ(Stored()[1].tex[2].u, 1.0f);
}

TEST_F(Sprite3DTest, RingStartsAtTheTopWithOuterColoursOutside)
{
    sprite_->SetTexture(0, texture_);
    const Rect2D source { 0, 0, 64, 128 };
    ASSERT_TRUE(sprite_->DrawRing(nullptr, 0, 0, 5, &source, 1, 3, 0xFF0000FF, 0xFFFF0000, 4, 1.0f, 1));
    const std::vector<Vertex3D> v = Stored();
    ASSERT_EQ(v.size(), 24u); // 8 triangles
    // A: the outer point at angle -16384, (uL, vB).
    EXPECT_NEAR(v[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(v[0].y, 3.0f * MathSin(static_cast<uint32_t>(-16384)), 1e-5f);
    EXPECT_FLOAT_EQ(v[0].z, 5.0f);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(v[0].tex[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].tex[0].v, 1.0f);
    // B outer, C inner.
    EXPECT_EQ(v[1].colour, 0xFFFF0000u);
    EXPECT_EQ(v[2].colour, 0xFF0000FFu);
    EXPECT_NEAR(v[2].y, -1.0f, 1e-5f);
}

TEST_F(Sprite3DTest, TubeSpansItsWidthAlongZ)
{
    sprite_->SetTexture(0, texture_);
    const Rect2D source { 0, 0, 64, 128 };
    ASSERT_TRUE(sprite_->DrawTube(nullptr, 0, 0, 0, &source, 2, 2, kWhite, 8, 1.0f, 1));
    const std::vector<Vertex3D> v = Stored();
    ASSERT_EQ(v.size(), 48u);
    // A (-h, uR vT), B (+h, uL vT), C (+h, uL vB), D (-h, uR vB).
    const float z[4] = { -1, 1, 1, -1 };
    const float u[4] = { 1, 0, 0, 1 };
    const float vv[4] = { 0, 0, 1, 1 };
    const size_t at[4] = { 0, 1, 2, 4 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[at[i]].z, z[i]);
        EXPECT_FLOAT_EQ(v[at[i]].tex[0].u, u[i]);
        EXPECT_FLOAT_EQ(v[at[i]].tex[0].v, vv[i]);
    }
}

TEST_F(Sprite3DTest, SegmentCountsOutsideTheRangeDrawNothing)
{
    CStyle style;
    for (int32_t segments : { 0, -3, 32768, 0x7FFFFFFF }) {
        SCOPED_TRACE(segments);
        EXPECT_FALSE(sprite_->DrawRing(&style, 0, 0, 0, nullptr, 1, 2, kWhite, kWhite, segments, 1.0f, 0));
        EXPECT_FALSE(sprite_->DrawTube(&style, 0, 0, 0, nullptr, 1, 2, kWhite, segments, 1.0f, 0));
        EXPECT_EQ(sprite_->GetCount(), 0u);
    }
}

TEST_F(Sprite3DTest, StripsRunVDownTheirPointsInThreePlanes)
{
    sprite_->SetTexture(0, texture_);
    const Rect2D source { 0, 32, 64, 64 }; // vT 0.25, vB 0.75
    const float xs[3] = { 0, 10, 20 };
    const float ys[3] = { 0, 0, 0 };
    const float zs[3] = { 0, 0, 0 };
    const float widths[3] = { 1, 1, 1 };
    const uint32_t angles[3] = { 0, 0, 0 };
    const uint32_t colours[3] = { 1, 2, 3 };
    using Draw = bool (CSprite3D::*)(const float*, const float*, const float*, const float*, const uint32_t*,
        const uint32_t*, int32_t, const Rect2D*);
    struct Case {
        Draw draw;
        // Plus edge of point 0 for angle 0 (p = 0, q = 1).
        float x, y, z;
    };
    const Case cases[] = {
        { &CSprite3D::DrawStrip, 0, 1, 0 },
        { &CSprite3D::DrawStripEx, 0, 1, 0 },
        { &CSprite3D::DrawStripEx2, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        sprite_->Clear();
        ASSERT_TRUE((sprite_->*c.draw)(xs, ys, zs, widths, angles, colours, 3, &source));
        const std::vector<Vertex3D> v = Stored();
        ASSERT_EQ(v.size(), 12u); // 4 triangles
        EXPECT_FLOAT_EQ(v[1].x, c.x);
        EXPECT_FLOAT_EQ(v[1].y, c.y);
        EXPECT_FLOAT_EQ(v[1].z, c.z);
        EXPECT_FLOAT_EQ(v[0].tex[0].v, 0.25f);
        EXPECT_FLOAT_EQ(v[2].tex[0].v, 0.5f);
        EXPECT_FLOAT_EQ(v[10].tex[0].v, 0.75f); // plus edge of the last point
        EXPECT_EQ(v[10].colour, 3u);
        EXPECT_FLOAT_EQ(v[1].tex[0].u, 1.0f);
    }
    sprite_->Clear();
    EXPECT_FALSE(sprite_->DrawStrip(xs, ys, zs, widths, angles, colours, 1, &source));
    EXPECT_EQ(sprite_->GetVertexCount(), 0u);
}

TEST_F(Sprite3DTest, DrawsThroughTheFullStoreSegmentBySegment)
{
    CSprite3D* small = Sprite3DCreate(12, 0);
    ASSERT_NE(small, nullptr);
    // Four segments into room for two: every later segment is still tried, its push stopping at
    // its first triangle, which is counted.
    EXPECT_FALSE(small->DrawRing(nullptr, 0, 0, 0, nullptr, 1, 2, kWhite, kWhite, 4, 1.0f, 0));
    EXPECT_EQ(small->GetVertexCount(), 12u);
    EXPECT_EQ(small->GetCount(), 12u + 3u + 3u);
    small->Release();
}

} // namespace
