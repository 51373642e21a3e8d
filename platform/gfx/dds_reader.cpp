/*
 * Checks a DDS header for the one layout it accepts and fills the decoded description from it.
 * Unless only the header is wanted, it then reads width × height little-endian 32-bit pixels that
 * start right after the header.
 */
#include "platform/gfx/image_decode.h"
#include "platform/os/le_bytes.h"

namespace plat::gfx::image {

// Uncompressed 32-bit A8R8G8B8 only: compressed, cube and volume files are refused.
bool decode_dds(std::span<const uint8_t> f, Decoded& out, bool header_only)
{
    constexpr size_t kData = 128;
    // The file must hold the whole 128-byte preamble: the four-byte magic, a header size of 124
    // and a pixel-format size of 32.
    if (f.size() < kData || f[0] != 'D' || f[1] != 'D' || f[2] != 'S' || f[3] != ' ' || le::get_u32(f, 4) != 124
        || le::get_u32(f, 76) != 32)
        return false;
    const uint32_t flags = le::get_u32(f, 8), h = le::get_u32(f, 12), w = le::get_u32(f, 16), mips = le::get_u32(f, 28);
    const uint32_t pf_flags = le::get_u32(f, 80), bits = le::get_u32(f, 88);
    const uint32_t caps2 = le::get_u32(f, 112);
    constexpr uint32_t alpha_pixels = 0x1, rgb = 0x40, mipmap_count = 0x20000;
    if (!(pf_flags & rgb) || !(pf_flags & alpha_pixels) || bits != 32 || le::get_u32(f, 92) != 0x00FF0000
        || le::get_u32(f, 96) != 0x0000FF00 || le::get_u32(f, 100) != 0x000000FF || le::get_u32(f, 104) != 0xFF000000
        || caps2 != 0)
        return false;
    if (!acceptable_size(w, h))
        return false;
    out.width = w;
    out.height = h;
    out.alpha = true;
    // With no mip-count flag, or a zero count, one level is reported.
    out.mip_levels = (flags & mipmap_count) && mips > 0 ? mips : 1;
    out.file_format = ImageFileFormat::Dds;
    if (header_only)
        return true;
    const size_t bytes = size_t(w) * h * 4;
    // The size is already known to be at least 128, so this subtraction cannot wrap; a file too
    // short for its pixels is refused.
    if (f.size() - kData < bytes)
        return false;
    out.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = le::get_u32(f, kData + 4 * i);
    return true;
}

} // namespace plat::gfx::image
