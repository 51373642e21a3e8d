/*
 * Builds textured 2D primitives for CSprite2D: rectangles, either flat or rotated in the plane or
 * in 3D, and rings, tubes, triangles and strips. Each draw works out corner positions and gets
 * per-stage texture coordinates from stages_ through MapSource. It sets those coordinates on the
 * corners with SpriteStages::Apply and pushes triangles to the CPrimitive2D buffer with Push, two
 * per quad. Render binds the textures recorded by SetTexture to the device stages before the base
 * class draws the buffer. One module-wide manager handles creation, device loss and reset, and the
 * scaling and perspective settings.
 */
#include "engine/render2d/sprite2d.h"

#include "engine/core/log.h"
#include "engine/core/math_table.h"
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>

namespace {

// Set by Sprite2DInitialize; each Sprite2D function returns null or does nothing while it is null.
CPrimitive2DBaseMgr* g_manager = nullptr;

// rhw is fixed at 1, and the texture coordinates stay at Vertex2D's defaults for the caller to
// set.
Vertex2D MakeVertex(float x, float y, float z, uint32_t colour)
{
    Vertex2D v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = 1.0f;
    v.colour = colour;
    return v;
}

// Angle of segment i of n, starting at the top of the circle moved by startAngle.
uint32_t SegmentAngle(int32_t i, int32_t segments, uint32_t startAngle)
{
    // A full turn of 65536 is split evenly. With 4 segments, i = 1 gives 16384 - 16384 = 0, and i
    // = 0 gives -16384, wrapped as uint32_t, before startAngle is added.
    return static_cast<uint32_t>(i * 65536 / segments - 16384) + startAngle;
}

// Every ring and tube draw refuses a count outside 1..kMaxSegments before touching the buffer.
bool SegmentsOk(int32_t segments) { return segments >= 1 && segments <= CSprite2D::kMaxSegments; }

// (x, y, z) rotated by the matrix and moved by the centre.
Vertex2D Placed(const CMatrix& rotation, float x, float y, float z, float cx, float cy, float cz, uint32_t colour)
{
    CVector3D p { x, y, z };
    p.TransformCoord(rotation);
    return MakeVertex(p.x + cx, p.y + cy, p.z + cz, colour);
}

} // namespace

CSprite2D::CSprite2D(CBaseMgr* manager)
    : CPrimitive2D(manager)
{
}

CSprite2D::~CSprite2D()
{
    // A red line is logged each time a sprite is destroyed.
    LogPrintRed("CSprite2D Destruct");
    LogNewLine();
}

uint32_t CSprite2D::SetTexture(uint32_t stage, CTexture* texture)
{
    // The texture is only recorded here; the device gets it when Render runs. The return value is
    // always 0.
    stages_.Set(stage, texture);
    return 0;
}

void CSprite2D::Render()
{
    for (uint32_t stage = 0; stage < kStages; ++stage)
        CDeviceObject::SetTexture(stage, stages_.Get(stage));
    CPrimitive2D::Render();
}

CSprite2D::SourceUV CSprite2D::MapSource(const Rect2D* src, uint32_t stageCount, float vScale) const
{
    return stages_.Map(src, stageCount, vScale);
}

// Corners in the order LT, RT, RB, LB.
bool CSprite2D::PushQuad(
    const float (&x)[4], const float (&y)[4], const float (&z)[4], const SourceUV& uv, uint32_t colour)
{
    Vertex2D corner[4];
    for (int i = 0; i < 4; ++i)
        corner[i] = MakeVertex(x[i], y[i], z[i], colour);
    // The first flag picks the right-hand u and the second the bottom v: LT takes left and top,
    // and RB takes right and bottom.
    SpriteStages::Apply(corner[0], uv, false, false);
    SpriteStages::Apply(corner[1], uv, true, false);
    SpriteStages::Apply(corner[2], uv, true, true);
    SpriteStages::Apply(corner[3], uv, false, true);
    // Two triangles, LT-RT-RB and RB-LB-LT, share the diagonal; Push is given the triangle count.
    const Vertex2D list[6] = { corner[0], corner[1], corner[2], corner[2], corner[3], corner[0] };
    return Push(list, 2);
}

bool CSprite2D::PushSegment(const Vertex2D& v0, const Vertex2D& v1, const Vertex2D& v2, const Vertex2D& v4)
{
    // v4 is the corner across from v1, split into the same two triangles as in PushQuad.
    const Vertex2D list[6] = { v0, v1, v2, v2, v4, v0 };
    return Push(list, 2);
}

bool CSprite2D::DrawSquare(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t stageCount)
{
    if (!dst)
        return false;
    // The rect is drawn unrotated at depth z. src may be null and is passed on to MapSource.
    const float l = dst->x, t = dst->y, r = dst->x + dst->width, b = dst->y + dst->height;
    const float xs[4] = { l, r, r, l };
    const float ys[4] = { t, t, b, b };
    const float zs[4] = { z, z, z, z };
    return PushQuad(xs, ys, zs, MapSource(src, stageCount), colour);
}

bool CSprite2D::DrawSquareRotate(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t angle,
    uint32_t stageCount, float centreOffsetX, float centreOffsetY)
{
    if (!dst)
        return false;
    // The pivot is the rect's centre moved by the offset, and each corner turns about it by the
    // 16-bit angle.
    const float cx = dst->x + dst->width / 2 + centreOffsetX;
    const float cy = dst->y + dst->height / 2 + centreOffsetY;
    const float l = dst->x, t = dst->y, r = dst->x + dst->width, b = dst->y + dst->height;
    const float cornerX[4] = { l, r, r, l };
    const float cornerY[4] = { t, t, b, b };
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        float p[2] = { cornerX[i] - cx, cornerY[i] - cy };
        MathRotate2D(p, static_cast<uint16_t>(angle));
        xs[i] = p[0] + cx;
        ys[i] = p[1] + cy;
    }
    const float zs[4] = { z, z, z, z };
    return PushQuad(xs, ys, zs, MapSource(src, stageCount), colour);
}

bool CSprite2D::DrawSquareRotateXYZ(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t angleX,
    uint32_t angleY, uint32_t angleZ, uint32_t stageCount)
{
    if (!dst)
        return false;
    CMatrix rotation;
    // Corners start as offsets from the centre at local depth 0, so after the rotation each
    // vertex's depth is z plus whatever the tilt gives it.
    rotation.Rotation(static_cast<int32_t>(angleX), static_cast<int32_t>(angleY), static_cast<int32_t>(angleZ));
    const float cx = dst->x + dst->width / 2;
    const float cy = dst->y + dst->height / 2;
    const float hw = dst->width / 2, hh = dst->height / 2;
    const float offX[4] = { -hw, hw, hw, -hw };
    const float offY[4] = { -hh, -hh, hh, hh };
    float xs[4], ys[4], zs[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex2D v = Placed(rotation, offX[i], offY[i], 0.0f, cx, cy, z, 0);
        xs[i] = v.x;
        ys[i] = v.y;
        zs[i] = v.z;
    }
    return PushQuad(xs, ys, zs, MapSource(src, stageCount), colour);
}

bool CSprite2D::DrawSquareMatrix(const CMatrix* matrix, const Rect2D* src, uint32_t colour, uint32_t stageCount)
{
    if (!matrix || !src)
        return false;
    // Only the first source rect sets the size; the matrix alone places the quad.
    const float hw = src[0].width / 2, hh = src[0].height / 2;
    const float offX[4] = { -hw, hw, hw, -hw };
    const float offY[4] = { -hh, -hh, hh, hh };
    float xs[4], ys[4], zs[4];
    for (int i = 0; i < 4; ++i) {
        CVector3D p { offX[i], offY[i], 0.0f };
        p.TransformCoord(*matrix);
        xs[i] = p.x;
        ys[i] = p.y;
        zs[i] = p.z;
    }
    return PushQuad(xs, ys, zs, MapSource(src, stageCount), colour);
}

bool CSprite2D::DrawRing(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
    uint32_t innerColour, uint32_t outerColour, int32_t segments, float vScale, uint32_t stageCount)
{
    return DrawRingStart(
        cx, cy, z, src, innerRadius, outerRadius, innerColour, outerColour, segments, 0, vScale, stageCount);
}

bool CSprite2D::DrawRingStart(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
    uint32_t innerColour, uint32_t outerColour, int32_t segments, uint32_t startAngle, float vScale,
    uint32_t stageCount)
{
    if (!SegmentsOk(segments))
        return false;
    // vScale is passed to MapSource with the stage count.
    const SourceUV uv = MapSource(src, stageCount, vScale);
    const auto point = [&](uint32_t a, float r, uint32_t colour) {
        return MakeVertex(cx + MathCos(a) * r, cy + MathSin(a) * r, z, colour);
    };
    // Only the last segment's push decides the result.
    bool result = false;
    for (int32_t i = 0; i < segments; ++i) {
        const uint32_t a0 = SegmentAngle(i, segments, startAngle);
        const uint32_t a1 = SegmentAngle(i + 1, segments, startAngle);
        Vertex2D v0 = point(a0, outerRadius, outerColour);
        Vertex2D v1 = point(a1, outerRadius, outerColour);
        Vertex2D v2 = point(a1, innerRadius, innerColour);
        Vertex2D v4 = point(a0, innerRadius, innerColour);
        // u runs from the outer edge (left) to the inner edge (right), and v from the segment's
        // end angle (top) to its start angle (bottom).
        SpriteStages::Apply(v0, uv, false, true);
        SpriteStages::Apply(v1, uv, false, false);
        SpriteStages::Apply(v2, uv, true, false);
        SpriteStages::Apply(v4, uv, true, true);
        result = PushSegment(v0, v1, v2, v4);
    }
    return result;
}

void CSprite2D::DrawRingMatrix(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
    uint32_t innerColour, uint32_t outerColour, int32_t segments, uint32_t angleX, uint32_t angleY, uint32_t angleZ,
    float vScale, uint32_t stageCount)
{
    if (!SegmentsOk(segments))
        return;
    CMatrix rotation;
    // Built once for all vertices. Each ring point is made flat at local depth 0 around the
    // origin, rotated, then moved to (cx, cy, z).
    rotation.Rotation(static_cast<int32_t>(angleX), static_cast<int32_t>(angleY), static_cast<int32_t>(angleZ));
    const SourceUV uv = MapSource(src, stageCount, vScale);
    const auto point = [&](uint32_t a, float r, uint32_t colour) {
        return Placed(rotation, MathCos(a) * r, MathSin(a) * r, 0.0f, cx, cy, z, colour);
    };
    for (int32_t i = 0; i < segments; ++i) {
        const uint32_t a0 = SegmentAngle(i, segments, 0);
        const uint32_t a1 = SegmentAngle(i + 1, segments, 0);
        Vertex2D v0 = point(a0, outerRadius, outerColour);
        Vertex2D v1 = point(a1, outerRadius, outerColour);
        Vertex2D v2 = point(a1, innerRadius, innerColour);
        Vertex2D v4 = point(a0, innerRadius, innerColour);
        SpriteStages::Apply(v0, uv, false, true);
        SpriteStages::Apply(v1, uv, false, false);
        SpriteStages::Apply(v2, uv, true, false);
        SpriteStages::Apply(v4, uv, true, true);
        PushSegment(v0, v1, v2, v4);
    }
}

bool CSprite2D::DrawTube(float cx, float cy, float z, const Rect2D* src, float radius, float width, uint32_t colour,
    int32_t segments, float vScale, uint32_t stageCount)
{
    return DrawTubeStart(cx, cy, z, src, radius, width, colour, segments, 0, vScale, stageCount);
}

bool CSprite2D::DrawTubeStart(float cx, float cy, float z, const Rect2D* src, float radius, float width,
    uint32_t colour, int32_t segments, uint32_t startAngle, float vScale, uint32_t stageCount)
{
    if (!SegmentsOk(segments))
        return false;
    const SourceUV uv = MapSource(src, stageCount, vScale);
    // The tube's axis is along z: each segment is a band between zNear and zFar at the given
    // radius, so width is the depth between the two.
    const float zNear = z - width / 2, zFar = z + width / 2;
    const auto point = [&](uint32_t a, float depth) {
        return MakeVertex(cx + MathCos(a) * radius, cy + MathSin(a) * radius, depth, colour);
    };
    bool result = false;
    for (int32_t i = 0; i < segments; ++i) {
        const uint32_t a0 = SegmentAngle(i, segments, startAngle);
        const uint32_t a1 = SegmentAngle(i + 1, segments, startAngle);
        Vertex2D v0 = point(a0, zNear);
        Vertex2D v1 = point(a0, zFar);
        Vertex2D v2 = point(a1, zFar);
        Vertex2D v4 = point(a1, zNear);
        // The far edge takes the left u and the near edge the right u; the start angle is the top
        // v and the end angle the bottom v.
        SpriteStages::Apply(v0, uv, true, false);
        SpriteStages::Apply(v1, uv, false, false);
        SpriteStages::Apply(v2, uv, false, true);
        SpriteStages::Apply(v4, uv, true, true);
        result = PushSegment(v0, v1, v2, v4);
    }
    return result;
}

void CSprite2D::DrawTubeMatrix(float cx, float cy, float z, const Rect2D* src, float radius, float width,
    uint32_t colour, int32_t segments, uint32_t angleX, uint32_t angleY, uint32_t angleZ, float vScale,
    uint32_t stageCount)
{
    if (!SegmentsOk(segments))
        return;
    CMatrix rotation;
    rotation.Rotation(static_cast<int32_t>(angleX), static_cast<int32_t>(angleY), static_cast<int32_t>(angleZ));
    const SourceUV uv = MapSource(src, stageCount, vScale);
    const auto point = [&](uint32_t a, float d) {
        return Placed(rotation, MathCos(a) * radius, MathSin(a) * radius, d, cx, cy, z, colour);
    };
    for (int32_t i = 0; i < segments; ++i) {
        const uint32_t a0 = SegmentAngle(i, segments, 0);
        const uint32_t a1 = SegmentAngle(i + 1, segments, 0);
        // The depth offsets of ±width / 2 are rotated together with the ring point, so the tube's
        // axis tilts with the angles before it is moved to (cx, cy, z).
        Vertex2D v0 = point(a0, -width / 2);
        Vertex2D v1 = point(a1, -width / 2);
        Vertex2D v2 = point(a1, width / 2);
        Vertex2D v4 = point(a0, width / 2);
        // The -width / 2 side takes the left u and the +width / 2 side the right u; the end angle
        // is the top v and the start angle the bottom v.
        SpriteStages::Apply(v0, uv, false, true);
        SpriteStages::Apply(v1, uv, false, false);
        SpriteStages::Apply(v2, uv, true, false);
        SpriteStages::Apply(v4, uv, true, true);
        PushSegment(v0, v1, v2, v4);
    }
}

bool CSprite2D::Triangle(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, int32_t ax, int32_t ay, int32_t az)
{
    if (!a || !b || !c)
        return false;
    CMatrix rotation;
    rotation.Rotation(ax, ay, az);
    const Vertex2D* in[3] = { a, b, c };
    // The pivot is the centroid in x and y.
    const float px = (a->x + b->x + c->x) / 3.0f;
    const float py = (a->y + b->y + c->y) / 3.0f;
    CTexture* texture = stages_.Get(0);
    Vertex2D out[3];
    for (int i = 0; i < 3; ++i) {
        // Each vertex keeps its own depth and colour; only its offset from the centroid is
        // rotated.
        out[i] = Placed(rotation, in[i]->x - px, in[i]->y - py, 0.0f, px, py, in[i]->z, in[i]->colour);
        // Input texture coordinates are pixels converted for the stage-0 texture. Without such a
        // texture they are not carried over.
        if (texture) {
            out[i].tex[0].u = texture->PixelToTexelU(in[i]->tex[0].u);
            out[i].tex[0].v = texture->PixelToTexelV(in[i]->tex[0].v);
        }
    }
    return Push(out, 1);
}

bool CSprite2D::DrawTriangle(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, uint32_t angle, uint32_t)
{
    // A plane rotation about Z only; the last argument is ignored.
    return Triangle(a, b, c, 0, 0, static_cast<int32_t>(angle));
}

bool CSprite2D::DrawTriangleXYZ(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, uint32_t angleX,
    uint32_t angleY, uint32_t angleZ, uint32_t)
{
    return Triangle(a, b, c, static_cast<int32_t>(angleX), static_cast<int32_t>(angleY), static_cast<int32_t>(angleZ));
}

void CSprite2D::DrawStrip(const float* x, const float* y, const float* z, const float* width, const uint32_t* angle,
    const uint32_t* colour, uint32_t pointCount, const Rect2D* src)
{
    if (pointCount < 2 || !x || !y || !z || !width || !angle || !colour)
        return;
    // Only the first stage's coordinates are used.
    const StageUV uv = MapSource(src, 1)[0];
    // The two band edges at point i.
    const auto edges = [&](uint32_t i, Vertex2D& minus, Vertex2D& plus) {
        // The half-width starts pointing along y and is turned by the point's angle; the band's
        // edges lie that far on either side of the point.
        float o[2] = { 0.0f, width[i] };
        MathRotate2D(o, static_cast<uint16_t>(angle[i]));
        // v is spread evenly along the points, so 3 points get vT, the midpoint and vB. Needing
        // pointCount ≥ 2 keeps the divisor non-zero.
        const float v = uv.vT + (uv.vB - uv.vT) * static_cast<float>(i) / static_cast<float>(pointCount - 1);
        minus = MakeVertex(x[i] - o[0], y[i] - o[1], z[i], colour[i]);
        plus = MakeVertex(x[i] + o[0], y[i] + o[1], z[i], colour[i]);
        minus.tex[0] = { uv.uL, v };
        plus.tex[0] = { uv.uR, v };
    };
    for (uint32_t i = 0; i + 1 < pointCount; ++i) {
        Vertex2D m0, p0, m1, p1;
        edges(i, m0, p0);
        edges(i + 1, m1, p1);
        // Triangles m0-p0-m1 and m1-p1-p0 join the edges of point i to those of point i + 1. Each
        // inner point's edges are worked out twice, once for each band it touches.
        const Vertex2D list[6] = { m0, p0, m1, m1, p1, p0 };
        Push(list, 2);
    }
}

CSprite2D* CSprite2DMgr::Create(uint32_t maxVertices, uint32_t vertexType, bool sort)
{
    // The buffer is set up through CPrimitive2D::Create with the caller's vertex limit, vertex
    // type and sort flag.
    return CreateLogged<CSprite2D>(this, "CSprite2D::Create",
        [&](CSprite2D& object) { return object.CPrimitive2D::Create(maxVertices, vertexType, sort); });
}

// ---- Module ---------------------------------------------------------------------------------

bool Sprite2DInitialize()
{
    // The Sprite2D module slot is passed with the two hooks below, which pass device loss and
    // reset on to the manager.
    return Primitive2DModuleInitialize<CSprite2DMgr>(
        g_manager, Zoro3DModule::Sprite2D, Sprite2DOnLostDevice, Sprite2DOnResetDevice);
}

void Sprite2DFinalize() { ManagerFinalize(g_manager); }

void Sprite2DOnLostDevice()
{
    if (g_manager)
        g_manager->OnLostDevice();
}

void Sprite2DOnResetDevice()
{
    if (g_manager)
        g_manager->OnResetDevice();
}

CSprite2D* Sprite2DCreate(uint32_t maxVertices, uint32_t vertexType, bool sort)
{
    // The cast relies on Sprite2DInitialize having made the manager as a CSprite2DMgr.
    return g_manager ? static_cast<CSprite2DMgr*>(g_manager)->Create(maxVertices, vertexType, sort) : nullptr;
}

void Sprite2DSetScaling(bool enable, float centerX, float centerY, float factor)
{
    // Passed to the manager; calls made before initialisation are dropped.
    if (g_manager)
        g_manager->SetScaling(enable, centerX, centerY, factor);
}

void Sprite2DSetPerspective(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetPerspective(enable, centerX, centerY, factor);
}
