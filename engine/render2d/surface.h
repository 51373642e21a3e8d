#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/base_surface.h"
#include "engine/render2d/rect2d.h"
#include "engine/render2d/zoro3d.h"
#include "platform/gfx/resources.h"

#include <cstdint>

// One device surface that is not a texture: an off-screen plain surface (empty or holding an
// image file), a render target or a depth-stencil surface. All live in the default pool, so a
// device loss drops them; a reset makes them again, an image surface refilled from the
// system-memory copy it keeps, a render target empty.
//
// A surface whose re-creation failed stays without a device surface, and every operation that
// would hand it to the device refuses instead.
class CSurface : public CBaseSurface {
public:
    explicit CSurface(CBaseMgr* manager);

    void OnLostDevice() override;
    void OnResetDevice() override;
    bool SetRenderTarget() override;
    bool SetDepthStencil() override;

    virtual bool Create(uint32_t width, uint32_t height, TextureFormatKind kind);
    // The image at its own size, no colour key; kind 0 keeps the image's format.
    virtual bool CreateFromFile(const char* file, TextureFormatKind kind);
    virtual bool CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind);
    // kind is a depth kind (1-3).
    virtual bool CreateDepthStencil(uint32_t width, uint32_t height, TextureFormatKind kind);
    // Copies the source rectangle (null: the whole source) onto the destination rectangle (null:
    // this whole surface), both clipped to the current viewport; false when nothing is left.
    virtual bool Blit(const RECT* destination, CSurface* source, const RECT* sourceRect);
    // There is no GDI here: no device context is ever given, and releasing one does nothing.
    virtual void* GetDC();
    virtual void ReleaseDC(void* dc);
    // The device surface with a reference added; false and null while there is none.
    virtual bool GetSurface(plat::gfx::Surface** surface);

    TextureFormatKind GetKind() const { return kind_; }
    bool IsRenderTarget() const { return renderTarget_; }
    bool IsDepthStencil() const { return depthStencil_; }
    // Without a reference (null while lost or after a failed restore).
    plat::gfx::Surface* DeviceSurface() const { return surface_; }

protected:
    ~CSurface() override;

private:
    void ReleaseSurfaces();
    // Logs a failed creation and returns false.
    bool CreationFailed(uint32_t result);
    bool Created(TextureFormatKind kind, uint32_t format, uint32_t width, uint32_t height, bool target, bool depth);

    TextureFormatKind kind_ = 0;
    plat::gfx::Surface* surface_ = nullptr;
    plat::gfx::Surface* copy_ = nullptr; // system-memory image, surfaces made from a file only
    bool renderTarget_ = false;
    bool depthStencil_ = false;
};

// Creates surfaces; nothing is shared.
class CSurfaceMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

    // Named "OFFSCREEN [WxH] format".
    virtual CSurface* Create(uint32_t width, uint32_t height, TextureFormatKind kind);
    // Named as the file system finds the file; null, logging nothing, when it is nowhere.
    virtual CSurface* CreateFromFile(const char* file, TextureFormatKind kind);
    // Named "RENDER_TARGET [WxH] format".
    virtual CSurface* CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind);
    // Named "DEPTH_STENCIL [WxH] format".
    virtual CSurface* CreateDepthStencil(uint32_t width, uint32_t height, TextureFormatKind kind);

protected:
    ~CSurfaceMgr() override = default;
};

// The module: the first manager the engine creates. Nothing in the game makes a surface; engine
// code reaches the manager here.
CSurfaceMgr* SurfaceGetManager();
bool SurfaceInitialize();
void SurfaceFinalize();
void SurfaceOnLostDevice();
void SurfaceOnResetDevice();
