// One frame of a skinned model at 640 x 480 on the software device: the maker's tube of about
// 10,000 triangles, shader type 3 with four lights and a 256 x 256 texture, updated and drawn.
// The reference draws the same frame's triangles as pre-transformed vertices, computed once,
// with the same texture and states. Both report triangles per second; the model run also
// reports its time as a multiple of the reference's (the goal is at most 1.5).
#include "engine/model3d/camera.h"
#include "engine/model3d/key_curve.h"
#include "engine/model3d/model.h"
#include "engine/model3d/zoro_shader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro_device.h"
#include "platform/os/os.h"
#include "tools/xfile-maker/sample_models.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace gfx = plat::gfx;

namespace {

constexpr uint32_t kTriangles = 10000;

// Wall-clock seconds (the standard clocks header does not build with our execution charset).
double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Scene {
    CModel* model = nullptr;
    CTexture* texture = nullptr;
    CMatrix world;
    std::vector<std::byte> reference; // XYZRHW, colour, one UV pair
    uint32_t triangles = 0;
    double referenceSeconds = 0; // per frame, from the reference run
};

Scene& TheScene()
{
    static Scene scene;
    static bool made = false;
    if (made)
        return scene;
    made = true;
    plat::os::set_headless(true);
    AppSetScreenInfo(640, 480, true);
    Zoro3D_Initialize();
    Zoro3D_CreateDevice(nullptr, true);
    TextureInitialize();
    KeyCurveInitialize();
    CameraInitialize();
    LightInitialize();
    ModelInitialize();

    auto* slot = new CameraSlot;
    slot->view.Identity();
    slot->view.m[3][2] = 6.0f;
    const float yScale = 1.7320508f, xScale = yScale * 0.75f, zn = 1.0f, zf = 100.0f;
    slot->projection.Set(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    slot->viewProjection = slot->view * slot->projection;
    CameraSetSlot(1, slot);

    LightSet& lights = LightGetSet();
    lights.ambient = { 0.2f, 0.2f, 0.2f, 1 };
    const float directions[4][3] = { { 0, 0, 1 }, { 1, 0, 0.5f }, { -1, 0.5f, 0.5f }, { 0, -1, 0.2f } };
    for (uint32_t i = 0; i < kLightCount; ++i) {
        lights.lights[i].type = kLightDirectional;
        lights.lights[i].diffuse = { 0.3f, 0.3f, 0.3f, 1 };
        lights.lights[i].direction = { directions[i][0], directions[i][1], directions[i][2] };
        lights.enabled[i] = 1;
    }

    const std::vector<uint8_t> bytes
        = xmaker::write_file(*xmaker::make_model("tube", kTriangles), xmaker::Form::Binary);
    scene.model = ModelGetManager()->ZoroModelEx_CreateFromMemory(
        bytes.data(), static_cast<uint32_t>(bytes.size()), 2, 0, 10, 0);
    scene.texture = TextureCreate(256, 256, 12);
    if (!scene.model)
        return scene;
    scene.model->SetShaderType(3, -1);
    scene.model->SetTexture(0, scene.texture, -1, -1);
    // The tube stands along y (about 78 units); squeezed to the screen's height and widened.
    scene.world.Scaling(1.5f, 0.06f, 1.5f);
    scene.world.m[3][1] = -2.3f;

    // The reference frame: the rest pose carried through world, view and projection by hand.
    CBaseMesh* mesh = scene.model->GetMeshArray()[0];
    const MeshVertex* vertices = mesh->GetVertices()->GetBuffer();
    const uint16_t* indices = mesh->GetIndices()->GetBuffer();
    const uint32_t indexCount = mesh->GetIndices()->GetCount();
    const CMatrix transform = scene.world * slot->viewProjection;
    scene.triangles = indexCount / 3;
    scene.reference.resize(size_t { indexCount } * 28);
    for (uint32_t i = 0; i < indexCount; ++i) {
        const MeshVertex& v = vertices[indices[i]];
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = v.position[0] * transform.m[0][c] + v.position[1] * transform.m[1][c]
                + v.position[2] * transform.m[2][c] + transform.m[3][c];
        const float rhw = 1.0f / clip[3];
        const float out[4] = { (clip[0] * rhw + 1) * 320.0f, (1 - clip[1] * rhw) * 240.0f, clip[2] * rhw, rhw };
        const uint32_t colour = 0xFFCCCCCC;
        std::byte* at = scene.reference.data() + size_t { i } * 28;
        std::memcpy(at, out, 16);
        std::memcpy(at + 16, &colour, 4);
        std::memcpy(at + 20, v.uv, 8);
    }
    return scene;
}

void BeginFrame()
{
    Zoro3D_BeginFrame();
    Zoro3D_BeginScene();
    Zoro3D_Clear(gfx::clear_target, 0xFF000000, nullptr);
    CameraApply(1);
    Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::CullMode), gfx::cull_ccw);
    Zoro3D_SetBlendingType(0);
}

void BM_Reference(benchmark::State& state)
{
    Scene& scene = TheScene();
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!scene.model || !device) {
        state.SkipWithError("no model or device");
        return;
    }
    const double start = Now();
    for (auto _ : state) {
        BeginFrame();
        Zoro3D_SetRenderState(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
        Zoro3D_SetTexture(0, scene.texture);
        device->set_vertex_program(nullptr);
        device->set_fvf(0x144);
        device->draw_primitive_up(gfx::PrimitiveType::TriangleList, scene.triangles, scene.reference, 28);
        Zoro3D_EndScene();
    }
    const double seconds = Now() - start;
    scene.referenceSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["triangles/s"]
        = benchmark::Counter(static_cast<double>(scene.triangles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SkinnedModel(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.model) {
        state.SkipWithError("no model");
        return;
    }
    const double start = Now();
    for (auto _ : state) {
        BeginFrame();
        scene.model->UpdateAnimation(0, 0, KeyInterpolationMode::Linear);
        scene.model->UpdateTransform(&scene.world);
        benchmark::DoNotOptimize(scene.model->Rendering());
        Zoro3D_EndScene();
    }
    const double seconds = Now() - start;
    state.counters["triangles/s"]
        = benchmark::Counter(static_cast<double>(scene.triangles), benchmark::Counter::kIsIterationInvariantRate);
    if (scene.referenceSeconds > 0)
        state.counters["x reference"] = seconds / static_cast<double>(state.iterations()) / scene.referenceSeconds;
}

} // namespace

// The reference runs first so the model run can report the ratio.
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedModel)->Unit(benchmark::kMillisecond);
