/*
 * Keeps the CPU copy of a point or line list and moves it to the device. CreateList must succeed
 * first, since it makes both the vertex buffer and the store. AppendVertex then fills the store,
 * Flush copies the pushed bytes into the buffer, and Clear starts the next batch.
 */
#include "engine/render2d/colour_list2d.h"

#include "engine/core/log.h"
#include "engine/render2d/zoro3d.h"
#include "platform/gfx/resources.h"

#include <cstring>
#include <limits>

namespace gfx = plat::gfx;

CColourList2D::CColourList2D(CBaseMgr* manager)
    : CPrimitive2DBase(manager)
{
}

void CColourList2D::Clear()
{
    // Only the counters are reset; the store keeps its memory and its capacity of maxVertices_.
    vertexCount_ = 0;
    storeBytes_ = 0;
}

void CColourList2D::Flush()
{
    // Before CreateList succeeds there is no buffer, and Flush does nothing.
    if (!vertexBuffer_)
        return;
    void* locked = nullptr;
    if (gfx::failed(vertexBuffer_->lock(0, 0, &locked, gfx::lock_discard)) || !locked)
        return;
    // Only the bytes pushed since Clear are copied, for example 3 vertices = 60 bytes.
    if (storeBytes_ > 0)
        std::memcpy(locked, store_.data(), storeBytes_);
    vertexBuffer_->unlock();
}

void CColourList2D::AppendVertex(const Vertex2D& v)
{
    // There is no bound check here; one more push than maxVertices_ would write past the store.
    std::memcpy(store_.data() + storeBytes_, &v, kStride);
    storeBytes_ += kStride;
    ++vertexCount_;
}

bool CColourList2D::CreateList(const char* logName, uint32_t maxVertices)
{
    // The product is taken in 64 bits: 1000 vertices give 20000 bytes, and anything above
    // 4294967295 bytes (over 214748364 vertices) leaves bufferLength_ at 0.
    const uint64_t length = static_cast<uint64_t>(maxVertices) * kStride;
    LogPrintBlue("%s", logName);
    LogPrint("描画用頂点バッファ生成 : ");
    // These members are set before CreateVertexBuffer, which takes no arguments.
    vertexType_ = 0;
    fvf_ = Vertex2DFvf(0);
    stride_ = kStride;
    bufferLength_ = length <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(length) : 0;
    const uint32_t result = CreateVertexBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", GetErrorText(result));
        LogNewLine();
        return false;
    }
    LogPrint("頂点保存用バッファ生成 { ");
    LogNewLine();
    LogPrint("　　");
    const bool stored = Allocate(store_, bufferLength_);
    LogPrint(" } ");
    if (!stored) {
        LogPrintRed("頂点用メモリの確保に失敗");
        LogNewLine();
        // A failed store also gives back the vertex buffer, so no half-built list is left behind.
        ReleaseVertexBuffer();
        return false;
    }
    maxVertices_ = maxVertices;
    vertexCount_ = 0;
    storeBytes_ = 0;
    // The 20 printed is the byte size of kStride.
    LogPrint(" VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(maxVertices), 20);
    LogPrintGreen("Success!");
    LogNewLine();
    return true;
}
