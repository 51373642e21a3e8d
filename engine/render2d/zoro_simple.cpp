/*
 * Draws triangle fans for 2D through one dynamic vertex buffer that is created on start and after
 * a device reset, and released on finalize. DrawSquareRotate builds a rotated quad and passes it
 * to DrawVertices. DrawVertices converts the quad's coordinates, copies them into the buffer and
 * calls Render, which binds textures and states and issues the fan. Every function shares
 * g_buffer, and a null buffer makes each draw return silently.
 */
#include "engine/render2d/zoro_simple.h"

#include "engine/core/frame_link.h"
#include "engine/core/log.h"
#include "engine/core/math_table.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"

#include <cstring>

namespace gfx = plat::gfx;

namespace {

// The whole buffer: each draw locks every byte of it with discard, however few vertices it copies.
constexpr uint32_t kBufferBytes = kZoroSimpleVertices * sizeof(Vertex2D);
constexpr uint32_t kRenderStateZEnable = 7;
constexpr uint32_t kRenderStateCullMode = 22;

// Null means not ready; Finalize sets it back to null, and Initialize and OnResetDevice create it
// only while it is null.
gfx::VertexBuffer* g_buffer = nullptr;

// Writes g_buffer through the out pointer; with no device it fails with invalid_call and leaves
// g_buffer unchanged.
uint32_t CreateBuffer()
{
    ZoroDevice* device = Zoro3D_GetDevice();
    if (!device)
        return gfx::res::invalid_call;
    return device->create_vertex_buffer(
        kBufferBytes, gfx::usage_write_only | gfx::usage_dynamic, kVertex2DFvf, gfx::Pool::Default, &g_buffer);
}

} // namespace

bool ZoroSimple_Initialize()
{
    // Registration comes before the early return, so it runs on every call, even when the buffer
    // already exists.
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::ZoroSimple, ZoroSimple_Finalize, ZoroSimple_OnResetDevice);
    if (g_buffer)
        return true;
    const uint32_t result = CreateBuffer();
    if (gfx::failed(result)) {
        LogPrintHeading("ZoroSimpleクラスの初期化");
        LogNewLine();
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", Zoro3D_GetError(result));
        LogNewLine();
        return false;
    }
    return true;
}

void ZoroSimple_Finalize()
{
    if (g_buffer) {
        g_buffer->release();
        g_buffer = nullptr;
    }
}

void ZoroSimple_OnResetDevice()
{
    if (g_buffer)
        return;
    // A failure here only logs; g_buffer stays null, so later draws do nothing until a call
    // succeeds.
    const uint32_t result = CreateBuffer();
    if (gfx::failed(result)) {
        LogPrintRed("頂点バッファの生成に失敗 [ %s ]", Zoro3D_GetError(result));
        LogNewLine();
    }
}

bool ZoroSimple_IsReady() { return g_buffer != nullptr; }

void ZoroSimple_DrawSquareRotate(const Rect2D* destination, uint32_t angle, const Rect2D* sources, uint32_t colour,
    CTexture* const* textures, int32_t textureCount, int32_t centreOffsetX, int32_t centreOffsetY)
{
    // Sources and textures may be null only when textureCount is 0.
    if (!destination || textureCount < 0 || textureCount > static_cast<int32_t>(kZoroSimpleMaxTextures)
        || (textureCount > 0 && (!sources || !textures)))
        return;
    const float hw = destination->width * 0.5f;
    const float hh = destination->height * 0.5f;
    const float ox = static_cast<float>(centreOffsetX);
    const float oy = static_cast<float>(centreOffsetY);
    // The pivot is the destination centre moved by the offset, and corners are measured from that
    // pivot. For example, destination {0,0,50,50} with offset (10,0) gives hw 25 and cx 35, so
    // corner 0 is (-35,-25) and lands at x 0 when unrotated.
    const float cx = destination->x + hw + ox;
    const float cy = destination->y + hh + oy;
    const float corners[4][2] = {
        { -hw - ox, -hh - oy },
        { hw - ox, -hh - oy },
        { hw - ox, hh - oy },
        { -hw - ox, hh - oy },
    };
    Vertex2D vertices[4];
    for (int i = 0; i < 4; ++i) {
        float point[2] = { corners[i][0], corners[i][1] };
        // Only the low 16 bits of the angle are used, so 65536 acts as 0.
        MathRotate2D(point, static_cast<uint16_t>(angle));
        vertices[i].x = point[0] + cx;
        vertices[i].y = point[1] + cy;
        vertices[i].z = 0.0f;
        vertices[i].rhw = 1.0f;
        vertices[i].colour = colour;
    }
    // Each source edge is pulled inward by the texel offset, still in image pixels; DrawVertices
    // divides afterwards.
    const float t = TextureGetTexelOffset();
    for (int32_t s = 0; s < textureCount; ++s) {
        const Rect2D& src = sources[s];
        vertices[0].tex[s] = { src.x + t, src.y + t };
        vertices[1].tex[s] = { src.x + src.width - t, src.y + t };
        vertices[2].tex[s] = { src.x + src.width - t, src.y + src.height - t };
        vertices[3].tex[s] = { src.x + t, src.y + src.height - t };
    }
    ZoroSimple_DrawVertices(vertices, 4, textures, static_cast<uint32_t>(textureCount));
}

void ZoroSimple_PixelToTexel(uint32_t count, Vertex2D* vertices, CTexture* const* textures, uint32_t textureCount)
{
    if (!vertices || (textureCount > 0 && !textures))
        return;
    // Clamps to four stages here instead of refusing.
    textureCount = textureCount > kZoroSimpleMaxTextures ? kZoroSimpleMaxTextures : textureCount;
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t s = 0; s < textureCount; ++s) {
            vertices[i].tex[s].u = TexturePixelToTexelU(textures[s], vertices[i].tex[s].u);
            vertices[i].tex[s].v = TexturePixelToTexelV(textures[s], vertices[i].tex[s].v);
        }
    }
}

void ZoroSimple_DrawVertices(Vertex2D* vertices, uint32_t count, CTexture* const* textures, uint32_t textureCount)
{
    // A fan needs three corners, the buffer holds 256, and a vertex carries four texture sets.
    if (!g_buffer || !vertices || count < 3 || count > kZoroSimpleVertices || textureCount > kZoroSimpleMaxTextures
        || (textureCount > 0 && !textures))
        return;
    void* data = nullptr;
    // Both the checks above and the lock come before any rewrite, so a refused or failed draw
    // leaves the caller's array untouched.
    if (gfx::failed(g_buffer->lock(0, kBufferBytes, &data, gfx::lock_discard)) || !data)
        return;
    ZoroSimple_PixelToTexel(count, vertices, textures, textureCount);
    for (uint32_t i = 0; i < count; ++i) {
        // Scale to the back buffer, then shift by half a pixel; at a scale of 1, x 100 becomes
        // 99.5.
        vertices[i].x = AppScaleX(vertices[i].x) - 0.5f;
        vertices[i].y = AppScaleY(vertices[i].y) - 0.5f;
    }
    std::memcpy(data, vertices, count * sizeof(Vertex2D));
    g_buffer->unlock();
    ZoroSimple_Render(textureCount, count, textures);
}

void ZoroSimple_Render(uint32_t textureCount, uint32_t vertexCount, CTexture* const* textures)
{
    ZoroDevice* device = Zoro3D_GetDevice();
    // The guard keeps vertexCount - 2 from wrapping below zero: 2 would draw nothing and 1 would
    // wrap to the largest uint32_t.
    if (!device || !g_buffer || vertexCount < 3)
        return;
    // All four stages are bound, with null for the unused ones, so a texture left from an earlier
    // draw cannot show through.
    for (uint32_t stage = 0; stage < kZoroSimpleMaxTextures; ++stage)
        Zoro3D_SetTexture(stage, stage < textureCount && textures ? textures[stage] : nullptr);
    Zoro3D_SetRenderState(kRenderStateZEnable, 0);
    Zoro3D_SetRenderState(kRenderStateCullMode, gfx::cull_none);
    Zoro3D_SetVertexProcessing(0, 0);
    device->set_stream_source(0, g_buffer, 0, sizeof(Vertex2D));
    device->set_fvf(kVertex2DFvf);
    // A fan of n vertices is n - 2 triangles: a quad of 4 is 2.
    device->draw_primitive(gfx::PrimitiveType::TriangleFan, 0, vertexCount - 2);
    AppAddPolygonCount(vertexCount - 2);
    // Every stage is unbound after the draw.
    for (uint32_t stage = 0; stage < kZoroSimpleMaxTextures; ++stage)
        Zoro3D_SetTexture(stage, nullptr);
}
