/*
 * Tests ZoroSimple by drawing into the fixture's frames, then checking the rewritten vertex arrays
 * and the pixels read back. They cover the coordinate conversion, draws that are refused, a draw
 * with no texture, and drawing after the buffer is released.
 */
#include "engine/render2d/render2d_test_support.h"

namespace {

using namespace r2dtest;

class ZoroSimpleTest : public DeviceTest { };

// Only position, colour and stage-0 coordinates are set.
Vertex2D Corner(float x, float y, float u, float v, uint32_t colour = 0xFFFFFFFF)
{
    Vertex2D vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.colour = colour;
    vertex.tex[0] = { u, v };
    return vertex;
}

TEST_F(ZoroSimpleTest, TexelDivisionAndHalfPixelShiftInPlace)
{
    // A 100 by 60 image: the expected u and v are divided by 128 and 64, its power-of-two texture
    // size.
    WriteFile("a.png", EncodePng(Pattern(100, 60)));
    CTexture* texture = TextureCreateFromFile("a.png", 10, 0);
    ASSERT_NE(texture, nullptr);
    Vertex2D quad[4]
        = { Corner(100, 50, 0, 0), Corner(164, 50, 64, 0), Corner(164, 82, 64, 32), Corner(100, 82, 0, 32) };
    BeginFrame();
    ZoroSimple_DrawVertices(quad, 4, &texture, 1);
    EndFrame();
    // 100 minus the half pixel gives 99.5, which holds only at a scale of 1.
    EXPECT_FLOAT_EQ(quad[0].x, 99.5f);
    EXPECT_FLOAT_EQ(quad[2].y, 81.5f);
    EXPECT_FLOAT_EQ(quad[1].tex[0].u, 64.0f / 128.0f);
    EXPECT_FLOAT_EQ(quad[2].tex[0].v, 32.0f / 64.0f);
    EXPECT_NE(Pixel(100, 50), kBackground);
    TextureRelease(texture);
}

TEST_F(ZoroSimpleTest, RefusedDrawsTouchNothing)
{
    WriteFile("a.png", EncodePng(Pattern(8, 8)));
    CTexture* texture = TextureCreateFromFile("a.png", 10, 0);
    ASSERT_NE(texture, nullptr);
    // Five handles to the same texture, so one case can ask for a fifth stage.
    CTexture* five[5] = { texture, texture, texture, texture, texture };
    // 257 vertices, so one case overruns the buffer; vertices 0 to 2 form a triangle that covers
    // (30, 20), and the rest repeat vertex 0.
    std::vector<Vertex2D> many(257, Corner(10, 10, 0, 0));
    many[1] = Corner(60, 10, 8, 0);
    many[2] = Corner(60, 60, 8, 8);

    struct Case {
        const char* name;
        uint32_t count;
        CTexture* const* textures;
        uint32_t textureCount;
    };
    const Case cases[] = {
        { "two vertices", 2, five, 1 },
        { "past the buffer", 257, five, 1 },
        { "five stages", 3, five, 5 },
    };
    for (const Case& c : cases) {
        std::vector<Vertex2D> vertices(many.begin(), many.begin() + c.count);
        BeginFrame();
        ZoroSimple_DrawVertices(vertices.data(), c.count, c.textures, c.textureCount);
        EndFrame();
        // An x still at 60 means neither the shift nor the scaling ran.
        EXPECT_EQ(vertices[1].x, 60.0f) << c.name; // not rewritten
        EXPECT_EQ(Pixel(30, 20), kBackground) << c.name;
    }
    // The full buffer is fine.
    std::vector<Vertex2D> full(many.begin(), many.begin() + 256);
    BeginFrame();
    // 256 vertices, exactly the buffer, is accepted.
    ZoroSimple_DrawVertices(full.data(), 256, five, 1);
    EndFrame();
    EXPECT_NE(Pixel(30, 20), kBackground);

    BeginFrame();
    const Rect2D destination { 0, 0, 50, 50 };
    const Rect2D sources[5] = {};
    // Five stages are refused by DrawSquareRotate too.
    ZoroSimple_DrawSquareRotate(&destination, 0, sources, 0xFFFFFFFF, five, 5, 0, 0);
    EndFrame();
    EXPECT_EQ(Pixel(10, 10), kBackground);
    TextureRelease(texture);
}

TEST_F(ZoroSimpleTest, NoTextureShowsTheColour)
{
    BeginFrame();
    const Rect2D destination { 5, 5, 10, 10 };
    // A count of 0 lets sources and textures be null; the 10-pixel quad covers pixels 5 through
    // 14, and 15 lies outside.
    ZoroSimple_DrawSquareRotate(&destination, 0, nullptr, 0xFF00FF00, nullptr, 0, 0, 0);
    EndFrame();
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Pixel(14, 14), 0xFF00FF00u);
    EXPECT_EQ(Pixel(15, 15), kBackground);
}

TEST_F(ZoroSimpleTest, WithoutABufferDrawsNothingAndLogsNothing)
{
    // With the buffer gone, the draw must return before drawing or logging anything; OnResetDevice
    // then creates the buffer again.
    ZoroSimple_Finalize();
    EXPECT_FALSE(ZoroSimple_IsReady());
    BeginFrame();
    const Rect2D destination { 5, 5, 10, 10 };
    ZoroSimple_DrawSquareRotate(&destination, 0, nullptr, 0xFF00FF00, nullptr, 0, 0, 0);
    EndFrame();
    EXPECT_EQ(Pixel(8, 8), kBackground);
    EXPECT_EQ(log_.Take(), "");
    ZoroSimple_OnResetDevice();
    EXPECT_TRUE(ZoroSimple_IsReady());
}

} // namespace
