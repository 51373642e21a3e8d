#pragma once
#include "engine/render2d/rect2d.h"
#include "engine/render2d/vertex2d.h"

#include <cstdint>

class CTexture;

// The engine's immediate quad renderer: each call is one triangle fan drawn at once through one
// dynamic vertex buffer of 256 vertices, locked with discard per draw. Texture coordinates are
// given in image pixels and divided by each stage's power-of-two texture size; positions are in
// virtual-screen pixels, scaled to the back buffer and shifted by half a pixel.
//
// Blending and alpha test are whatever is in force.

inline constexpr uint32_t kZoroSimpleVertices = 256;
inline constexpr uint32_t kZoroSimpleMaxTextures = 4;

// Creates the vertex buffer and registers the device-loss pair; false after a red line.
bool ZoroSimple_Initialize();
// Releases the vertex buffer (engine stop, and before a device reset).
void ZoroSimple_Finalize();
// Creates the vertex buffer again after a reset.
void ZoroSimple_OnResetDevice();
// True while the vertex buffer exists.
bool ZoroSimple_IsReady();

// One quad: the destination rotated by the 16-bit angle about its centre moved by the offset, with
// one source rectangle per texture stage (none needed for a count of 0). Counts above 4 are
// refused.
void ZoroSimple_DrawSquareRotate(const Rect2D* destination, uint32_t angle, const Rect2D* sources, uint32_t colour,
    CTexture* const* textures, int32_t textureCount, int32_t centreOffsetX, int32_t centreOffsetY);
// One fan of 3 to 256 vertices; the texture coordinates and positions of the array are rewritten
// in place. Fewer than 3 or more than 256 vertices, or more than 4 textures, draw nothing.
void ZoroSimple_DrawVertices(Vertex2D* vertices, uint32_t count, CTexture* const* textures, uint32_t textureCount);
// Pixel to texel division of each stage's coordinates, in place.
void ZoroSimple_PixelToTexel(uint32_t count, Vertex2D* vertices, CTexture* const* textures, uint32_t textureCount);
// Binds the textures and draws what the buffer holds as one fan.
void ZoroSimple_Render(uint32_t textureCount, uint32_t vertexCount, CTexture* const* textures);
