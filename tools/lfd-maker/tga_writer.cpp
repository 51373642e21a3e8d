#include "tools/lfd-maker/tga_writer.h"

#include "platform/os/le_bytes.h"

namespace lfd {

std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, std::span<const uint32_t> argb)
{
    std::vector<uint8_t> out;
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF
        || argb.size() != static_cast<size_t>(width) * height)
        return out;
    out.reserve(18 + argb.size() * 4);
    out.push_back(0); // no image id
    out.push_back(0); // no colour map
    out.push_back(2); // uncompressed true colour
    out.insert(out.end(), 5, 0); // colour map fields (no colour map)
    plat::le::append_u16(out, static_cast<uint16_t>(0)); // x origin
    plat::le::append_u16(out, static_cast<uint16_t>(0)); // y origin
    plat::le::append_u16(out, static_cast<uint16_t>(width));
    plat::le::append_u16(out, static_cast<uint16_t>(height));
    out.push_back(32);
    out.push_back(0x08); // 8 alpha bits, bottom-left origin
    for (uint32_t y = height; y-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = argb[static_cast<size_t>(y) * width + x];
            out.push_back(static_cast<uint8_t>(p)); // blue
            out.push_back(static_cast<uint8_t>(p >> 8)); // green
            out.push_back(static_cast<uint8_t>(p >> 16)); // red
            out.push_back(static_cast<uint8_t>(p >> 24)); // alpha
        }
    }
    return out;
}

} // namespace lfd
