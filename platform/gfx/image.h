#pragma once
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <span>

// Image files (PNG, JPEG, BMP, TGA, uncompressed 32-bit DDS) into surfaces.
namespace plat::gfx {

// Size and kind of an image file held in memory; invalid_data when it cannot be read.
Result get_image_info_from_memory(std::span<const uint8_t> file, ImageInfo* info);

// Decodes an image file and copies source_rect of it (nullptr: all of it) into dest_rect of
// the surface (nullptr: all of it).
// - image_filter_none: unscaled into the top-left of dest_rect and clipped to it; the rest of
//   dest_rect becomes transparent black.
// - any other filter: scaled to dest_rect; between rectangles of the same size this is a plain
//   copy, otherwise the nearest source pixel is taken.
// A texel equal to color_key (ARGB, 0 = no key) becomes 0x00000000.
Result load_surface_from_memory(Surface* dest, const Rect* dest_rect, std::span<const uint8_t> file,
    const Rect* source_rect, uint32_t filter, uint32_t color_key, ImageInfo* info);

} // namespace plat::gfx
