/*
 * Implements the batched world-space triangle, line and point lists and the three managers that
 * make them. Each object packs pushed Vertex3D records, cut to its vertex type's stride, into a
 * CPU store. Flush copies the store into a dynamic device buffer, and Render draws the list under
 * the object's world matrix. Device loss releases only the buffer; reset rebuilds it and refills
 * it from the store. The public create functions go through one global manager per kind, present
 * only between that module's Initialize and Finalize.
 */
#include "engine/model3d/primitive3d.h"

#include "engine/core/frame_link.h"
#include "engine/core/log.h"
#include "engine/model3d/animation.h"
#include "engine/render2d/primitive2d_base.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/resources.h"

#include <cstring>
#include <limits>
#include <new>

namespace gfx = plat::gfx;

namespace {

// Dynamic and write-only: refilled every frame with a discarding lock.
constexpr uint32_t kFvfXyzDiffuse = 0x42;

// One manager per kind, null until its Initialize; the public create functions return null while
// their manager is null.
CPrimitive3DBaseMgr* g_primitiveManager = nullptr;
CPrimitive3DBaseMgr* g_lineManager = nullptr;
CPrimitive3DBaseMgr* g_pointManager = nullptr;

template <class Mgr>
bool ModuleInitialize(
    CPrimitive3DBaseMgr*& global, Zoro3DModule module, void (*onLostDevice)(), void (*onResetDevice)())
{
    // The manager is made only once, so a repeated Initialize keeps the existing one, but the
    // device hooks are registered on every call; the result says whether a manager exists.
    if (!global)
        global = NewObject<Mgr>(Zoro3D_GetDevice());
    Zoro3D_RegisterDeviceHooks(module, onLostDevice, onResetDevice);
    return global != nullptr;
}

} // namespace

// Each texture set adds two floats: type 0 is 16 bytes (position and colour), type 1 is 24, and
// type 4 is 48, the whole Vertex3D. Type 5 and up give 0, which the creates treat as failure.
uint32_t Vertex3DStride(uint32_t vertexType) { return vertexType < kVertex3DTypeCount ? 16 + 8 * vertexType : 0; }

uint32_t Vertex3DFvf(uint32_t vertexType)
{
    // Steps the same way per texture set: type 1 gives 0x142 and type 4 gives 0x442.
    return vertexType < kVertex3DTypeCount ? kFvfXyzDiffuse + 0x100 * vertexType : 0;
}

// ---- CPrimitive3DBase -----------------------------------------------------------------------

CPrimitive3DBase::CPrimitive3DBase(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CPrimitive3DBase::~CPrimitive3DBase() { ReleaseVertexBuffer(); }

// The store is kept, so OnResetDevice can fill a new buffer without a new push.
void CPrimitive3DBase::OnLostDevice() { ReleaseVertexBuffer(); }

void CPrimitive3DBase::OnResetDevice()
{
    // An object whose create failed has nothing to restore.
    if (store_.empty() || bufferBytes_ == 0)
        return;
    ReleaseVertexBuffer();
    const uint32_t result = CreateVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファのリストアに失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        return;
    }
    // Flush is virtual: triangles upload their used bytes and lines and points lock the whole
    // buffer, but in each case the stored vertices reach the new buffer.
    Flush();
}

// Grows for refused vertices too; only CPrimitive3D::Clear resets it.
uint32_t CPrimitive3DBase::GetCount() { return requestedCount_; }

uint32_t CPrimitive3DBase::CreateVertexBuffer()
{
    return CreateStreamingVertexBuffer(GetDevicePointer(), bufferBytes_, fvf_, &vertexBuffer_);
}

void CPrimitive3DBase::ReleaseVertexBuffer() { ReleaseStreamingVertexBuffer(vertexBuffer_); }

void CPrimitive3DBase::MakeEmpty()
{
    ReleaseVertexBuffer();
    store_.clear();
    // Hands the memory back, and the empty store is what makes OnResetDevice skip this object;
    // stride_, fvf_, vertexType_ and requestedCount_ are left as they were.
    store_.shrink_to_fit();
    maxVertices_ = 0;
    bufferBytes_ = 0;
    vertexCount_ = 0;
    usedBytes_ = 0;
}

bool CPrimitive3DBase::CreateStorage(const char* title, uint32_t maximum, uint32_t vertexType)
{
    // Any earlier buffer and store go first, so a second create on the same object replaces rather
    // than adds.
    MakeEmpty();
    const uint32_t stride = Vertex3DStride(vertexType);
    // Computed in 64 bits: for example, 0xFFFFFFFF vertices of 24 bytes come to about 103 GB, far
    // past uint32_t.
    const uint64_t bytes = static_cast<uint64_t>(stride) * maximum;
    LogPrintBlue("%s", title);
    LogPrint("描画用頂点バッファ生成 : ");
    vertexType_ = vertexType;
    fvf_ = Vertex3DFvf(vertexType);
    stride_ = stride;
    // A size past 32 bits cannot be asked of the device; a zero size fails there instead.
    bufferBytes_ = bytes <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(bytes) : 0;
    // A vertex type past 4 gives stride 0 and is refused as an invalid call without reaching the
    // device.
    const uint32_t result = stride == 0 ? gfx::res::invalid_call : CreateVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        MakeEmpty();
        return false;
    }
    LogPrint("頂点保存用バッファ生成 { ");
    LogNewLine();
    LogPrint("　　");
    bool stored = true;
    try {
        // Zero-filled to the full buffer size up front, so pushes write into bytes already
        // allocated up to the maximum.
        store_.assign(bufferBytes_, std::byte { 0 });
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    LogPrint(" } ");
    if (!stored) {
        LogPrintRed("頂点用メモリの確保に失敗");
        LogNewLine();
        MakeEmpty();
        return false;
    }
    // Set only after both allocations succeed; a failed create leaves it 0, and every element is
    // then refused.
    maxVertices_ = maximum;
    vertexCount_ = 0;
    usedBytes_ = 0;
    LogPrint(" VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(maximum), static_cast<int>(stride));
    LogPrintGreen("Success!");
    LogNewLine();
    return true;
}

bool CPrimitive3DBase::AppendElements(
    const Vertex3D* vertices, uint32_t elementCount, uint32_t verticesEach, bool mayFill)
{
    // Each element is checked before any of its vertices are copied, so a refused triangle leaves
    // no partial vertices. The request count is raised first, so a refused element still counts.
    // With lines and maximum 4, the first line brings the count to 2 and is kept. The second would
    // reach 4 and is refused, leaving 2 stored and 4 requested.
    for (uint32_t e = 0; e < elementCount; ++e) {
        requestedCount_ += verticesEach;
        const uint64_t after = static_cast<uint64_t>(vertexCount_) + verticesEach;
        // mayFill lets triangles end exactly at the maximum (6 of 6), while lines and points must
        // stay below it.
        if (mayFill ? after > maxVertices_ : after >= maxVertices_)
            return false;
        for (uint32_t i = 0; i < verticesEach; ++i) {
            // Source records are 48 bytes apart, but only the first stride_ bytes of each are
            // copied, so the store is packed at stride_ per vertex.
            std::memcpy(store_.data() + usedBytes_, &vertices[static_cast<size_t>(e) * verticesEach + i], stride_);
            usedBytes_ += stride_;
        }
        vertexCount_ += verticesEach;
    }
    return true;
}

void CPrimitive3DBase::Upload(uint32_t lockBytes)
{
    // With no buffer (device lost or create failed) nothing is uploaded; the store still holds the
    // data for the next reset.
    if (!vertexBuffer_)
        return;
    void* locked = nullptr;
    // A discarding lock replaces the buffer's previous contents; a size of 0 covers the whole
    // buffer, and a failed or null lock skips the copy.
    if (gfx::failed(vertexBuffer_->lock(0, lockBytes, &locked, gfx::lock_discard)) || !locked)
        return;
    if (usedBytes_ > 0)
        std::memcpy(locked, store_.data(), usedBytes_);
    vertexBuffer_->unlock();
}

void CPrimitive3DBase::DrawList(const CStyle& style, gfx::PrimitiveType type, uint32_t verticesEach)
{
    // An empty store returns before any device call.
    if (vertexCount_ == 0)
        return;
    ZoroDevice* device = GetDevicePointer();
    if (!device || !vertexBuffer_)
        return;
    Zoro3D_SetVertexProcessing(0, 0);
    const gfx::Matrix world = ToDeviceMatrix(style.world);
    device->set_transform(gfx::TransformState::World, &world);
    device->set_fvf(fvf_);
    device->set_stream_source(0, vertexBuffer_, 0, stride_);
    // Integer division by the element size: 6 stored vertices as triangles draw 2 primitives, and
    // the same number is added to the frame's 3D polygon total.
    const uint32_t primitives = vertexCount_ / verticesEach;
    device->draw_primitive(type, 0, primitives);
    AppAddPolygonCount3D(primitives);
}

// ---- CPrimitive3D ---------------------------------------------------------------------------

CPrimitive3D::CPrimitive3D(CBaseMgr* manager)
    : CPrimitive3DBase(manager)
{
}

CPrimitive3D::~CPrimitive3D()
{
    LogPrintRed("CPrimitive3D Destruct [%s]", GetName());
    LogNewLine();
}

bool CPrimitive3D::Push(const Vertex3D* vertices, uint32_t triangles)
{
    // Three vertices per element, allowed to fill to the maximum.
    return AppendElements(vertices, triangles, 3, true);
}

void CPrimitive3D::Clear()
{
    // Only counts are reset; the store bytes and device buffer stay until later pushes and a Flush
    // overwrite them.
    vertexCount_ = 0;
    usedBytes_ = 0;
    // Unlike the line and point Clear, this also zeroes the requested count.
    requestedCount_ = 0;
}

// After a Clear the size passed is 0, which Upload treats as a lock of the whole buffer with
// nothing copied.
void CPrimitive3D::Flush() { Upload(usedBytes_); }

void CPrimitive3D::Render() { DrawList(*this, gfx::PrimitiveType::TriangleList, 3); }

bool CPrimitive3D::Create(uint32_t maximum, uint32_t vertexType)
{
    return CreateStorage("CPrimitive3D::Create", maximum, vertexType);
}

bool CPrimitive3D::Resize(uint32_t maximum)
{
    // Read before MakeEmpty; the vertex type and FVF survive MakeEmpty, so the new buffer keeps
    // them.
    const uint32_t stride = stride_;
    MakeEmpty();
    const uint64_t bytes = static_cast<uint64_t>(stride) * maximum;
    // Guarded as in CreateStorage, so a huge maximum becomes a device create of size 0.
    bufferBytes_ = bytes <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(bytes) : 0;
    const uint32_t result = stride == 0 ? gfx::res::invalid_call : CreateVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintBlue("CPrimitive3D::Resize");
        LogPrint(" : ");
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        // Left empty: pushes refuse and a reset makes nothing.
        MakeEmpty();
        return false;
    }
    try {
        store_.assign(bufferBytes_, std::byte { 0 });
    } catch (const std::bad_alloc&) {
        LogPrintRed("頂点用メモリの確保に失敗");
        LogNewLine();
        MakeEmpty();
        return false;
    }
    maxVertices_ = maximum;
    // Zeroes all counts, requested count included, then writes the new buffer through a
    // whole-buffer lock with nothing copied.
    Clear();
    Flush();
    return true;
}

// ---- CLine3D and CPoint3D -------------------------------------------------------------------

CLine3D::CLine3D(CBaseMgr* manager)
    : CPrimitive3DBase(manager)
{
}

CLine3D::~CLine3D()
{
    LogPrintRed("CLine3D Destruct");
    LogNewLine();
}

// Two vertices per element, never allowed to reach the maximum.
bool CLine3D::Push(const Vertex3D* vertices, uint32_t lines) { return AppendElements(vertices, lines, 2, false); }

void CLine3D::Clear()
{
    vertexCount_ = 0;
    usedBytes_ = 0;
}

// Always locks the whole buffer and copies the used bytes into its start.
void CLine3D::Flush() { Upload(0); }

void CLine3D::Render() { DrawList(*this, gfx::PrimitiveType::LineList, 2); }

bool CLine3D::Create(uint32_t maximum) { return CreateStorage("CLine3D::Create", maximum, 0); }

CPoint3D::CPoint3D(CBaseMgr* manager)
    : CPrimitive3DBase(manager)
{
}

CPoint3D::~CPoint3D()
{
    // An unnamed point list logs empty brackets.
    LogPrintRed("CPoint3D Destruct [%s]", GetName());
    LogNewLine();
}

// One vertex per element; the last slot is never filled, so a list made for 3 takes 2 points.
bool CPoint3D::Push(const Vertex3D* vertices, uint32_t points) { return AppendElements(vertices, points, 1, false); }

// Points share the line list's clear and flush.
void CPoint3D::Clear()
{
    vertexCount_ = 0;
    usedBytes_ = 0;
}

void CPoint3D::Flush() { Upload(0); }

void CPoint3D::Render() { DrawList(*this, gfx::PrimitiveType::PointList, 1); }

bool CPoint3D::Create(uint32_t maximum) { return CreateStorage("CPoint3D::Create", maximum, 0); }

// ---- Managers -------------------------------------------------------------------------------

CPrimitive3D* CPrimitive3DMgr::Create(uint32_t maximum, uint32_t vertexType)
{
    return CreateLogged<CPrimitive3D>(
        this, "CPrimitive3D::Create", [&](CPrimitive3D& object) { return object.Create(maximum, vertexType); });
}

CLine3D* CLine3DMgr::Create(uint32_t maximum)
{
    return CreateLogged<CLine3D>(this, "CLine3D::Create", [&](CLine3D& object) { return object.Create(maximum); });
}

CPoint3D* CPoint3DMgr::Create(uint32_t maximum)
{
    return CreateLogged<CPoint3D>(this, "CPoint3D::Create", [&](CPoint3D& object) { return object.Create(maximum); });
}

// ---- Public API and modules -----------------------------------------------------------------

CPrimitive3D* Primitive3DCreate(uint32_t maximum, uint32_t vertexType)
{
    // The static_cast holds because Primitive3DInitialize only ever stores a CPrimitive3DMgr in
    // this global.
    return g_primitiveManager ? static_cast<CPrimitive3DMgr*>(g_primitiveManager)->Create(maximum, vertexType)
                              : nullptr;
}

CLine3D* Line3DCreate(uint32_t maximum)
{
    return g_lineManager ? static_cast<CLine3DMgr*>(g_lineManager)->Create(maximum) : nullptr;
}

CPoint3D* Point3DCreate(uint32_t maximum)
{
    return g_pointManager ? static_cast<CPoint3DMgr*>(g_pointManager)->Create(maximum) : nullptr;
}

bool Primitive3DInitialize()
{
    return ModuleInitialize<CPrimitive3DMgr>(
        g_primitiveManager, Zoro3DModule::Primitive3D, Primitive3DOnLostDevice, Primitive3DOnResetDevice);
}

void Primitive3DFinalize() { ManagerFinalize(g_primitiveManager); }

void Primitive3DOnLostDevice()
{
    // The null check lets these hooks be called while the manager is absent.
    if (g_primitiveManager)
        g_primitiveManager->OnLostDevice();
}

void Primitive3DOnResetDevice()
{
    if (g_primitiveManager)
        g_primitiveManager->OnResetDevice();
}

bool Line3DInitialize()
{
    return ModuleInitialize<CLine3DMgr>(g_lineManager, Zoro3DModule::Line3D, Line3DOnLostDevice, Line3DOnResetDevice);
}

void Line3DFinalize() { ManagerFinalize(g_lineManager); }

void Line3DOnLostDevice()
{
    if (g_lineManager)
        g_lineManager->OnLostDevice();
}

void Line3DOnResetDevice()
{
    if (g_lineManager)
        g_lineManager->OnResetDevice();
}

bool Point3DInitialize()
{
    return ModuleInitialize<CPoint3DMgr>(
        g_pointManager, Zoro3DModule::Point3D, Point3DOnLostDevice, Point3DOnResetDevice);
}

void Point3DFinalize() { ManagerFinalize(g_pointManager); }

void Point3DOnLostDevice()
{
    if (g_pointManager)
        g_pointManager->OnLostDevice();
}

void Point3DOnResetDevice()
{
    if (g_pointManager)
        g_pointManager->OnResetDevice();
}
