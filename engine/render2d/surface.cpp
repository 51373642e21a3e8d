/*
 * Creates and rebuilds device surfaces: offscreen plain surfaces, render targets, depth stencils,
 * and images loaded from files. Each creation method first releases the object's earlier surfaces,
 * then asks the device. On success, Created records the kind, format, size and role that
 * OnResetDevice later uses to rebuild the surface. A file image is decoded into a system-memory
 * copy_ and then copied into the default-pool surface_. A lost device drops only surface_, so a
 * reset can refill it from copy_. CSurfaceMgr names new surfaces through MakeSurface, and the
 * module hooks forward device loss and reset to the one global manager.
 */
#include "engine/render2d/surface.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/image.h"

#include <array>
#include <cstdio>
#include <memory>

namespace gfx = plat::gfx;

namespace {

// Set by ManagerInitialize; the device hooks check it for null before use.
CSurfaceMgr* g_surfaceMgr = nullptr;

const char* FormatName(uint32_t format) { return Zoro3D_GetFormatName(format); }

// Nulls the pointer after releasing, so the destructor and later creation calls never release
// twice.
void DropSurface(gfx::Surface*& surface)
{
    if (surface) {
        surface->release();
        surface = nullptr;
    }
}

using NameBuffer = std::array<char, 128>;

// If create fails, the new object is released and null is returned. The name is set only on
// success.
template <class Create> CSurface* MakeSurface(CSurfaceMgr* manager, const char* name, Create&& create)
{
    CSurface* surface = NewObject<CSurface>(manager);
    if (!surface)
        return nullptr;
    if (!create(*surface)) {
        surface->Release();
        return nullptr;
    }
    surface->SetName(name);
    return surface;
}

} // namespace

CSurface::CSurface(CBaseMgr* manager)
    : CBaseSurface(manager)
{
}

CSurface::~CSurface()
{
    LogPrintRed("CSurface Destruct [%s]", GetName());
    LogNewLine();
    ReleaseSurfaces();
}

void CSurface::ReleaseSurfaces()
{
    DropSurface(copy_);
    DropSurface(surface_);
}

// Always answers false, so creation methods can return its result directly.
bool CSurface::CreationFailed(uint32_t result)
{
    LogPrintRed("サーフェイスの生成に失敗 [ %s ]", GetErrorText(result));
    LogNewLine();
    return false;
}

// Called only after the device succeeds, so the recorded role and size always describe a live
// surface.
bool CSurface::Created(
    TextureFormatKind kind, uint32_t format, uint32_t width, uint32_t height, bool target, bool depth)
{
    kind_ = kind;
    format_ = format;
    width_ = width;
    height_ = height;
    renderTarget_ = target;
    depthStencil_ = depth;
    LogPrintGreen("Success!");
    LogNewLine();
    return true;
}

bool CSurface::Create(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    LogPrintBlue("CSurface::Create");
    // Calling a creation method again replaces any surfaces created before.
    ReleaseSurfaces();
    const uint32_t format = Zoro3D_GetFormat(kind, 0);
    LogPrint("[ %u x %u ] : [ %s ] : ", width, height, FormatName(format));
    ZoroDevice* device = GetDevicePointer();
    // With no device, the call is treated as a failed creation.
    const uint32_t result = device ? device->create_offscreen_plain_surface(
                                width, height, static_cast<gfx::Format>(format), gfx::Pool::Default, &surface_)
                                   : gfx::res::invalid_call;
    if (gfx::failed(result))
        return CreationFailed(result);
    return Created(kind, format, width, height, false, false);
}

bool CSurface::CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    LogPrintBlue("CSurface::CreateRenderTarget");
    ReleaseSurfaces();
    const uint32_t format = Zoro3D_GetFormat(kind, 0);
    LogPrint("[ %u x %u ] : [ %s ] : ", width, height, FormatName(format));
    ZoroDevice* device = GetDevicePointer();
    const uint32_t result = device ? device->create_render_target(width, height, static_cast<gfx::Format>(format),
                                gfx::MultiSample::None, 0, true, &surface_)
                                   : gfx::res::invalid_call;
    if (gfx::failed(result))
        return CreationFailed(result);
    return Created(kind, format, width, height, true, false);
}

bool CSurface::CreateDepthStencil(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    LogPrintBlue("CSurface::CreateDepthStencil");
    ReleaseSurfaces();
    const uint32_t format = Zoro3D_GetFormat(kind, 0);
    LogPrint(" : SIZE [ %u x %u ] : FORMAT [ %s ] : ", width, height, FormatName(format));
    ZoroDevice* device = GetDevicePointer();
    const uint32_t result = device ? device->create_depth_stencil_surface(width, height,
                                static_cast<gfx::Format>(format), gfx::MultiSample::None, 0, true, &surface_)
                                   : gfx::res::invalid_call;
    if (gfx::failed(result))
        return CreationFailed(result);
    return Created(kind, format, width, height, false, true);
}

bool CSurface::CreateFromFile(const char* file, TextureFormatKind kind)
{
    LogPrintBlue("CSurface::CreateFromFile");
    ReleaseSurfaces();
    void* raw = nullptr;
    uint32_t size = 0;
    if (!file || !FileLoad(file, &raw, &size, plat::gfx::kLargestImageFile)) {
        LogPrintRed("ファイルがみつかりません");
        LogPrint(" : ");
        return false;
    }
    const FileBlock block(raw);
    // Fills imageInfo_, which supplies the width, height and source format below.
    if (!GetImageInfo(block.get(), size))
        return false;
    const uint32_t width = imageInfo_.width;
    const uint32_t height = imageInfo_.height;
    // The file's own format is passed along with kind.
    const uint32_t format = Zoro3D_GetFormat(kind, static_cast<uint32_t>(imageInfo_.format));
    LogPrint("[ %u x %u ] : [ %s ] : ", width, height, FormatName(format));
    ZoroDevice* device = GetDevicePointer();
    if (!device)
        return CreationFailed(gfx::res::invalid_call);
    // The system-memory copy is made first. If either allocation fails, both surfaces are
    // released.
    uint32_t result = device->create_offscreen_plain_surface(
        width, height, static_cast<gfx::Format>(format), gfx::Pool::SystemMem, &copy_);
    if (gfx::succeeded(result))
        result = device->create_offscreen_plain_surface(
            width, height, static_cast<gfx::Format>(format), gfx::Pool::Default, &surface_);
    if (gfx::failed(result)) {
        ReleaseSurfaces();
        return CreationFailed(result);
    }
    // The image is decoded into copy_, then update_surface moves it into surface_.
    result = LoadSurfaceFromMemory(copy_, block.get(), size, width, height, 0);
    if (gfx::failed(result)) {
        LogPrintRed("画像の読み込みに失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        ReleaseSurfaces();
        return false;
    }
    result = device->update_surface(copy_, nullptr, surface_, nullptr);
    if (gfx::failed(result)) {
        ReleaseSurfaces();
        return CreationFailed(result);
    }
    return Created(kind, format, width, height, false, false);
}

// copy_ is kept, so OnResetDevice can restore file images.
void CSurface::OnLostDevice() { DropSurface(surface_); }

void CSurface::OnResetDevice()
{
    DropSurface(surface_);
    ZoroDevice* device = GetDevicePointer();
    uint32_t result = gfx::res::invalid_call;
    if (device) {
        if (renderTarget_) {
            // Render targets query their format again from kind_ on every reset.
            format_ = Zoro3D_GetFormat(kind_, 0);
            result = device->create_render_target(
                width_, height_, static_cast<gfx::Format>(format_), gfx::MultiSample::None, 0, true, &surface_);
        } else if (depthStencil_) {
            result = device->create_depth_stencil_surface(
                width_, height_, static_cast<gfx::Format>(format_), gfx::MultiSample::None, 0, true, &surface_);
        } else {
            // The image copy is refilled from as it is, so the surface takes its format.
            format_ = copy_ ? static_cast<uint32_t>(copy_->format()) : Zoro3D_GetFormat(kind_, 0);
            result = device->create_offscreen_plain_surface(
                width_, height_, static_cast<gfx::Format>(format_), gfx::Pool::Default, &surface_);
            // Only surfaces with a copy_, meaning those loaded from files, get their contents
            // back. Plain offscreen surfaces return empty.
            if (gfx::succeeded(result) && copy_)
                result = device->update_surface(copy_, nullptr, surface_, nullptr);
        }
    }
    // After a failure surface_ stays null, so SetRenderTarget, SetDepthStencil, Blit and
    // GetSurface answer false until the next successful creation.
    if (gfx::failed(result)) {
        DropSurface(surface_);
        LogPrintRed("サーフェイスのリストアに失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
    }
}

bool CSurface::SetRenderTarget()
{
    ZoroDevice* device = GetDevicePointer();
    if (!device || !surface_)
        return false;
    return gfx::succeeded(device->set_render_target(0, surface_));
}

bool CSurface::SetDepthStencil()
{
    ZoroDevice* device = GetDevicePointer();
    if (!device || !surface_)
        return false;
    return gfx::succeeded(device->set_depth_stencil_surface(surface_));
}

bool CSurface::Blit(const RECT* destination, CSurface* source, const RECT* sourceRect)
{
    ZoroDevice* device = GetDevicePointer();
    if (!device || !surface_ || !source || !source->surface_)
        return false;
    // A null rectangle means the whole surface. Both rectangles are clipped together, and an empty
    // result answers false.
    RECT d = destination ? *destination : RECT { 0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_) };
    RECT s = sourceRect ? *sourceRect
                        : RECT { 0, 0, static_cast<int32_t>(source->width_), static_cast<int32_t>(source->height_) };
    if (!Zoro3D_ClipRect(&d, &s))
        return false;
    // A busy device may refuse the first copy; one more try is all it gets.
    for (int attempt = 0; attempt < 2; ++attempt)
        if (gfx::succeeded(device->stretch_rect(source->surface_, &s, surface_, &d, gfx::texf_none)))
            return true;
    return false;
}

// No device context is offered; callers always get null.
void* CSurface::GetDC() { return nullptr; }

void CSurface::ReleaseDC(void*) { }

// *surface is written even when null. A reference is added only for a live surface, and the caller
// must release it.
bool CSurface::GetSurface(gfx::Surface** surface)
{
    if (!surface)
        return false;
    *surface = surface_;
    if (!surface_)
        return false;
    surface_->add_ref();
    return true;
}

// ---- Manager and module -------------------------------------------------------------------------

CSurface* CSurfaceMgr::Create(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    NameBuffer name {};
    std::snprintf(
        name.data(), name.size(), "OFFSCREEN [%dx%d] %s", width, height, FormatName(Zoro3D_GetFormat(kind, 0)));
    return MakeSurface(this, name.data(), [&](CSurface& s) { return s.Create(width, height, kind); });
}

CSurface* CSurfaceMgr::CreateFromFile(const char* file, TextureFormatKind kind)
{
    std::array<char, kFilePathSize> resolved {};
    // The surface is named after the resolved path, and the file is loaded from that same path.
    if (!file || !FileResolvePath(resolved.data(), file))
        return nullptr;
    return MakeSurface(this, resolved.data(), [&](CSurface& s) { return s.CreateFromFile(resolved.data(), kind); });
}

CSurface* CSurfaceMgr::CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    NameBuffer name {};
    std::snprintf(
        name.data(), name.size(), "RENDER_TARGET [%dx%d] %s", width, height, FormatName(Zoro3D_GetFormat(kind, 0)));
    return MakeSurface(this, name.data(), [&](CSurface& s) { return s.CreateRenderTarget(width, height, kind); });
}

CSurface* CSurfaceMgr::CreateDepthStencil(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    NameBuffer name {};
    std::snprintf(
        name.data(), name.size(), "DEPTH_STENCIL [%dx%d] %s", width, height, FormatName(Zoro3D_GetFormat(kind, 0)));
    return MakeSurface(this, name.data(), [&](CSurface& s) { return s.CreateDepthStencil(width, height, kind); });
}

CSurfaceMgr* SurfaceGetManager() { return g_surfaceMgr; }

bool SurfaceInitialize()
{
    // The hooks are registered before the manager exists; the null checks in SurfaceOnLostDevice
    // and SurfaceOnResetDevice cover that gap.
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::Surface, SurfaceOnLostDevice, SurfaceOnResetDevice);
    return ManagerInitialize(g_surfaceMgr, Zoro3D_GetDevice());
}

void SurfaceFinalize() { ManagerFinalize(g_surfaceMgr); }

void SurfaceOnLostDevice()
{
    if (g_surfaceMgr)
        g_surfaceMgr->OnLostDevice();
}

void SurfaceOnResetDevice()
{
    if (g_surfaceMgr)
        g_surfaceMgr->OnResetDevice();
}
