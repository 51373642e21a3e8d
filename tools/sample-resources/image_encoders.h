#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Picture files for the sample resources. Pixels are ARGB (0xAARRGGBB), top row first.
namespace samples {

// A PNG with 8 bits per channel: RGB when every pixel is opaque, else RGBA. No time or text
// chunks, so the same pixels always give the same bytes.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, std::span<const uint32_t> argb);

// A 24-bit bottom-up BMP (BITMAPINFOHEADER); alpha is dropped.
std::vector<uint8_t> EncodeBmp(uint32_t width, uint32_t height, std::span<const uint32_t> argb);

} // namespace samples
