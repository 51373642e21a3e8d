#pragma once
#include "platform/gfx/types.h"

#include <cstdint>
#include <span>
#include <vector>

// The image readers behind image.h. Each validates everything it reads and answers false for a
// malformed or truncated file; none reads outside the given bytes.
namespace plat::gfx::image {

inline constexpr uint32_t kMaxSide = 16384;
// Pictures beyond 16M pixels are refused before anything is allocated for them.
inline constexpr uint64_t kMaxPixels = uint64_t(1) << 24;

struct Decoded {
    uint32_t width = 0, height = 0;
    bool alpha = false;
    uint32_t mip_levels = 1;
    ImageFileFormat file_format = ImageFileFormat::Bmp;
    std::vector<uint32_t> pixels; // ARGB, row after row from the top; empty when header_only
};

inline bool acceptable_size(uint64_t w, uint64_t h)
{
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

bool decode_png(std::span<const uint8_t> file, Decoded& out, bool header_only);
bool decode_jpeg(std::span<const uint8_t> file, Decoded& out, bool header_only);
bool decode_bmp(std::span<const uint8_t> file, Decoded& out, bool header_only);
bool decode_tga(std::span<const uint8_t> file, Decoded& out, bool header_only);
bool decode_dds(std::span<const uint8_t> file, Decoded& out, bool header_only);

// True for a PNG that decoding cannot refuse: every chunk from the header to the end lies inside
// the file with its checksum right and a name of letters, none is a critical chunk the reader does
// not know, the header holds a depth its colour type comes in and the only compression and filter
// methods there are, the image chunks follow one another with nothing between them, and the
// compressed pixels inflate to their end into exactly the rows the header calls for, each with a
// known filter. The pixels are inflated through a small window and not kept. False for anything it
// cannot vouch for (an interlaced picture among them), which the caller then decodes at once.
bool png_whole(std::span<const uint8_t> file);

// True for an uncompressed TGA long enough for its colour map and every pixel: the only way
// reading such a file can fail.
bool tga_uncompressed_whole(std::span<const uint8_t> file);

// The same picture as a run-length TGA, which a page of glyphs or sprite cells, clear between
// its shapes, fits in a fraction of its size; empty unless tga_uncompressed_whole(file). The
// bytes are the calling thread's and stay valid until its next call.
std::span<const uint8_t> tga_runs_of(std::span<const uint8_t> file);

// Picks the reader by the file's signature (TGA, which has none, last).
bool decode(std::span<const uint8_t> file, Decoded& out, bool header_only);

} // namespace plat::gfx::image
