#pragma once
#include "engine/model3d/style.h"
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/device_object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::gfx {
class VertexBuffer;
enum class PrimitiveType : uint32_t;
}

// The record every 3D push takes: a world-space position (before the object's own world
// matrix), an ARGB colour and four texture-coordinate pairs. The device buffer keeps only the
// prefix its vertex type declares.
struct Vertex3D {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t colour = 0xFFFFFFFF;
    struct {
        float u = 0.0f, v = 0.0f;
    } tex[4];
};
static_assert(sizeof(Vertex3D) == 48, "pushes step 48 bytes per vertex");

// Vertex type n (0-4) keeps position, colour and n texture sets: 16 + 8n bytes, flexible vertex
// format 0x42 + 0x100 n. 0 for a type outside 0-4.
inline constexpr uint32_t kVertex3DTypeCount = 5;
uint32_t Vertex3DStride(uint32_t vertexType);
uint32_t Vertex3DFvf(uint32_t vertexType);

// Base of the batched world-space drawables: a CPU store of packed vertices and a dynamic vertex
// buffer it is flushed into once a frame. A device loss drops only the buffer; a reset makes it
// again and refills it from the store, so the last frame's contents draw without a new push.
class CPrimitive3DBase : public CDeviceObject {
public:
    explicit CPrimitive3DBase(CBaseMgr* manager);

    void OnLostDevice() override;
    void OnResetDevice() override;

    virtual bool Push(const Vertex3D* vertices, uint32_t count) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Render() = 0;
    // Vertices asked for by pushes, refused ones included.
    virtual uint32_t GetCount();

    uint32_t GetVertexType() const { return vertexType_; }
    uint32_t GetFvf() const { return fvf_; }
    uint32_t GetStride() const { return stride_; }
    uint32_t GetMaxVertices() const { return maxVertices_; }
    uint32_t GetVertexCount() const { return vertexCount_; }
    uint32_t GetUsedBytes() const { return usedBytes_; }
    const std::byte* GetStore() const { return store_.data(); }
    // The device buffer, no reference added (null while the device is lost or after a failure).
    plat::gfx::VertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }

protected:
    ~CPrimitive3DBase() override;

    // The shared create: buffer of stride x maximum bytes, then the zeroed store, with the log
    // lines under the given title. On failure the object is left empty (maximum 0, no store, no
    // buffer), so later pushes refuse instead of writing anywhere.
    bool CreateStorage(const char* title, uint32_t maximum, uint32_t vertexType);
    // Appends elementCount elements of verticesEach vertices, each narrowed to the stride. An
    // element is refused when the count after it would pass the maximum, or, without mayFill,
    // reach it.
    bool AppendElements(const Vertex3D* vertices, uint32_t elementCount, uint32_t verticesEach, bool mayFill);
    // Copies `bytes` bytes of the store into the buffer with a discarding lock (0: whole buffer).
    void Upload(uint32_t lockBytes);
    // Sets the world matrix and draws the stored vertices as a list of `type`.
    void DrawList(const CStyle& style, plat::gfx::PrimitiveType type, uint32_t verticesEach);
    uint32_t CreateVertexBuffer();
    void ReleaseVertexBuffer();
    void MakeEmpty();

    plat::gfx::VertexBuffer* vertexBuffer_ = nullptr;
    std::vector<std::byte> store_;
    uint32_t vertexType_ = 0;
    uint32_t fvf_ = 0;
    uint32_t bufferBytes_ = 0;
    uint32_t stride_ = 0;
    uint32_t maxVertices_ = 0;
    uint32_t vertexCount_ = 0;
    uint32_t usedBytes_ = 0;
    uint32_t requestedCount_ = 0;
};

// Triangle lists with 0 to 4 texture sets; the base of the 3D sprites.
class CPrimitive3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CPrimitive3D(CBaseMgr* manager);

    // vertices holds 3 per triangle. A triangle that would pass the maximum ends the push with
    // false; the ones before it stay.
    bool Push(const Vertex3D* vertices, uint32_t triangles) override;
    // Empties the store and zeroes the requested count.
    void Clear() override;
    // Uploads the used bytes.
    void Flush() override;
    void Render() override;
    virtual bool Create(uint32_t maximum, uint32_t vertexType);
    // New capacity, same vertex type; the pushed contents are lost.
    virtual bool Resize(uint32_t maximum);

protected:
    ~CPrimitive3D() override;
};

// Untextured world-space line lists. A list made for N vertices holds N - 1 vertices at most
// (N - 2 when N is even): a line must leave the count below the maximum.
class CLine3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CLine3D(CBaseMgr* manager);

    bool Push(const Vertex3D* vertices, uint32_t lines) override;
    // Empties the store; the requested count keeps counting.
    void Clear() override;
    // Uploads through a lock of the whole buffer.
    void Flush() override;
    void Render() override;
    virtual bool Create(uint32_t maximum);

protected:
    ~CLine3D() override;
};

// Untextured world-space point lists; N - 1 points for a list made for N.
class CPoint3D : public CPrimitive3DBase, public CStyle {
public:
    explicit CPoint3D(CBaseMgr* manager);

    bool Push(const Vertex3D* vertices, uint32_t points) override;
    void Clear() override;
    void Flush() override;
    void Render() override;
    virtual bool Create(uint32_t maximum);

protected:
    ~CPoint3D() override;
};

class CPrimitive3DBaseMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

protected:
    ~CPrimitive3DBaseMgr() override = default;
};

class CPrimitive3DMgr : public CPrimitive3DBaseMgr {
public:
    using CPrimitive3DBaseMgr::CPrimitive3DBaseMgr;
    virtual CPrimitive3D* Create(uint32_t maximum, uint32_t vertexType);

protected:
    ~CPrimitive3DMgr() override = default;
};

class CLine3DMgr : public CPrimitive3DBaseMgr {
public:
    using CPrimitive3DBaseMgr::CPrimitive3DBaseMgr;
    virtual CLine3D* Create(uint32_t maximum);

protected:
    ~CLine3DMgr() override = default;
};

class CPoint3DMgr : public CPrimitive3DBaseMgr {
public:
    using CPrimitive3DBaseMgr::CPrimitive3DBaseMgr;
    virtual CPoint3D* Create(uint32_t maximum);

protected:
    ~CPoint3DMgr() override = default;
};

// The public API; each function ignores a null object and a missing manager.
CPrimitive3D* Primitive3DCreate(uint32_t maximum, uint32_t vertexType);
CLine3D* Line3DCreate(uint32_t maximum);
CPoint3D* Point3DCreate(uint32_t maximum);

// The modules: made at engine start, destroyed at engine exit, told of device loss and reset.
bool Primitive3DInitialize();
void Primitive3DFinalize();
void Primitive3DOnLostDevice();
void Primitive3DOnResetDevice();
bool Line3DInitialize();
void Line3DFinalize();
void Line3DOnLostDevice();
void Line3DOnResetDevice();
bool Point3DInitialize();
void Point3DFinalize();
void Point3DOnLostDevice();
void Point3DOnResetDevice();
