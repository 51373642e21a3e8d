#pragma once
#include "engine/render2d/primitive2d_base.h"

#include <cstdint>

// The shared half of the untextured list primitives (points and lines): 20-byte vertices
// (position, rhw and colour) kept in push order and copied whole into the vertex buffer. The
// subclasses decide what a push transforms, clips or drops, and which list they draw.
class CColourList2D : public CPrimitive2DBase {
public:
    static constexpr uint32_t kStride = 20;

    explicit CColourList2D(CBaseMgr* manager);

    // requestedCount keeps counting across frames.
    void Clear() override;
    void Flush() override;

protected:
    ~CColourList2D() override = default;

    // Makes the vertex buffer and the CPU store for maxVertices vertices; logName heads the log.
    bool CreateList(const char* logName, uint32_t maxVertices);
    // Appends one vertex to the CPU store; the caller has checked the capacity.
    void AppendVertex(const Vertex2D& v);
};
