#pragma once
// Zoro3D's module state, shared by its source files.
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct Zoro3DState {
    const Zoro3DLibrary* library = nullptr;
    std::unique_ptr<ZoroDirect3D> direct3d;
    ZoroDevice* device = nullptr;
    plat::gfx::Surface* backBuffer = nullptr; // one reference held
    DeviceCaps caps {};
    plat::gfx::DisplayMode desktop {};
    std::vector<plat::gfx::DisplayMode> modes; // distinct (size, format), at most 128
    plat::gfx::DisplayMode mode16 {};
    plat::gfx::DisplayMode mode32 {};
    std::vector<uint32_t> textureFormats; // at most 128
    std::vector<uint32_t> renderTargetFormats; // at most 32
    std::vector<uint32_t> depthFormats; // at most 16
    plat::gfx::PresentParams windowedParams {};
    plat::gfx::PresentParams fullScreenParams {};
    bool vsync = false;
    // The reset failure box was shown and no reset has succeeded since.
    bool resetFailureShown = false;

    // State side.
    std::array<uint32_t, kRenderStateCount> renderStates {};
    std::array<std::array<uint32_t, kStageStateCount>, kZoro3DStages> stageStates {};
    std::array<std::array<uint32_t, kSamplerStateCount>, kZoro3DStages> samplerStates {};
    plat::gfx::Viewport viewport {};
    uint32_t sceneCount = 0;
    bool backBufferLocked = false;
    std::array<float, 3> fog {};
    RenderStateBlock defaultBlock {};
    // The 3D camera the device is put back under after a reset; -1 for none.
    int32_t currentCamera = -1;
    void (*cameraApply)(int32_t slot) = nullptr;
};

Zoro3DState& Zoro3D();

// The tracked state numbers.
extern const std::array<uint32_t, 103> kTrackedRenderStates;
extern const std::array<uint32_t, 18> kTrackedStageStates;
extern const std::array<uint32_t, 13> kTrackedSamplerStates;

// The registered loss hooks and 2D managers.
struct Zoro3DModuleHooks {
    void (*onLostDevice)() = nullptr;
    void (*onResetDevice)() = nullptr;
    CPrimitive2DBaseMgr** primitive2D = nullptr;
};
std::array<Zoro3DModuleHooks, static_cast<size_t>(Zoro3DModule::Count)>& Zoro3DHooks();
