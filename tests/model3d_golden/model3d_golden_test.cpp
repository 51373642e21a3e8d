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
#include "engine/render2d/surface.h"
#include "engine/render2d/texture.h"
#include "platform/gfx/png_writer.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden.h"
#include "tests/support/test_output.h"
#include "tools/xfile-maker/sample_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // The engine's device has no depth buffer of its own; a 3D scene brings one as a surface.
        ASSERT_TRUE(SurfaceInitialize());
        depth_ = SurfaceGetManager()->CreateDepthStencil(640, 480, 2);
        ASSERT_NE(depth_, nullptr);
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
        slot->position = { 0, 0, -6 }; // where the highlights are seen from
        ASSERT_TRUE(CameraSetSlot(1, slot));
    }
    void TearDown() override
    {
        if (depth_)
            depth_->Release();
        depth_ = nullptr;
        SurfaceFinalize();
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
    // The frame starts without a depth surface (the 2D game has none); the scene binds its own
    // after that, so both the colour and the depth clear go through.
    void Begin(bool cullBack, bool depthTest = true)
    {
        ASSERT_TRUE(Zoro3D_BeginFrame());
        ASSERT_TRUE(depth_->SetDepthStencil());
        ASSERT_TRUE(Zoro3D_BeginScene());
        ASSERT_TRUE(Zoro3D_Clear(gfx::clear_target | gfx::clear_zbuffer, kClear, nullptr));
        CameraApply(1);
        Zoro3D_SetRenderState(
            static_cast<uint32_t>(gfx::RenderState::CullMode), cullBack ? gfx::cull_ccw : gfx::cull_none);
        Zoro3D_SetZBufferEnable(depthTest);
        Zoro3D_SetZWriteEnable(depthTest);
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

    // A face of the sample cube (a 2-unit box lifted one unit by its frame) that faces the camera
    // at (0, 0, -6), with its normal in world space and the pixel its centre projects to.
    struct Face {
        CVector3D normal, centre;
        int32_t x, y;
        float facing; // how squarely it faces the camera, 0..1
    };
    static std::vector<Face> VisibleFaces(int32_t ax, int32_t ay)
    {
        CMatrix world;
        world.Rotation(ax, ay, 0);
        CMatrix viewProjection;
        CameraGetMatrices(nullptr, nullptr, &viewProjection, nullptr);
        std::vector<Face> faces;
        const CVector3D normals[6]
            = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
        for (const CVector3D& n : normals) {
            CVector3D centre;
            centre.TransformCoordFrom(CVector3D { n.x, n.y + 1.0f, n.z }, world);
            CVector3D normal;
            normal.TransformNormalFrom(n, world);
            CVector3D toCamera = CVector3D { 0, 0, -6 } - centre;
            const float facing = normal.Dot(toCamera.Normalize());
            if (facing <= 0.1f)
                continue;
            CVector3D clip;
            clip.TransformCoordFrom(centre, viewProjection);
            const auto& m = viewProjection.m;
            const float w = centre.x * m[0][3] + centre.y * m[1][3] + centre.z * m[2][3] + m[3][3];
            faces.push_back({ normal, centre, static_cast<int32_t>((clip.x / w + 1.0f) * 320.0f),
                static_cast<int32_t>((1.0f - clip.y / w) * 240.0f), facing });
        }
        std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.facing > b.facing; });
        return faces;
    }

    // Light 0 (0.8 white) straight onto the face most turned to the camera, light 1 (0.5 white)
    // onto the next; the third visible face is square to both and keeps the ambient 0.2 alone.
    static void LightTwoFaces(const std::vector<Face>& faces)
    {
        LightSet& lights = LightGetSet();
        lights = LightSet {};
        lights.ambient = { 0.2f, 0.2f, 0.2f, 1 };
        const float strength[2] = { 0.8f, 0.5f };
        for (int i = 0; i < 2; ++i) {
            lights.lights[i].type = kLightDirectional;
            lights.lights[i].diffuse = { strength[i], strength[i], strength[i], 1 };
            lights.lights[i].direction = { -faces[i].normal.x, -faces[i].normal.y, -faces[i].normal.z };
        }
        lights.enabled = { 1, 1, 0, 0 };
    }

    // One full white light along `direction` over an ambient 0.3.
    static void LightOneWhite(const std::array<float, 3>& direction)
    {
        LightSet& lights = LightGetSet();
        lights = LightSet {};
        lights.ambient = { 0.3f, 0.3f, 0.3f, 1 };
        lights.lights[0].type = kLightDirectional;
        lights.lights[0].diffuse = { 1, 1, 1, 1 };
        lights.lights[0].direction = direction;
        lights.enabled = { 1, 0, 0, 0 };
    }

    CSurface* depth_ = nullptr;
};

constexpr int32_t kCubeAx = 6000, kCubeAy = 8000;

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
    CameraApply(1);
    const std::vector<Face> faces = VisibleFaces(kCubeAx, kCubeAy);
    ASSERT_EQ(faces.size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        LightGetSet() = LightSet {};
        if (c.lit)
            LightTwoFaces(faces);
        CModel* model = Load("cube", c.form);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->GetMeshArray()[0]->GetMaterial(0)->GetTexture(0), nullptr);
        // No culling: the depth buffer alone hides the far faces.
        ASSERT_NO_FATAL_FAILURE(Begin(false));
        DrawModel(model, c.shaderType, kCubeAx, kCubeAy);
        const scenario::Image image = Frame();
        // The cube (lifted one unit by its frame) covers the middle; the corners stay clear.
        EXPECT_NE(image.at(320, 200) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.at(10, 10) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.at(630, 470) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_TRUE(scenario::MatchesGolden(image, c.golden));
        model->Release();
    }
}

// The texture-coordinate kinds of the shader types and the three lit types with light 0's
// highlight, drawn with specular on. The sphere-reflection kinds (1 and 7) differ from their
// neighbours (0 and 6) only in the second coordinate set, so a band texture on stage 1, read
// through that set and multiplied over the checker, shows each kind: bands that follow the
// faces for the plain kinds, reflected bands for the sphere kinds.
TEST_F(Model3DGolden, ShaderTypes)
{
    struct Case {
        const char* golden;
        uint32_t shaderType;
        bool lit;
    };
    const Case cases[] = {
        { "model-cube-type0", 0, false },
        { "model-cube-type1", 1, false },
        { "model-cube-type2", 2, false },
        { "model-cube-type6", 6, true },
        { "model-cube-type7", 7, true },
        { "model-cube-type8", 8, true },
    };
    CameraApply(1);
    const std::vector<Face> faces = VisibleFaces(kCubeAx, kCubeAy);
    ASSERT_EQ(faces.size(), 3u);
    CModel* model = Load("cube", xmaker::Form::Binary);
    ASSERT_NE(model, nullptr);
    // Stage 1: white and sky-blue bands across v, eight to the texture, multiplied over stage 0.
    std::vector<uint32_t> bands(64 * 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            bands[y * 64 + x] = (y / 8) % 2 ? 0xFFFFFFFF : 0xFF60C0FF;
    std::vector<uint8_t> png;
    ASSERT_TRUE(gfx::encode_png(64, 64, bands, true, png));
    WriteFile("bands.png", png);
    CTexture* bandTexture = TextureCreateFromFile("bands.png", 10, 0xFFFF00FF);
    ASSERT_NE(bandTexture, nullptr);
    model->SetTexture(1, bandTexture, -1, -1);
    using Stage = gfx::TextureStageState;
    const auto setStage1
        = [](Stage state, uint32_t value) { Zoro3D_SetTextureStageState(1, static_cast<uint32_t>(state), value); };
    std::vector<scenario::Image> images;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        LightGetSet() = LightSet {};
        if (c.lit) {
            LightTwoFaces(faces);
            // Light 0 mirrors the eye about the first face's normal, so its highlight peaks there.
            CVector3D toEye = CVector3D { 0, 0, -6 } - faces[0].centre;
            toEye.Normalize();
            const CVector3D mirrored = faces[0].normal * (2.0f * faces[0].normal.Dot(toEye)) - toEye;
            LightGetSet().lights[0].direction = { -mirrored.x, -mirrored.y, -mirrored.z };
        }
        ASSERT_NO_FATAL_FAILURE(Begin(false));
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::SpecularEnable), 1);
        setStage1(Stage::ColorOp, gfx::top_modulate);
        setStage1(Stage::ColorArg1, gfx::ta_texture);
        setStage1(Stage::ColorArg2, gfx::ta_current);
        setStage1(Stage::TexCoordIndex, 1);
        DrawModel(model, c.shaderType, kCubeAx, kCubeAy);
        const scenario::Image image = Frame();
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::SpecularEnable), 0);
        setStage1(Stage::ColorOp, gfx::top_disable);
        setStage1(Stage::TexCoordIndex, 0);
        EXPECT_NE(image.at(320, 200) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.at(10, 10) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_TRUE(scenario::MatchesGolden(image, c.golden));
        images.push_back(image);
    }
    model->Release();
    TextureRelease(bandTexture);
    // Each kind draws a picture of its own.
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i].pixels, images[j].pixels) << cases[i].golden << " and " << cases[j].golden;
}

// Light 0's highlight (the shader's specular colour) reaches the screen while specular is on,
// and only there: on the face light 0 falls on, which faces the camera, the reflected eye ray
// meets the light; the other faces stand square to it and keep the plain lit colour. With the
// engine's fog range empty the vertex fog factor is 1, so fog on changes nothing.
TEST_F(Model3DGolden, SpecularHighlightFollowsTheState)
{
    CameraApply(1);
    const std::vector<Face> faces = VisibleFaces(kCubeAx, kCubeAy);
    ASSERT_EQ(faces.size(), 3u);
    LightTwoFaces(faces);
    CModel* model = Load("cube", xmaker::Form::Binary);
    ASSERT_NE(model, nullptr);
    struct Case {
        uint32_t shaderType;
        bool specular, fog;
    };
    const Case cases[] = { { 3, true, false }, { 6, false, false }, { 6, true, false }, { 6, true, true } };
    std::vector<scenario::Image> images;
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Begin(false));
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::SpecularEnable), c.specular);
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::FogEnable), c.fog);
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::FogColor), 0xFFFF0000);
        DrawModel(model, c.shaderType, kCubeAx, kCubeAy);
        images.push_back(Frame());
    }
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::SpecularEnable), 0);
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::FogEnable), 0);
    const scenario::Image& plain = images[0];
    const scenario::Image& off = images[1];
    const scenario::Image& on = images[2];
    EXPECT_EQ(plain.pixels, off.pixels);
    EXPECT_EQ(on.pixels, images[3].pixels);
    auto at = [](const scenario::Image& image, const Face& f) { return image.at(uint32_t(f.x), uint32_t(f.y)); };
    for (int shift : { 0, 8, 16 }) {
        SCOPED_TRACE(shift);
        const uint32_t lit = (at(plain, faces[0]) >> shift) & 0xFF, shining = (at(on, faces[0]) >> shift) & 0xFF;
        // The highlight there is (N.E)^5 of white at each corner, a grey lift of about ten with
        // the face turned this far from the camera.
        EXPECT_GE(shining, std::min(255u, lit + 8u));
        for (size_t f = 1; f < 3; ++f)
            EXPECT_EQ(at(plain, faces[f]), at(on, faces[f]));
    }
    model->Release();
}

// With the depth buffer cleared and tested, the cube drawn with no culling is the same picture as
// the cube with its back faces culled; without the depth test the far faces show through.
TEST_F(Model3DGolden, DepthHidesTheFarFacesOfTheCube)
{
    CModel* model = Load("cube", xmaker::Form::Binary);
    ASSERT_NE(model, nullptr);
    struct Case {
        bool cullBack, depthTest;
    };
    std::vector<scenario::Image> images;
    for (const Case c : { Case { true, true }, Case { false, true }, Case { false, false } }) {
        ASSERT_NO_FATAL_FAILURE(Begin(c.cullBack, c.depthTest));
        DrawModel(model, 0, kCubeAx, kCubeAy);
        images.push_back(Frame());
    }
    EXPECT_EQ(images[0].pixels, images[1].pixels);
    EXPECT_NE(images[1].pixels, images[2].pixels);
    model->Release();
}

// Each visible face is lit by its own light: the lit picture over the unlit one, at the face's
// centre, is 1.0 for the face under light 0 (0.2 + 0.8), 0.7 under light 1 and the ambient 0.2
// for the face square to both. The light directions are given in world space while the cube is
// turned, so this also holds the lights to the world matrix.
TEST_F(Model3DGolden, LitFacesTakeTheirOwnLight)
{
    CameraApply(1);
    const std::vector<Face> faces = VisibleFaces(kCubeAx, kCubeAy);
    ASSERT_EQ(faces.size(), 3u);
    LightTwoFaces(faces);
    CModel* model = Load("cube", xmaker::Form::Binary);
    ASSERT_NE(model, nullptr);
    std::vector<scenario::Image> images;
    for (uint32_t shaderType : { 0u, 3u }) {
        ASSERT_NO_FATAL_FAILURE(Begin(false));
        DrawModel(model, shaderType, kCubeAx, kCubeAy);
        images.push_back(Frame());
    }
    const float expected[3] = { 1.0f, 0.7f, 0.2f };
    for (size_t f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const uint32_t unlit = images[0].at(uint32_t(faces[f].x), uint32_t(faces[f].y));
        const uint32_t lit = images[1].at(uint32_t(faces[f].x), uint32_t(faces[f].y));
        ASSERT_NE(unlit & 0xFFFFFF, kClear & 0xFFFFFF);
        // The brightest channel of the unlit pixel carries the ratio with the least rounding.
        int shift = 0;
        for (int s : { 8, 16 })
            if (((unlit >> s) & 0xFF) > ((unlit >> shift) & 0xFF))
                shift = s;
        const float base = static_cast<float>((unlit >> shift) & 0xFF);
        ASSERT_GE(base, 48.0f);
        EXPECT_NEAR(static_cast<float>((lit >> shift) & 0xFF) / base, expected[f], 0.05f);
    }
    model->Release();
}

TEST_F(Model3DGolden, SkinnedStripAtTwoTimes)
{
    LightOneWhite({ 0, 0, 1 });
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

// A file of two top-level frames loads whole: both trees draw, and the second, lifted by its
// animation, carries its child frame's box with it.
TEST_F(Model3DGolden, TwoTopLevelFramesDrawTogether)
{
    LightOneWhite({ 0.3f, -0.4f, 1 });
    CModel* model = Load("pair", xmaker::Form::Binary);
    ASSERT_NE(model, nullptr);
    model->UpdateAnimation(160, 160, KeyInterpolationMode::Linear);
    ASSERT_NO_FATAL_FAILURE(Begin(true));
    DrawModel(model, 3, 0, 0);
    const scenario::Image image = Frame();
    // Box centres through the camera: Left at (-1.5, 0, 0), Right risen to (1.5, 1, 0) and its
    // small box one above that; the space between the two trees stays clear.
    const uint32_t left = image.at(216, 240), right = image.at(424, 171), top = image.at(428, 90);
    EXPECT_NE(left & 0xFFFFFF, kClear & 0xFFFFFF);
    EXPECT_NE(right & 0xFFFFFF, kClear & 0xFFFFFF);
    EXPECT_NE(top & 0xFFFFFF, kClear & 0xFFFFFF);
    EXPECT_EQ(image.at(320, 240) & 0xFFFFFF, kClear & 0xFFFFFF);
    // Red, green and yellow boxes.
    EXPECT_GT((left >> 16) & 0xFF, (left >> 8) & 0xFF);
    EXPECT_GT((right >> 8) & 0xFF, (right >> 16) & 0xFF);
    EXPECT_GT((top >> 8) & 0xFF, top & 0xFF);
    EXPECT_TRUE(scenario::MatchesGolden(image, "model-pair"));
    model->Release();
}

// The README's picture of the engine's 3D: the textured cube beside the skinned strip.
TEST_F(Model3DGolden, EngineScreenshot)
{
    LightOneWhite({ 0.3f, -0.4f, 1 });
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
