// Key frames of the 3D path on the headless device at 640 x 480: loaded models under a camera,
// lit and unlit, a skinned strip at two animation times, and the 3D sprites, lines and points.
// A few pixels are checked by hand before each frame is compared with its golden.
#include "engine/core/file_system.h"
#include "engine/model3d/camera.h"
#include "engine/model3d/font_sprite3d.h"
#include "engine/model3d/key_curve.h"
#include "engine/model3d/material.h"
#include "engine/model3d/model.h"
#include "engine/model3d/primitive3d.h"
#include "engine/model3d/sprite3d.h"
#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/primitive2d_test_support.h"
#include "engine/render2d/texture.h"
#include "platform/gfx/png_writer.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden.h"
#include "tests/support/test_output.h"
#include "tools/xfile-maker/sample_models.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx = plat::gfx;

namespace {

constexpr uint32_t kClear = 0xFF203040;

class Model3DGolden : public Primitive2DFixture {
protected:
    void SetUp() override
    {
        Primitive2DFixture::SetUp();
        KeyCurveInitialize();
        CameraInitialize();
        LightInitialize();
        ASSERT_TRUE(ModelInitialize());
        ASSERT_TRUE(Primitive3DInitialize());
        ASSERT_TRUE(Line3DInitialize());
        ASSERT_TRUE(Point3DInitialize());
        ASSERT_TRUE(Sprite3DInitialize());
        // A checker texture: 8 x 8 cells of orange and blue.
        std::vector<uint32_t> pixels(64 * 64);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                pixels[y * 64 + x] = ((x / 8 + y / 8) % 2) ? 0xFFFF8000 : 0xFF2060FF;
        std::vector<uint8_t> png;
        ASSERT_TRUE(gfx::encode_png(64, 64, pixels, true, png));
        WriteFile("cube.png", png);
        // Looking down +z from 6 units back, 60-degree field, 4:3.
        auto* slot = new CameraSlot;
        slot->view.Identity();
        slot->view.m[3][2] = 6.0f;
        const float yScale = 1.7320508f, xScale = yScale * 0.75f, zn = 1.0f, zf = 100.0f;
        slot->projection.Set(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
        slot->viewProjection = slot->view * slot->projection;
        ASSERT_TRUE(CameraSetSlot(1, slot));
    }
    void TearDown() override
    {
        Sprite3DFinalize();
        Point3DFinalize();
        Line3DFinalize();
        Primitive3DFinalize();
        ModelFinalize();
        ZoroShader_ReleaseAll();
        CameraFinalize();
        Zoro3D_SetCameraApply(nullptr);
        KeyCurveReleaseAll();
        Primitive2DFixture::TearDown();
    }

    static CModel* Load(const char* name, xmaker::Form form)
    {
        const std::vector<uint8_t> bytes = xmaker::write_file(*xmaker::make_model(name), form);
        return ModelGetManager()->ZoroModelEx_CreateFromMemory(
            bytes.data(), static_cast<uint32_t>(bytes.size()), 2, 0, 10, 0xFFFF00FF);
    }
    static void Begin(bool cullBack)
    {
        ASSERT_TRUE(Zoro3D_BeginFrame());
        ASSERT_TRUE(Zoro3D_BeginScene());
        ASSERT_TRUE(Zoro3D_Clear(gfx::clear_target, kClear, nullptr));
        // Without a depth buffer the depth clear is refused; the cube relies on culling then.
        Zoro3D_Clear(gfx::clear_zbuffer, kClear, nullptr);
        CameraApply(1);
        Zoro3D_SetRenderState(
            static_cast<uint32_t>(gfx::RenderState::CullMode), cullBack ? gfx::cull_ccw : gfx::cull_none);
        Zoro3D_SetZBufferEnable(true);
        Zoro3D_SetZWriteEnable(true);
        Zoro3D_SetBlendingType(0);
    }
    static scenario::Image Frame()
    {
        Zoro3D_EndScene();
        const gfx::Surface* back = Zoro3D_GetDevice()->software().back_buffer();
        scenario::Image image { back->width(), back->height(), {} };
        image.pixels.assign(back->pixels(), back->pixels() + size_t { back->width() } * back->height());
        return image;
    }
    static void DrawModel(CModel* model, uint32_t shaderType, int32_t ax, int32_t ay)
    {
        model->SetShaderType(shaderType, -1);
        CMatrix world;
        world.Rotation(ax, ay, 0);
        model->UpdateTransform(&world);
        model->Rendering();
    }
};

TEST_F(Model3DGolden, Cubes)
{
    struct Case {
        const char* golden;
        xmaker::Form form;
        uint32_t shaderType;
        bool lit;
    };
    const Case cases[] = {
        { "model-cube", xmaker::Form::Text, 0, false },
        { "model-cube-lit", xmaker::Form::Binary, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        LightSet& lights = LightGetSet();
        lights = LightSet {};
        if (c.lit) {
            lights.ambient = { 0.2f, 0.2f, 0.2f, 1 };
            lights.lights[0].type = kLightDirectional;
            lights.lights[0].diffuse = { 1, 1, 1, 1 };
            lights.lights[0].direction = { 0.3f, -0.5f, 1 };
            lights.lights[1].type = kLightDirectional;
            lights.lights[1].diffuse = { 0.4f, 0.2f, 0.0f, 1 };
            lights.lights[1].direction = { -1, 0, 0.2f };
            lights.enabled = { 1, 1, 0, 0 };
        }
        CModel* model = Load("cube", c.form);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->GetMeshArray()[0]->GetMaterial(0)->GetTexture(0), nullptr);
        ASSERT_NO_FATAL_FAILURE(Begin(true));
        DrawModel(model, c.shaderType, 6000, 8000);
        const scenario::Image image = Frame();
        // The cube (lifted one unit by its frame) covers the middle; the corners stay clear.
        EXPECT_NE(image.at(320, 200) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.at(10, 10) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.at(630, 470) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_TRUE(scenario::MatchesGolden(image, c.golden));
        model->Release();
    }
}

TEST_F(Model3DGolden, SkinnedStripAtTwoTimes)
{
    LightSet& lights = LightGetSet();
    lights = LightSet {};
    lights.ambient = { 0.3f, 0.3f, 0.3f, 1 };
    lights.lights[0].type = kLightDirectional;
    lights.lights[0].diffuse = { 1, 1, 1, 1 };
    lights.lights[0].direction = { 0, 0, 1 };
    lights.enabled = { 1, 0, 0, 0 };
    for (const auto& [time, golden] :
        { std::pair { 0.0f, "model-strip-t0" }, std::pair { 160.0f, "model-strip-t160" } }) {
        SCOPED_TRACE(golden);
        CModel* model = Load("strip", xmaker::Form::Binary);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(model->IsSkinnedMesh(0));
        model->UpdateAnimation(time, time, KeyInterpolationMode::Linear);
        ASSERT_NO_FATAL_FAILURE(Begin(false));
        DrawModel(model, 3, 0, 0);
        const scenario::Image image = Frame();
        EXPECT_EQ(image.at(10, 10) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_TRUE(scenario::MatchesGolden(image, golden));
        model->Release();
    }
}

// The README's picture of the engine's 3D: the textured cube beside the skinned strip.
TEST_F(Model3DGolden, EngineScreenshot)
{
    LightSet& lights = LightGetSet();
    lights = LightSet {};
    lights.ambient = { 0.3f, 0.3f, 0.3f, 1 };
    lights.lights[0].type = kLightDirectional;
    lights.lights[0].diffuse = { 1, 1, 1, 1 };
    lights.lights[0].direction = { 0.3f, -0.4f, 1 };
    lights.enabled = { 1, 0, 0, 0 };
    CModel* cube = Load("cube", xmaker::Form::Binary);
    CModel* strip = Load("strip", xmaker::Form::Binary);
    ASSERT_TRUE(cube && strip);
    strip->UpdateAnimation(160, 160, KeyInterpolationMode::Linear);
    ASSERT_NO_FATAL_FAILURE(Begin(true));
    cube->SetShaderType(3, -1);
    CMatrix world;
    world.Rotation(6000, 8000, 0);
    world.m[3][0] = -1.6f;
    cube->UpdateTransform(&world);
    cube->Rendering();
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::CullMode), gfx::cull_none);
    strip->SetShaderType(3, -1);
    world.Scaling(3, 3, 3);
    world.m[3][0] = 0.8f;
    strip->UpdateTransform(&world);
    strip->Rendering();
    const scenario::Image image = Frame();
    EXPECT_NE(image.at(10, 10), 0u);
    scenario::SaveScreenshot(image, "engine-3d");
    cube->Release();
    strip->Release();
}

TEST_F(Model3DGolden, SpritesLinesAndPoints)
{
    CTexture* texture = TextureCreateFromFile("cube.png", 10, 0xFFFF00FF);
    ASSERT_NE(texture, nullptr);
    CSprite3D* sprite = Sprite3DCreate(3000, 1);
    CPrimitive3D* triangles = Primitive3DCreate(30, 0);
    CLine3D* lines = Line3DCreate(16);
    CPoint3D* points = Point3DCreate(16);
    ASSERT_TRUE(sprite && triangles && lines && points);
    sprite->SetTexture(0, texture);
    const Rect2D source { 0, 0, 64, 64 };
    CStyle style;
    sprite->DrawSquare(&style, -2.5f, 1.2f, 0, 1.5f, 1.5f, &source, 0xFFFFFFFF, 1);
    sprite->DrawRing(&style, 0, 1.2f, 0, &source, 0.4f, 0.8f, 0xFFFFFFFF, 0x80FFFFFF, 24, 1.0f, 1);
    style.RotateY(12000);
    style.Update();
    sprite->DrawTube(&style, 2.5f, 1.2f, 0, &source, 0.6f, 1.5f, 0xFFFFFFFF, 16, 1.0f, 1);
    const float xs[4] = { -3, -1, 1, 3 }, ys[4] = { -1.2f, -0.6f, -1.4f, -0.8f }, zs[4] = { 0, 0, 0, 0 };
    const float widths[4] = { 0.2f, 0.35f, 0.35f, 0.2f };
    const uint32_t angles[4] = { 0, 0, 0, 0 }, colours[4] = { 0xFFFFFFFF, 0xFFFF4040, 0xFF40FF40, 0xFF4040FF };
    sprite->DrawStrip(xs, ys, zs, widths, angles, colours, 4, &source);
    sprite->Flush();

    std::vector<Vertex3D> tri(3);
    const float corners[3][2] = { { -1, -2.4f }, { 0, -1.6f }, { 1, -2.4f } };
    const uint32_t triColours[3] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF };
    for (int i = 0; i < 3; ++i) {
        tri[i].x = corners[i][0];
        tri[i].y = corners[i][1];
        tri[i].colour = triColours[i];
    }
    triangles->Push(tri.data(), 1);
    triangles->Flush();
    std::vector<Vertex3D> axis(6);
    for (int a = 0; a < 3; ++a) {
        axis[a * 2 + 1].x = a == 0 ? 1.5f : 0;
        axis[a * 2 + 1].y = a == 1 ? 1.5f : 0;
        axis[a * 2 + 1].z = a == 2 ? 1.5f : 0;
        axis[a * 2].colour = axis[a * 2 + 1].colour = 0xFF000000u | (0xFFu << (16 - 8 * a));
    }
    lines->Push(axis.data(), 3);
    lines->Flush();
    std::vector<Vertex3D> dots(8);
    for (int i = 0; i < 8; ++i) {
        dots[i].x = -3.5f + i;
        dots[i].y = 2.6f;
        dots[i].colour = 0xFFFFFF00;
    }
    points->Push(dots.data(), 8);
    points->Flush();

    // Text from the sample set's 20-pixel font (its sheets live in the resource archive).
    ASSERT_TRUE(FontSprite3DInitialize());
    const std::string samples = scenario::SampleFolder().string() + "/";
    const std::string pack = samples + "ResourceData.bin";
    FileSetPackFile(0, samples.c_str(), pack.c_str());
    FileSetRootPath("resource\\BMP\\Font\\Font20");
    CFontSprite3D* text = FontSprite3DGetManager()->CreateFromFile("font.lfd", ".tga", 600);
    FileSetRootPath("");
    FileSetPackFile(0, nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetSheet(0), nullptr);
    CStyle textStyle;
    textStyle.SetPosition(0, -3.0f, 0);
    textStyle.Update();
    text->Clear();
    text->DrawString("Font20 3D", &textStyle, 0.5f, 0xFFFFFFFF);
    text->Flush();

    ASSERT_NO_FATAL_FAILURE(Begin(false));
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
    Zoro3D_SetBlendingType(1);
    sprite->Render();
    for (uint32_t stage = 0; stage < 4; ++stage)
        Zoro3D_SetTexture(stage, nullptr);
    triangles->Render();
    lines->Render();
    points->Render();
    text->Render();
    const scenario::Image image = Frame();
    EXPECT_EQ(image.at(320, 2) & 0xFFFFFF, kClear & 0xFFFFFF);
    EXPECT_TRUE(scenario::MatchesGolden(image, "sprites-3d"));
    sprite->Release();
    triangles->Release();
    lines->Release();
    points->Release();
    text->Release();
    FontSprite3DFinalize();
    TextureRelease(texture);
}

} // namespace
