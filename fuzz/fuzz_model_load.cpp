// Model files come from the game's folder or its archives: any bytes must either load into a
// model whose frames, meshes and animations can be updated and drawn, or be refused.

#include "engine/model3d/camera.h"
#include "engine/model3d/key_curve.h"
#include "engine/model3d/model_loader.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "fuzz/fuzz_entry.h"
#include "platform/os/os.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kModelInputLimit = 4u << 20; // scripts/run-fuzzers.sh passes the same as -max_len

bool StartDevice()
{
    plat::os::set_headless(true);
    AppSetScreenInfo(64, 48, true);
    if (!Zoro3D_Initialize() || !Zoro3D_CreateDevice(nullptr, true))
        return false;
    KeyCurveInitialize();
    CameraInitialize();
    LightInitialize();
    return ModelInitialize();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool started = StartDevice();
    if (!started)
        std::abort();
    // Shipped models run to a few hundred kilobytes; a few megabytes covers the large ones.
    if (size > kModelInputLimit)
        return 0;
    CModel* model = nullptr;
    {
        CModelLoader loader;
        const bool loaded = loader.LoadFromMemory(data, static_cast<uint32_t>(size), 2, 0, ModelGetManager());
        if (loaded != loader.GetModel(&model))
            std::abort();
    }
    if (model) {
        CMatrix identity;
        identity.Identity();
        model->UpdateAnimation(80.0f, 80.0f, KeyInterpolationMode::Hermite);
        model->UpdateTransform(&identity);
        model->Rendering();
        model->Release();
    }
    KeyCurveReleaseAll();
    return 0;
}
