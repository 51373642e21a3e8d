#pragma once
// The texture API: what the game and the other drawing modules call. Every picture the game shows
// is a texture made by TextureCreateFromFile with kind 10 and the magenta colour key, drawn with
// TextureDraw.
#include "engine/render2d/rect2d.h"
#include "engine/render2d/zoro3d.h"

#include <cstdint>

class CBaseObject;
class CTexture;

bool TextureInitialize();
void TextureFinalize();
void TextureOnLostDevice();
void TextureOnResetDevice();

CTexture* TextureCreate(uint32_t width, uint32_t height, TextureFormatKind kind);
// Shared by the name the file system finds the file under; null (logging nothing) when it is
// nowhere. The game passes kind 10 and 0xFFFF00FF.
CTexture* TextureCreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
// One picture of a LAG archive (font sheets kept in one), shared under "archive[entry]".
CTexture* TextureCreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);
// Releases any engine object (textures, sheets); null is ignored.
void TextureRelease(CBaseObject* object);
void TextureAddRef(CBaseObject* object);

void TextureSetTexelOffset(float offset);
float TextureGetTexelOffset();

// The source image's size (not the power-of-two texture size); 0 for null.
uint32_t TextureGetWidth(CTexture* texture);
uint32_t TextureGetHeight(CTexture* texture);
// A pixel coordinate divided by the texture's power-of-two size; 0 for null.
float TexturePixelToTexelU(CTexture* texture, float x);
float TexturePixelToTexelV(CTexture* texture, float y);

// One textured quad through ZoroSimple; the source is in image pixels, the destination in
// virtual-screen pixels (a negative width mirrors).
void TextureDraw(CTexture* texture, const Rect2D* destination, const Rect2D* source, uint32_t colour);
// The same, rotated by the 16-bit angle about the destination's centre moved by the offset.
void TextureDrawRotate(CTexture* texture, const Rect2D* destination, const Rect2D* source, uint32_t colour,
    uint32_t angle, int32_t centreOffsetX, int32_t centreOffsetY);
