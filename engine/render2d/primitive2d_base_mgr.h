#pragma once
#include "engine/render2d/base_mgr.h"
#include "platform/gfx/types.h"

// The part of every 2D primitive that its manager broadcasts to: clipping, scaling about a
// centre, and perspective. The 2D primitive classes derive from it.
class CPrimitive2DBase : public CDeviceObject {
public:
    using CDeviceObject::CDeviceObject;

    // null turns clipping off.
    virtual void SetScissoring(const plat::gfx::Rect* clip) = 0;
    virtual void SetScaling(bool enable, float centerX, float centerY, float factor) = 0;
    virtual void SetPerspective(bool enable, float centerX, float centerY, float factor) = 0;

protected:
    ~CPrimitive2DBase() override = default;
};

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
