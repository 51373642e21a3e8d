/*
 * Builds and holds the device textures behind a CTexture. Picture loads read the image
 * information, check a shared byte budget, size the texture to powers of two and fill its levels,
 * while empty, render-target and copied textures are created directly. Every creation first
 * releases what the object held, and ReleaseTextures also returns this texture's share of the
 * global picture count. Render targets and copies pair a default-pool texture with a system-memory
 * base texture. OnLostDevice drops only default-pool textures and OnResetDevice re-creates them,
 * refilling texture-kind ones through UpdateTexture.
 */
#include "engine/render2d/texture.h"

#include "engine/render2d/lag_loader.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/image.h"

#include <memory>
#include <span>
#include <string>

namespace gfx = plat::gfx;

namespace {

const char* FormatName(uint32_t format) { return Zoro3D_GetFormatName(format); }

// The sum of pictureBytes_ over all live textures. CreateFromImage adds a share only after a full
// success and ReleaseTextures subtracts it, so each loaded picture is counted once.
uint64_t g_pictureBytes = 0;

} // namespace

uint64_t TexturePictureBytes() { return g_pictureBytes; }

CTexture::CTexture(CBaseMgr* manager)
    : CBaseSurface(manager)
{
}

CTexture::~CTexture() { ReleaseTextures(); }

void CTexture::ReleaseTextures()
{
    // Subtracting and then zeroing keeps a second release from taking the share twice. A texture
    // that never loaded a picture subtracts zero.
    g_pictureBytes -= pictureBytes_;
    pictureBytes_ = 0;
    if (baseTexture_) {
        baseTexture_->release();
        baseTexture_ = nullptr;
    }
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
}

void CTexture::ChooseSize(uint32_t width, uint32_t height)
{
    width_ = 1;
    // Rounds each side up to a power of two: 100 becomes 128, 60 becomes 64, 64 stays 64, and 0
    // gives 1.
    while (width_ < width)
        width_ <<= 1;
    height_ = 1;
    while (height_ < height)
        height_ <<= 1;
    DeviceCaps caps {};
    Zoro3D_GetCaps(&caps);
    // Each side is halved until it fits the device's maximum, never going below 1. With a maximum
    // of 2048, a 3000-wide picture rounds up to 4096 and halves to 2048, narrower than the
    // picture.
    while (width_ > 1 && width_ > caps.maxTextureWidth)
        width_ >>= 1;
    while (height_ > 1 && height_ > caps.maxTextureHeight)
        height_ >>= 1;
}

uint32_t CTexture::CreateDeviceTexture(
    uint32_t levels, uint32_t usage, uint32_t format, gfx::Pool pool, gfx::Texture** out)
{
    *out = nullptr;
    ZoroDevice* device = GetDevicePointer();
    // Without a device the result is invalid_call and the out pointer stays null.
    if (!device)
        return gfx::res::invalid_call;
    return device->create_texture(width_, height_, levels, usage, static_cast<gfx::Format>(format), pool, out);
}

uint32_t CTexture::CreatePictureTexture(uint32_t format, gfx::Pool pool, gfx::Texture** out)
{
    *out = nullptr;
    ZoroDevice* device = GetDevicePointer();
    if (!device)
        return gfx::res::invalid_call;
    // The power-of-two size and the picture's own size are both passed, which is how the picture
    // can occupy only the top-left corner.
    return device->create_image_texture(
        width_, height_, imageInfo_.width, imageInfo_.height, 0, static_cast<gfx::Format>(format), pool, out);
}

// ---- Image loading ------------------------------------------------------------------------------

// A game loads every picture a scene might show as the scene starts, many of which it never
// shows (every enemy of the game for one stage, the shops' backdrops at the title): a picture
// that can be checked whole now is decoded when first drawn or locked instead, so that it costs
// neither start-up time nor memory until then. A failure that late still gets its red line.
uint32_t CTexture::LoadPictureOnFirstUse(gfx::Surface* destination, const void* data, uint32_t size, uint32_t colorKey)
{
    const gfx::Rect source { 0, 0, static_cast<int32_t>(imageInfo_.width), static_cast<int32_t>(imageInfo_.height) };
    // A null data pointer becomes an empty span rather than size bytes starting at null.
    const std::span<const uint8_t> file(static_cast<const uint8_t*>(data), data ? size : 0);
    return gfx::load_surface_on_first_use(
        destination, file, &source, colorKey, [name = source_.empty() ? "memory" : source_](uint32_t result) {
            LogPrintRed("画像の読み込みに失敗しました [ %s ] [ %s ]", name.c_str(), Zoro3D_ErrorText(result));
            LogNewLine();
        });
}

bool CTexture::CreateFromImage(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    // The decoded size at four bytes a pixel, computed in 64 bits. A 4096 x 4096 picture takes 64
    // MiB.
    const uint64_t pictureBytes = uint64_t(imageInfo_.width) * imageInfo_.height * 4;
    // The test subtracts from the budget rather than adding to the count, so no sum is formed.
    // Since loads are admitted only under this test, the count never exceeds the budget and the
    // subtraction cannot wrap.
    if (pictureBytes > kTexturePictureBudget - g_pictureBytes) {
        LogPrintRed("画像の合計が大きすぎます [ %s ] [ %u x %u ] [ %llu MB 使用中 ]",
            source_.empty() ? "memory" : source_.c_str(), imageInfo_.width, imageInfo_.height,
            static_cast<unsigned long long>(g_pictureBytes >> 20));
        LogNewLine();
        return false;
    }
    // The picture's size picks the texture size. A managed pool means OnResetDevice leaves this
    // texture alone.
    ChooseSize(imageInfo_.width, imageInfo_.height);
    restoreKind_ = RestoreTexture;
    format_ = Zoro3D_GetFormat(kind, static_cast<uint32_t>(imageInfo_.format));
    pool_ = gfx::Pool::Managed;
    levels_ = 1;
    usage_ = 0;

    uint32_t result = CreatePictureTexture(format_, pool_, &texture_);
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", width_, height_, GetErrorText(result));
        LogNewLine();
        return false;
    }
    // With a single level the load is deferred. With several levels, each is loaded from memory at
    // that level's own width and height.
    const uint32_t levels = texture_->get_level_count();
    for (uint32_t level = 0; level < levels; ++level) {
        gfx::Ref<gfx::Surface> surface;
        result = texture_->get_surface_level(level, surface.put());
        if (gfx::failed(result)) {
            LogPrintRed("サーフェイスの取得に失敗しました [ %s ]", GetErrorText(result));
            LogNewLine();
            ReleaseTextures();
            return false;
        }
        gfx::SurfaceDesc desc;
        surface->get_desc(&desc);
        result = levels == 1 ? LoadPictureOnFirstUse(surface.get(), data, size, colorKey)
                             : LoadSurfaceFromMemory(surface.get(), data, size, desc.width, desc.height, colorKey);
        if (gfx::failed(result)) {
            LogPrintRed("画像の読み込みに失敗しました [ %s ]", GetErrorText(result));
            LogNewLine();
            // The level's reference is dropped before the textures are released.
            surface.reset();
            ReleaseTextures();
            return false;
        }
    }
    LogPrint("SIZE [ %d x %d ] FORMAT [ %s ] MIPMAP [ %d ] : ", width_, height_, FormatName(format_), levels);
    UpdateTexture();
    // The share is recorded only after every level has loaded, so a failed load never counts
    // against the budget.
    pictureBytes_ = pictureBytes;
    g_pictureBytes += pictureBytes;
    return true;
}

bool CTexture::LoadImageFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    // The previous texture and its picture share go first. The second release clears anything a
    // partial CreateFromImage left, so a failed load holds nothing.
    ReleaseTextures();
    if (!GetImageInfo(data, size) || !CreateFromImage(data, size, kind, colorKey)) {
        ReleaseTextures();
        return false;
    }
    return true;
}

bool CTexture::LoadImageFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    ReleaseTextures();
    // source_ is set before loading, so a late decode failure can name the file.
    source_ = file ? file : "";
    void* raw = nullptr;
    uint32_t size = 0;
    // A null name and a file that cannot be loaded both give the not-found line, left open with "
    // : " for the caller's result line to follow.
    if (!file || !FileLoad(file, &raw, &size, plat::gfx::kLargestImageFile)) {
        LogPrintRed("ファイルがみつかりません");
        LogPrint(" : ");
        return false;
    }
    const FileBlock block(raw);
    if (!GetImageInfo(block.get(), size)) {
        LogPrintRed("画像データの展開に失敗");
        LogPrint(" : ");
        return false;
    }
    if (!CreateFromImage(block.get(), size, kind, colorKey)) {
        LogPrintRed("テクスチャの生成に失敗");
        LogPrint(" : ");
        ReleaseTextures();
        return false;
    }
    return true;
}

// ---- Public creations -----------------------------------------------------------------------------

bool CTexture::CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    LogCreateFromFile("CTexture::CreateFromFile", file ? file : "");
    const bool ok = LoadImageFromFile(file, kind, colorKey);
    LogCreateResult(ok);
    return ok;
}

bool CTexture::CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    LogCreateFromArchive("CTexture::CreateFromLAG", archive ? archive : "", entry ? entry : "");
    CLagLoader lag;
    // Load returns an error text, or null on success.
    if (const char* error = lag.Load(archive, entry)) {
        LogPrintRed("ファイルの読み込みに失敗しました [ %s ]", error);
        LogNewLine();
        LogCreateResult(false);
        return false;
    }
    // Named "archive[entry]" for late failure messages. The LAG picture is loaded with colour key
    // 0.
    source_ = std::string(archive ? archive : "") + "[" + (entry ? entry : "") + "]";
    const bool ok = LoadImageFromMemory(lag.GetData(), lag.GetDataSize(), kind, 0);
    LogCreateResult(ok);
    return ok;
}

bool CTexture::CreateFromMemory(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    LogCreateOperation("CTexture::CreateFromMemory");
    // A picture from memory has no name, so a late failure reports "memory".
    source_.clear();
    const bool ok = LoadImageFromMemory(data, size, kind, colorKey);
    LogCreateResult(ok);
    return ok;
}

bool CTexture::Create(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    LogCreateOperation("CTexture::Create");
    ReleaseTextures();
    // imageInfo_ keeps the requested size while width_ and height_ get the rounded one, so asking
    // for 100 x 60 creates 128 x 64.
    format_ = Zoro3D_GetFormat(kind, 0);
    imageInfo_.width = width;
    imageInfo_.height = height;
    ChooseSize(width, height);
    restoreKind_ = RestoreTexture;
    pool_ = gfx::Pool::Managed;
    levels_ = 1;
    usage_ = 0;
    const uint32_t result = CreateDeviceTexture(1, 0, format_, pool_, &texture_);
    if (gfx::failed(result)) {
        LogPrintRed(" テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", width_, height_, GetErrorText(result));
        LogNewLine();
        return false;
    }
    LogPrint(" : SIZE [ %d x %d ] FORMAT [ %s ] : ", width_, height_, FormatName(format_));
    return true;
}

bool CTexture::CreateEx(
    uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, gfx::Pool pool)
{
    LogCreateOperation("CTexture::CreateEx");
    ReleaseTextures();
    width_ = width;
    height_ = height;
    format_ = format;
    pool_ = pool;
    levels_ = levels;
    usage_ = usage;
    // The size is used as given, with no rounding or device-limit check. Only a render-target
    // usage bit marks the texture for rebuilding as a render target.
    restoreKind_ = (usage & gfx::usage_render_target) ? RestoreRenderTarget : RestoreTexture;
    const uint32_t result = CreateDeviceTexture(levels, usage, format, pool, &texture_);
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", width_, height_, GetErrorText(result));
        LogNewLine();
        return false;
    }
    LogPrint(" : SIZE [ %d x %d ] FORMAT [ %s ] : ", width_, height_, FormatName(format_));
    return true;
}

bool CTexture::CreateRenderTargetPair(const char* baseFailure)
{
    // The system-memory base texture is created first with no usage, then the default-pool texture
    // with render-target usage. If the second creation fails, the base texture is released as
    // well.
    restoreKind_ = RestoreRenderTarget;
    pool_ = gfx::Pool::Default;
    levels_ = 1;
    usage_ = gfx::usage_render_target;
    uint32_t result = CreateDeviceTexture(1, 0, format_, gfx::Pool::SystemMem, &baseTexture_);
    if (gfx::failed(result)) {
        LogPrintRed("%s [ %d x %d ] [ %s ]", baseFailure, width_, height_, GetErrorText(result));
        LogNewLine();
        return false;
    }
    result = CreateDeviceTexture(1, usage_, format_, pool_, &texture_);
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャの生成に失敗しました [ %d x %d ] [ %s ]", width_, height_, GetErrorText(result));
        LogNewLine();
        ReleaseTextures();
        return false;
    }
    return true;
}

bool CTexture::CreateRenderTarget(uint32_t width, uint32_t height, TextureFormatKind kind)
{
    LogCreateOperation("CTexture::CreateRenderTarget");
    ReleaseTextures();
    format_ = Zoro3D_GetFormat(kind, 0);
    ChooseSize(width, height);
    if (!CreateRenderTargetPair("ベーステクスチャの生成に失敗しました"))
        return false;
    LogPrint(" : SIZE [ %d x %d ] FORMAT [ %s ] : ", width_, height_, FormatName(format_));
    LogCreateResult(true);
    return true;
}

bool CTexture::CreateFromTexture(CTexture* source)
{
    ReleaseTextures();
    // A null source, or one without a device texture, gives false and logs nothing.
    if (!source || !source->texture_)
        return false;
    // Size, picture information and format are taken from the source, so the new base texture
    // matches the source texture's level 0.
    imageInfo_ = source->imageInfo_;
    width_ = source->width_;
    height_ = source->height_;
    format_ = source->format_;
    if (!CreateRenderTargetPair("テクスチャの生成に失敗しました"))
        return false;
    gfx::Ref<gfx::Surface> from;
    gfx::Ref<gfx::Surface> to;
    // Each step runs only if the one before it succeeded, so a single failure check covers all
    // three.
    uint32_t result = source->texture_->get_surface_level(0, from.put());
    if (gfx::succeeded(result))
        result = baseTexture_->get_surface_level(0, to.put());
    if (gfx::succeeded(result))
        result = GetDevicePointer()->get_render_target_data(from.get(), to.get());
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャのコピーに失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        return false;
    }
    UpdateTexture();
    LogPrint(" : SIZE [ %d x %d ] FORMAT [ %s ] : ", width_, height_, FormatName(format_));
    return true;
}

// ---- Device loss ----------------------------------------------------------------------------------

void CTexture::OnLostDevice()
{
    // The managed pool and the system-memory base texture are untouched, so a render target's last
    // downloaded contents survive in the base texture.
    if (pool_ == gfx::Pool::Default && texture_) {
        texture_->release();
        texture_ = nullptr;
    }
}

void CTexture::OnResetDevice()
{
    // Non-default pools and textures that still exist are skipped, so a reset without a preceding
    // loss changes nothing.
    if (pool_ != gfx::Pool::Default || texture_)
        return;
    // A RestoreRenderTarget texture always gets the render-target bit back, even one made by
    // CreateEx. Only RestoreTexture kinds are refilled afterwards.
    const uint32_t usage = restoreKind_ == RestoreRenderTarget ? (usage_ | gfx::usage_render_target) : usage_;
    const uint32_t result = CreateDeviceTexture(levels_, usage, format_, pool_, &texture_);
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャの生成に失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        // A failed re-creation leaves texture_ null, so the next reset tries again.
        return;
    }
    if (restoreKind_ == RestoreTexture)
        UpdateTexture();
}

bool CTexture::SetRenderTarget()
{
    ZoroDevice* device = GetDevicePointer();
    gfx::Ref<gfx::Surface> surface;
    // The reference GetSurface adds is held by surface and dropped on return. A missing device, a
    // failed GetSurface or a null surface gives false.
    if (!device || !GetSurface(surface.put()) || !surface)
        return false;
    return gfx::succeeded(device->set_render_target(0, surface.get()));
}
