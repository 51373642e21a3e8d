/*
 * Tests CSprite2D on the Primitive2DFixture by drawing a shape, flushing it, and reading back the
 * vertices from the buffer to check positions, texture coordinates, depths and colours. SetUp
 * initialises the fixture, then the sprite module, then creates a 64 x 64 texture and a sprite;
 * TearDown undoes these in reverse order. Every expected position is the drawn pixel minus 0.5, so
 * a corner at x = 42 reads back as 41.5.
 */
#include "engine/render2d/sprite2d.h"

#include "engine/render2d/primitive2d_test_support.h"
#include "engine/render2d/texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Sprite2DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(Sprite2DInitialize());
        // The 64 x 64 size sets the pixel-to-texel divisor used in the expected values below, so
        // 32 pixels become 0.5.
        texture_ = TextureCreate(64, 64, 12);
        ASSERT_NE(texture_, nullptr);
        // Room for 600 vertices, far more than the largest single draw here, which is a 24-vertex
        // ring.
        sprite_ = Sprite2DCreate(600, 4, false);
        ASSERT_NE(sprite_, nullptr);
    }
    void TearDown() override
    {
        // The sprite goes first; its stages hold references on texture_ that SpriteStages lets go
        // when it is destroyed.
        if (sprite_)
            sprite_->Release();
        if (texture_)
            texture_->Release();
        Sprite2DFinalize();
        Primitive2DFixture::TearDown();
    }
    // Reads back what Flush leaves in the vertex buffer, decoded with the sprite's stride and
    // vertex count.
    std::vector<Vertex2D> Flushed()
    {
        sprite_->Flush();
        return BufferVertices(sprite_->GetVertexBuffer(), sprite_->GetStride(), sprite_->GetVertexCount());
    }
    CTexture* texture_ = nullptr;
    CSprite2D* sprite_ = nullptr;
};

TEST_F(Sprite2DTest, SquareCornersAndTextureCoordinates)
{
    sprite_->SetTexture(0, texture_);
    // One reference comes from TextureCreate and one is held by stage 0.
    EXPECT_EQ(texture_->GetRefCount(), 2u);
    const Rect2D dst { 10, 20, 32, 16 };
    const Rect2D src[4] = { { 0, 0, 32, 16 } };
    ASSERT_TRUE(sprite_->DrawSquare(&dst, 100, src, 0xFF123456, 1));
    std::vector<Vertex2D> v = Flushed();
    // A quad is written as two triangles: top-left, top-right, bottom-right, then bottom-right,
    // bottom-left, top-left.
    ASSERT_EQ(v.size(), 6u);
    struct Corner {
        float x, y, u, tv;
    };
    // For a source of 32 x 16 pixels on a 64-pixel texture, u reaches 32 / 64 = 0.5 and v reaches
    // 16 / 64 = 0.25.
    const Corner expected[6] = { { 10, 20, 0, 0 }, { 42, 20, 0.5f, 0 }, { 42, 36, 0.5f, 0.25f },
        { 42, 36, 0.5f, 0.25f }, { 10, 36, 0, 0.25f }, { 10, 20, 0, 0 } };
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x - 0.5f) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y - 0.5f) << i;
        EXPECT_FLOAT_EQ(v[i].tex[0].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(v[i].tex[0].v, expected[i].tv) << i;
        // Depth is given in Vertex2D units and scaled by 1 / 65535.
        EXPECT_FLOAT_EQ(v[i].z, 100.0f / 65535.0f);
        EXPECT_EQ(v[i].colour, 0xFF123456u);
        // Unbound stages get zeros.
        EXPECT_EQ(v[i].tex[1].u, 0.0f);
    }

    // No stage: the same positions, all coordinates 0.
    sprite_->Clear();
    ASSERT_TRUE(sprite_->DrawSquare(&dst, 100, src, 0xFF123456, 0));
    v = Flushed();
    // The right edge is 10 + 32 - 0.5.
    EXPECT_FLOAT_EQ(v[1].x, 41.5f);
    EXPECT_EQ(v[1].tex[0].u, 0.0f);

    // The texel offset moves the coordinates inwards.
    sprite_->Clear();
    // Map adds the offset to the left and top edges and subtracts it from the right and bottom: (0
    // + 0.5) / 64 and (32 - 0.5) / 64.
    TextureSetTexelOffset(0.5f);
    ASSERT_TRUE(sprite_->DrawSquare(&dst, 100, src, 0xFF123456, 1));
    v = Flushed();
    EXPECT_FLOAT_EQ(v[0].tex[0].u, 0.5f / 64);
    EXPECT_FLOAT_EQ(v[1].tex[0].u, 31.5f / 64);
    // Restored so that later tests see unshifted coordinates.
    TextureSetTexelOffset(0.0f);

    // Rebinding lets the old texture go; unbinding too.
    sprite_->SetTexture(0, texture_);
    // Set takes the new reference before dropping the old one, so rebinding the same texture keeps
    // the count at 2.
    EXPECT_EQ(texture_->GetRefCount(), 2u);
    sprite_->SetTexture(0, nullptr);
    EXPECT_EQ(texture_->GetRefCount(), 1u);
}

TEST_F(Sprite2DTest, RotationTurnsAWideRectangleUpright)
{
    const Rect2D dst { 100, 100, 40, 20 };
    // 16384 is a quarter of 65536 angle units. With zero centre offsets, the 40 x 20 rectangle
    // turns about its centre (120, 110), which reads back as (119.5, 109.5).
    ASSERT_TRUE(sprite_->DrawSquareRotate(&dst, 0, nullptr, 0xFFFFFFFF, 16384, 0, 0, 0));
    std::vector<Vertex2D> v = Flushed();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex2D& p : v) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The tolerance allows for the half-pixel shift and rounding of the rotated corners.
    EXPECT_NEAR(maxX - minX, 20.0f, 1.01f);
    EXPECT_NEAR(maxY - minY, 40.0f, 1.01f);
    EXPECT_NEAR((minX + maxX) / 2, 119.5f, 1.01f);
    EXPECT_NEAR((minY + maxY) / 2, 109.5f, 1.01f);

    // The three-axis form with a quarter turn about Z does the same.
    sprite_->Clear();
    ASSERT_TRUE(sprite_->DrawSquareRotateXYZ(&dst, 0, nullptr, 0xFFFFFFFF, 0, 0, 16384, 0));
    v = Flushed();
    minX = 1e9f, maxX = -1e9f;
    for (const Vertex2D& p : v) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(maxX - minX, 20.0f, 1.01f);
}

TEST_F(Sprite2DTest, RingsAndTubesPushOneQuadPerSegment)
{
    // Inner radius 0, outer radius 50 and 4 segments make 4 quads, which is 24 vertices.
    ASSERT_TRUE(sprite_->DrawRing(200, 200, 0, nullptr, 0, 50, 0xFF0000FF, 0xFFFF0000, 4, 1.0f, 0));
    std::vector<Vertex2D> v = Flushed();
    ASSERT_EQ(v.size(), 24u);
    // Segment 0 runs from the top to the right, outer colour outside.
    EXPECT_FLOAT_EQ(v[0].x, 199.5f);
    // The first outer point is straight above the centre at (200, 150).
    EXPECT_FLOAT_EQ(v[0].y, 149.5f);
    EXPECT_FLOAT_EQ(v[1].x, 249.5f);
    EXPECT_FLOAT_EQ(v[1].y, 199.5f);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    // Vertices 0 and 1 lie on the outer edge and take the outer colour; vertex 2 lies on the inner
    // edge.
    EXPECT_EQ(v[2].colour, 0xFF0000FFu);

    sprite_->Clear();
    // Counts below 1 are refused, whether zero or negative.
    EXPECT_FALSE(sprite_->DrawRing(200, 200, 0, nullptr, 0, 50, 0, 0, 0, 1.0f, 0));
    EXPECT_FALSE(sprite_->DrawTube(200, 200, 0, nullptr, 50, 10, 0, -3, 1.0f, 0));
    // Segment counts whose angles overflow 32-bit arithmetic are refused.
    EXPECT_FALSE(sprite_->DrawRing(200, 200, 0, nullptr, 0, 50, 0, 0, 40000, 1.0f, 0));
    // 0x7FFFFFFF and 40000 both exceed kMaxSegments.
    EXPECT_FALSE(sprite_->DrawTubeStart(200, 200, 0, nullptr, 50, 10, 0, 0x7FFFFFFF, 0, 1.0f, 0));
    // DrawRingMatrix and DrawStrip return nothing, so their refusal shows only in the vertex
    // count. A strip of one point has no second point to join to.
    sprite_->DrawRingMatrix(200, 200, 0, nullptr, 0, 50, 0, 0, 1 << 20, 0, 0, 0, 1.0f, 0);
    float xs[1] = { 1 }, w[1] = { 1 };
    uint32_t a[1] = { 0 }, c[1] = { 0 };
    sprite_->DrawStrip(xs, xs, xs, w, a, c, 1, nullptr);
    EXPECT_EQ(sprite_->GetVertexCount(), 0u);

    // A tube spans its two depths.
    ASSERT_TRUE(sprite_->DrawTube(200, 200, 1000, nullptr, 50, 100, 0xFFFFFFFF, 3, 1.0f, 0));
    v = Flushed();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[0].z, 950.0f / 65535.0f);
    EXPECT_FLOAT_EQ(v[1].z, 1050.0f / 65535.0f);
}

TEST_F(Sprite2DTest, StripsAndTriangles)
{
    const float x[3] = { 0, 100, 200 }, y[3] = { 50, 50, 50 }, z[3] = { 0, 0, 0 }, width[3] = { 5, 5, 5 };
    const uint32_t angle[3] = { 0, 0, 0 }, colour[3] = { 0xFF000001, 0xFF000002, 0xFF000003 };
    sprite_->SetTexture(0, texture_);
    const Rect2D src { 0, 0, 64, 32 };
    // Three points make two joins, which is two quads and 12 vertices.
    sprite_->DrawStrip(x, y, z, width, angle, colour, 3, &src);
    std::vector<Vertex2D> v = Flushed();
    ASSERT_EQ(v.size(), 12u);
    // A width of 5 at angle 0 offsets y by ±5, giving 50 - 5 - 0.5 and 50 + 5 - 0.5.
    EXPECT_FLOAT_EQ(v[0].y, 44.5f); // p - o: width rotated by angle 0 is (0, 5)
    EXPECT_FLOAT_EQ(v[1].y, 54.5f);
    EXPECT_FLOAT_EQ(v[0].tex[0].u, 0.0f);
    // u runs across the strip's width, from 0 to 64 / 64; v runs along its length.
    EXPECT_FLOAT_EQ(v[1].tex[0].u, 1.0f);
    EXPECT_FLOAT_EQ(v[2].tex[0].v, 0.25f); // halfway along, half of 32 / 64
    // Vertex 11 closes the second quad at point 1, so it takes point 1's colour.
    EXPECT_EQ(v[11].colour, 0xFF000002u);

    sprite_->Clear();
    // Triangle texture coordinates are stage-0 pixels: 32 / 64 = 0.5 and 64 / 64 = 1.
    Vertex2D a = V(0, 0, 10), b = V(30, 0, 10), c = V(0, 30, 10);
    a.tex[0] = { 0, 0 };
    b.tex[0] = { 32, 0 };
    c.tex[0] = { 0, 64 };
    ASSERT_TRUE(sprite_->DrawTriangle(&a, &b, &c, 0, 0));
    v = Flushed();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[1].x, 29.5f);
    EXPECT_FLOAT_EQ(v[1].tex[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].tex[0].v, 1.0f);
}

TEST_F(Sprite2DTest, RenderBindsItsStagesAndSurvivesAReset)
{
    const Rect2D dst { 10, 10, 8, 8 };
    ASSERT_TRUE(sprite_->DrawSquare(&dst, 0, nullptr, 0xFF00FF00, 0));
    sprite_->Flush();
    // The queued square must survive a device loss and reset, then still render.
    device_->software().simulate_device_loss();
    Zoro3D_ResetDevice(false);
    ASSERT_EQ(device_->test_cooperative_level(), plat::gfx::res::ok);
    BeginFrame();
    device_->calls.clear();
    sprite_->Render();
    EndFrame();
    // Render sets all four stages, including the unbound ones. Pixel (12, 12) lies inside the 8 x
    // 8 square at (10, 10).
    EXPECT_EQ(device_->Count("set_texture"), 4u);
    EXPECT_EQ(Pixel(12, 12), 0xFF00FF00u);
}

} // namespace
