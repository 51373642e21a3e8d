#pragma once
#include "engine/render2d/colour_list2d.h"
#include "engine/render2d/primitive2d_base_mgr.h"

#include <cstdint>

// A list of untextured screen-space segments: pushed as pairs of Vertex2D, transformed and
// clipped like the triangles of CPrimitive2D, stored as 20-byte vertices (position, rhw and
// colour) and drawn with one line-list call.
class CLine2D : public CColourList2D {
public:
    explicit CLine2D(CBaseMgr* manager);

    // lines holds lineCount x 2 vertices. False at the first line that does not fit (the earlier
    // ones stay). A line fits while the count after it stays below the capacity, so a list made
    // for 512 vertices holds 255 lines.
    bool Push(const Vertex2D* lines, uint32_t lineCount) override;
    void Render() override;

    // 0 when the segment lies outside the scissor rectangle, else 2.
    virtual uint32_t ClipLine(Vertex2D out[2], const Vertex2D in[2]);
    virtual uint32_t ClipLeft(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipTop(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipRight(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipBottom(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual void TransformLine(Vertex2D out[2], const Vertex2D in[2]);
    virtual bool Create(uint32_t maxVertices);

protected:
    ~CLine2D() override;
};

class CLine2DMgr : public CPrimitive2DBaseMgr {
public:
    using CPrimitive2DBaseMgr::CPrimitive2DBaseMgr;
    virtual CLine2D* Create(uint32_t maxVertices);

protected:
    ~CLine2DMgr() override = default;
};

// The public line API; every function ignores a null object.
CLine2D* Line2DCreate(uint32_t maxVertices);
bool Line2DPush(CLine2D* line, const Vertex2D* lines, uint32_t lineCount);
void Line2DClear(CLine2D* line);
void Line2DFlush(CLine2D* line);
// Unbinds texture stages 0-3 first (always), then draws.
void Line2DRender(CLine2D* line);

// The module.
bool Line2DInitialize();
void Line2DFinalize();
void Line2DOnLostDevice();
void Line2DOnResetDevice();
void Line2DSetScaling(bool enable, float centerX, float centerY, float factor);
void Line2DSetPerspective(bool enable, float centerX, float centerY, float factor);
