/*
 * Exercises CPrimitive2D through the module's manager on the fixture's software device. The tests
 * cover the pixel snap, depth mapping, perspective and zoom, scissor clipping, the capacity limit
 * and counters, depth-sorted output, drawing to the back buffer, resize failure, creation logging
 * and recovery after device loss. Expected coordinates assume the screen scale leaves positions
 * unchanged at the fixture's 640x480, so each carries only the half-pixel shift. Vertex data is
 * read straight from the vertex buffer after Flush.
 */
#include "engine/render2d/primitive2d.h"

#include "engine/render2d/primitive2d_test_support.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class Primitive2DTest : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        // The module starts after the fixture has made the device, and it is stopped before the
        // fixture shuts Zoro3D down.
        ASSERT_TRUE(Primitive2DInitialize());
    }
    void TearDown() override
    {
        Primitive2DFinalize();
        Primitive2DFixture::TearDown();
    }
    static CPrimitive2D* Make(uint32_t maxVertices, uint32_t type = 0, bool sort = false)
    {
        // Returns null when creation fails, as it does with no capacity.
        return Primitive2DGetManager()->Create(maxVertices, type, sort);
    }
    // A triangle around (x, y) at one depth and colour.
    static std::array<Vertex2D, 3> Tri(float x, float y, float z, uint32_t colour = 0xFFFFFFFF)
    {
        return { V(x, y, z, colour), V(x + 10, y, z, colour), V(x, y + 10, z, colour) };
    }
    static std::vector<Vertex2D> Flushed(CPrimitive2D* p)
    {
        // Flush comes first, because the buffer holds only what the last Flush wrote.
        p->Flush();
        return BufferVertices(p->GetVertexBuffer(), p->GetStride(), p->GetVertexCount());
    }
};

TEST_F(Primitive2DTest, SnapsToWholePixelsBeforeTheHalfPixelShift)
{
    CPrimitive2D* p = Make(30);
    ASSERT_NE(p, nullptr);
    struct Case {
        float in, out;
    };
    // 10.4 snaps to 10 and 10.5 to 11, while -0.7 shifts to -0.2 and truncates to 0. Each result
    // then loses the half pixel.
    for (const Case c : { Case { 10.4f, 10.0f }, Case { 10.5f, 11.0f }, Case { -0.7f, 0.0f } }) {
        p->Clear();
        const std::array<Vertex2D, 3> tri { V(c.in, c.in), V(20, 0), V(0, 20) };
        ASSERT_TRUE(p->Push(tri.data(), 1));
        const std::vector<Vertex2D> out = Flushed(p);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_FLOAT_EQ(out[0].x, c.out - 0.5f) << c.in;
        EXPECT_FLOAT_EQ(out[0].y, c.out - 0.5f) << c.in;
    }
    p->Release();
}

TEST_F(Primitive2DTest, MapsDepthAndAppliesPerspectiveAndZoom)
{
    CPrimitive2D* p = Make(30, 1);
    ASSERT_NE(p, nullptr);
    // The depths sit at the far end, the middle and the near end of the 0..65535 range.
    const std::array<Vertex2D, 3> tri { V(100, 50, 65535), V(200, 50, 32767), V(100, 150, 0) };
    ASSERT_TRUE(p->Push(tri.data(), 1));
    std::vector<Vertex2D> out = Flushed(p);
    EXPECT_FLOAT_EQ(out[0].z, 1.0f);
    EXPECT_FLOAT_EQ(out[2].z, 0.0f);
    // Without perspective, rhw passes through unchanged: 1.0 from V.
    EXPECT_FLOAT_EQ(out[0].rhw, 1.0f);
    // Type 1 is 20 bytes plus one 8-byte texture set.
    EXPECT_EQ(p->GetStride(), 28u);

    // Factor 0: positions stay, z is depth / 65535 and rhw its inverse.
    p->Clear();
    p->SetPerspective(true, 320, 240, 0.0f);
    ASSERT_TRUE(p->Push(tri.data(), 1));
    out = Flushed(p);
    // x 200 with scale 1 only loses the half pixel.
    EXPECT_FLOAT_EQ(out[1].x, 199.5f);
    EXPECT_FLOAT_EQ(out[1].z, 32767.0f / 65535.0f);
    EXPECT_FLOAT_EQ(out[1].rhw, 65535.0f / 32767.0f);

    // Factor 1: depth 32767 keeps its size, the far vertex moves halfway to the centre.
    p->Clear();
    p->SetPerspective(true, 320, 240, 1.0f);
    ASSERT_TRUE(p->Push(tri.data(), 1));
    out = Flushed(p);
    EXPECT_NEAR(out[1].x, 199.5f, 1e-3);
    // Depth 65535 at factor 1 gives d = 32768 and a scale of 65535/98303. So x 100 moves from 220
    // left of the centre to about 147 left of it.
    EXPECT_NEAR(out[0].x, (100.0f - 320.0f) * (65535.0f / 98303.0f) + 320.0f - 0.5f, 1e-3);

    // Zoom about a centre, through the module's broadcast.
    p->Clear();
    // Perspective is off so the zoom is measured alone.
    p->SetPerspective(false, 0, 0, 0);
    // Reaches p through the manager broadcast. x 200 about centre 100 doubles to 300 and y 150
    // about 50 becomes 250, then the half-pixel shift applies.
    Primitive2DSetScaling(true, 100, 50, 2.0f);
    ASSERT_TRUE(p->Push(tri.data(), 1));
    out = Flushed(p);
    EXPECT_FLOAT_EQ(out[1].x, 299.5f);
    EXPECT_FLOAT_EQ(out[2].y, 249.5f);
    p->Release();
}

TEST_F(Primitive2DTest, ClipsToTheScissorRectangle)
{
    CPrimitive2D* p = Make(300);
    ASSERT_NE(p, nullptr);
    const plat::gfx::Rect rect { 0, 0, 100, 100 };
    p->SetScissoring(&rect);

    std::array<Vertex2D, 15> out;
    // Wholly left: nothing.
    const std::array<Vertex2D, 3> left { V(-30, 10), V(-10, 10), V(-20, 40) };
    // All three vertices lie left of x = 0.
    EXPECT_EQ(p->ClipPolygon(out.data(), left.data()), 0u);
    // Inside with one vertex exactly on the edge: kept as it is.
    const std::array<Vertex2D, 3> onEdge { V(0, 10), V(50, 10), V(50, 60) };
    ASSERT_EQ(p->ClipPolygon(out.data(), onEdge.data()), 3u);
    // Exact equality holds because a vertex on the edge is kept, not recomputed by interpolation.
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[0].y, 10.0f);
    // A large triangle over a corner: a seven-sided cut, 15 list vertices.
    const std::array<Vertex2D, 3> corners { V(-20, 50, 0, 0xFF000000), V(50, -20, 0, 0xFF0000FF),
        V(200, 200, 0, 0xFFFFFFFF) };
    // The triangle crosses all four edges and leaves a 7-gon. Fanned into 5 triangles, that is 15
    // vertices, the clipper's maximum.
    EXPECT_EQ(p->ClipPolygon(out.data(), corners.data()), 15u);
    // Cut points land on the edges up to the rounding of the interpolation.
    for (const Vertex2D& v : out) {
        EXPECT_GE(v.x, -1e-3f);
        EXPECT_LE(v.x, 100.001f);
        EXPECT_GE(v.y, -1e-3f);
        EXPECT_LE(v.y, 100.001f);
    }
    // The colour is interpolated byte by byte.
    const std::array<Vertex2D, 3> half { V(-50, 10, 0, 0xFF000000), V(50, 10, 0, 0xFFC8C8C8),
        V(50, 60, 0, 0xFFC8C8C8) };
    // Only the first vertex lies outside, so the left cut leaves a quadrilateral: two triangles, 6
    // vertices. The cut on (-50, 10)-(50, 10) falls at t 0.5, where bytes 0x00 and 0xC8 give 0x64
    // and alpha 0xFF stays.
    ASSERT_EQ(p->ClipPolygon(out.data(), half.data()), 6u);
    bool found = false;
    for (uint32_t i = 0; i < 6; ++i)
        found = found || (out[i].x == 0.0f && out[i].y == 10.0f && out[i].colour == 0xFF646464);
    EXPECT_TRUE(found);

    // Push runs the same clipping after the transform.
    ASSERT_TRUE(p->Push(left.data(), 1));
    EXPECT_EQ(p->GetVertexCount(), 0u);
    ASSERT_TRUE(p->Push(corners.data(), 1));
    // The same 15 vertices that ClipPolygon gave.
    EXPECT_EQ(p->GetVertexCount(), 15u);
    p->Release();
}

TEST_F(Primitive2DTest, PushStopsAtCapacityAndKeepsCounting)
{
    CPrimitive2D* p = Make(6);
    ASSERT_NE(p, nullptr);
    // A count of 0 succeeds even with null data.
    EXPECT_TRUE(p->Push(nullptr, 0));
    std::array<Vertex2D, 9> three {};
    for (int i = 0; i < 3; ++i) {
        const auto t = Tri(10.0f * i, 0, 0);
        std::copy(t.begin(), t.end(), three.begin() + 3 * i);
    }
    // There is room for 6 vertices: two triangles fit and the third is refused, yet GetCount
    // includes its 3.
    EXPECT_FALSE(p->Push(three.data(), 3));
    EXPECT_EQ(p->GetVertexCount(), 6u);
    EXPECT_EQ(p->GetCount(), 9u);
    p->Clear();
    // Clear resets the request counter.
    EXPECT_EQ(p->GetCount(), 0u);
    p->Release();
}

TEST_F(Primitive2DTest, SortModeEmitsFarToNearNewestFirstWithinABucket)
{
    CPrimitive2D* p = Make(60, 0, true);
    ASSERT_NE(p, nullptr);
    const auto a = Tri(0, 0, 100, 0xFF0000A0); // near
    const auto b = Tri(0, 0, 60000, 0xFF0000B0); // far
    const auto c = Tri(0, 0, 100, 0xFF0000C0); // near, same bucket as a, pushed later
    const auto d = Tri(0, 0, 65534, 0xFF0000D0); // bucket 8190: first of all
    const auto e = Tri(0, 0, 65535, 0xFF0000E0); // mean depth 1.0: dropped
    for (const auto* t : { &a, &b, &e, &c, &d })
        ASSERT_TRUE(p->Push(t->data(), 1));
    // For mapped depths, 1.0 gives 8191, one past the last bucket, and negative depths also fall
    // outside, so such triangles are not stored.
    EXPECT_EQ(CPrimitive2D::BucketKey(1.0f, 1.0f, 1.0f), 8191u);
    EXPECT_EQ(CPrimitive2D::BucketKey(65534.0f / 65535, 65534.0f / 65535, 65534.0f / 65535), 8190u);
    EXPECT_GE(CPrimitive2D::BucketKey(-0.5f, -0.5f, -0.5f), 8191u);
    const std::vector<Vertex2D> out = Flushed(p);
    // Four triangles of three vertices each; e was dropped.
    ASSERT_EQ(out.size(), 12u);
    // The order runs far to near: d from bucket 8190 first, then b, then c before a, since within
    // a bucket the newest comes first.
    const uint32_t expected[] = { 0xFF0000D0, 0xFF0000B0, 0xFF0000C0, 0xFF0000A0 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[3 * i].colour, expected[i]) << i;
    // All five pushes are counted, including the dropped e.
    EXPECT_EQ(p->GetCount(), 15u);
    p->Release();
}

TEST_F(Primitive2DTest, TranslucentTrianglesBlendFarToNearWhateverThePushOrder)
{
    CPrimitive2D* p = Make(60, 0, true);
    ASSERT_NE(p, nullptr);
    // Two half-transparent triangles over the same pixels: red far, blue near.
    const std::array<Vertex2D, 3> far { V(10, 10, 50000, 0x80FF0000), V(60, 10, 50000, 0x80FF0000),
        V(10, 60, 50000, 0x80FF0000) };
    const std::array<Vertex2D, 3> near { V(10, 10, 1000, 0x800000FF), V(60, 10, 1000, 0x800000FF),
        V(10, 60, 1000, 0x800000FF) };
    uint32_t results[2] = {};
    // Frame 0 pushes far then near, and frame 1 pushes them in reverse.
    for (int order = 0; order < 2; ++order) {
        BeginFrame();
        Zoro3D_SetBlendingType(1);
        p->Clear();
        p->Push(order == 0 ? far.data() : near.data(), 1);
        p->Push(order == 0 ? near.data() : far.data(), 1);
        p->Flush();
        p->Render();
        EndFrame();
        results[order] = Pixel(20, 20);
    }
    // Sorting makes the blended pixel independent of push order.
    EXPECT_EQ(results[0], results[1]);
    // Blue laid over the red: more blue than red survives.
    EXPECT_GT(results[0] & 0xFF, (results[0] >> 16) & 0xFF);
    EXPECT_GT((results[0] >> 16) & 0xFF, 0u);
    p->Release();
}

TEST_F(Primitive2DTest, RenderDrawsTheStoredTriangles)
{
    CPrimitive2D* p = Make(30);
    ASSERT_NE(p, nullptr);
    BeginFrame();
    const auto t = Tri(100, 100, 0, 0xFF00FF00);
    ASSERT_TRUE(p->Push(t.data(), 1));
    p->Flush();
    p->Render();
    EndFrame();
    // (102, 102) is inside the 10-pixel triangle at (100, 100); (120, 120) is outside and keeps
    // the black clear colour.
    EXPECT_EQ(Pixel(102, 102), 0xFF00FF00u);
    EXPECT_EQ(Pixel(120, 120), 0xFF000000u);
    p->Release();
}

TEST_F(Primitive2DTest, ResizeFailureLeavesAnEmptySafeObject)
{
    CPrimitive2D* p = Make(30, 2, true);
    ASSERT_NE(p, nullptr);
    const auto t = Tri(0, 0, 10);
    ASSERT_TRUE(p->Push(t.data(), 1));
    // The device refuses an empty vertex buffer.
    EXPECT_FALSE(p->Resize(0));
    // A failed Resize empties the object, leaving no capacity and no buffer.
    EXPECT_EQ(p->GetMaxVertices(), 0u);
    EXPECT_EQ(p->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(p->Push(t.data(), 1));
    // Runs Flush, Render and a device reset on the emptied object. The reset makes no buffer
    // because the store is empty.
    p->Flush();
    p->Render();
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(p->GetVertexBuffer(), nullptr);
    // From no capacity to some: the stride is still the vertex type's.
    EXPECT_TRUE(p->Resize(12));
    // Type 2 is 20 bytes plus two texture sets.
    EXPECT_EQ(p->GetStride(), 36u);
    EXPECT_TRUE(p->IsSorted());
    EXPECT_TRUE(p->Push(t.data(), 1));
    EXPECT_EQ(p->GetVertexCount(), 3u);
    p->Release();
}

TEST_F(Primitive2DTest, CreationLogsAndFailuresReleaseTheObject)
{
    // Drops the log output produced so far by the setup.
    log_.Take();
    CPrimitive2D* p = Make(30);
    ASSERT_NE(p, nullptr);
    const std::string made = log_.Take();
    EXPECT_NE(made.find("[blue]CPrimitive2D::Create[/]"), std::string::npos) << made;
    // A vertex size of 20 is the stride of type 0.
    EXPECT_NE(made.find("VERTEX COUNT [   30 ] : VERTEX SIZE [  20BYTE ] : [green]Success![/]"), std::string::npos)
        << made;
    // A zero-vertex buffer is refused. The failure is logged and the object released, so the
    // manager lists only p.
    EXPECT_EQ(Make(0), nullptr);
    const std::string failed = log_.Take();
    EXPECT_NE(failed.find("[red]頂点バッファの生成に失敗"), std::string::npos) << failed;
    EXPECT_NE(failed.find("[red]Failed![/]"), std::string::npos);
    EXPECT_EQ(Primitive2DGetManager()->GetCount(), 1u);
    p->Release();
}

TEST_F(Primitive2DTest, LossAndResetKeepTheFrameDrawable)
{
    CPrimitive2D* plain = Make(30);
    CPrimitive2D* sorted = Make(30, 0, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sorted, nullptr);
    const auto green = Tri(100, 100, 10, 0xFF00FF00);
    const auto blue = Tri(200, 100, 10, 0xFF0000FF);
    plain->Push(green.data(), 1);
    sorted->Push(blue.data(), 1);
    plain->Flush();
    sorted->Flush();

    // The device can only reset when every default-pool buffer went with the loss.
    device_->software().simulate_device_loss();
    Zoro3D_ResetDevice(false);
    ASSERT_EQ(device_->test_cooperative_level(), plat::gfx::res::ok);
    // OnResetDevice rebuilt both buffers and refilled them from the stores; nothing is pushed
    // again before rendering.
    ASSERT_NE(plain->GetVertexBuffer(), nullptr);
    ASSERT_NE(sorted->GetVertexBuffer(), nullptr);

    BeginFrame();
    plain->Render();
    sorted->Render();
    EndFrame();
    // Both the unsorted and the sorted object draw the frame that was flushed before the loss.
    EXPECT_EQ(Pixel(102, 102), 0xFF00FF00u);
    EXPECT_EQ(Pixel(202, 102), 0xFF0000FFu);
    plain->Release();
    sorted->Release();
}

} // namespace
