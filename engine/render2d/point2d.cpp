/*
 * Point lists built on the colour-list base: each pushed point is transformed, tested against the
 * scissor rectangle and appended, and rendering draws the stored vertices as a point list. One
 * module-wide manager, set by Point2DInitialize and cleared by Point2DFinalize, creates the lists.
 * It also receives device loss, device reset and the 2D transform settings, and each module
 * function does nothing while it is null.
 */
#include "engine/render2d/point2d.h"

#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "platform/gfx/resources.h"

namespace gfx = plat::gfx;

namespace {

CPrimitive2DBaseMgr* g_manager = nullptr;

} // namespace

CPoint2D::CPoint2D(CBaseMgr* manager)
    : CColourList2D(manager)
{
}

CPoint2D::~CPoint2D()
{
    // Logs the list's name in red; an unnamed list logs empty brackets.
    LogPrintRed("CPoint2D Destruct [%s]", GetName());
    LogNewLine();
}

void CPoint2D::TransformVertex(Vertex2D* out, const Vertex2D* in)
{
    *out = *in;
    // The input is copied first so it is never written; the base transform then works on the copy
    // in place.
    CPrimitive2DBase::TransformVertex(*out);
}

bool CPoint2D::Push(const Vertex2D* points, uint32_t count)
{
    // A null pointer is accepted only when there are no points to read.
    if (count > 0 && !points)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Vertex2D v;
        TransformVertex(&v, &points[i]);
        // Points on an edge of the rectangle are inside it.
        if (scissorOn_ && (v.x < scissorLeft_ || v.x > scissorRight_ || v.y < scissorTop_ || v.y > scissorBottom_))
            continue;
        // The point is counted before the capacity check, so a refused point is still included in
        // GetCount.
        ++requestedCount_;
        // The widened sum cannot wrap. With maxVertices_ 4, the third point brings vertexCount_ to
        // 3, and the fourth is refused because 3 + 1 >= 4.
        if (uint64_t(vertexCount_) + 1 >= maxVertices_)
            return false;
        AppendVertex(v);
    }
    return true;
}

void CPoint2D::Render() { DrawList(gfx::PrimitiveType::PointList, 1); }

bool CPoint2D::Create(uint32_t maxVertices) { return CreateList("CPoint2D::Create", maxVertices); }

CPoint2D* CPoint2DMgr::Create(uint32_t maxVertices)
{
    return CreateLogged<CPoint2D>(
        this, "CPoint2D::Create", [&](CPoint2D& object) { return object.Create(maxVertices); });
}

CPoint2DMgr* Point2DGetManager() { return static_cast<CPoint2DMgr*>(g_manager); }

bool Point2DInitialize()
{
    return Primitive2DModuleInitialize<CPoint2DMgr>(
        g_manager, Zoro3DModule::Point2D, Point2DOnLostDevice, Point2DOnResetDevice);
}

void Point2DFinalize() { ManagerFinalize(g_manager); }

void Point2DOnLostDevice()
{
    if (g_manager)
        g_manager->OnLostDevice();
}

void Point2DOnResetDevice()
{
    if (g_manager)
        g_manager->OnResetDevice();
}

void Point2DSetScaling(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetScaling(enable, centerX, centerY, factor);
}

void Point2DSetPerspective(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetPerspective(enable, centerX, centerY, factor);
}
