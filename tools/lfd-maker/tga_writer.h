#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace lfd {

// An uncompressed 32-bit true-colour TGA with 8 alpha bits, rows stored bottom-up (the
// format's default origin, which every reader understands). Pixels are ARGB, top row first.
std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, std::span<const uint32_t> argb);

} // namespace lfd
