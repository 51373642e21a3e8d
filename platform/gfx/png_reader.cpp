#include "platform/gfx/image_decode.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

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

bool png_chunks_whole(std::span<const uint8_t> file)
{
    static constexpr uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
    };
    size_t at = sizeof kSignature;
    bool first = true, pixels = false;
    // Length, type, data, then the checksum of type and data.
    while (file.size() - at >= 12) {
        const uint32_t length = be32(at);
        if (length > file.size() - at - 12)
            return false;
        const uint8_t* type = file.data() + at + 4;
        const uint32_t checksum = uint32_t(crc32(0, type, uInt(length + 4)));
        if (checksum != be32(at + 8 + length))
            return false;
        if (first != (std::memcmp(type, "IHDR", 4) == 0))
            return false;
        first = false;
        pixels = pixels || std::memcmp(type, "IDAT", 4) == 0;
        if (std::memcmp(type, "IEND", 4) == 0)
            return pixels;
        at += size_t(length) + 12;
    }
    return false;
}

} // namespace plat::gfx::image
