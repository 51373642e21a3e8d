// CTexture's locking, copies, fills and saving, and the handles it gives out.
#include "engine/core/log.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/zoro3d_formats.h"
#include "engine/render2d/zoro_device.h"
#include "platform/gfx/png_writer.h"
#include "platform/paths/paths.h"

#include <algorithm>
#include <cstring>

namespace gfx = plat::gfx;

// Packs an A8R8G8B8 colour into one 32-bit word for Fill. The two 32-bit formats take the colour
// unchanged. The five 16-bit formats build one texel and repeat it in both halves, and any other
// format gives 0. For A4R4G4B4, 0xF0102030 keeps each channel's top nibble (F, 1, 2, 3), which
// gives 0xF123 and then 0xF123F123.
uint32_t TextureFillValue(uint32_t format, uint32_t argb)
{
    const uint32_t a = argb >> 24;
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    uint32_t texel = 0;
    switch (format) {
    case zfmt::A8R8G8B8:
    case zfmt::X8R8G8B8:
        return argb;
    case zfmt::R5G6B5:
        // Green keeps six bits and red and blue five, so 0xFF00FF00 gives 63 << 5 = 0x07E0 with
        // red and blue zero.
        texel = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        break;
    case zfmt::X1R5G5B5:
    case zfmt::A1R5G5B5:
        // The single alpha bit is set only for alpha above 127. So 0x80FF0000 gives 0x8000 | 31 <<
        // 10 = 0xFC00, while alpha 0x7F leaves the bit clear and gives 0x7C00.
        texel = (a > 127 ? 1u : 0u) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        break;
    case zfmt::A4R4G4B4:
    case zfmt::X4R4G4B4:
        texel = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
        break;
    default:
        return 0;
    }
    return texel | (texel << 16);
}

bool CTexture::Lock(const RECT* rect, int32_t* pitch, void** bits, uint32_t* width, uint32_t* height, uint32_t* format)
{
    if (!texture_)
        return locked_;
    // A second Lock logs and returns true without writing any of its outputs, and the single
    // Unlock that follows ends the lock.
    if (locked_) {
        LogPrintRed("テクスチャは既にロックされています");
        LogNewLine();
        return true;
    }
    // For a texture restored as a render target, this first copies the device's pixels into
    // baseTexture_, so the lock sees what was last drawn; for other textures it does nothing.
    DownloadRenderTarget();
    // Default-pool textures are locked through their mirror baseTexture_. Unlock picks its target
    // by the same rule, so pool_ must not change between the two calls.
    gfx::Texture* target = pool_ == gfx::Pool::Default ? baseTexture_ : texture_;
    gfx::LockedRect locked;
    const uint32_t result = target ? target->lock_rect(0, &locked, rect, 0) : gfx::res::invalid_call;
    if (gfx::failed(result)) {
        LogPrintRed("テクスチャのロックに失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        return false;
    }
    locked_ = true;
    if (format)
        *format = format_;
    // With no rect, the sizes reported are the texture's own, which can be larger than the image:
    // a 20 x 10 request locks as 32 x 16.
    if (width)
        *width = rect ? static_cast<uint32_t>(rect->right - rect->left) : width_;
    if (height)
        *height = rect ? static_cast<uint32_t>(rect->bottom - rect->top) : height_;
    if (pitch)
        *pitch = locked.pitch;
    if (bits)
        *bits = locked.bits;
    return true;
}

void CTexture::Unlock()
{
    if (!locked_)
        return;
    gfx::Texture* target = pool_ == gfx::Pool::Default ? baseTexture_ : texture_;
    if (target)
        target->unlock_rect(0);
    locked_ = false;
}

// Copies sourceRect of source into destination of this texture through the device's stretch_rect.
// With scale set, both rectangles are given in image pixels and are first converted to texels of
// their own texture.
bool CTexture::StretchCopy(const RECT* destination, CTexture* source, const RECT* sourceRect, bool scale)
{
    ZoroDevice* device = GetDevicePointer();
    if (!destination || !sourceRect || !source || !device)
        return false;
    RECT to = *destination;
    RECT from = *sourceRect;
    if (scale) {
        // Image pixels to texels. A texture with no image size has nothing to scale from.
        auto map = [](int32_t value, uint32_t textureSize, uint32_t imageSize) {
            // The product is widened to 64 bits so value * textureSize cannot overflow before the
            // divide. For a 100-pixel image in a 128-texel texture, 50 becomes 50 * 128 / 100 =
            // 64.
            return static_cast<int32_t>(static_cast<uint64_t>(static_cast<uint32_t>(value)) * textureSize / imageSize);
        };
        if (GetImageWidth() == 0 || GetImageHeight() == 0 || source->GetImageWidth() == 0
            || source->GetImageHeight() == 0)
            return false;
        to = { map(to.left, width_, GetImageWidth()), map(to.top, height_, GetImageHeight()),
            map(to.right, width_, GetImageWidth()), map(to.bottom, height_, GetImageHeight()) };
        from = { map(from.left, source->width_, source->GetImageWidth()),
            map(from.top, source->height_, source->GetImageHeight()),
            map(from.right, source->width_, source->GetImageWidth()),
            map(from.bottom, source->height_, source->GetImageHeight()) };
    }
    gfx::Ref<gfx::Surface> toSurface;
    gfx::Ref<gfx::Surface> fromSurface;
    GetSurface(toSurface.put());
    source->GetSurface(fromSurface.put());
    uint32_t result = device->stretch_rect(fromSurface.get(), &from, toSurface.get(), &to, gfx::texf_none);
    if (gfx::failed(result))
        result = device->stretch_rect(fromSurface.get(), &from, toSurface.get(), &to, gfx::texf_none);
    return gfx::succeeded(result);
}

// Only textures restored as render targets that have a device texture, a mirror and a device take
// part. Level 0 of texture_ is read back into baseTexture_. A false result means nothing was
// copied, and Lock and SaveToFile ignore it.
bool CTexture::DownloadRenderTarget()
{
    ZoroDevice* device = GetDevicePointer();
    if (restoreKind_ != RestoreRenderTarget || !texture_ || !baseTexture_ || !device)
        return false;
    gfx::Ref<gfx::Surface> from;
    gfx::Ref<gfx::Surface> to;
    if (gfx::failed(texture_->get_surface_level(0, from.put()))
        || gfx::failed(baseTexture_->get_surface_level(0, to.put())))
        return false;
    return gfx::succeeded(device->get_render_target_data(from.get(), to.get()));
}

void CTexture::Fill(uint32_t argb)
{
    int32_t pitch = 0;
    void* bits = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    if (!Lock(nullptr, &pitch, &bits, &width, &height, &format))
        return;
    // Row by row, and within a row only the words that hold the locked texels: the pitch may run
    // past them.
    const uint32_t value = TextureFillValue(format, argb);
    // These five formats hold two 16-bit texels in each 32-bit word, which is why TextureFillValue
    // repeats the texel.
    const bool packed16 = format == zfmt::R5G6B5 || format == zfmt::X1R5G5B5 || format == zfmt::A1R5G5B5
        || format == zfmt::A4R4G4B4 || format == zfmt::X4R4G4B4;
    // Words per row are (width + 1) / 2 for the two-texel formats (3 words for 5 texels),
    // otherwise width. The count is capped at pitch / 4, and a non-positive pitch gives zero.
    const uint32_t rowWords
        = std::min<uint32_t>(packed16 ? (width + 1) / 2 : width, pitch > 0 ? static_cast<uint32_t>(pitch) / 4 : 0);
    auto* row = static_cast<uint8_t*>(bits);
    for (uint32_t y = 0; y < height && row; ++y, row += pitch) {
        auto* words = reinterpret_cast<uint32_t*>(row);
        std::fill_n(words, rowWords, value);
    }
    // Unlock must come before UpdateTexture, which copies the mirror just written into the device
    // texture.
    Unlock();
    UpdateTexture();
}

// Marks both textures dirty over their whole area, then has the device copy baseTexture_ into
// texture_. It returns quietly when either texture or the device is missing, and a failure is only
// logged.
void CTexture::UpdateTexture()
{
    ZoroDevice* device = GetDevicePointer();
    if (!texture_ || !baseTexture_ || !device)
        return;
    baseTexture_->add_dirty_rect(nullptr);
    texture_->add_dirty_rect(nullptr);
    const uint32_t result = device->update_texture(baseTexture_, texture_);
    if (gfx::failed(result)) {
        LogPrintRed("UpdateTexture() に失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
    }
}

// The texture written out carries an added reference that the caller must release; a null output
// pointer gives false and writes nothing.
bool CTexture::GetTexture(gfx::Texture** texture)
{
    if (!texture)
        return false;
    *texture = texture_;
    if (texture_)
        texture_->add_ref();
    return texture_ != nullptr;
}

// Prefers the mirror, adding a reference to it. A Managed-pool texture without a mirror hands out
// its device texture instead, and any other pool gives null and false.
bool CTexture::GetMirrorTexture(gfx::Texture** texture)
{
    if (!texture)
        return false;
    if (baseTexture_) {
        baseTexture_->add_ref();
        *texture = baseTexture_;
        return true;
    }
    if (pool_ == gfx::Pool::Managed)
        return GetTexture(texture);
    *texture = nullptr;
    return false;
}

// The output is cleared first, so any failure leaves it null.
bool CTexture::GetSurface(gfx::Surface** surface)
{
    if (!surface)
        return false;
    *surface = nullptr;
    return texture_ && gfx::succeeded(texture_->get_surface_level(0, surface));
}

bool CTexture::GetMirrorSurface(gfx::Surface** surface)
{
    if (!surface)
        return false;
    *surface = nullptr;
    if (baseTexture_)
        return gfx::succeeded(baseTexture_->get_surface_level(0, surface));
    if (pool_ == gfx::Pool::Managed)
        return GetSurface(surface);
    return false;
}

// Divides by the texture's power-of-two width, not the image width: pixel 100 of a 100-wide image
// in a 128-wide texture gives 100 / 128 = 0.78125.
float CTexture::PixelToTexelU(float x) const { return x / static_cast<float>(width_); }

float CTexture::PixelToTexelV(float y) const { return y / static_cast<float>(height_); }

bool CTexture::SaveToFile(const char* file, gfx::ImageFileFormat format)
{
    if (!texture_ || !file)
        return false;
    // Refreshes a render target's mirror before saving. The save reads baseTexture_, so a texture
    // without a mirror, or any format other than Png, returns false.
    DownloadRenderTarget();
    if (!baseTexture_ || format != gfx::ImageFileFormat::Png)
        return false;
    gfx::Ref<gfx::Surface> surface;
    if (gfx::failed(baseTexture_->get_surface_level(0, surface.put())))
        return false;
    // The file name passes through plat::paths::resolve before the level-0 surface is written as
    // PNG.
    return gfx::succeeded(gfx::save_surface_to_png(plat::paths::resolve(file), surface.get()));
}
