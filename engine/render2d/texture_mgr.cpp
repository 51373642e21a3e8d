/*
 * Builds each kind of CTexture for the manager through one helper. The helper makes a new object
 * registered with the manager, initialises it with the matching CTexture method and names it; if
 * initialisation fails it releases the object, so a failed creation leaves nothing counted. File
 * and archive textures are named by their resolved path and looked up by that name first, so
 * repeated requests share one texture. Other kinds get descriptive names, and memory textures get
 * none.
 */
#include "engine/core/file_system.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/zoro3d_texts.h"

#include <array>
#include <cstdio>

namespace {

// Descriptive names of unshared textures.
using NameBuffer = std::array<char, 128>;

template <class Create> CTexture* MakeTexture(CTextureMgr* manager, const char* name, Create&& create)
{
    CTexture* texture = NewObject<CTexture>(manager);
    if (!texture)
        return nullptr;
    // Releasing here removes the half-made object from the manager; the tests expect a count of 0
    // after a broken file.
    if (!create(*texture)) {
        texture->Release();
        return nullptr;
    }
    if (name)
        texture->SetName(name);
    return texture;
}

} // namespace

CTexture* CTextureMgr::Create(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    NameBuffer name {};
    // snprintf cuts names longer than the 128-byte buffer rather than writing past it.
    std::snprintf(name.data(), name.size(), "OFFSCREEN [%dx%d] %s", width, height,
        Zoro3D_GetFormatName(Zoro3D_GetFormat(kind, 0)));
    return MakeTexture(this, name.data(), [&](CTexture& t) { return t.Create(width, height, kind); });
}

CTexture* CTextureMgr::CreateEx(
    uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, plat::gfx::Pool pool)
{
    NameBuffer name {};
    std::snprintf(name.data(), name.size(), "OFFSCREEN_EX [%dx%d] %s", width, height, Zoro3D_GetFormatName(format));
    return MakeTexture(
        this, name.data(), [&](CTexture& t) { return t.CreateEx(width, height, levels, usage, format, pool); });
}

CTexture* CTextureMgr::CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    NameBuffer name {};
    std::snprintf(name.data(), name.size(), "RENDER_TARGET [%dx%d] %s", width, height,
        Zoro3D_GetFormatName(Zoro3D_GetFormat(kind, 0)));
    return MakeTexture(this, name.data(), [&](CTexture& t) { return t.CreateRenderTarget(width, height, kind); });
}

CTexture* CTextureMgr::CreateFromTexture(CTexture* source)
{
    if (!source)
        return nullptr;
    NameBuffer name {};
    std::snprintf(name.data(), name.size(), "RENDER_TARGET [%dx%d] %s", source->GetWidth(), source->GetHeight(),
        Zoro3D_GetFormatName(source->GetFormat()));
    return MakeTexture(this, name.data(), [&](CTexture& t) { return t.CreateFromTexture(source); });
}

CTexture* CTextureMgr::CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    std::array<char, kFilePathSize> resolved {};
    // A file the file system cannot find returns null here without logging. The resolved spelling
    // is the sharing key, so "PICS\\A.PNG" and "pics\\a.png" reach the same texture.
    if (!file || !FileResolvePath(resolved.data(), file))
        return nullptr;
    // The tests expect a reference count of 2 after a second request, so the shared texture comes
    // back with an added reference.
    if (CTexture* shared = FindShared<CTexture>(this, resolved.data()))
        return shared;
    // The texture loads from the name as given but is registered under the resolved name that
    // later lookups use.
    return MakeTexture(this, resolved.data(), [&](CTexture& t) { return t.CreateFromFile(file, kind, colorKey); });
}

CTexture* CTextureMgr::CreateFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    // No name is set, so a memory texture is never found by a FindShared lookup.
    return MakeTexture(this, nullptr, [&](CTexture& t) { return t.CreateFromMemory(data, size, kind, colorKey); });
}

CTexture* CTextureMgr::CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    std::array<char, kFilePathSize> resolved {};
    std::array<char, kFilePathSize> name {};
    // Fills both the resolved archive path used for loading and the "archive[entry]" name used for
    // sharing; when these cannot be formed, the result is null.
    if (!ArchiveEntryName(archive, entry, resolved, name))
        return nullptr;
    if (CTexture* shared = FindShared<CTexture>(this, name.data()))
        return shared;
    return MakeTexture(this, name.data(), [&](CTexture& t) { return t.CreateFromLAG(resolved.data(), entry, kind); });
}
