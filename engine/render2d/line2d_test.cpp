/*
 * Exercises the line-list module through its C-style API: capacity and refusal, scissor clipping
 * of segments after the half-pixel shift, rendering into the test device with texture stages left
 * unbound, and drawing after a simulated device loss and reset. Each test creates its own lists on
 * the fixture's device and releases them. SetUp initializes the module after the fixture is ready,
 * and TearDown finalizes it before the fixture goes.
 */
#include "engine/render2d/line2d.h"

#include "engine/render2d/primitive2d_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class Line2DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(Line2DInitialize());
    }
    void TearDown() override
    {
        Line2DFinalize();
        Primitive2DFixture::TearDown();
    }
    // Uploads the stored segments, then reads back from the vertex buffer as many 20-byte vertices
    // as the list holds.
    static std::vector<Vertex2D> Flushed(CLine2D* line)
    {
        line->Flush();
        return BufferVertices(line->GetVertexBuffer(), CLine2D::kStride, line->GetVertexCount());
    }
};

TEST_F(Line2DTest, AListReachingItsCapacityRefusesTheLine)
{
    CLine2D* line = Line2DCreate(512);
    ASSERT_NE(line, nullptr);
    const std::array<Vertex2D, 2> one { V(0, 0), V(10, 10) };
    // 255 lines fill 510 of the 512 vertices; the 256th line is refused and the count stays at
    // 510.
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(Line2DPush(line, one.data(), 1)) << i;
    EXPECT_FALSE(Line2DPush(line, one.data(), 1));
    EXPECT_EQ(line->GetVertexCount(), 510u);

    // Three lines into room for one: the first stays.
    CLine2D* small = Line2DCreate(3);
    ASSERT_NE(small, nullptr);
    const std::array<Vertex2D, 6> three { V(0, 0), V(1, 1), V(2, 2), V(3, 3), V(4, 4), V(5, 5) };
    // A list with room for 3 vertices holds one line, so the second line is refused and the push
    // fails after storing two vertices.
    EXPECT_FALSE(Line2DPush(small, three.data(), 3));
    EXPECT_EQ(small->GetVertexCount(), 2u);
    // The requested count still includes the refused line's two vertices, hence 4 rather than 2.
    EXPECT_EQ(small->GetCount(), 4u);
    // Clear keeps the requested count.
    Line2DClear(small);
    EXPECT_EQ(small->GetVertexCount(), 0u);
    EXPECT_EQ(small->GetCount(), 4u);
    // A push of zero lines succeeds even with a null pointer.
    EXPECT_TRUE(Line2DPush(small, nullptr, 0));
    line->Release();
    small->Release();
}

TEST_F(Line2DTest, ClipsAfterSnappingAndTheHalfPixelShift)
{
    CLine2D* line = Line2DCreate(64);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStride(), 20u);
    const plat::gfx::Rect rect { 0, 0, 100, 100 };
    line->SetScissoring(&rect);

    // After the half-pixel shift the segment runs from x -50.5 to 49.5 at y 49.5. The left edge
    // cuts it at x 0, and the cut vertex takes a colour between those of the two ends.
    const std::array<Vertex2D, 2> crossing { V(-50, 50, 0, 0xFF000000), V(50, 50, 0, 0xFFC8C8C8) };
    ASSERT_TRUE(Line2DPush(line, crossing.data(), 1));
    std::vector<Vertex2D> out = Flushed(line);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].y, 49.5f);
    EXPECT_EQ(out[0].colour, 0xFF646464u);
    EXPECT_FLOAT_EQ(out[1].x, 49.5f);
    EXPECT_FLOAT_EQ(out[1].y, 49.5f);
    // Only the 20 stored bytes reach the buffer: no texture coordinates.
    EXPECT_EQ(out[1].tex[0].u, 0.0f);

    // Wholly left, and past the corner outside: nothing stored, the push still succeeds.
    const std::array<Vertex2D, 4> outside { V(-50, 50), V(-10, 50), V(-20, 10), V(10, -20) };
    Line2DClear(line);
    // The first segment lies wholly left of x 0. The second, from (-20.5, 9.5) to (9.5, -20.5),
    // passes the top-left corner without entering the rectangle.
    EXPECT_TRUE(Line2DPush(line, outside.data(), 2));
    EXPECT_EQ(line->GetVertexCount(), 0u);

    // Clipping off again.
    line->SetScissoring(nullptr);
    // Without the scissor both segments are kept whole, two vertices each.
    EXPECT_TRUE(Line2DPush(line, outside.data(), 2));
    EXPECT_EQ(line->GetVertexCount(), 4u);
    line->Release();
}

TEST_F(Line2DTest, RenderDrawsAndAlwaysUnbindsTheStages)
{
    CLine2D* line = Line2DCreate(16);
    ASSERT_NE(line, nullptr);
    BeginFrame();
    device_->calls.clear();
    Line2DFlush(line);
    // Flushing and rendering an empty list must still leave every stage unbound; the checks after
    // EndFrame cover both renders.
    Line2DRender(line); // empty: stages unbound, nothing drawn
    const std::array<Vertex2D, 2> horizontal { V(10, 20, 0, 0xFFFF0000), V(60, 20, 0, 0xFFFF0000) };
    Line2DPush(line, horizontal.data(), 1);
    Line2DFlush(line);
    Line2DRender(line);
    EndFrame();
    for (uint32_t stage = 0; stage < 4; ++stage) {
        plat::gfx::Texture* bound = nullptr;
        device_->get_texture(stage, &bound);
        EXPECT_EQ(bound, nullptr) << stage;
    }
    // The segment runs between pixel rows 19 and 20 and lights exactly one of them.
    EXPECT_EQ((Pixel(30, 19) == 0xFFFF0000u) + (Pixel(30, 20) == 0xFFFF0000u), 1);
    EXPECT_EQ(Pixel(30, 22), 0xFF000000u);
    // Each entry point accepts a null list and has no effect; only Push reports it, by returning
    // false.
    Line2DRender(nullptr);
    Line2DClear(nullptr);
    Line2DFlush(nullptr);
    EXPECT_FALSE(Line2DPush(nullptr, horizontal.data(), 1));
    line->Release();
}

TEST_F(Line2DTest, LossAndResetKeepTheFrameDrawable)
{
    CLine2D* line = Line2DCreate(16);
    ASSERT_NE(line, nullptr);
    const std::array<Vertex2D, 2> horizontal { V(10, 20, 0, 0xFF00FF00), V(60, 20, 0, 0xFF00FF00) };
    Line2DPush(line, horizontal.data(), 1);
    Line2DFlush(line);
    // The line is flushed once before the loss and never again, so the render draws it only if the
    // reset restored the buffer's contents.
    device_->software().simulate_device_loss();
    Zoro3D_ResetDevice(false);
    ASSERT_EQ(device_->test_cooperative_level(), plat::gfx::res::ok);
    BeginFrame();
    Line2DRender(line);
    EndFrame();
    EXPECT_EQ((Pixel(30, 19) == 0xFF00FF00u) + (Pixel(30, 20) == 0xFF00FF00u), 1);
    line->Release();
}

} // namespace
