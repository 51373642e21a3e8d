/*
 * Wraps one process-wide CTextureMgr in free functions for the game and the other drawing modules.
 * TextureInitialize registers the device hooks and creates the manager, and TextureFinalize tears
 * it down. Between the two, creation, texel-offset and hook calls are forwarded to the manager;
 * outside them they return null or 0, or do nothing. Draw calls go straight to ZoroSimple with the
 * texture as a one-entry list.
 */
#include "engine/render2d/texture_api.h"

#include "engine/render2d/texture.h"
#include "engine/render2d/texture_binding.h"
#include "engine/render2d/zoro_simple.h"

namespace {

// Set and cleared only by ManagerInitialize and ManagerFinalize, which take it by reference.
CTextureMgr* g_textureMgr = nullptr;

} // namespace

CTextureMgr* TextureGetManager() { return g_textureMgr; }

bool TextureInitialize()
{
    // The hooks are registered before the manager exists, but each checks for null, so a device
    // loss reported before creation does nothing.
    Zoro3D_RegisterDeviceHooks(Zoro3DModule::Texture, TextureOnLostDevice, TextureOnResetDevice);
    return ManagerInitialize(g_textureMgr, Zoro3D_GetDevice());
}

void TextureFinalize() { ManagerFinalize(g_textureMgr); }

void TextureOnLostDevice()
{
    if (g_textureMgr)
        g_textureMgr->OnLostDevice();
}

void TextureOnResetDevice()
{
    if (g_textureMgr)
        g_textureMgr->OnResetDevice();
}

CTexture* TextureCreate(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    return g_textureMgr ? g_textureMgr->Create(width, height, kind) : nullptr;
}

CTexture* TextureCreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    return g_textureMgr ? g_textureMgr->CreateFromFile(file, kind, colorKey) : nullptr;
}

CTexture* TextureCreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    return g_textureMgr ? g_textureMgr->CreateFromLAG(archive, entry, kind) : nullptr;
}

void TextureRelease(CBaseObject* object)
{
    if (object)
        object->Release();
}

void TextureAddRef(CBaseObject* object)
{
    if (object)
        object->AddRef();
}

void TextureSetTexelOffset(float offset)
{
    if (g_textureMgr)
        g_textureMgr->SetTexelOffset(offset);
}

float TextureGetTexelOffset() { return g_textureMgr ? g_textureMgr->GetTexelOffset() : 0.0f; }

uint32_t TextureGetWidth(CTexture* texture) { return texture ? texture->GetImageWidth() : 0; }

uint32_t TextureGetHeight(CTexture* texture) { return texture ? texture->GetImageHeight() : 0; }

float TexturePixelToTexelU(CTexture* texture, float x) { return texture ? texture->PixelToTexelU(x) : 0.0f; }

float TexturePixelToTexelV(CTexture* texture, float y) { return texture ? texture->PixelToTexelV(y) : 0.0f; }

void TextureDraw(CTexture* texture, const Rect2D* destination, const Rect2D* source, uint32_t colour)
{
    // The address of the texture pointer serves as a one-element texture array; angle 0 and a zero
    // centre offset give an unrotated quad.
    ZoroSimple_DrawSquareRotate(destination, 0, source, colour, &texture, 1, 0, 0);
}

void TextureDrawRotate(CTexture* texture, const Rect2D* destination, const Rect2D* source, uint32_t colour,
    uint32_t angle, int32_t centreOffsetX, int32_t centreOffsetY)
{
    ZoroSimple_DrawSquareRotate(destination, angle, source, colour, &texture, 1, centreOffsetX, centreOffsetY);
}

plat::gfx::Texture* TextureGetDeviceTexture(CTexture* texture)
{
    plat::gfx::Texture* device = nullptr;
    // GetTexture adds a reference, so the caller owns the returned device texture and must release
    // it.
    if (texture)
        texture->GetTexture(&device);
    return device;
}
