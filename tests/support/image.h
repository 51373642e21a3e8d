#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scenario {

// A picture as the device keeps it: 32-bit ARGB, row after row from the top. Frames are opaque:
// comparisons and PNG files use the colour channels only.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

} // namespace scenario
