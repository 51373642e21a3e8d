#include "platform/gfx/image_decode.h"

#include <png.h>

namespace plat::gfx::image {

bool decode_png(std::span<const uint8_t> file, Decoded& out, bool header_only)
{
    png_image img {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size()))
        return false;
    out.width = img.width;
    out.height = img.height;
    out.alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    out.file_format = ImageFileFormat::Png;
    if (!acceptable_size(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    if (header_only) {
        png_image_free(&img);
        return true;
    }
    // BGRA bytes are ARGB words on a little-endian machine.
    img.format = PNG_FORMAT_BGRA;
    out.pixels.assign(size_t(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), int32_t(img.width * 4), nullptr)) {
        png_image_free(&img);
        out.pixels.clear();
        return false;
    }
    return true;
}

} // namespace plat::gfx::image
