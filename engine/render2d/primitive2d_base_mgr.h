#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/primitive2d_base.h"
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
