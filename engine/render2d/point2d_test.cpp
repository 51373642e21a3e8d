/*
 * Tests point lists made through the module's manager: vertex format and creation log, capacity
 * and refusal, scissor dropping, exact pixel placement, survival across a device loss and reset,
 * and the 2D zoom taking effect at push time. SetUp discards the log text written during
 * initialization, so each test sees only its own output.
 */
#include "engine/render2d/point2d.h"

#include "engine/render2d/primitive2d_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

class Point2DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        ASSERT_TRUE(Point2DInitialize());
        log_.Take();
    }
    void TearDown() override
    {
        Point2DFinalize();
        Primitive2DFixture::TearDown();
    }
    // Lists come from the manager because no API function creates a point list.
    static CPoint2D* Make(uint32_t maxVertices) { return Point2DGetManager()->Create(maxVertices); }
    // Uploads and draws inside one frame so the pixels can be read afterwards.
    static void Draw(CPoint2D* points)
    {
        BeginFrame();
        points->Flush();
        points->Render();
        EndFrame();
    }
};

TEST_F(Point2DTest, AListHoldsOneVertexFewerThanItsSize)
{
    CPoint2D* points = Make(4);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetVertexType(), 0u);
    EXPECT_EQ(points->GetStride(), 20u);
    const std::string log = log_.Take();
    EXPECT_NE(log.find("[blue]CPoint2D::Create[/]"), std::string::npos) << log;
    // The %4d and %3d fields pad 4 and 20 to the widths shown.
    EXPECT_NE(log.find("VERTEX COUNT [    4 ] : VERTEX SIZE [  20BYTE ] : [green]Success![/]"), std::string::npos)
        << log;

    const std::array<Vertex2D, 4> four { V(1, 1), V(2, 2), V(3, 3), V(4, 4) };
    // Three points fill a list of four. The fourth is refused yet counted, so GetCount reads 4
    // while three are stored.
    EXPECT_FALSE(points->Push(four.data(), 4));
    EXPECT_EQ(points->GetVertexCount(), 3u);
    EXPECT_EQ(points->GetCount(), 4u);
    EXPECT_TRUE(points->Push(nullptr, 0));
    // A null pointer with a nonzero count is refused outright.
    EXPECT_FALSE(points->Push(nullptr, 2));
    points->Clear();
    EXPECT_EQ(points->GetVertexCount(), 0u);
    EXPECT_TRUE(points->Push(four.data(), 3));
    points->Release();
    // The list was never named, so the destructor logs empty brackets.
    EXPECT_NE(log_.Take().find("[red]CPoint2D Destruct []"), std::string::npos);
}

TEST_F(Point2DTest, PointsOutsideTheScissorAreDroppedUncounted)
{
    CPoint2D* points = Make(16);
    ASSERT_NE(points, nullptr);
    const plat::gfx::Rect rect { 10, 10, 50, 50 };
    points->SetScissoring(&rect);
    // After the half-pixel shift: 9.5 is left of the edge, 10.5 and 49.5 inside.
    const std::array<Vertex2D, 4> some { V(10, 20), V(11, 20), V(50, 50), V(51, 20) };
    EXPECT_TRUE(points->Push(some.data(), 4));
    EXPECT_EQ(points->GetVertexCount(), 2u);
    // Dropped points are not counted, so the requested count equals the stored count.
    EXPECT_EQ(points->GetCount(), 2u);
    points->Flush();
    const std::vector<Vertex2D> out = BufferVertices(points->GetVertexBuffer(), CPoint2D::kStride, 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].x, 10.5f);
    EXPECT_FLOAT_EQ(out[1].x, 49.5f);
    points->Release();
}

TEST_F(Point2DTest, DrawsEachPointOnItsPixelAndSurvivesAReset)
{
    CPoint2D* points = Make(8);
    ASSERT_NE(points, nullptr);
    const std::array<Vertex2D, 2> two { V(30, 40, 0, 0xFFFF0000), V(100, 7, 0, 0xFF00FF00) };
    ASSERT_TRUE(points->Push(two.data(), 2));
    Draw(points);
    EXPECT_EQ(Pixel(30, 40), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100, 7), 0xFF00FF00u);
    // The neighbouring pixels stay black, which shows each point lights a single pixel.
    EXPECT_EQ(Pixel(31, 40), 0xFF000000u);
    EXPECT_EQ(Pixel(30, 41), 0xFF000000u);

    device_->software().simulate_device_loss();
    Zoro3D_ResetDevice(false);
    ASSERT_EQ(device_->test_cooperative_level(), plat::gfx::res::ok);
    ASSERT_NE(points->GetVertexBuffer(), nullptr);
    BeginFrame();
    // Rendering with no new push or flush draws the points only if the reset restored the buffer's
    // contents.
    points->Render();
    EndFrame();
    EXPECT_EQ(Pixel(30, 40), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100, 7), 0xFF00FF00u);
    points->Release();
}

TEST_F(Point2DTest, TheTwoDimensionalZoomReachesPointLists)
{
    CPoint2D* points = Make(8);
    ASSERT_NE(points, nullptr);
    // The zoom is applied when a point is pushed, so switching it off before Flush leaves the
    // first point zoomed.
    Zoro3D_SetScaling2D(true, 0.0f, 0.0f, 2.0f);
    const std::array<Vertex2D, 1> one { V(10, 10) };
    ASSERT_TRUE(points->Push(one.data(), 1));
    Zoro3D_SetScaling2D(false, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(points->Push(one.data(), 1));
    points->Flush();
    const std::vector<Vertex2D> out = BufferVertices(points->GetVertexBuffer(), CPoint2D::kStride, 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0].x, out[1].x);
    // Without the zoom only the half-pixel shift applies, so 10 becomes 9.5.
    EXPECT_FLOAT_EQ(out[1].x, 9.5f);
    points->Release();
}

} // namespace
