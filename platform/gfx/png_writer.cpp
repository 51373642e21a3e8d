/*
 * Encodes a top-down array of 32-bit ARGB pixels as PNG bytes in memory with libpng's simplified
 * write API, and saves a surface by encoding its pixels and handing the bytes to a whole-file
 * replace. encode_png copies the input so that the opaque flag can force alpha to 255 without
 * touching the caller's pixels. It calls the writer twice: first with no buffer to learn the
 * encoded size, then to fill a buffer of that size.
 */
#include "platform/gfx/png_writer.h"

#include "platform/os/file_replace.h"

#include <png.h>

#include <memory>

namespace plat::gfx {

bool encode_png(uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool opaque, std::vector<uint8_t>& out)
{
    out.clear();
    // For example, 640 x 480 needs exactly 307200 words; any other count returns false with out
    // left empty.
    if (width == 0 || height == 0 || argb.size() != size_t(width) * height)
        return false;
    std::vector<uint32_t> pixels(argb.begin(), argb.end());
    if (opaque)
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    img.width = width;
    img.height = height;
    // BGRA bytes are ARGB words on a little-endian machine.
    img.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), int32_t(width * 4), nullptr))
        return false;
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), int32_t(width * 4), nullptr)) {
        out.clear();
        return false;
    }
    // The second call can report fewer bytes than the first estimated, so the buffer is trimmed to
    // the real size.
    out.resize(size);
    return true;
}

Result save_surface_to_png(const std::string& path, const Surface* surface)
{
    if (!surface || surface->is_depth() || surface->is_locked() || path.empty())
        return res::invalid_call;
    // The surface's pixels are read as width * height contiguous words, with no padding between
    // rows.
    const std::span<const uint32_t> pixels(surface->pixels(), size_t(surface->width()) * surface->height());
    std::vector<uint8_t> file;
    // An X8R8G8B8 surface passes opaque, so whatever its unused top bytes hold is written as alpha
    // 255.
    if (!encode_png(surface->width(), surface->height(), pixels, surface->format() == Format::X8R8G8B8, file))
        return res::fail;
    return os::replace_file_whole(path, file) ? res::ok : res::fail;
}

} // namespace plat::gfx
