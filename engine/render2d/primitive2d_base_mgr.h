#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/primitive2d_base.h"
#include "engine/render2d/zoro3d.h"
#include "platform/gfx/types.h"

// Manager base of the 2D primitives, sprites, lines and points: passes the three settings on to
// every listed object.
class CPrimitive2DBaseMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

    virtual void SetScissoring(const plat::gfx::Rect* clip);
    virtual void SetScaling(bool enable, float centerX, float centerY, float factor);
    virtual void SetPerspective(bool enable, float centerX, float centerY, float factor);

protected:
    ~CPrimitive2DBaseMgr() override = default;
};

// The start of the primitive, sprite and line modules: makes the module's manager on the Zoro3D
// device (one that exists is kept) and hands Zoro3D the module's device hooks and its global.
// True when the manager exists.
template <class Mgr>
bool Primitive2DModuleInitialize(
    CPrimitive2DBaseMgr*& global, Zoro3DModule module, void (*onLostDevice)(), void (*onResetDevice)())
{
    if (!global)
        global = NewObject<Mgr>(Zoro3D_GetDevice());
    Zoro3D_RegisterDeviceHooks(module, onLostDevice, onResetDevice);
    Zoro3D_RegisterPrimitive2DManager(module, &global);
    return global != nullptr;
}
