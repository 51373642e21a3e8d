#pragma once
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>

// Zoro3D: the engine's device layer, plain functions over module state, main thread only.
//
// Device side: the device library, adapter 0 described in the log, the format tables and the
// TextureFormatKind chooser, the one device with its fallbacks, presenting, and device loss and
// reset inside the loss protocol. State side: caches in front of every render, texture-stage and
// sampler state (an unchanged value never reaches the device; after a reset every tracked state
// is sent again), the named switches built on them, clearing, nested scenes, the per-frame begin,
// the back-buffer lock and the render-state blocks of materials.

class CTexture;
class CPrimitive2DBaseMgr;
class ZoroDevice;
class ZoroDirect3D;

// The engine's digest of the device capabilities; each flag is 1 or 0.
struct DeviceCaps {
    uint8_t pureDevice = 0;
    uint8_t hardwareTransformAndLight = 0;
    uint8_t hardwareRasterization = 0;
    uint32_t deviceType = 0;
    uint8_t anisotropicMinify = 0;
    uint8_t anisotropicMagnify = 0;
    uint8_t dithering = 0;
    uint8_t depthBias = 0;
    uint8_t wBuffer = 0;
    uint8_t autoGenerateMipmap = 0;
    uint8_t cubeMap = 0;
    uint8_t mipmap = 0;
    uint8_t perspectiveCorrect = 0;
    uint8_t powerOfTwoOnly = 0;
    uint8_t squareOnly = 0;
    uint32_t maxAnisotropy = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureRepeat = 0;
    uint32_t maxTextureAspectRatio = 0;
    float maxVertexW = 0.0f;
    float guardBandLeft = 0.0f;
    float guardBandTop = 0.0f;
    float guardBandRight = 0.0f;
    float guardBandBottom = 0.0f;
    float maxPointSize = 0.0f;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxVertexIndex = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    uint32_t maxVertexShaderConst = 0;
    uint32_t dynamicFlowControlDepth = 0;
    uint32_t staticFlowControlDepth = 0;
};

// A class of pixel formats that image creation passes instead of a format; Zoro3D_GetFormat
// resolves it against what the adapter supports.
using TextureFormatKind = uint32_t;
namespace FormatKind {
inline constexpr TextureFormatKind Given = 0; // the format passed with the kind
inline constexpr TextureFormatKind Depth16 = 1;
inline constexpr TextureFormatKind Depth32 = 2;
inline constexpr TextureFormatKind DepthStencil = 3;
inline constexpr TextureFormatKind Dxt1 = 4;
inline constexpr TextureFormatKind Dxt3 = 5;
inline constexpr TextureFormatKind Dxt5 = 6;
inline constexpr TextureFormatKind Display = 7;
inline constexpr TextureFormatKind RenderTarget16 = 8;
inline constexpr TextureFormatKind RenderTarget32 = 9;
inline constexpr TextureFormatKind Color32Alpha = 10; // the game's pictures
inline constexpr TextureFormatKind Color16Alpha = 11;
inline constexpr TextureFormatKind AlphaUncompressedFirst = 12; // the game's sheets and font sheets
inline constexpr TextureFormatKind AlphaCompressedFirst = 13;
} // namespace FormatKind

inline constexpr uint32_t kZoro3DStages = 4;
inline constexpr uint32_t kRenderStateCount = 210;
inline constexpr uint32_t kStageStateCount = 33;
inline constexpr uint32_t kSamplerStateCount = 14;

// A material's device state, applied through the caches.
struct RenderStateBlock {
    std::array<std::array<uint32_t, kSamplerStateCount>, kZoro3DStages> samplerStates {};
    std::array<std::array<uint32_t, kStageStateCount>, kZoro3DStages> stageStates {};
    uint32_t blendType = 0;
    uint8_t alphaTest = 0;
    uint8_t filter = 0;
    uint8_t depthTest = 0;
    uint8_t depthWrite = 0;
};

// ---- Device -------------------------------------------------------------------------------

// Loads the device library and describes adapter 0 in the log; false after an error box.
bool Zoro3D_Initialize();
// Releases back buffer, device, device object and library, logging each; safe at any time.
void Zoro3D_Finalize();
// Asks for vertical sync; called before the device exists.
void Zoro3D_EnableVSync();
// Creates the device for the window (null headless) with the fallback rows, then the states.
bool Zoro3D_CreateDevice(void* window, bool windowed);
// The device without a reference; every manager is constructed on it. Null before creation.
ZoroDevice* Zoro3D_GetDevice();
void Zoro3D_GetCaps(DeviceCaps* caps);
// The format of a kind (the given format for kind 0), or 0 when none is supported.
uint32_t Zoro3D_GetFormat(TextureFormatKind kind, uint32_t given);
bool Zoro3D_IsSoftwareVertexProcessing(uint16_t major, uint16_t minor);
void Zoro3D_SetVertexProcessing(uint16_t major, uint16_t minor);
// Presents the frame and handles a lost device.
void Zoro3D_Refresh(void* window);
// Resets the device inside the loss protocol; without force only when the device asks for it.
void Zoro3D_ResetDevice(bool force);

// Steps of the start-up, exposed for the application frame's tests.
bool Zoro3D_LoadLibrary();
bool Zoro3D_EnumAdapter();
bool Zoro3D_LogDeviceCaps();
plat::gfx::PresentParams Zoro3D_BuildPresentParameters(void* window, bool windowed, bool fullScreen32);

// ---- Device loss order ----------------------------------------------------------------------
// The lost hooks run in this order before a reset and the reset hooks in the same order after it.
// Each module registers its pair when it starts (its Initialize); a slot left empty is skipped.
enum class Zoro3DModule : uint32_t {
    Texture,
    Surface,
    Sprite2D,
    Sprite3D,
    Primitive2D,
    Primitive3D,
    Line2D,
    Line3D,
    Point2D,
    Point3D,
    Model,
    MapMesh,
    ZoroSimple,
    Shader,
    Count,
};
void Zoro3D_RegisterDeviceHooks(Zoro3DModule module, void (*onLostDevice)(), void (*onResetDevice)());
// The 2D primitive, sprite, line and point modules also register the address of their manager's
// global, which the 2D scaling and perspective broadcasts reach.
void Zoro3D_RegisterPrimitive2DManager(Zoro3DModule module, CPrimitive2DBaseMgr** global);

// ---- Current 3D camera ----------------------------------------------------------------------
// The camera module lives above this layer: it hands in the function that re-applies a camera
// slot, which a reset calls when the current camera is not -1 (the view and projection are lost
// with the device). The index is -1 whenever a device is created.
void Zoro3D_SetCameraApply(void (*apply)(int32_t slot));
int32_t Zoro3D_GetCurrentCamera();
void Zoro3D_SetCurrentCamera(int32_t slot);

// ---- Device library -------------------------------------------------------------------------
// The device library: the entry that makes the device object. The built-in one makes the
// software device; tests install their own loader to describe other adapters or to wrap the
// device in a recording one. A loader returning null stands for a library that cannot be loaded.
struct Zoro3DLibrary {
    ZoroDirect3D* (*create)(uint32_t sdkVersion); // null: the entry is missing
};
using Zoro3DLibraryLoader = const Zoro3DLibrary* (*)();
void Zoro3D_SetLibraryLoader(Zoro3DLibraryLoader loader); // null: the built-in library

// ---- States ---------------------------------------------------------------------------------
void Zoro3D_SetRenderState(uint32_t state, uint32_t value);
// The stage and sampler caches (stages 0-3), for the switches and the state blocks.
void Zoro3D_SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
void Zoro3D_SetSamplerState(uint32_t stage, uint32_t state, uint32_t value);
// The cached values (0xFFFFFFFF for untracked numbers).
uint32_t Zoro3D_GetRenderState(uint32_t state);
uint32_t Zoro3D_GetTextureStageState(uint32_t stage, uint32_t state);
uint32_t Zoro3D_GetSamplerState(uint32_t stage, uint32_t state);

// 0 opaque, 1 alpha blend, 2 additive with alpha, 3 (ends as 4), 4 subtractive with alpha,
// 5 subtractive, 6 multiply, 7 inverted destination times source; above 7 changes nothing.
void Zoro3D_SetBlendingType(uint32_t type);
void Zoro3D_SetAlphaTestEnable(bool enable);
void Zoro3D_SetFilterEnable(bool enable);
void Zoro3D_SetZBufferEnable(bool enable);
void Zoro3D_SetZWriteEnable(bool enable);
void Zoro3D_GetFogParameter(float* start, float* end, float* density);
// Stage 4 or above does nothing.
void Zoro3D_SetTexture(uint32_t stage, CTexture* texture);

// The full form; rect null clears the whole viewport.
bool Zoro3D_Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil, const plat::gfx::Rect* rect);
// The public form: depth 1.0 and stencil 0.
bool Zoro3D_Clear(uint32_t flags, uint32_t color, const plat::gfx::Rect* rect);

// Nested pairs make one device scene.
bool Zoro3D_BeginScene();
void Zoro3D_EndScene();
// Per frame: back buffer as render target, no depth surface, whole-screen viewport.
bool Zoro3D_BeginFrame();
bool Zoro3D_ApplyDepthStencil();
// null: the whole screen.
uint32_t Zoro3D_SetViewport(const plat::gfx::Rect* rect);
// Clips the destination to the viewport and moves the source edges in proportion; true when the
// clipped destination is not empty.
bool Zoro3D_ClipRect(plat::gfx::Rect* destination, plat::gfx::Rect* source);

// Locks the whole back buffer; false (outputs untouched) when it is already locked or the lock
// fails. Each out pointer may be null.
bool Zoro3D_LockBackBuffer(void** bits, int32_t* pitch, uint32_t* format, uint32_t* width, uint32_t* height);
void Zoro3D_UnlockBackBuffer();

void Zoro3D_SetScaling2D(bool enable, float centerX, float centerY, float factor);
void Zoro3D_SetPerspective2D(bool enable, float centerX, float centerY, float factor);

void Zoro3D_GetDefaultRenderState(RenderStateBlock* block);
void Zoro3D_SetRenderStateBlock(const RenderStateBlock& block);

void Zoro3D_InitStates();
void Zoro3D_RestoreStates();
