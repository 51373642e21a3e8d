#pragma once
#include "engine/render2d/primitive2d.h"
#include "engine/render2d/rect2d.h"
#include "engine/render2d/sprite_stages.h"

#include <array>
#include <cstdint>

class CMatrix;
class CTexture;

// A CPrimitive2D with up to four textures and the shapes that turn rectangles, rotated
// rectangles, rings, tubes, triangles and strips into triangles. Texture coordinates come from
// source rectangles in image pixels (one per stage) shifted by the texture manager's texel offset;
// an unbound stage, or one at or past stageCount, gets zeros. Depths are in Vertex2D units
// (0..65535), angles in 16-bit units, colours ARGB.
class CSprite2D : public CPrimitive2D {
public:
    static constexpr uint32_t kStages = SpriteStages::kCount;
    // Segment angles are i x 65536 / segments in 32-bit arithmetic.
    static constexpr int32_t kMaxSegments = 32767;

    explicit CSprite2D(CBaseMgr* manager);

    // Binds stages 0-3 (a null entry unbinds its stage), then draws.
    void Render() override;

    // Stores the texture of a stage 0-3 with a reference of its own (null unbinds); the texture
    // the stage held before is let go. Other stages are ignored. Replaces the device binding of
    // the base class, which Render uses.
    uint32_t SetTexture(uint32_t stage, CTexture* texture) override;
    CTexture* GetTexture(uint32_t stage) const { return stages_.Get(stage); }

    virtual bool DrawSquare(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t stageCount);
    virtual bool DrawSquareRotate(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t angle,
        uint32_t stageCount, float centreOffsetX, float centreOffsetY);
    virtual bool DrawSquareRotateXYZ(const Rect2D* dst, float z, const Rect2D* src, uint32_t colour, uint32_t angleX,
        uint32_t angleY, uint32_t angleZ, uint32_t stageCount);
    // A src[0]-sized rectangle centred on the origin, placed by the matrix (translation included).
    virtual bool DrawSquareMatrix(const CMatrix* matrix, const Rect2D* src, uint32_t colour, uint32_t stageCount);
    // Rings and tubes answer false for fewer than 1 or more than kMaxSegments segments.
    virtual bool DrawRing(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
        uint32_t innerColour, uint32_t outerColour, int32_t segments, float vScale, uint32_t stageCount);
    virtual bool DrawRingStart(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
        uint32_t innerColour, uint32_t outerColour, int32_t segments, uint32_t startAngle, float vScale,
        uint32_t stageCount);
    virtual void DrawRingMatrix(float cx, float cy, float z, const Rect2D* src, float innerRadius, float outerRadius,
        uint32_t innerColour, uint32_t outerColour, int32_t segments, uint32_t angleX, uint32_t angleY, uint32_t angleZ,
        float vScale, uint32_t stageCount);
    virtual bool DrawTube(float cx, float cy, float z, const Rect2D* src, float radius, float width, uint32_t colour,
        int32_t segments, float vScale, uint32_t stageCount);
    virtual bool DrawTubeStart(float cx, float cy, float z, const Rect2D* src, float radius, float width,
        uint32_t colour, int32_t segments, uint32_t startAngle, float vScale, uint32_t stageCount);
    virtual void DrawTubeMatrix(float cx, float cy, float z, const Rect2D* src, float radius, float width,
        uint32_t colour, int32_t segments, uint32_t angleX, uint32_t angleY, uint32_t angleZ, float vScale,
        uint32_t stageCount);
    // The first texture pair of each vertex holds stage-0 pixel coordinates.
    virtual bool DrawTriangle(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, uint32_t angle, uint32_t unused);
    virtual bool DrawTriangleXYZ(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, uint32_t angleX,
        uint32_t angleY, uint32_t angleZ, uint32_t unused);
    virtual void DrawStrip(const float* x, const float* y, const float* z, const float* width, const uint32_t* angle,
        const uint32_t* colour, uint32_t pointCount, const Rect2D* src);

    using StageUV = SpriteStages::StageUV;
    using SourceUV = SpriteStages::SourceUV;
    // vScale multiplies the two pixel y values (rings and tubes); 1 leaves them.
    SourceUV MapSource(const Rect2D* src, uint32_t stageCount, float vScale = 1.0f) const;

protected:
    ~CSprite2D() override;

private:
    bool PushQuad(const float (&x)[4], const float (&y)[4], const float (&z)[4], const SourceUV& uv, uint32_t colour);
    // One band segment: V0, V1, V2 and V2, V4, V0.
    bool PushSegment(const Vertex2D& v0, const Vertex2D& v1, const Vertex2D& v2, const Vertex2D& v4);
    bool Triangle(const Vertex2D* a, const Vertex2D* b, const Vertex2D* c, int32_t ax, int32_t ay, int32_t az);

    SpriteStages stages_;
};

class CSprite2DMgr : public CPrimitive2DBaseMgr {
public:
    using CPrimitive2DBaseMgr::CPrimitive2DBaseMgr;
    virtual CSprite2D* Create(uint32_t maxVertices, uint32_t vertexType, bool sort);

protected:
    ~CSprite2DMgr() override = default;
};

// The module.
bool Sprite2DInitialize();
void Sprite2DFinalize();
void Sprite2DOnLostDevice();
void Sprite2DOnResetDevice();
CSprite2D* Sprite2DCreate(uint32_t maxVertices, uint32_t vertexType, bool sort);
void Sprite2DSetScaling(bool enable, float centerX, float centerY, float factor);
void Sprite2DSetPerspective(bool enable, float centerX, float centerY, float factor);
