// Zoro3D, state side: the caches, the named switches, clearing, scenes, the per-frame begin, the
// back-buffer lock, the 2D broadcasts and the render-state blocks.
#include "engine/render2d/primitive2d_base_mgr.h"
#include "engine/render2d/texture_binding.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "engine/render2d/zoro3d_state.h"
#include "engine/render2d/zoro_device.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace gfx = plat::gfx;

// The render states read from the device in Zoro3D_InitStates and pushed back in
// Zoro3D_RestoreStates. Both loops index renderStates with these values unchecked, so every entry
// must stay below kRenderStateCount.
const std::array<uint32_t, 103> kTrackedRenderStates { 7, 8, 9, 14, 15, 16, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 34,
    35, 36, 37, 38, 48, 52, 53, 54, 55, 56, 57, 58, 59, 60, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 139, 140,
    141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 168,
    170, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193,
    194, 195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209 };
// The stage states read, restored and copied from a RenderStateBlock for every stage. Each entry
// indexes a per-stage array directly.
const std::array<uint32_t, 18> kTrackedStageStates { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 23, 24, 26, 27, 28, 32 };
// The sampler states handled per stage. They include the magnify and minify filter numbers 5 and
// 6, so a block's own filter values are among them.
const std::array<uint32_t, 13> kTrackedSamplerStates { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };

namespace {

// Fills the caches in Zoro3D_InitStates for slots not read from the device. The getters also
// return it for out-of-range numbers, so a result of all ones cannot tell an unread slot from an
// invalid number. Setting a slot to this value while it still holds it is dropped by the cache
// comparison.
constexpr uint32_t kUntracked = 0xFFFFFFFF;

// Render, stage and sampler state numbers and values used here.
constexpr uint32_t RS_ZENABLE = 7;
constexpr uint32_t RS_ZWRITEENABLE = 14;
constexpr uint32_t RS_ALPHATESTENABLE = 15;
constexpr uint32_t RS_SRCBLEND = 19;
constexpr uint32_t RS_DESTBLEND = 20;
constexpr uint32_t RS_CULLMODE = 22;
constexpr uint32_t RS_ALPHAREF = 24;
constexpr uint32_t RS_ALPHAFUNC = 25;
constexpr uint32_t RS_ALPHABLENDENABLE = 27;
constexpr uint32_t RS_LIGHTING = 137;
constexpr uint32_t RS_BLENDOP = 171;
constexpr uint32_t TSS_COLOROP = 1;
constexpr uint32_t TSS_COLORARG1 = 2;
constexpr uint32_t TSS_COLORARG2 = 3;
constexpr uint32_t TSS_ALPHAOP = 4;
constexpr uint32_t TSS_ALPHAARG1 = 5;
constexpr uint32_t TSS_ALPHAARG2 = 6;
constexpr uint32_t SAMP_ADDRESSU = 1;
constexpr uint32_t SAMP_ADDRESSV = 2;
constexpr uint32_t SAMP_MAGFILTER = 5;
constexpr uint32_t SAMP_MINFILTER = 6;
constexpr uint32_t SAMP_MIPFILTER = 7;
constexpr uint32_t SAMP_MAXANISOTROPY = 10;

// One blend equation: the operator and the source and destination factors that ApplyBlendRow
// writes.
struct BlendRow {
    uint32_t op, source, destination;
};
// Indexed by the type number passed to Zoro3D_SetBlendingType. Eight rows give valid types 0 to 7.
constexpr std::array<BlendRow, 8> kBlendTypes { {
    { gfx::blend_op_add, gfx::blend_one, gfx::blend_zero },
    { gfx::blend_op_add, gfx::blend_src_alpha, gfx::blend_inv_src_alpha },
    { gfx::blend_op_add, gfx::blend_src_alpha, gfx::blend_one },
    { gfx::blend_op_add, gfx::blend_one, gfx::blend_one }, // type 3 goes on to type 4's row
    { gfx::blend_op_rev_subtract, gfx::blend_src_alpha, gfx::blend_one },
    { gfx::blend_op_rev_subtract, gfx::blend_one, gfx::blend_one },
    { gfx::blend_op_add, gfx::blend_zero, gfx::blend_src_color },
    { gfx::blend_op_add, gfx::blend_inv_dest_color, gfx::blend_zero },
} };

// Goes through the render-state cache, so only factors that differ from the cached values reach
// the device.
void ApplyBlendRow(const BlendRow& row)
{
    Zoro3D_SetRenderState(RS_BLENDOP, row.op);
    Zoro3D_SetRenderState(RS_SRCBLEND, row.source);
    Zoro3D_SetRenderState(RS_DESTBLEND, row.destination);
}

// Sets both filters on every stage from 0 to kZoro3DStages - 1. The mip filter is left as it is.
void SetBothFilters(uint32_t magnify, uint32_t minify)
{
    for (uint32_t stage = 0; stage < kZoro3DStages; ++stage) {
        Zoro3D_SetSamplerState(stage, SAMP_MAGFILTER, magnify);
        Zoro3D_SetSamplerState(stage, SAMP_MINFILTER, minify);
    }
}

using Primitive2DSetting = void (CPrimitive2DBaseMgr::*)(bool, float, float, float);

// Calls the given member setting on each registered 2D manager with the same arguments. A module
// with no registered hook pointer, or whose manager pointer is null, is skipped.
void BroadcastPrimitive2D(Primitive2DSetting setting, bool enable, float centerX, float centerY, float factor)
{
    // The primitives first, then sprites, lines and points.
    for (Zoro3DModule module :
        { Zoro3DModule::Primitive2D, Zoro3DModule::Sprite2D, Zoro3DModule::Line2D, Zoro3DModule::Point2D }) {
        // The hook holds the address of a manager pointer, not the manager itself. A manager
        // created or destroyed after registration is therefore seen as it is at call time.
        CPrimitive2DBaseMgr** global = Zoro3DHooks()[static_cast<size_t>(module)].primitive2D;
        if (global && *global)
            ((*global)->*setting)(enable, centerX, centerY, factor);
    }
}

// Negative sizes are clamped to 0 so the unsigned casts in the viewport do not wrap. For example,
// -1 becomes 0, not 4294967295.
void ScreenSize(int32_t& width, int32_t& height)
{
    AppGetScreenInfo(&width, &height, nullptr);
    width = std::max(width, 0);
    height = std::max(height, 0);
}

} // namespace

// ---- Caches ---------------------------------------------------------------------------------

void Zoro3D_SetRenderState(uint32_t state, uint32_t value)
{
    Zoro3DState& z = Zoro3D();
    // Out-of-range numbers are ignored. An unchanged value skips the device call.
    if (state >= kRenderStateCount || z.renderStates[state] == value)
        return;
    // The cache is updated even with no device. A value set early is kept, and if the state is
    // tracked, Zoro3D_RestoreStates later pushes it.
    z.renderStates[state] = value;
    if (z.device)
        z.device->set_render_state(static_cast<gfx::RenderState>(state), value);
}

void Zoro3D_SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    Zoro3DState& z = Zoro3D();
    // Same cache rule as render states, with stage and state both range-checked.
    if (stage >= kZoro3DStages || state >= kStageStateCount || z.stageStates[stage][state] == value)
        return;
    z.stageStates[stage][state] = value;
    if (z.device)
        z.device->set_texture_stage_state(stage, static_cast<gfx::TextureStageState>(state), value);
}

void Zoro3D_SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
    Zoro3DState& z = Zoro3D();
    // Same cache rule as render states, with stage and state both range-checked.
    if (stage >= kZoro3DStages || state >= kSamplerStateCount || z.samplerStates[stage][state] == value)
        return;
    z.samplerStates[stage][state] = value;
    if (z.device)
        z.device->set_sampler_state(stage, static_cast<gfx::SamplerState>(state), value);
}

uint32_t Zoro3D_GetRenderState(uint32_t state)
{
    // Returns the cached value, not a value read from the device.
    return state < kRenderStateCount ? Zoro3D().renderStates[state] : kUntracked;
}

uint32_t Zoro3D_GetTextureStageState(uint32_t stage, uint32_t state)
{
    return (stage < kZoro3DStages && state < kStageStateCount) ? Zoro3D().stageStates[stage][state] : kUntracked;
}

uint32_t Zoro3D_GetSamplerState(uint32_t stage, uint32_t state)
{
    return (stage < kZoro3DStages && state < kSamplerStateCount) ? Zoro3D().samplerStates[stage][state] : kUntracked;
}

// ---- Named switches -------------------------------------------------------------------------

void Zoro3D_SetBlendingType(uint32_t type)
{
    // An out-of-range type leaves blending untouched.
    if (type >= kBlendTypes.size())
        return;
    ApplyBlendRow(kBlendTypes[type]);
    if (type == 3)
        ApplyBlendRow(kBlendTypes[4]);
}

void Zoro3D_SetAlphaTestEnable(bool enable)
{
    // Blending is turned on whether the test is being enabled or disabled. Disabling the test
    // leaves the alpha function and reference at their last values.
    Zoro3D_SetRenderState(RS_ALPHABLENDENABLE, 1);
    Zoro3D_SetRenderState(RS_ALPHATESTENABLE, enable ? 1 : 0);
    if (enable) {
        // Texels of alpha 0 are not drawn.
        Zoro3D_SetRenderState(RS_ALPHAFUNC, gfx::cmp_greater);
        Zoro3D_SetRenderState(RS_ALPHAREF, 0);
    }
}

void Zoro3D_SetFilterEnable(bool enable)
{
    // Enabling filtering picks anisotropic per direction where the caps report it and linear
    // otherwise, and sets a half-texel offset. Disabling filtering sets point sampling and a zero
    // offset. The mip filter is not touched either way.
    const DeviceCaps& caps = Zoro3D().caps;
    if (enable) {
        TextureSetTexelOffset(0.5f);
        SetBothFilters(caps.anisotropicMagnify ? gfx::texf_anisotropic : gfx::texf_linear,
            caps.anisotropicMinify ? gfx::texf_anisotropic : gfx::texf_linear);
    } else {
        TextureSetTexelOffset(0.0f);
        SetBothFilters(gfx::texf_none, gfx::texf_none);
    }
}

void Zoro3D_SetZBufferEnable(bool enable) { Zoro3D_SetRenderState(RS_ZENABLE, enable ? 1 : 0); }

void Zoro3D_SetZWriteEnable(bool enable) { Zoro3D_SetRenderState(RS_ZWRITEENABLE, enable ? 1 : 0); }

void Zoro3D_GetFogParameter(float* start, float* end, float* density)
{
    // Reports the cached fog values; a null pointer skips that value. Nothing in this file writes
    // fog.
    const Zoro3DState& z = Zoro3D();
    if (start)
        *start = z.fog[0];
    if (end)
        *end = z.fog[1];
    if (density)
        *density = z.fog[2];
}

void Zoro3D_SetTexture(uint32_t stage, CTexture* texture)
{
    ZoroDevice* device = Zoro3D().device;
    // An out-of-range stage or a missing device does nothing.
    if (stage >= kZoro3DStages || !device)
        return;
    if (!texture) {
        device->set_texture(stage, nullptr);
        return;
    }
    // The reference obtained here is released right after binding, so this function keeps none of
    // its own. A texture with no device texture binds null.
    gfx::Texture* deviceTexture = TextureGetDeviceTexture(texture);
    device->set_texture(stage, deviceTexture);
    if (deviceTexture)
        deviceTexture->release();
}

// ---- Clearing, scenes, frames ---------------------------------------------------------------

bool Zoro3D_Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil, const gfx::Rect* rect)
{
    ZoroDevice* device = Zoro3D().device;
    // Returns false with no device. Otherwise the rect count is 1 with a rect and 0 without.
    if (!device)
        return false;
    return gfx::succeeded(device->clear(rect ? 1 : 0, rect, flags, color, z, stencil));
}

bool Zoro3D_Clear(uint32_t flags, uint32_t color, const gfx::Rect* rect)
{
    // Clears depth to 1.0 and stencil to 0 when those flags are given.
    return Zoro3D_Clear(flags, color, 1.0f, 0, rect);
}

// Nests scenes: only the outermost call begins the device scene. The counter rises even when that
// begin fails or there is no device, so the matching end still balances. For example, Begin,
// Begin, End, End gives one begin_scene and one end_scene. Nested calls always return true.
bool Zoro3D_BeginScene()
{
    Zoro3DState& z = Zoro3D();
    bool ok = true;
    if (z.sceneCount == 0)
        ok = z.device && gfx::succeeded(z.device->begin_scene());
    ++z.sceneCount;
    return ok;
}

void Zoro3D_EndScene()
{
    Zoro3DState& z = Zoro3D();
    // An unbalanced end must not wrap the counter round and leave every later scene unopened.
    if (z.sceneCount == 0)
        return;
    // end_scene is issued only when the count returns to 0.
    if (--z.sceneCount == 0 && z.device)
        z.device->end_scene();
}

bool Zoro3D_BeginFrame()
{
    Zoro3DState& z = Zoro3D();
    // If there is no device or the back buffer cannot be bound as target 0, this returns false
    // before the depth and viewport steps.
    if (!z.device || gfx::failed(z.device->set_render_target(0, z.backBuffer)))
        return false;
    // Drops any depth surface and turns depth off, then resets the viewport to the full screen.
    Zoro3D_ApplyDepthStencil();
    Zoro3D_SetViewport(nullptr);
    return true;
}

bool Zoro3D_ApplyDepthStencil()
{
    // Unbinds the depth surface and turns depth testing and writing off through the cache. The
    // return value is always false.
    if (ZoroDevice* device = Zoro3D().device)
        device->set_depth_stencil_surface(nullptr);
    Zoro3D_SetRenderState(RS_ZENABLE, 0);
    Zoro3D_SetRenderState(RS_ZWRITEENABLE, 0);
    return false;
}

uint32_t Zoro3D_SetViewport(const gfx::Rect* rect)
{
    Zoro3DState& z = Zoro3D();
    gfx::Viewport& v = z.viewport;
    // Converts edges to origin and size. For example, {10, 20, 110, 70} gives x 10, y 20, width
    // 100 and height 50.
    if (rect) {
        v.x = static_cast<uint32_t>(rect->left);
        v.y = static_cast<uint32_t>(rect->top);
        v.width = static_cast<uint32_t>(rect->right - rect->left);
        v.height = static_cast<uint32_t>(rect->bottom - rect->top);
    } else {
        // With no rect, the viewport covers the whole screen.
        int32_t width = 0;
        int32_t height = 0;
        ScreenSize(width, height);
        v.x = 0;
        v.y = 0;
        v.width = static_cast<uint32_t>(width);
        v.height = static_cast<uint32_t>(height);
    }
    // The depth range is always 0 to 1 here.
    v.min_z = 0.0f;
    v.max_z = 1.0f;
    // The cached viewport is updated even without a device, in which case invalid_call is
    // returned.
    return z.device ? z.device->set_viewport(&v) : gfx::res::invalid_call;
}

// Clips the destination to the current viewport and moves the source edges by the same proportion,
// so the source-to-destination mapping is kept. For example, destination {-10, 0, 90, 100} with
// source {0, 0, 200, 200} gives fx 2. Cutting 10 pixels on the left moves the source left edge by
// 20, giving source {20, 0, 200, 200} and destination {0, 0, 90, 100}. The early returns leave
// both rects untouched. Past them, both are written back even when the result is empty.
bool Zoro3D_ClipRect(gfx::Rect* destination, gfx::Rect* source)
{
    if (!destination || !source)
        return false;
    gfx::Rect d = *destination;
    gfx::Rect s = *source;
    // An empty destination has no scale to move the source by.
    if (d.right <= d.left || d.bottom <= d.top)
        return false;
    const gfx::Viewport& v = Zoro3D().viewport;
    // fx and fy are source pixels per destination pixel.
    const float fx = static_cast<float>(s.right - s.left) / static_cast<float>(d.right - d.left);
    const float fy = static_cast<float>(s.bottom - s.top) / static_cast<float>(d.bottom - d.top);
    const int32_t left = static_cast<int32_t>(v.x);
    const int32_t top = static_cast<int32_t>(v.y);
    const int32_t right = static_cast<int32_t>(v.x + v.width);
    const int32_t bottom = static_cast<int32_t>(v.y + v.height);
    if (d.left < left) {
        // trunc drops the fractional source pixel toward zero.
        s.left += static_cast<int32_t>(std::trunc(static_cast<float>(left - d.left) * fx));
        d.left = left;
    }
    if (d.top < top) {
        s.top += static_cast<int32_t>(std::trunc(static_cast<float>(top - d.top) * fy));
        d.top = top;
    }
    if (d.right > right) {
        s.right -= static_cast<int32_t>(std::trunc(static_cast<float>(d.right - right) * fx));
        d.right = right;
    }
    if (d.bottom > bottom) {
        s.bottom -= static_cast<int32_t>(std::trunc(static_cast<float>(d.bottom - bottom) * fy));
        d.bottom = bottom;
    }
    *destination = d;
    *source = s;
    // True only if something is left to draw.
    return d.left < d.right && d.top < d.bottom;
}

// ---- Back-buffer lock -----------------------------------------------------------------------

bool Zoro3D_LockBackBuffer(void** bits, int32_t* pitch, uint32_t* format, uint32_t* width, uint32_t* height)
{
    // Only one lock may be open at a time. Every output pointer is optional.
    Zoro3DState& z = Zoro3D();
    // A second lock would hand out the pointer of a lock someone else is about to end.
    if (z.backBufferLocked || !z.device)
        return false;
    gfx::Surface* surface = nullptr;
    if (gfx::failed(z.device->get_back_buffer(0, 0, gfx::back_buffer_type_mono, &surface)) || !surface)
        return false;
    gfx::SurfaceDesc desc;
    surface->get_desc(&desc);
    gfx::LockedRect locked;
    // The surface reference is released right after locking. Zoro3D_UnlockBackBuffer fetches the
    // back buffer again to unlock it. The bits stay valid only until that unlock.
    z.backBufferLocked = gfx::succeeded(surface->lock_rect(&locked, nullptr, 0));
    surface->release();
    if (!z.backBufferLocked)
        return false;
    if (bits)
        *bits = locked.bits;
    if (pitch)
        *pitch = locked.pitch;
    // Format, width and height come from the surface description read before the lock.
    if (format)
        *format = static_cast<uint32_t>(desc.format);
    if (width)
        *width = desc.width;
    if (height)
        *height = desc.height;
    return true;
}

void Zoro3D_UnlockBackBuffer()
{
    Zoro3DState& z = Zoro3D();
    // Does nothing unless a lock is open and a device exists.
    if (!z.backBufferLocked || !z.device)
        return;
    gfx::Surface* surface = nullptr;
    if (gfx::succeeded(z.device->get_back_buffer(0, 0, gfx::back_buffer_type_mono, &surface)) && surface) {
        surface->unlock_rect();
        surface->release();
    }
    // The flag is cleared even if the back buffer could not be fetched, so a later lock is not
    // blocked.
    z.backBufferLocked = false;
}

// ---- 2D broadcasts ----------------------------------------------------------------------------

void Zoro3D_SetScaling2D(bool enable, float centerX, float centerY, float factor)
{
    // Sends the scaling setting to each registered 2D manager, in the order BroadcastPrimitive2D
    // uses.
    BroadcastPrimitive2D(&CPrimitive2DBaseMgr::SetScaling, enable, centerX, centerY, factor);
}

// Sends the perspective setting to each registered 2D manager, in the order BroadcastPrimitive2D
// uses.
void Zoro3D_SetPerspective2D(bool enable, float centerX, float centerY, float factor)
{
    BroadcastPrimitive2D(&CPrimitive2DBaseMgr::SetPerspective, enable, centerX, centerY, factor);
}

// ---- State blocks -------------------------------------------------------------------------------

void Zoro3D_GetDefaultRenderState(RenderStateBlock* block)
{
    // A null block is ignored. The default is built in Zoro3D_InitStates.
    if (block)
        *block = Zoro3D().defaultBlock;
}

// The named switches are applied first, then every tracked stage and sampler state from the block
// on every stage. The block's own sampler filters therefore override what Zoro3D_SetFilterEnable
// just wrote. Untracked entries in the block are ignored.
void Zoro3D_SetRenderStateBlock(const RenderStateBlock& block)
{
    Zoro3D_SetBlendingType(block.blendType);
    Zoro3D_SetFilterEnable(block.filter != 0);
    Zoro3D_SetAlphaTestEnable(block.alphaTest != 0);
    Zoro3D_SetZBufferEnable(block.depthTest != 0);
    Zoro3D_SetZWriteEnable(block.depthWrite != 0);
    for (uint32_t stage = 0; stage < kZoro3DStages; ++stage) {
        for (uint32_t state : kTrackedStageStates)
            Zoro3D_SetTextureStageState(stage, state, block.stageStates[stage][state]);
        for (uint32_t state : kTrackedSamplerStates)
            Zoro3D_SetSamplerState(stage, state, block.samplerStates[stage][state]);
    }
}

// ---- Set-up and restore -------------------------------------------------------------------------

void Zoro3D_InitStates()
{
    Zoro3DState& z = Zoro3D();
    int32_t width = 0;
    int32_t height = 0;
    ScreenSize(width, height);
    // This min_z differs from the 0.0f that Zoro3D_SetViewport writes. Zoro3D_RestoreStates pushes
    // the viewport as stored.
    z.viewport = { 0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), std::bit_cast<float>(0x15F79688u),
        1.0f };

    // Clearing to kUntracked first means the first set of any unread slot reaches the device.
    // Tracked slots then take the device's own values, so the defaults below are sent only where
    // they differ. With no device, every slot stays unread and the defaults are only recorded.
    z.renderStates.fill(kUntracked);
    for (auto& stage : z.stageStates)
        stage.fill(kUntracked);
    for (auto& stage : z.samplerStates)
        stage.fill(kUntracked);
    if (z.device) {
        for (uint32_t state : kTrackedRenderStates)
            z.device->get_render_state(static_cast<gfx::RenderState>(state), &z.renderStates[state]);
        for (uint32_t stage = 0; stage < kZoro3DStages; ++stage) {
            for (uint32_t state : kTrackedStageStates)
                z.device->get_texture_stage_state(
                    stage, static_cast<gfx::TextureStageState>(state), &z.stageStates[stage][state]);
            for (uint32_t state : kTrackedSamplerStates)
                z.device->get_sampler_state(
                    stage, static_cast<gfx::SamplerState>(state), &z.samplerStates[stage][state]);
        }
    }

    // These are the 2D defaults: no lighting, no depth, blending on, no alpha test and no culling.
    Zoro3D_SetRenderState(RS_LIGHTING, 0);
    Zoro3D_SetRenderState(RS_ZENABLE, 0);
    Zoro3D_SetRenderState(RS_ZWRITEENABLE, 0);
    Zoro3D_SetRenderState(RS_ALPHABLENDENABLE, 1);
    Zoro3D_SetRenderState(RS_ALPHATESTENABLE, 0);
    Zoro3D_SetRenderState(RS_CULLMODE, gfx::cull_none);
    for (uint32_t stage = 0; stage < kZoro3DStages; ++stage) {
        Zoro3D_SetSamplerState(stage, SAMP_ADDRESSU, gfx::taddress_wrap);
        Zoro3D_SetSamplerState(stage, SAMP_ADDRESSV, gfx::taddress_wrap);
        Zoro3D_SetSamplerState(stage, SAMP_MAGFILTER, gfx::texf_none);
        Zoro3D_SetSamplerState(stage, SAMP_MINFILTER, gfx::texf_none);
        Zoro3D_SetSamplerState(stage, SAMP_MIPFILTER, gfx::texf_none);
        Zoro3D_SetSamplerState(stage, SAMP_MAXANISOTROPY, z.caps.maxAnisotropy);
        // Stage 0 combines the texture with the current colour and alpha. Every later stage is
        // disabled.
        const uint32_t op = stage == 0 ? gfx::top_modulate : gfx::top_disable;
        Zoro3D_SetTextureStageState(stage, TSS_COLOROP, op);
        Zoro3D_SetTextureStageState(stage, TSS_ALPHAOP, op);
        Zoro3D_SetTextureStageState(stage, TSS_COLORARG1, gfx::ta_texture);
        Zoro3D_SetTextureStageState(stage, TSS_ALPHAARG1, gfx::ta_texture);
        Zoro3D_SetTextureStageState(stage, TSS_COLORARG2, gfx::ta_current);
        Zoro3D_SetTextureStageState(stage, TSS_ALPHAARG2, gfx::ta_current);
    }

    // The block copies the cache after the defaults. Its switches are stored separately, though.
    // Applying it turns on filtering, alpha testing, depth testing and depth writing with blend
    // type 0, unlike the render states just set.
    RenderStateBlock& block = z.defaultBlock;
    block.samplerStates = z.samplerStates;
    block.stageStates = z.stageStates;
    block.blendType = 0;
    block.alphaTest = 1;
    block.filter = 1;
    block.depthTest = 1;
    block.depthWrite = 1;
    // Any scene or lock from before is forgotten.
    z.sceneCount = 0;
    z.backBufferLocked = false;
}

// Pushes the cache straight to the device, bypassing the comparison that would skip values the
// cache believes the device already holds. Only tracked states are sent. With no device, nothing
// happens.
void Zoro3D_RestoreStates()
{
    Zoro3DState& z = Zoro3D();
    if (!z.device)
        return;
    z.device->set_viewport(&z.viewport);
    for (uint32_t state : kTrackedRenderStates)
        z.device->set_render_state(static_cast<gfx::RenderState>(state), z.renderStates[state]);
    for (uint32_t stage = 0; stage < kZoro3DStages; ++stage) {
        for (uint32_t state : kTrackedStageStates)
            z.device->set_texture_stage_state(
                stage, static_cast<gfx::TextureStageState>(state), z.stageStates[stage][state]);
        for (uint32_t state : kTrackedSamplerStates)
            z.device->set_sampler_state(stage, static_cast<gfx::SamplerState>(state), z.samplerStates[stage][state]);
    }
    // Clears only the render target, to colour 0, with no rect; depth and stencil are left as they
    // are.
    z.device->clear(0, nullptr, gfx::clear_target, 0, 1.0f, 0);
}
