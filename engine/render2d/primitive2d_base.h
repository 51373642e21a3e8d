#pragma once
#include "engine/render2d/device_object.h"
#include "engine/render2d/vertex2d.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::gfx {
class VertexBuffer;
}

// Vertex types of the 2D primitives: type n (0-4) carries n texture sets, so it is the first
// 20 + 8n bytes of a Vertex2D with the flexible vertex format 0x44 + 0x100 n.
inline constexpr uint32_t kVertex2DTypeCount = 5;
// Stride and format of a vertex type; 0 for a type outside 0-4.
uint32_t Vertex2DStride(uint32_t vertexType);
uint32_t Vertex2DFvf(uint32_t vertexType);

// out = a + (b - a) t for position, rhw and the eight texture coordinates; each colour byte is
// interpolated on its own and truncated.
void LerpVertex2D(const Vertex2D* a, const Vertex2D* b, Vertex2D* out, float t);

// The write-only dynamic vertex buffer in the default pool that the 2D and 3D primitives stream
// their vertices through; invalid_call without a device.
uint32_t CreateStreamingVertexBuffer(
    ZoroDevice* device, uint32_t bytes, uint32_t fvf, plat::gfx::VertexBuffer** buffer);
// Gives the buffer back and forgets it; nothing for null.
void ReleaseStreamingVertexBuffer(plat::gfx::VertexBuffer*& buffer);

// Base of every 2D drawable that keeps its own vertex buffer. Each frame: Clear, any number of
// pushes, Flush (the CPU store into the dynamic vertex buffer), Render.
//
// The CPU store outlives the vertex buffer: a device loss drops only the buffer, and a reset
// makes it again and refills it from the store, so the current frame stays drawable.
class CPrimitive2DBase : public CDeviceObject {
public:
    explicit CPrimitive2DBase(CBaseMgr* manager);

    void OnLostDevice() override;
    void OnResetDevice() override;

    virtual bool Push(const Vertex2D* vertices, uint32_t count) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Render() = 0;

    // Vertices the clipper produced since the last Clear, refused ones included.
    virtual uint32_t GetCount();
    // null turns clipping off; otherwise clipping to the rectangle (virtual-screen pixels).
    virtual void SetScissoring(const plat::gfx::Rect* clip);
    // Both act from the next push on.
    virtual void SetPerspective(bool enable, float centerX, float centerY, float factor);
    virtual void SetScaling(bool enable, float centerX, float centerY, float factor);

    uint32_t GetVertexType() const { return vertexType_; }
    uint32_t GetStride() const { return stride_; }
    uint32_t GetMaxVertices() const { return maxVertices_; }
    uint32_t GetVertexCount() const { return vertexCount_; }
    bool IsSorted() const { return sort_; }
    // The device buffer, no reference added (null while the device is lost).
    plat::gfx::VertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }

protected:
    ~CPrimitive2DBase() override;

    // The per-vertex screen transform: whole-pixel snap, depth 0..65535 to 0..1 (with the 2D
    // perspective when on), the 2D zoom when on, the screen scale and the half-pixel shift.
    void TransformVertex(Vertex2D& v) const;

    // Draws the vertexCount_ flushed vertices as a list of the given primitive, verticesEach
    // vertices to one, and counts them as polygons; nothing while empty or without a device.
    void DrawList(plat::gfx::PrimitiveType type, uint32_t verticesEach);

    // Makes the dynamic vertex buffer of bufferLength_ bytes; the device result.
    uint32_t CreateVertexBuffer();
    void ReleaseVertexBuffer();
    // Zeroed bytes of CPU memory; false when memory runs out.
    static bool Allocate(plat::gfx::UntouchedBytes& block, size_t bytes);

    plat::gfx::VertexBuffer* vertexBuffer_ = nullptr;
    plat::gfx::UntouchedBytes store_; // packed vertices, or the sort-node pool
    uint32_t vertexType_ = 0;
    uint32_t fvf_ = 0;
    uint32_t bufferLength_ = 0;
    uint32_t stride_ = 0;
    uint32_t maxVertices_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t storeBytes_ = 0;
    uint32_t requestedCount_ = 0;
    bool sort_ = false;
    bool perspectiveOn_ = false;
    bool scalingOn_ = false;
    bool scissorOn_ = false;
    float perspectiveCentreX_ = 0.0f;
    float perspectiveCentreY_ = 0.0f;
    float perspectiveFactor_ = 0.0f;
    float scalingCentreX_ = 0.0f;
    float scalingCentreY_ = 0.0f;
    float scalingFactor_ = 0.0f;
    float scissorLeft_ = 0.0f;
    float scissorTop_ = 0.0f;
    float scissorRight_ = 0.0f;
    float scissorBottom_ = 0.0f;
};
