/*
 * Broadcasts the scissor, zoom and perspective settings to each object in the manager's list,
 * walking it from GetTop through GetNext. Each object keeps its own copy of the values.
 */
#include "engine/render2d/primitive2d_base_mgr.h"

void CPrimitive2DBaseMgr::SetScissoring(const plat::gfx::Rect* clip)
{
    // The unchecked static_cast requires every listed object to derive from CPrimitive2DBase.
    for (CBaseObject* object = GetTop(); object; object = GetNext(object))
        static_cast<CPrimitive2DBase*>(object)->SetScissoring(clip);
}

void CPrimitive2DBaseMgr::SetScaling(bool enable, float centerX, float centerY, float factor)
{
    for (CBaseObject* object = GetTop(); object; object = GetNext(object))
        static_cast<CPrimitive2DBase*>(object)->SetScaling(enable, centerX, centerY, factor);
}

void CPrimitive2DBaseMgr::SetPerspective(bool enable, float centerX, float centerY, float factor)
{
    for (CBaseObject* object = GetTop(); object; object = GetNext(object))
        static_cast<CPrimitive2DBase*>(object)->SetPerspective(enable, centerX, centerY, factor);
}
