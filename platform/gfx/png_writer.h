#pragma once
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat::gfx {

// Encodes ARGB pixels (row after row from the top) as an 8-bit RGBA PNG file in memory; with
// opaque set every alpha is written as 255. False when the size does not match the pixels.
bool encode_png(
    uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool opaque, std::vector<uint8_t>& out);

// Writes a colour surface as a PNG file (the alpha of an X8R8G8B8 surface is written as opaque).
// The file is written beside its final name and renamed, so a failure leaves no half file.
// invalid_call for a depth or locked surface, fail when the file cannot be written.
Result save_surface_to_png(const std::string& path, const Surface* surface);

} // namespace plat::gfx
