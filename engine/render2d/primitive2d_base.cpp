/*
 * Shared machinery of the 2D drawables: the vertex layout of each type, vertex interpolation for
 * the clippers, the per-vertex screen transform, the per-object settings and the streaming vertex
 * buffer. The setters only store values that TransformVertex reads during later pushes, and
 * DrawList draws whatever Flush last wrote to the buffer. A device loss drops only the buffer.
 * OnResetDevice then makes it again and calls the derived Flush to refill it from store_, so the
 * store must stay intact across the loss.
 */
#include "engine/render2d/primitive2d_base.h"

#include "engine/core/frame_link.h"
#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/resources.h"

#include <cmath>
#include <new>

namespace gfx = plat::gfx;

namespace {
// Dynamic and write-only: refilled every frame with a discarding lock.
constexpr uint32_t kVertexBufferUsage = gfx::usage_write_only | gfx::usage_dynamic;
// Maps depth 0..65535 onto 0..1: 65535 gives 1.0 and 32767 gives just under 0.5.
constexpr float kDepthScale = 1.0f / 65535.0f;

// Interpolates in float and truncates through int32_t. For a and b in 0..255 and t in 0..1 the
// result stays a byte; for example, 0 to 200 at t 0.5 gives 100.
uint8_t LerpByte(uint32_t a, uint32_t b, float t)
{
    const float value = (static_cast<float>(b) - static_cast<float>(a)) * t + static_cast<float>(a);
    return static_cast<uint8_t>(static_cast<int32_t>(value));
}
} // namespace

// Type 0 is 20 bytes and each texture set adds 8, so type 1 is 28 and type 2 is 36.
uint32_t Vertex2DStride(uint32_t vertexType) { return vertexType < kVertex2DTypeCount ? 20 + 8 * vertexType : 0; }

uint32_t Vertex2DFvf(uint32_t vertexType)
{
    return vertexType < kVertex2DTypeCount ? kVertex2DFvfXyzRhwDiffuse + 0x100 * vertexType : 0;
}

void LerpVertex2D(const Vertex2D* a, const Vertex2D* b, Vertex2D* out, float t)
{
    // Built in a local and copied at the end, so out may be the same object as a or b.
    Vertex2D v;
    v.x = a->x + (b->x - a->x) * t;
    v.y = a->y + (b->y - a->y) * t;
    v.z = a->z + (b->z - a->z) * t;
    v.rhw = a->rhw + (b->rhw - a->rhw) * t;
    // Every texture set is interpolated whatever the vertex type; sets beyond the type's stride
    // just carry their values along.
    for (size_t i = 0; i < v.tex.size(); ++i) {
        v.tex[i].u = a->tex[i].u + (b->tex[i].u - a->tex[i].u) * t;
        v.tex[i].v = a->tex[i].v + (b->tex[i].v - a->tex[i].v) * t;
    }
    uint32_t colour = 0;
    // Each of the four colour bytes is interpolated on its own, so a channel never carries into
    // its neighbour.
    for (uint32_t shift = 0; shift < 32; shift += 8)
        colour |= static_cast<uint32_t>(LerpByte((a->colour >> shift) & 0xFF, (b->colour >> shift) & 0xFF, t)) << shift;
    v.colour = colour;
    *out = v;
}

CPrimitive2DBase::CPrimitive2DBase(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CPrimitive2DBase::~CPrimitive2DBase() { ReleaseVertexBuffer(); }

void CPrimitive2DBase::OnLostDevice() { ReleaseVertexBuffer(); }

void CPrimitive2DBase::DrawList(gfx::PrimitiveType type, uint32_t verticesEach)
{
    ZoroDevice* device = GetDevicePointer();
    // There is no buffer after a loss without a reset, after a failed create, or after a Resize to
    // no capacity.
    if (vertexCount_ == 0 || !vertexBuffer_ || !device)
        return;
    Zoro3D_SetVertexProcessing(0, 0);
    device->set_fvf(fvf_);
    device->set_stream_source(0, vertexBuffer_, 0, stride_);
    // The primitive count is the vertex count divided by verticesEach; for example, 15
    // triangle-list vertices give 5.
    device->draw_primitive(type, 0, vertexCount_ / verticesEach);
    AppAddPolygonCount(vertexCount_ / verticesEach);
}

void CPrimitive2DBase::OnResetDevice()
{
    // An empty store means no capacity, so there is nothing to rebuild and vertexBuffer_ stays
    // null.
    if (store_.empty())
        return;
    // Releases any buffer still held before CreateVertexBuffer writes a new pointer into
    // vertexBuffer_.
    ReleaseVertexBuffer();
    const uint32_t result = CreateVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファのリストアに失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
    }
    // Runs even after a failed create. It refills the new buffer from store_, so the frame pushed
    // before the loss draws without new pushes.
    Flush();
}

// Returns requestedCount_, not vertexCount_, so refused vertices are counted too.
uint32_t CPrimitive2DBase::GetCount() { return requestedCount_; }

void CPrimitive2DBase::SetScissoring(const gfx::Rect* clip)
{
    if (!clip) {
        scissorOn_ = false;
        return;
    }
    scissorOn_ = true;
    // Stored as floats for the clippers' comparisons. While clipping is off, the old rectangle
    // stays but is unused.
    scissorLeft_ = static_cast<float>(clip->left);
    scissorTop_ = static_cast<float>(clip->top);
    scissorRight_ = static_cast<float>(clip->right);
    scissorBottom_ = static_cast<float>(clip->bottom);
}

void CPrimitive2DBase::SetPerspective(bool enable, float centerX, float centerY, float factor)
{
    // The values are only stored. The next TransformVertex uses them, and vertices already stored
    // keep the transform they had.
    perspectiveOn_ = enable;
    perspectiveCentreX_ = centerX;
    perspectiveCentreY_ = centerY;
    perspectiveFactor_ = factor;
}

void CPrimitive2DBase::SetScaling(bool enable, float centerX, float centerY, float factor)
{
    scalingOn_ = enable;
    scalingCentreX_ = centerX;
    scalingCentreY_ = centerY;
    scalingFactor_ = factor;
}

void CPrimitive2DBase::TransformVertex(Vertex2D& v) const
{
    // Whole pixels, rounding halves up (and truncating toward zero after the shift).
    v.x = std::trunc(v.x + 0.5f);
    // Examples: 10.4 becomes 10, 10.5 becomes 11, and -0.7 becomes 0 (trunc of -0.2).
    v.y = std::trunc(v.y + 0.5f);
    const float depth = v.z;
    if (!perspectiveOn_) {
        // Without perspective, rhw stays as pushed.
        v.z = depth * kDepthScale;
    } else {
        // Depth 32767 keeps its size; deeper vertices shrink toward the centre for a positive
        // factor. Each product is rounded to float, as the device's vertices are.
        const float d = (depth - 32767.0f) * perspectiveFactor_;
        const float s = 1.0f / ((d + 65535.0f) * kDepthScale);
        v.x = (v.x - perspectiveCentreX_) * s + perspectiveCentreX_;
        v.y = (v.y - perspectiveCentreY_) * s + perspectiveCentreY_;
        // z is divided by s, so with factor 0 it equals depth / 65535 and rhw is its inverse.
        v.z = (depth * kDepthScale) / s;
        v.rhw = 1.0f / v.z;
    }
    // Zoom comes after perspective: x 200 about centre 100 with factor 2 becomes 300.
    if (scalingOn_) {
        v.x = (v.x - scalingCentreX_) * scalingFactor_ + scalingCentreX_;
        v.y = (v.y - scalingCentreY_) * scalingFactor_ + scalingCentreY_;
    }
    // Texel centres on pixel centres.
    v.x = AppScaleX(v.x) - 0.5f;
    v.y = AppScaleY(v.y) - 0.5f;
}

uint32_t CreateStreamingVertexBuffer(ZoroDevice* device, uint32_t bytes, uint32_t fvf, gfx::VertexBuffer** buffer)
{
    if (!device)
        return gfx::res::invalid_call;
    // The buffer lives in the default pool, so every such buffer has to be released on device loss
    // before the device can reset.
    return device->create_vertex_buffer(bytes, kVertexBufferUsage, fvf, gfx::Pool::Default, buffer);
}

void ReleaseStreamingVertexBuffer(gfx::VertexBuffer*& buffer)
{
    // Setting the pointer to null makes a second call, such as the destructor after OnLostDevice,
    // do nothing.
    if (buffer) {
        buffer->release();
        buffer = nullptr;
    }
}

uint32_t CPrimitive2DBase::CreateVertexBuffer()
{
    // bufferLength_ and fvf_ must already be set by the derived class.
    return CreateStreamingVertexBuffer(GetDevicePointer(), bufferLength_, fvf_, &vertexBuffer_);
}

void CPrimitive2DBase::ReleaseVertexBuffer() { ReleaseStreamingVertexBuffer(vertexBuffer_); }

bool CPrimitive2DBase::Allocate(plat::gfx::UntouchedBytes& block, size_t bytes)
{
    try {
        // Fresh zero pages: a frame writes only the vertices it draws, and only those pages
        // ever cost memory or a fault.
        block = plat::gfx::UntouchedBytes(bytes);
    } catch (const std::bad_alloc&) {
        // A failed assignment leaves the old contents in block. Clearing and shrinking drops them,
        // so the block reads empty.
        block.clear();
        block.shrink_to_fit();
        return false;
    }
    return true;
}
