#pragma once
#include "engine/render2d/primitive2d_base.h"
#include "engine/render2d/primitive2d_base_mgr.h"

#include <cstdint>
#include <vector>

// A screen-space triangle list. Each pushed triangle is transformed (snap, depth, perspective,
// zoom, screen scale), clipped to the scissor rectangle when one is set, and either appended in
// push order or, in sort mode, filed into one of 8191 depth buckets that Flush emits from the far
// end, newest first within a bucket, so that translucent triangles blend back to front.
class CPrimitive2D : public CPrimitive2DBase {
public:
    static constexpr uint32_t kBucketCount = 8191;
    // A sort node: room for three full vertices and the link to the next node of its bucket.
    static constexpr uint32_t kNodeBytes = 160;
    static constexpr uint32_t kMaxClipVertices = 15; // a triangle clipped to a rectangle: a 7-gon

    explicit CPrimitive2D(CBaseMgr* manager);

    // triangles holds triangleCount x 3 vertices. False as soon as one triangle does not fit; the
    // triangles before it stay stored. True for a count of 0.
    bool Push(const Vertex2D* triangles, uint32_t triangleCount) override;
    void Clear() override;
    void Flush() override;
    void Render() override;

    // Vertices written to out (a triangle list, at most kMaxClipVertices).
    virtual uint32_t ClipPolygon(Vertex2D* out, const Vertex2D in[3]);
    virtual uint32_t ClipLeft(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipTop(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipRight(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual uint32_t ClipBottom(const Vertex2D* in, Vertex2D* out, uint32_t count);
    virtual void TransformTriangle(Vertex2D out[3], const Vertex2D in[3]);
    virtual bool Create(uint32_t maxVertices, uint32_t vertexType, bool sort);
    // New capacity, same vertex type and sort mode; the content is lost. A failure leaves the
    // object empty (no capacity) but safe to use.
    virtual bool Resize(uint32_t maxVertices);

    // The depth bucket of a triangle whose vertices are already mapped to 0..1, or kBucketCount
    // and above for one outside the sort range.
    static uint32_t BucketKey(float z0, float z1, float z2);

protected:
    ~CPrimitive2D() override;

private:
    // Vertex buffer, store and buckets for maxVertices_; logs what fails.
    uint32_t MakeVertexBuffer();
    bool MakeStore();
    void MakeEmpty();
    void StoreSorted(const Vertex2D* triangle);

    std::vector<uint32_t> bucketHeads_; // node numbers, kNoNode for an empty bucket
};

// Manager of the bare 2D primitives.
class CPrimitive2DMgr : public CPrimitive2DBaseMgr {
public:
    using CPrimitive2DBaseMgr::CPrimitive2DBaseMgr;
    virtual CPrimitive2D* Create(uint32_t maxVertices, uint32_t vertexType, bool sort);

protected:
    ~CPrimitive2DMgr() override = default;
};

// The module (engine start and stop, device loss, the 2D setting broadcasts).
bool Primitive2DInitialize();
void Primitive2DFinalize();
void Primitive2DOnLostDevice();
void Primitive2DOnResetDevice();
void Primitive2DSetScaling(bool enable, float centerX, float centerY, float factor);
void Primitive2DSetPerspective(bool enable, float centerX, float centerY, float factor);
// The manager, null outside Initialize/Finalize.
CPrimitive2DMgr* Primitive2DGetManager();
