#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/base_surface.h"
#include "engine/render2d/rect2d.h"
#include "engine/render2d/zoro3d.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <string>

class CTextureMgr;

// The most that all pictures loaded into textures may take together, decoded at four bytes a
// pixel. The sample set's playthroughs hold at most about 200 MiB of pictures at once (the whole
// set is about 980 MiB); a set that would pass the budget (many names for one large picture) is
// refused picture by picture, with a red line, rather than filling memory.
inline constexpr uint64_t kTexturePictureBudget = uint64_t(1) << 30;
// What the loaded pictures take now, counted as kTexturePictureBudget counts them.
uint64_t TexturePictureBytes();

// One device texture: an image file loaded through the file system, an image file in memory, an
// empty texture, a render target or a copy of another texture's render target.
//
// Loaded and empty textures live in the managed pool and survive device loss untouched. Render
// targets and copies live in the default pool beside a system-memory base texture of the same
// size and format, which holds their contents across a loss.
class CTexture : public CBaseSurface {
public:
    // What OnResetDevice rebuilds for a default-pool texture.
    enum RestoreKind : uint32_t {
        RestoreRenderTarget = 0, // contents live in the base texture
        RestoreTexture = 2,
    };

    explicit CTexture(CBaseMgr* manager);

    void OnLostDevice() override;
    void OnResetDevice() override;
    bool SetRenderTarget() override;
    bool SetDepthStencil() override { return false; }

    // ---- Creation (each logs its own lines and returns success) ---------------------------
    // Empty managed texture, size rounded up to powers of two, one level. Leaves its log line
    // open on success so that a caller can finish it.
    virtual bool Create(uint32_t width, uint32_t height, TextureFormatKind kind);
    virtual bool CreateEx(
        uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, plat::gfx::Pool pool);
    virtual bool CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind);
    virtual bool CreateFromTexture(CTexture* source);
    virtual bool CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
    // One picture of a LAG archive, with no colour key.
    virtual bool CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);
    // The data stays the caller's.
    virtual bool CreateFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    virtual bool LoadImageFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    virtual bool LoadImageFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
    // The core of every image load; the image information must have been read.
    virtual bool CreateFromImage(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey);

    // ---- Access ---------------------------------------------------------------------------
    // Locks level 0 (the base texture of a default-pool texture); returns the lock flag. Each out
    // pointer may be null.
    virtual bool Lock(
        const RECT* rect, int32_t* pitch, void** bits, uint32_t* width, uint32_t* height, uint32_t* format);
    virtual void Unlock();
    // Both rectangles are required. With scale each is first mapped from image pixels to texels.
    virtual bool StretchCopy(const RECT* destination, CTexture* source, const RECT* sourceRect, bool scale);
    virtual bool DownloadRenderTarget();
    virtual void Fill(uint32_t argb);
    virtual void UpdateTexture();
    // Each adds a reference to what it writes (null when there is nothing).
    virtual bool GetSurface(plat::gfx::Surface** surface);
    virtual bool GetMirrorSurface(plat::gfx::Surface** surface);
    virtual bool GetTexture(plat::gfx::Texture** texture);
    virtual bool GetMirrorTexture(plat::gfx::Texture** texture);
    virtual float PixelToTexelU(float x) const;
    virtual float PixelToTexelV(float y) const;
    // Writes the base texture (render targets and copies only) as an image file; only
    // ImageFileFormat::Png can be written.
    virtual bool SaveToFile(const char* file, plat::gfx::ImageFileFormat format);

    uint32_t GetRestoreKind() const { return restoreKind_; }
    plat::gfx::Pool GetPool() const { return pool_; }
    // The device texture without a reference (null when not created).
    plat::gfx::Texture* DeviceTexture() const { return texture_; }
    plat::gfx::Texture* DeviceBaseTexture() const { return baseTexture_; }
    bool IsLocked() const { return locked_; }

protected:
    ~CTexture() override;

private:
    void ReleaseTextures();
    // Rounds up to powers of two and halves each side while it exceeds the device's limit.
    void ChooseSize(uint32_t width, uint32_t height);
    uint32_t CreateDeviceTexture(
        uint32_t levels, uint32_t usage, uint32_t format, plat::gfx::Pool pool, plat::gfx::Texture** out);
    // One level holding the loaded picture in its top-left corner: the margin the rounding up
    // adds is never stored (nothing writes it; it reads as clear texels).
    uint32_t CreatePictureTexture(uint32_t format, plat::gfx::Pool pool, plat::gfx::Texture** out);
    // Loads the picture into the level, decoding it when the level is first used where that can
    // wait; returns the device result.
    uint32_t LoadPictureOnFirstUse(plat::gfx::Surface* destination, const void* data, uint32_t size, uint32_t colorKey);
    bool CreateRenderTargetPair(const char* baseFailure);

    uint32_t restoreKind_ = RestoreTexture;
    plat::gfx::Texture* texture_ = nullptr;
    plat::gfx::Texture* baseTexture_ = nullptr;
    plat::gfx::Pool pool_ = plat::gfx::Pool::Managed;
    // What a default-pool texture is re-created with after a reset.
    uint32_t levels_ = 1;
    uint32_t usage_ = 0;
    // The file (or archive and entry) the picture came from, for a failure reported when it is
    // first drawn; empty for a picture from memory.
    std::string source_;
    uint64_t pictureBytes_ = 0; // this texture's share of TexturePictureBytes()
};

// The value Fill writes for a colour in a format: 32-bit formats take it unchanged, 16-bit ones
// repeat their packed texel in both halves of the word, any other format gets 0.
uint32_t TextureFillValue(uint32_t format, uint32_t argb);

// The texture manager: creates textures and shares those loaded from files by the name the file
// system finds them under.
class CTextureMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

    virtual CTexture* Create(uint32_t width, uint32_t height, TextureFormatKind kind);
    virtual CTexture* CreateEx(
        uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, plat::gfx::Pool pool);
    virtual CTexture* CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind);
    virtual CTexture* CreateFromTexture(CTexture* source);
    // Null, logging nothing, when the file system does not find the file.
    virtual CTexture* CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
    virtual CTexture* CreateFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    // Shared under "archive[entry]" with the archive's name as the file system finds it; null,
    // logging nothing, when the archive is nowhere.
    virtual CTexture* CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);

    float GetTexelOffset() const { return texelOffset_; }
    void SetTexelOffset(float offset) { texelOffset_ = offset; }

protected:
    ~CTextureMgr() override = default;

private:
    // The sub-texel shift quad drawers add to texture coordinates.
    float texelOffset_ = 0.0f;
};

// The module global the texture API works on (null before TextureInitialize).
CTextureMgr* TextureGetManager();
