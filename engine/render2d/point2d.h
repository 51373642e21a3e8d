#pragma once
#include "engine/render2d/colour_list2d.h"
#include "engine/render2d/primitive2d_base_mgr.h"

#include <cstdint>

// A list of untextured screen-space points: pushed as Vertex2D, transformed like every 2D
// primitive, stored as 20-byte vertices (position, rhw and colour) and drawn with one point-list
// call. Nothing in the game draws points; the engine offers them beside lines.
class CPoint2D : public CColourList2D {
public:
    explicit CPoint2D(CBaseMgr* manager);

    // False at the first point that does not fit (the earlier ones stay): a list made for n
    // vertices holds n - 1 points. Points outside the scissor rectangle are dropped uncounted.
    // Null points with a count above 0 are refused.
    bool Push(const Vertex2D* points, uint32_t count) override;
    void Render() override;

    virtual void TransformVertex(Vertex2D* out, const Vertex2D* in);
    virtual bool Create(uint32_t maxVertices);

protected:
    ~CPoint2D() override;
};

class CPoint2DMgr : public CPrimitive2DBaseMgr {
public:
    using CPrimitive2DBaseMgr::CPrimitive2DBaseMgr;
    virtual CPoint2D* Create(uint32_t maxVertices);

protected:
    ~CPoint2DMgr() override = default;
};

// The manager the module holds (null before Point2DInitialize). No API function creates a point
// list: engine code reaches the manager here.
CPoint2DMgr* Point2DGetManager();

// The module.
bool Point2DInitialize();
void Point2DFinalize();
void Point2DOnLostDevice();
void Point2DOnResetDevice();
void Point2DSetScaling(bool enable, float centerX, float centerY, float factor);
void Point2DSetPerspective(bool enable, float centerX, float centerY, float factor);
