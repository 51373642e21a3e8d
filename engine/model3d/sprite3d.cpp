/*
 * Builds textured triangles for quads, rings, tubes and ribbon strips and appends them, two
 * triangles per quad, to the CPrimitive3D store through Push; Render later binds the stage
 * textures and draws that store. Each shape maps its source rectangles to per-stage coordinates
 * once with MapSource, then gives every corner a right/bottom choice that SpriteStages::Apply
 * turns into uL/uR and vT/vB. Positions pass through Place, which applies the optional style's
 * world matrix and then adds the draw's offset. A single file-level manager, made by
 * Sprite3DInitialize, creates the sprites and receives device loss and reset.
 */
#include "engine/model3d/sprite3d.h"

#include "engine/core/log.h"
#include "engine/core/math_table.h"
#include "engine/core/vector.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>

namespace {

// Only ever assigned a CSprite3DMgr (in Sprite3DInitialize), which is what lets Sprite3DCreate
// static_cast it; it stays null until then, so creation before initialisation returns null.
CPrimitive3DBaseMgr* g_manager = nullptr;

// Sets position and colour only; texture coordinates are filled in afterwards by
// SpriteStages::Apply or, for strips, by writing stage 0 directly.
Vertex3D MakeVertex(const CVector3D& p, uint32_t colour)
{
    Vertex3D v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.colour = colour;
    return v;
}

// The segment's two angles, starting at the top of the circle.
void SegmentAngles(int32_t i, int32_t segments, int32_t& a, int32_t& b)
{
    // Angles use 65536 units per turn, so -16384 is the quarter-turn shift that starts at the top.
    // With segments 4, i 1 gives a 0 and b 16384. The products stay within int32 because segments
    // is at most 32767: 32767 x 65536 = 2,147,418,112.
    a = (i * 65536) / segments - 16384;
    b = ((i + 1) * 65536) / segments - 16384;
}

CVector3D Circle(int32_t angle, float radius, float z)
{
    // Converting to unsigned wraps negative angles modulo 2^32, the form the table functions take.
    const uint32_t u = static_cast<uint32_t>(angle);
    return CVector3D { MathCos(u) * radius, MathSin(u) * radius, z };
}

CVector3D Place(CVector3D p, const CStyle* style, bool withTranslation, float x, float y, float z)
{
    // With translation for positions given relative to the style (quads); without it only the
    // style's rotation and scale turn the shape, as rings and tubes use. Either way the draw
    // offset is added afterwards, untransformed, and a null style leaves only the offset.
    if (style) {
        if (withTranslation)
            p.TransformCoord(style->world);
        else
            p.TransformNormal(style->world);
    }
    p.x += x;
    p.y += y;
    p.z += z;
    return p;
}

} // namespace

CSprite3D::CSprite3D(CBaseMgr* manager)
    : CPrimitive3D(manager)
{
}

CSprite3D::~CSprite3D()
{
    LogPrintRed("CSprite3D Destruct");
    LogNewLine();
}

bool CSprite3D::Create(uint32_t maximum, uint32_t vertexType)
{
    LogPrintBlue("CSprite3D::Create");
    LogPrint(" : ");
    // Sprite creation fails only when the base Create does; the log line is closed only on
    // success.
    if (!CPrimitive3D::Create(maximum, vertexType))
        return false;
    LogPrint(" : ");
    LogPrintGreen("Success!");
    LogNewLine();
    return true;
}

uint32_t CSprite3D::SetTexture(uint32_t stage, CTexture* texture)
{
    // Always reports 0; out-of-range stages are left to SpriteStages.
    stages_.Set(stage, texture);
    return 0;
}

void CSprite3D::Render()
{
    // Every stage is bound, empty ones included, so a stage cleared to null is passed down as null
    // rather than keeping an earlier binding.
    for (uint32_t stage = 0; stage < kStages; ++stage)
        CDeviceObject::SetTexture(stage, stages_.Get(stage));
    CPrimitive3D::Render();
}

CSprite3D::SourceUV CSprite3D::MapSource(const Rect2D* sources, uint32_t stageCount, float vScale) const
{
    // Depends on which stages hold a texture at draw time, so textures must be set before drawing;
    // changing them later does not remap vertices already stored.
    return stages_.Map(sources, stageCount, vScale);
}

bool CSprite3D::DrawSquare(const CStyle* style, float x, float y, float z, float width, float height,
    const Rect2D* sources, uint32_t colour, uint32_t stageCount)
{
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const SourceUV uv = MapSource(sources, stageCount, 1.0f);
    // The texture's left column goes to -x and its top row to +y, so the quad reads the right way
    // round, and faces the viewer (clockwise), under a camera whose screen x runs along +x and
    // screen y along +y: the same frame the 3D text lays its pen out in, left to right along +x.
    // With the left column at +x every glyph of a string came out mirrored while the string ran
    // forward, which no camera can put right.
    const CVector3D local[4] = { { -hw, hh, 0 }, { hw, hh, 0 }, { hw, -hh, 0 }, { -hw, -hh, 0 } };
    // Corners run top-left, top-right, bottom-right, bottom-left; these flags pick uR over uL and
    // vB over vT per corner. Width 2, height 4 at x 10 gives (9,2), (11,2), (11,-2), (9,-2).
    const bool right[4] = { false, true, true, false };
    const bool bottom[4] = { false, false, true, true };
    Vertex3D corner[4];
    for (int i = 0; i < 4; ++i) {
        corner[i] = MakeVertex(Place(local[i], style, true, x, y, z), colour);
        SpriteStages::Apply(corner[i], uv, right[i], bottom[i]);
    }
    // Two triangles, (0,1,2) and (2,3,0), keeping the clockwise corner order; Push takes the
    // triangle count.
    const Vertex3D list[6] = { corner[0], corner[1], corner[2], corner[2], corner[3], corner[0] };
    return Push(list, 2);
}

bool CSprite3D::DrawRing(const CStyle* style, float x, float y, float z, const Rect2D* sources, float innerRadius,
    float outerRadius, uint32_t innerColour, uint32_t outerColour, int32_t segments, float vScale, uint32_t stageCount)
{
    // Checked before any push, so a bad count leaves the store untouched; the upper bound keeps
    // SegmentAngles from overflowing.
    if (segments <= 0 || segments > kMaxSegments)
        return false;
    const SourceUV uv = MapSource(sources, stageCount, vScale);
    bool all = true;
    for (int32_t i = 0; i < segments; ++i) {
        int32_t a = 0, b = 0;
        SegmentAngles(i, segments, a, b);
        // A and B are the outer points at the segment's start and end angles, C and D the inner
        // ones; outer corners take uL and inner uR, the start angle vB and the end vT, so each
        // segment shows the whole source.
        Vertex3D A = MakeVertex(Place(Circle(a, outerRadius, 0), style, false, x, y, z), outerColour);
        Vertex3D B = MakeVertex(Place(Circle(b, outerRadius, 0), style, false, x, y, z), outerColour);
        Vertex3D C = MakeVertex(Place(Circle(a, innerRadius, 0), style, false, x, y, z), innerColour);
        Vertex3D D = MakeVertex(Place(Circle(b, innerRadius, 0), style, false, x, y, z), innerColour);
        SpriteStages::Apply(A, uv, false, true);
        SpriteStages::Apply(B, uv, false, false);
        SpriteStages::Apply(C, uv, true, true);
        SpriteStages::Apply(D, uv, true, false);
        // Triangles (A,B,C) and (C,D,A) cover the segment's quad.
        const Vertex3D list[6] = { A, B, C, C, D, A };
        // Push comes first so that once the store is full every later segment still tries; with
        // all && Push the remaining pushes would be skipped after the first failure.
        all = Push(list, 2) && all;
    }
    return all;
}

bool CSprite3D::DrawTube(const CStyle* style, float x, float y, float z, const Rect2D* sources, float radius,
    float width, uint32_t colour, int32_t segments, float vScale, uint32_t stageCount)
{
    if (segments <= 0 || segments > kMaxSegments)
        return false;
    const SourceUV uv = MapSource(sources, stageCount, vScale);
    // Half the width on each side of the circle's plane, so the tube spans -h..h along local Z
    // before the style turns it.
    const float h = width * 0.5f;
    bool all = true;
    for (int32_t i = 0; i < segments; ++i) {
        int32_t a = 0, b = 0;
        SegmentAngles(i, segments, a, b);
        Vertex3D A = MakeVertex(Place(Circle(a, radius, -h), style, false, x, y, z), colour);
        Vertex3D B = MakeVertex(Place(Circle(a, radius, h), style, false, x, y, z), colour);
        Vertex3D C = MakeVertex(Place(Circle(b, radius, h), style, false, x, y, z), colour);
        Vertex3D D = MakeVertex(Place(Circle(b, radius, -h), style, false, x, y, z), colour);
        // The near edge at angle a runs from the top of the source to its left: A (uR, vT) and
        // B (uL, vT); the far edge C (uL, vB) and D (uR, vB).
        SpriteStages::Apply(A, uv, true, false);
        SpriteStages::Apply(B, uv, false, false);
        SpriteStages::Apply(C, uv, false, true);
        SpriteStages::Apply(D, uv, true, true);
        const Vertex3D list[6] = { A, B, C, C, D, A };
        all = Push(list, 2) && all;
    }
    return all;
}

bool CSprite3D::PushStrip(StripPlane plane, const float* xs, const float* ys, const float* zs, const float* halfWidths,
    const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source)
{
    // Fewer than two points make no ribbon; the check also keeps count - 1 below at least 1.
    if (count < 2 || !xs || !ys || !zs || !halfWidths || !angles || !colours)
        return false;
    // Only stage 0 is mapped, with no vertical scaling.
    const SourceUV uv = MapSource(source, 1, 1.0f);
    const StageUV& s0 = uv[0];
    auto edges = [&](int32_t k, Vertex3D& minus, Vertex3D& plus) {
        // The half-width turned by the angle: angle 0 gives p 0 and q the half-width, so in X-Y
        // the edges sit straight below and above the point; the plane picks which two axes p and q
        // move.
        const float p = -halfWidths[k] * MathSin(angles[k]);
        const float q = halfWidths[k] * MathCos(angles[k]);
        CVector3D lo { xs[k], ys[k], zs[k] };
        CVector3D hi = lo;
        switch (plane) {
        case StripPlane::XY:
            lo.x -= p, lo.y -= q, hi.x += p, hi.y += q;
            break;
        case StripPlane::YZ:
            lo.y -= q, lo.z -= p, hi.y += q, hi.z += p;
            break;
        case StripPlane::XZ:
            lo.x -= p, lo.z -= q, hi.x += p, hi.z += q;
            break;
        }
        // v runs from vT at the first point to vB at the last; with three points, vT 0.25 and vB
        // 0.75 it is 0.25, 0.5, 0.75.
        const float v = s0.vT + (s0.vB - s0.vT) * static_cast<float>(k) / static_cast<float>(count - 1);
        minus = MakeVertex(lo, colours[k]);
        plus = MakeVertex(hi, colours[k]);
        minus.tex[0] = { s0.uL, v };
        plus.tex[0] = { s0.uR, v };
    };
    bool all = true;
    Vertex3D m0, p0;
    edges(0, m0, p0);
    // Each pair of neighbouring points makes one quad, so count points give count - 1 quads; the
    // far edges carry over, so each point's edges are worked out once.
    for (int32_t k = 0; k + 1 < count; ++k) {
        Vertex3D m1, p1;
        edges(k + 1, m1, p1);
        // Triangles (m0,p0,m1) and (m1,p1,p0); the same && order as the rings keeps later pushes
        // going after a failure.
        const Vertex3D list[6] = { m0, p0, m1, m1, p1, p0 };
        all = Push(list, 2) && all;
        m0 = m1;
        p0 = p1;
    }
    return all;
}

bool CSprite3D::DrawStrip(const float* xs, const float* ys, const float* zs, const float* halfWidths,
    const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source)
{
    return PushStrip(StripPlane::XY, xs, ys, zs, halfWidths, angles, colours, count, source);
}

bool CSprite3D::DrawStripEx(const float* xs, const float* ys, const float* zs, const float* halfWidths,
    const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source)
{
    return PushStrip(StripPlane::YZ, xs, ys, zs, halfWidths, angles, colours, count, source);
}

bool CSprite3D::DrawStripEx2(const float* xs, const float* ys, const float* zs, const float* halfWidths,
    const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source)
{
    return PushStrip(StripPlane::XZ, xs, ys, zs, halfWidths, angles, colours, count, source);
}

CSprite3D* CSprite3DMgr::Create(uint32_t maximum, uint32_t vertexType)
{
    // The object's own Create runs as the step CreateLogged performs under the given log label.
    return CreateLogged<CSprite3D>(
        this, "CSprite3D::Create", [&](CSprite3D& object) { return object.Create(maximum, vertexType); });
}

CSprite3D* Sprite3DCreate(uint32_t maximum, uint32_t vertexType)
{
    return g_manager ? static_cast<CSprite3DMgr*>(g_manager)->Create(maximum, vertexType) : nullptr;
}

bool Sprite3DInitialize()
{
    // Repeat calls keep the existing manager, but the device hooks are registered again on each
    // call.
    if (!g_manager)
        g_manager = NewObject<CSprite3DMgr>(Zoro3D_GetDevice());
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::Sprite3D, Sprite3DOnLostDevice, Sprite3DOnResetDevice);
    // False only when the manager could not be made.
    return g_manager != nullptr;
}

void Sprite3DFinalize() { ManagerFinalize(g_manager); }

void Sprite3DOnLostDevice()
{
    // Device events arriving before initialisation are ignored.
    if (g_manager)
        g_manager->OnLostDevice();
}

void Sprite3DOnResetDevice()
{
    if (g_manager)
        g_manager->OnResetDevice();
}
