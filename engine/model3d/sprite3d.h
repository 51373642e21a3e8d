#pragma once
#include "engine/model3d/primitive3d.h"
#include "engine/render2d/rect2d.h"
#include "engine/render2d/sprite_stages.h"

#include <array>
#include <cstdint>

class CTexture;

// A triangle list with four texture stages and shape draws: quads, rings, tubes and ribbon
// strips, with texture coordinates taken from source rectangles in texture pixels. A stage
// without a texture (or beyond the draw's stage count) gets zero coordinates.
class CSprite3D : public CPrimitive3D {
public:
    static constexpr uint32_t kStages = SpriteStages::kCount;
    // Segment angles are i x 65536 / N in 32-bit integers.
    static constexpr int32_t kMaxSegments = 32767;

    explicit CSprite3D(CBaseMgr* manager);

    // Binds the four stage textures, then draws the triangle list.
    void Render() override;
    bool Create(uint32_t maximum, uint32_t vertexType) override;

    // Keeps a reference on the texture (null clears the stage); stage 4 or above does nothing.
    uint32_t SetTexture(uint32_t stage, CTexture* texture) override;
    CTexture* GetTexture(uint32_t stage) const { return stages_.Get(stage); }

    // A width x height quad in the style's plane, placed by the style's world matrix (with its
    // translation) and then moved by (x, y, z). sources holds one rectangle per mapped stage;
    // null maps no stage. The stage count is clamped to 4.
    virtual bool DrawSquare(const CStyle* style, float x, float y, float z, float width, float height,
        const Rect2D* sources, uint32_t colour, uint32_t stageCount);
    // A flat ring of N segments starting at the top, turned by the style (no translation) and
    // moved by (x, y, z). Nothing for N <= 0 or N above kMaxSegments.
    virtual bool DrawRing(const CStyle* style, float x, float y, float z, const Rect2D* sources, float innerRadius,
        float outerRadius, uint32_t innerColour, uint32_t outerColour, int32_t segments, float vScale,
        uint32_t stageCount);
    // An open cylinder of the radius around the style's Z axis, `width` long.
    virtual bool DrawTube(const CStyle* style, float x, float y, float z, const Rect2D* sources, float radius,
        float width, uint32_t colour, int32_t segments, float vScale, uint32_t stageCount);
    // Ribbons through the points, widened in the X-Y, Y-Z or X-Z plane by each point's half-width
    // turned by its angle; world positions as given, stage 0 mapped along the ribbon.
    virtual bool DrawStrip(const float* xs, const float* ys, const float* zs, const float* halfWidths,
        const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source);
    virtual bool DrawStripEx(const float* xs, const float* ys, const float* zs, const float* halfWidths,
        const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source);
    virtual bool DrawStripEx2(const float* xs, const float* ys, const float* zs, const float* halfWidths,
        const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source);

    using StageUV = SpriteStages::StageUV;
    using SourceUV = SpriteStages::SourceUV;
    SourceUV MapSource(const Rect2D* sources, uint32_t stageCount, float vScale) const;

protected:
    ~CSprite3D() override;

private:
    enum class StripPlane { XY, YZ, XZ };
    bool PushStrip(StripPlane plane, const float* xs, const float* ys, const float* zs, const float* halfWidths,
        const uint32_t* angles, const uint32_t* colours, int32_t count, const Rect2D* source);

    SpriteStages stages_;
};

class CSprite3DMgr : public CPrimitive3DBaseMgr {
public:
    using CPrimitive3DBaseMgr::CPrimitive3DBaseMgr;
    virtual CSprite3D* Create(uint32_t maximum, uint32_t vertexType);

protected:
    ~CSprite3DMgr() override = default;
};

CSprite3D* Sprite3DCreate(uint32_t maximum, uint32_t vertexType);

bool Sprite3DInitialize();
void Sprite3DFinalize();
void Sprite3DOnLostDevice();
void Sprite3DOnResetDevice();
