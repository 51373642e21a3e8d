/*
 * Checks the triangle, line and point lists on a test device. It covers how many elements a push
 * keeps at each capacity, what Clear resets and how vertices pack per type. It also checks that an
 * empty Render makes no device call, that drawing follows the world matrix and survives a forced
 * reset, and what a failed Resize leaves. The fixture starts the three modules and finalizes them
 * in reverse, and every test releases what it creates.
 */
#include "engine/model3d/primitive3d.h"

#include "engine/model3d/model3d_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace gfx = plat::gfx;

namespace {

class Primitive3DTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        ASSERT_TRUE(Primitive3DInitialize());
        ASSERT_TRUE(Line3DInitialize());
        ASSERT_TRUE(Point3DInitialize());
    }
    void TearDown() override
    {
        Point3DFinalize();
        Line3DFinalize();
        Primitive3DFinalize();
        Model3DDeviceTest::TearDown();
    }

    static std::vector<Vertex3D> Numbered(size_t count)
    {
        // Each vertex differs in x, colour and first texture pair while the second pair is a
        // constant 9, so a wrong order or prefix shows up in a byte comparison.
        std::vector<Vertex3D> v(count);
        for (size_t i = 0; i < count; ++i) {
            v[i].x = static_cast<float>(i);
            v[i].colour = 0xFF000000u | static_cast<uint32_t>(i);
            v[i].tex[0] = { 0.25f * static_cast<float>(i), 0.5f };
            v[i].tex[1] = { 9.0f, 9.0f };
        }
        return v;
    }

    // A clip-space triangle covering the screen's centre at depth 0.5, the matrices identity.
    static std::vector<Vertex3D> CentreTriangle(uint32_t colour)
    {
        std::vector<Vertex3D> v(3);
        // With DrawFrame's identity view and projection and an unmoved object, these positions
        // land directly in clip space.
        const float corners[3][2] = { { -0.5f, -0.5f }, { 0.0f, 0.5f }, { 0.5f, -0.5f } };
        for (int i = 0; i < 3; ++i) {
            v[i].x = corners[i][0];
            v[i].y = corners[i][1];
            v[i].z = 0.5f;
            v[i].colour = colour;
        }
        return v;
    }

    static void DrawFrame(CPrimitive3DBase* object)
    {
        ASSERT_TRUE(Zoro3D_BeginFrame());
        ASSERT_TRUE(Zoro3D_BeginScene());
        // A black clear and fixed state leave the object's colour as the only one on screen: no
        // lighting, no culling, blending type 0, no depth test, no textures.
        Zoro3D_Clear(gfx::clear_target, 0xFF000000, nullptr);
        const gfx::Matrix identity;
        Zoro3D_GetDevice()->set_transform(gfx::TransformState::View, &identity);
        Zoro3D_GetDevice()->set_transform(gfx::TransformState::Projection, &identity);
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::CullMode), gfx::cull_none);
        Zoro3D_SetBlendingType(0);
        Zoro3D_SetZBufferEnable(false);
        for (uint32_t stage = 0; stage < 4; ++stage)
            Zoro3D_SetTexture(stage, nullptr);
        object->Render();
        Zoro3D_EndScene();
    }
};

enum class Kind { Triangles, Lines, Points };

struct CapacityCase {
    const char* name;
    Kind kind;
    uint32_t maximum;
    uint32_t elementsPerPush;
    uint32_t pushes;
    bool lastResult;
    uint32_t stored;
    uint32_t requested;
};

TEST_F(Primitive3DTest, PushesStopAtTheirCapacity)
{
    // Six vertices in triangles take two single pushes; the third would reach 9 and is refused yet
    // counted, so 6 are stored and 9 requested. A five-point push into a list of 3 keeps two
    // points and stops at the third, whose count is already recorded, so 3 are requested.
    const CapacityCase cases[] = {
        { "six vertices take two triangles, not the third", Kind::Triangles, 6, 1, 3, false, 6, 9 },
        { "two triangles at once fill six exactly", Kind::Triangles, 6, 2, 1, true, 6, 6 },
        { "four vertices take one line, not the second", Kind::Lines, 4, 1, 2, false, 2, 4 },
        { "five vertices take two lines", Kind::Lines, 5, 1, 3, false, 4, 6 },
        { "three vertices take two points of five", Kind::Points, 3, 5, 1, false, 2, 3 },
        { "nothing pushed is taken", Kind::Points, 3, 0, 1, true, 0, 0 },
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPrimitive3DBase* object = nullptr;
        switch (c.kind) {
        case Kind::Triangles:
            object = Primitive3DCreate(c.maximum, 0);
            break;
        case Kind::Lines:
            object = Line3DCreate(c.maximum);
            break;
        case Kind::Points:
            object = Point3DCreate(c.maximum);
            break;
        }
        ASSERT_NE(object, nullptr);
        const std::vector<Vertex3D> source = Numbered(64);
        bool result = true;
        for (uint32_t p = 0; p < c.pushes; ++p)
            result = object->Push(source.data(), c.elementsPerPush);
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(object->GetVertexCount(), c.stored);
        EXPECT_EQ(object->GetCount(), c.requested);
        object->Release();
    }
}

TEST_F(Primitive3DTest, TriangleClearZeroesTheCountWhileLineAndPointClearsKeepIt)
{
    CPrimitive3D* triangles = Primitive3DCreate(6, 0);
    CLine3D* lines = Line3DCreate(8);
    CPoint3D* points = Point3DCreate(8);
    ASSERT_TRUE(triangles && lines && points);
    const std::vector<Vertex3D> source = Numbered(6);
    ASSERT_TRUE(triangles->Push(source.data(), 1));
    ASSERT_TRUE(lines->Push(source.data(), 1));
    ASSERT_TRUE(points->Push(source.data(), 3));
    triangles->Clear();
    lines->Clear();
    points->Clear();
    // Triangles zero the requested count, while lines keep their 2 and points their 3; all three
    // empty the store below.
    EXPECT_EQ(triangles->GetCount(), 0u);
    EXPECT_EQ(lines->GetCount(), 2u);
    EXPECT_EQ(points->GetCount(), 3u);
    for (CPrimitive3DBase* o : { static_cast<CPrimitive3DBase*>(triangles), static_cast<CPrimitive3DBase*>(lines),
             static_cast<CPrimitive3DBase*>(points) }) {
        EXPECT_EQ(o->GetVertexCount(), 0u);
        EXPECT_EQ(o->GetUsedBytes(), 0u);
        o->Release();
    }
}

TEST_F(Primitive3DTest, VertexTypesKeepTheirPrefixInOrder)
{
    struct TypeCase {
        uint32_t type, stride, fvf;
    };
    // Stride 16 + 8n and FVF 0x42 + 0x100n for types 0, 1 and 4.
    for (const TypeCase& c : { TypeCase { 0, 16, 0x42 }, TypeCase { 1, 24, 0x142 }, TypeCase { 4, 48, 0x442 } }) {
        SCOPED_TRACE(c.type);
        CPrimitive3D* object = Primitive3DCreate(6, c.type);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetStride(), c.stride);
        EXPECT_EQ(object->GetFvf(), c.fvf);
        const std::vector<Vertex3D> source = Numbered(6);
        ASSERT_TRUE(object->Push(source.data(), 2));
        ASSERT_EQ(object->GetUsedBytes(), 6 * c.stride);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(0, std::memcmp(object->GetStore() + i * c.stride, &source[i], c.stride)) << i;
        object->Release();
    }
    // Points go in one vertex each, in order, as position and colour only.
    CPoint3D* points = Point3DCreate(8);
    ASSERT_NE(points, nullptr);
    const std::vector<Vertex3D> source = Numbered(3);
    ASSERT_TRUE(points->Push(source.data(), 3));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(points->GetStore() + i * 16, &source[i], 16)) << i;
    points->Release();
}

TEST_F(Primitive3DTest, RenderWithNothingStoredMakesNoDeviceCall)
{
    CPrimitive3D* object = Primitive3DCreate(6, 0);
    ASSERT_NE(object, nullptr);
    // Forgets earlier device calls so only Render's would be seen.
    device_->calls.clear();
    object->Render();
    EXPECT_TRUE(device_->calls.empty());
    object->Release();
}

TEST_F(Primitive3DTest, DrawsUnderItsWorldMatrixAndAgainAfterAReset)
{
    CPrimitive3D* object = Primitive3DCreate(3, 0);
    ASSERT_NE(object, nullptr);
    const std::vector<Vertex3D> triangle = CentreTriangle(0xFF20C040);
    ASSERT_TRUE(object->Push(triangle.data(), 1));
    object->Flush();
    // Zeroed so the check shows one triangle adds exactly 1.
    AppScreen().polygons3D = 0;
    ASSERT_NO_FATAL_FAILURE(DrawFrame(object));
    EXPECT_EQ(Pixel(kScreenWidth / 2, kScreenHeight / 2), 0xFF20C040u);
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(AppScreen().polygons3D, 1u);

    // The world matrix moves it: half a clip unit right leaves the left of the centre dark.
    object->SetPosition(0.5f, 0.0f, 0.0f);
    object->Update();
    ASSERT_NO_FATAL_FAILURE(DrawFrame(object));
    EXPECT_EQ(Pixel(kScreenWidth / 2 - 10, kScreenHeight / 2), 0xFF000000u);
    EXPECT_EQ(Pixel(kScreenWidth * 3 / 4, kScreenHeight / 2), 0xFF20C040u);
    // Back to the origin so the check after the reset draws at the centre again.
    object->SetPosition(0.0f, 0.0f, 0.0f);
    object->Update();

    // A forced reset drops and re-makes the buffer; the store refills it without a new push.
    Zoro3D_ResetDevice(true);
    // The buffer exists again, refilled from the store by OnResetDevice.
    ASSERT_NE(object->GetVertexBuffer(), nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawFrame(object));
    EXPECT_EQ(Pixel(kScreenWidth / 2, kScreenHeight / 2), 0xFF20C040u);
    object->Release();
}

TEST_F(Primitive3DTest, AFailedResizeLeavesAnEmptyObjectThatRefusesPushes)
{
    // Type 1 has a 24-byte stride, which Resize must keep.
    CPrimitive3D* object = Primitive3DCreate(6, 1);
    ASSERT_NE(object, nullptr);
    const std::vector<Vertex3D> source = Numbered(6);
    ASSERT_TRUE(object->Push(source.data(), 1));
    // A successful resize drops the pushed vertex and sets the new maximum.
    ASSERT_TRUE(object->Resize(9));
    EXPECT_EQ(object->GetMaxVertices(), 9u);
    EXPECT_EQ(object->GetVertexCount(), 0u);
    EXPECT_EQ(object->GetStride(), 24u);

    // Far more than the device can give.
    EXPECT_FALSE(object->Resize(0xFFFFFFFFu));
    // The buffer-creation failure is logged.
    EXPECT_NE(log_.Take().find("頂点バッファの生成に失敗"), std::string::npos);
    // Left empty with maximum 0 and no buffer, so the push refuses and Flush and Render return
    // without drawing.
    EXPECT_EQ(object->GetMaxVertices(), 0u);
    EXPECT_EQ(object->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(object->Push(source.data(), 1));
    object->Flush();
    object->Render();
    // A reset makes nothing for it and says nothing.
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(object->GetVertexBuffer(), nullptr);
    // No restore message, because the empty store makes OnResetDevice return first.
    EXPECT_EQ(log_.Take().find("リストア"), std::string::npos);
    object->Release();
}

TEST_F(Primitive3DTest, DestructionIsLoggedWithTheName)
{
    CPoint3D* points = Point3DCreate(4);
    ASSERT_NE(points, nullptr);
    log_.Take();
    points->Release();
    // The tag marks red output in the captured log, and the unnamed object shows empty brackets.
    EXPECT_NE(log_.Take().find("[red]CPoint3D Destruct []"), std::string::npos);
}

} // namespace
