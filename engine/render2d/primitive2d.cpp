/*
 * Triangle lists for 2D drawing. Each pushed triangle is transformed, clipped to the scissor
 * rectangle and fanned back into triangles. It is then either appended to a flat CPU copy or, when
 * the list sorts, linked into a depth bucket. Flush copies the flat store to the vertex buffer as
 * it is, or walks the buckets from the highest key down; Render draws whatever the last Flush
 * uploaded. Create or Resize sizes the store and the buffer, and any failure there leaves the list
 * empty with capacity 0.
 */
#include "engine/render2d/primitive2d.h"

#include "engine/core/frame_link.h"
#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace gfx = plat::gfx;

namespace {

// Marks an empty bucket and the end of a bucket's chain.
constexpr uint32_t kNoNode = 0xFFFFFFFF;
// A sorted node holds three stride_-sized vertices followed by a 32-bit link to the next node in
// its bucket. The link sits after room for three whole Vertex2D, whatever the stride.
constexpr uint32_t kNodeVertexBytes = 3 * sizeof(Vertex2D); // the link follows the vertices
// Each clip stage adds at most one point to a convex polygon, so after four stages a triangle has
// at most 7 points, well within 16.
constexpr uint32_t kClipStageSize = 16;

CPrimitive2DBaseMgr* g_manager = nullptr;

// One Sutherland-Hodgman stage against one edge of the scissor rectangle. A vertex exactly on
// the edge is inside and stays where it is.
enum class Edge { Left, Right, Top, Bottom };

float Coordinate(const Vertex2D& v, Edge edge) { return (edge == Edge::Left || edge == Edge::Right) ? v.x : v.y; }

bool Outside(const Vertex2D& v, Edge edge, float limit)
{
    const float c = Coordinate(v, edge);
    return (edge == Edge::Left || edge == Edge::Top) ? c < limit : c > limit;
}

// Walks the polygon's edges from i to j, wrapping from the last point back to the first. An inside
// start point is kept, and an edge that crosses the limit also adds the point where it meets it.
// Outside-to-outside edges add nothing. Returns the new point count.
uint32_t ClipAgainst(const Vertex2D* in, Vertex2D* out, uint32_t count, Edge edge, float limit)
{
    std::array<bool, kClipStageSize> outside {};
    count = std::min<uint32_t>(count, kClipStageSize);
    for (uint32_t i = 0; i < count; ++i)
        outside[i] = Outside(in[i], edge, limit);
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = (i + 1) % count;
        // Only a crossing edge is cut, so its two coordinates differ.
        const auto cut = [&] {
            const float ci = Coordinate(in[i], edge);
            // The fraction along i to j where the coordinate reaches the limit: from x -50.5 to
            // 49.5 against limit 0 it is 50.5 / 100 = 0.505.
            return (limit - ci) / (Coordinate(in[j], edge) - ci);
        };
        if (!outside[i]) {
            out[written++] = in[i];
            if (outside[j])
                LerpVertex2D(&in[i], &in[j], &out[written++], cut());
        } else if (!outside[j]) {
            LerpVertex2D(&in[i], &in[j], &out[written++], cut());
        }
    }
    return written;
}

} // namespace

CPrimitive2D::CPrimitive2D(CBaseMgr* manager)
    : CPrimitive2DBase(manager)
{
}

CPrimitive2D::~CPrimitive2D()
{
    LogPrintRed("CPrimitive2D Destruct");
    LogNewLine();
}

// Turns the mean depth into a bucket index. With z 0.5 on all three, 1.5 times about a third gives
// 0.5, and times 8191 gives about 4095.5, which truncates to 4095. NaN and out-of-range sums fail
// the range test and return kBucketCount, which StoreSorted drops.
uint32_t CPrimitive2D::BucketKey(float z0, float z1, float z2)
{
    // Extended precision, as the mean depth was always taken: a float or double product puts
    // some triangles into the neighbouring bucket and changes the drawing order.
    const long double key = (static_cast<long double>(z0) + z1 + z2) * 0.3333333432674408L * 8191.0L;
    if (!(key > -9.0e18L && key < 9.0e18L))
        return kBucketCount;
    // The low 32 bits compared unsigned: negative keys come out huge and are dropped.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(key)));
}

void CPrimitive2D::TransformTriangle(Vertex2D out[3], const Vertex2D in[3])
{
    for (int i = 0; i < 3; ++i) {
        out[i] = in[i];
        TransformVertex(out[i]);
    }
}

uint32_t CPrimitive2D::ClipLeft(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipAgainst(in, out, count, Edge::Left, scissorLeft_);
}

uint32_t CPrimitive2D::ClipRight(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipAgainst(in, out, count, Edge::Right, scissorRight_);
}

uint32_t CPrimitive2D::ClipTop(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipAgainst(in, out, count, Edge::Top, scissorTop_);
}

uint32_t CPrimitive2D::ClipBottom(const Vertex2D* in, Vertex2D* out, uint32_t count)
{
    return ClipAgainst(in, out, count, Edge::Bottom, scissorBottom_);
}

uint32_t CPrimitive2D::ClipPolygon(Vertex2D* out, const Vertex2D in[3])
{
    if (!scissorOn_) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return 3;
    }
    // A triangle wholly beyond one edge is rejected before the stages. One that passes outside a
    // corner goes through the stages and comes out with no points.
    const auto all = [&](auto test) { return test(in[0]) && test(in[1]) && test(in[2]); };
    if (all([&](const Vertex2D& v) { return v.x < scissorLeft_; })
        || all([&](const Vertex2D& v) { return v.x > scissorRight_; })
        || all([&](const Vertex2D& v) { return v.y < scissorTop_; })
        || all([&](const Vertex2D& v) { return v.y > scissorBottom_; }))
        return 0;

    std::array<Vertex2D, kClipStageSize> left, right, top, bottom;
    uint32_t m = ClipLeft(in, left.data(), 3);
    m = ClipRight(left.data(), right.data(), m);
    m = ClipTop(right.data(), top.data(), m);
    m = ClipBottom(top.data(), bottom.data(), m);
    // Fewer than three points cover no area (a triangle touching the rectangle at a point).
    if (m < 3)
        return 0;
    uint32_t written = 0;
    // Fans from the first point: a 5-point polygon gives (0,1,2), (0,2,3) and (0,3,4), 9 vertices.
    // Output stops before it would pass kMaxClipVertices.
    for (uint32_t i = 0; i + 2 < m && written + 3 <= kMaxClipVertices; ++i) {
        out[written++] = bottom[0];
        out[written++] = bottom[i + 1];
        out[written++] = bottom[i + 2];
    }
    return written;
}

void CPrimitive2D::StoreSorted(const Vertex2D* triangle)
{
    // Keys of kBucketCount or more, including those from negative depths, drop the triangle
    // without storing or counting it.
    const uint32_t key = BucketKey(triangle[0].z, triangle[1].z, triangle[2].z);
    if (key >= kBucketCount)
        return;
    // The sorted store holds only whole triangles, so vertexCount_ / 3 is the next free node.
    const uint32_t node = vertexCount_ / 3;
    std::byte* at = store_.data() + static_cast<size_t>(node) * kNodeBytes;
    for (int i = 0; i < 3; ++i)
        std::memcpy(at + static_cast<size_t>(i) * stride_, &triangle[i], stride_);
    // Prepends the node: its link takes the bucket's old head, and the bucket then points at the
    // new node. Within one bucket, the latest triangle is therefore written first.
    std::memcpy(at + kNodeVertexBytes, &bucketHeads_[key], sizeof(uint32_t));
    bucketHeads_[key] = node;
    storeBytes_ += kNodeBytes;
    vertexCount_ += 3;
}

bool CPrimitive2D::Push(const Vertex2D* triangles, uint32_t triangleCount)
{
    for (uint32_t t = 0; t < triangleCount; ++t) {
        std::array<Vertex2D, 3> transformed;
        TransformTriangle(transformed.data(), triangles + static_cast<size_t>(t) * 3);
        std::array<Vertex2D, kMaxClipVertices> clipped;
        const uint32_t n = ClipPolygon(clipped.data(), transformed.data());
        // The clipped vertices are counted before the capacity check, so a refused triangle is
        // still included, while a triangle clipped away adds 0.
        requestedCount_ += n;
        // Unlike point lists, the store may fill exactly: with maxVertices_ 6, two unclipped
        // triangles fit. When a later triangle is refused, the earlier triangles of the same call
        // stay.
        if (static_cast<uint64_t>(vertexCount_) + n > maxVertices_)
            return false;
        if (!sort_) {
            for (uint32_t i = 0; i < n; ++i) {
                // Only stride_ bytes of each vertex are stored, so fields beyond the vertex type's
                // size never reach the buffer.
                std::memcpy(store_.data() + storeBytes_, &clipped[i], stride_);
                storeBytes_ += stride_;
            }
            vertexCount_ += n;
        } else {
            for (uint32_t i = 0; i + 3 <= n; i += 3)
                StoreSorted(&clipped[i]);
        }
    }
    return true;
}

void CPrimitive2D::Clear()
{
    vertexCount_ = 0;
    storeBytes_ = 0;
    requestedCount_ = 0;
    // The bucket heads must be emptied, or the next Flush would follow chains into nodes of
    // cleared triangles.
    if (sort_)
        std::fill(bucketHeads_.begin(), bucketHeads_.end(), kNoNode);
}

void CPrimitive2D::Flush()
{
    if (vertexCount_ == 0 || !vertexBuffer_)
        return;
    void* locked = nullptr;
    if (!sort_) {
        // Discard-locks only the stored bytes; if the lock fails, the buffer keeps whatever the
        // previous Flush wrote.
        if (gfx::failed(vertexBuffer_->lock(0, storeBytes_, &locked, gfx::lock_discard)) || !locked)
            return;
        std::memcpy(locked, store_.data(), storeBytes_);
        vertexBuffer_->unlock();
        return;
    }
    if (gfx::failed(vertexBuffer_->lock(0, 0, &locked, gfx::lock_discard)) || !locked)
        return;
    auto* out = static_cast<std::byte*>(locked);
    const uint32_t triangleBytes = 3 * stride_;
    // Counts down from the top bucket, so triangles with higher keys, meaning larger mean depths,
    // are written and drawn first.
    for (uint32_t bucket = kBucketCount; bucket-- > 0;) {
        for (uint32_t node = bucketHeads_[bucket]; node != kNoNode;) {
            const std::byte* at = store_.data() + static_cast<size_t>(node) * kNodeBytes;
            std::memcpy(out, at, triangleBytes);
            out += triangleBytes;
            // The node's link gives the next, older triangle in the same bucket.
            std::memcpy(&node, at + kNodeVertexBytes, sizeof(uint32_t));
        }
    }
    vertexBuffer_->unlock();
}

void CPrimitive2D::Render() { DrawList(gfx::PrimitiveType::TriangleList, 3); }

uint32_t CPrimitive2D::MakeVertexBuffer()
{
    // The length is worked out in 64 bits. Stride 20 with 300,000,000 vertices is 6,000,000,000
    // bytes, which is past the 32-bit limit, so it is refused as an invalid call before anything
    // is allocated.
    const uint64_t length = static_cast<uint64_t>(stride_) * maxVertices_;
    if (length > std::numeric_limits<uint32_t>::max())
        return gfx::res::invalid_call;
    bufferLength_ = static_cast<uint32_t>(length);
    return CreateVertexBuffer();
}

bool CPrimitive2D::MakeStore()
{
    if (sort_) {
        LogPrint("頂点ソート用バッファ生成 : ");
        // One node per triangle: maxVertices_ / 3 nodes of kNodeBytes each.
        if (!Allocate(store_, static_cast<size_t>(maxVertices_) * kNodeBytes / 3)) {
            LogPrintRed("頂点ソート用メモリの確保に失敗");
            LogNewLine();
            return false;
        }
        LogPrint("頂点ソート用リストバッファ生成 : ");
        try {
            bucketHeads_.assign(kBucketCount, kNoNode);
        } catch (const std::bad_alloc&) {
            LogPrintRed("頂点ソート用リストメモリの確保に失敗");
            LogNewLine();
            return false;
        }
        return true;
    }
    LogPrint("頂点保存用バッファ生成 : ");
    // The flat store mirrors the vertex buffer byte for byte, so it takes the same bufferLength_.
    if (!Allocate(store_, bufferLength_)) {
        LogPrintRed("頂点用メモリの確保に失敗");
        LogNewLine();
        return false;
    }
    return true;
}

// Frees the buffer, the store and the bucket heads, and zeroes the capacity and counts. A failed
// Create or Resize therefore leaves a list that refuses any push adding vertices.
void CPrimitive2D::MakeEmpty()
{
    ReleaseVertexBuffer();
    store_.clear();
    store_.shrink_to_fit();
    bucketHeads_.clear();
    bucketHeads_.shrink_to_fit();
    maxVertices_ = 0;
    bufferLength_ = 0;
    vertexCount_ = 0;
    storeBytes_ = 0;
}

bool CPrimitive2D::Create(uint32_t maxVertices, uint32_t vertexType, bool sort)
{
    // Emptying first frees whatever an earlier Create made. The format fields are set before
    // MakeVertexBuffer because the buffer length depends on stride_.
    MakeEmpty();
    vertexType_ = vertexType;
    stride_ = Vertex2DStride(vertexType);
    fvf_ = Vertex2DFvf(vertexType);
    sort_ = sort;
    maxVertices_ = maxVertices;
    LogPrint(" : 描画用頂点バッファ生成 : ");
    const uint32_t result = MakeVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        MakeEmpty();
        return false;
    }
    if (!MakeStore()) {
        MakeEmpty();
        return false;
    }
    vertexCount_ = 0;
    storeBytes_ = 0;
    // The line is left without a newline. With 4 vertices and stride 20 it reads "VERTEX COUNT [
    // 4 ] : VERTEX SIZE [  20BYTE ] : ".
    LogPrint(
        "VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(maxVertices_), static_cast<int>(stride_));
    return true;
}

// Keeps the vertex type, stride and sort mode, but drops every stored triangle.
bool CPrimitive2D::Resize(uint32_t maxVertices)
{
    // The stride is kept from Create rather than worked back from the old capacity, which may
    // be 0 after a failed resize.
    MakeEmpty();
    maxVertices_ = maxVertices;
    const uint32_t result = MakeVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintBlue("CPrimitive2D::Resize");
        LogPrint(" : ");
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        MakeEmpty();
        return false;
    }
    if (!MakeStore()) {
        MakeEmpty();
        return false;
    }
    Clear();
    Flush();
    return true;
}

// Creation and its log lines go through CreateLogged under the "CPrimitive2D::Create" label.
CPrimitive2D* CPrimitive2DMgr::Create(uint32_t maxVertices, uint32_t vertexType, bool sort)
{
    return CreateLogged<CPrimitive2D>(this, "CPrimitive2D::Create",
        [&](CPrimitive2D& object) { return object.Create(maxVertices, vertexType, sort); });
}

// ---- Module ---------------------------------------------------------------------------------

bool Primitive2DInitialize()
{
    // Registers the module's manager together with its loss and reset callbacks.
    return Primitive2DModuleInitialize<CPrimitive2DMgr>(
        g_manager, Zoro3DModule::Primitive2D, Primitive2DOnLostDevice, Primitive2DOnResetDevice);
}

void Primitive2DFinalize() { ManagerFinalize(g_manager); }

// This and the forwarding functions below do nothing before Primitive2DInitialize or after
// Primitive2DFinalize.
void Primitive2DOnLostDevice()
{
    if (g_manager)
        g_manager->OnLostDevice();
}

void Primitive2DOnResetDevice()
{
    if (g_manager)
        g_manager->OnResetDevice();
}

void Primitive2DSetScaling(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetScaling(enable, centerX, centerY, factor);
}

void Primitive2DSetPerspective(bool enable, float centerX, float centerY, float factor)
{
    if (g_manager)
        g_manager->SetPerspective(enable, centerX, centerY, factor);
}

CPrimitive2DMgr* Primitive2DGetManager() { return static_cast<CPrimitive2DMgr*>(g_manager); }
