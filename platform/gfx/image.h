#pragma once
#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

#include <cstdint>
#include <functional>
#include <span>

// Image files (PNG, JPEG, BMP, TGA, uncompressed 32-bit DDS) into surfaces.
namespace plat::gfx {

// The longest image file any reader takes: the largest picture they accept (16M pixels) stored
// uncompressed at the widest pixel any of them reads (8 bytes, a 16-bit RGBA PNG), with a
// sixteenth more for row filters and block, chunk and header bytes. Loaders refuse a longer file
// before reading it.
inline constexpr uint64_t kLargestImageFile = (uint64_t(1) << 24) * 8 / 16 * 17;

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

// The same load, unscaled into the whole surface, with the decoding left to the surface's first
// use (Surface::load_on_first_use): a copy of the file is kept until then. Only a file that can
// be checked whole without decoding it is left (a PNG with every chunk in place and every
// checksum right, an uncompressed TGA long enough for its pixels); any other is loaded now, so
// that a damaged file is still refused here. If the later
// decoding fails all the same, the texels stay clear and `failed` hears the reason.
Result load_surface_on_first_use(Surface* dest, std::span<const uint8_t> file, const Rect* source_rect,
    uint32_t color_key, std::function<void(Result)> failed);

} // namespace plat::gfx
