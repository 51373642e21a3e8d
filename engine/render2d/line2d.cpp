/*
 * Implements the line-segment list and the module functions that reach it through one global
 * manager. Push transforms each pair of vertices, clips the segment against the scissor rectangle
 * in four stages (left, right, top, bottom) and appends what remains. Render draws the stored
 * vertices as a line list. The free functions forward to an object or to g_manager and do nothing
 * when that is null; the lost and reset hooks pass device events on to the manager.
 */
#include "engine/render2d/line2d.h"

#include "engine/core/frame_link.h"
#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/resources.h"

#include <array>

namespace gfx = plat::gfx;

namespace {

// Every module function below checks this for null before using it.
CPrimitive2DBaseMgr* g_manager = nullptr;

enum class Edge { Left, Right, Top, Bottom };

float Coordinate(const Vertex2D& v, Edge edge) { return (edge == Edge::Left || edge == Edge::Right) ? v.x : v.y; }

// A point exactly on the limit counts as inside: left and top edges reject smaller coordinates,
// while right and bottom edges reject larger ones.
bool Outside(const Vertex2D& v, Edge edge, float limit)
{
    const float c = Coordinate(v, edge);
    return (edge == Edge::Left || edge == Edge::Top) ? c < limit : c > limit;
}

// One clip stage of the segment P = in[0], Q = in[1]: 2 when something remains, else 0.
uint32_t ClipSegment(const Vertex2D* in, Vertex2D* out, uint32_t count, Edge edge, float limit)
{
    if (count < 2)
        return 0;
    const Vertex2D& p = in[0];
    const Vertex2D& q = in[1];
    const bool pOut = Outside(p, edge, limit);
    const bool qOut = Outside(q, edge, limit);
    if (pOut && qOut)
        return 0;
    if (!pOut && !qOut) {
        out[0] = p;
        out[1] = q;
        return 2;
    }
    // Exactly one end is outside here, so the two coordinates lie on opposite sides of the limit
    // and cannot be equal. t is the fraction of the way from P to Q at which the coordinate meets
    // the limit; P.x = -10, Q.x = 30 and limit 0 give t = 10 / 40 = 0.25.
    const float cp = Coordinate(p, edge);
    const float t = (limit - cp) / (Coordinate(q, edge) - cp);
    // Only the outside end is replaced, and P stays before Q.
    if (pOut) {
        LerpVertex2D(&p, &q, &out[0], t);
        out[1] = q;
    } else {
        out[0] = p;
        LerpVertex2D(&p, &q, &out[1], t);
    }
    return 2;
}

} // namespace

CLine2D::CLine2D(CBaseMgr* manager)
    : CColourList2D(manager)
{
}

CLine2D::~CLine2D()
{
    LogPrintRed("CLine2D Destruct");
    LogNewLine();
}

void CLine2D::TransformLine(Vertex2D out[2], const Vertex2D in[2])
{
    // Each end is copied before it is transformed, so in is left as it was.
    for (int i = 0; i < 2; ++i) {
        out[i] = in[i];
        TransformVertex(out[i]);
    }
}

uint32_t CLine2D::ClipLeft(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipSegment(in, out, count, Edge::Left, scissorLeft_);
}

uint32_t CLine2D::ClipRight(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipSegment(in, out, count, Edge::Right, scissorRight_);
}

uint32_t CLine2D::ClipTop(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipSegment(in, out, count, Edge::Top, scissorTop_);
}

uint32_t CLine2D::ClipBottom(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipSegment(in, out, count, Edge::Bottom, scissorBottom_);
}

uint32_t CLine2D::ClipLine(Vertex2D out[2], const Vertex2D in[2])
{
    // With the scissor off, the segment passes through unclipped.
    if (!scissorOn_) {
        out[0] = in[0];
        out[1] = in[1];
        return 2;
    }
    // A segment lying wholly beyond one edge is rejected before any interpolation.
    if ((in[0].x < scissorLeft_ && in[1].x < scissorLeft_) || (in[0].x > scissorRight_ && in[1].x > scissorRight_)
        || (in[0].y < scissorTop_ && in[1].y < scissorTop_) || (in[0].y > scissorBottom_ && in[1].y > scissorBottom_))
        return 0;
    std::array<Vertex2D, 2> left, right, top, bottom;
    // Once a stage drops the segment, its count of 0 makes each later stage return 0 at once,
    // because they need at least 2.
    uint32_t n = ClipLeft(in, left.data(), 2);
    n = ClipRight(left.data(), right.data(), n);
    n = ClipTop(right.data(), top.data(), n);
    n = ClipBottom(top.data(), bottom.data(), n);
    if (n < 2)
        return 0;
    out[0] = bottom[0];
    out[1] = bottom[1];
    return 2;
}

bool CLine2D::Push(const Vertex2D* lines, uint32_t lineCount)
{
    for (uint32_t l = 0; l < lineCount; ++l) {
        std::array<Vertex2D, 2> transformed;
        TransformLine(transformed.data(), lines + static_cast<size_t>(l) * 2);
        std::array<Vertex2D, 2> clipped;
        const uint32_t n = ClipLine(clipped.data(), transformed.data());
        // The requested count includes the clipped vertices of every line, even the one that does
        // not fit.
        requestedCount_ += n;
        // The sum is widened to 64 bits so it cannot wrap.
        if (static_cast<uint64_t>(vertexCount_) + n >= maxVertices_)
            return false;
        for (uint32_t i = 0; i < n; ++i)
            AppendVertex(clipped[i]);
    }
    return true;
}

// Create sets the stride to that of the one vertex type a line has.
void CLine2D::Render() { DrawList(gfx::PrimitiveType::LineList, 2); }

bool CLine2D::Create(uint32_t maxVertices) { return CreateList("CLine2D::Create", maxVertices); }

CLine2D* CLine2DMgr::Create(uint32_t maxVertices)
{
    return CreateLogged<CLine2D>(this, "CLine2D::Create", [&](CLine2D& object) { return object.Create(maxVertices); });
}

// ---- Public API ---------------------------------------------------------------------------------

CLine2D* Line2DCreate(uint32_t maxVertices)
{
    return g_manager ? static_cast<CLine2DMgr*>(g_manager)->Create(maxVertices) : nullptr;
}

bool Line2DPush(CLine2D* line, const Vertex2D* lines, uint32_t lineCount)
{
    return line ? line->Push(lines, lineCount) : false;
}

void Line2DClear(CLine2D* line)
{
    if (line)
        line->Clear();
}

void Line2DFlush(CLine2D* line)
{
    if (line)
        line->Flush();
}

void Line2DRender(CLine2D* line)
{
    // Stages 0 to 3 lose their textures even when line is null.
    for (uint32_t stage = 0; stage < 4; ++stage)
        Zoro3D_SetTexture(stage, nullptr);
    if (line)
        line->Render();
}

// ---- Module ---------------------------------------------------------------------------------

bool Line2DInitialize()
{
    // Hands the global manager slot, the Line2D module id and the lost and reset hooks below to
    // the shared initializer.
    return Primitive2DModuleInitialize<CLine2DMgr>(
        g_manager, Zoro3DModule::Line2D, Line2DOnLostDevice, Line2DOnResetDevice);
}

void Line2DFinalize() { ManagerFinalize(g_manager); }

void Line2DOnLostDevice()
{
    if (g_manager)
        g_manager->OnLostDevice();
}

void Line2DOnResetDevice()
{
    if (g_manager)
        g_manager->OnResetDevice();
}

void Line2DSetScaling(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetScaling(enable, centerX, centerY, factor);
}

void Line2DSetPerspective(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetPerspective(enable, centerX, centerY, factor);
}
