/*
 * Decodes a BMP file held in memory into Decoded: 32-bit ARGB pixels with the top row first, plus
 * width, height and an alpha flag. decode_bmp reads the file and bitmap headers, accepts only the
 * depth and compression pairs it handles, and stops once the size is known when header_only is
 * set. Indexed depths go through a palette, RLE streams are first expanded by expand_rle into one
 * index per pixel, and 32-bit pixels are split into 8-bit channels by Mask. Truncated or
 * unsupported input returns false.
 */
#include "platform/gfx/image_decode.h"
#include "platform/os/le_bytes.h"

#include <algorithm>
#include <bit>

namespace plat::gfx::image {

namespace {
    constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

    // One channel of a bit-field pixel: 0x0000F800 gives shift 11 and bits 5.
    struct Mask {
        uint32_t mask = 0;
        int shift = 0, bits = 0;
        explicit Mask(uint32_t m = 0)
            : mask(m)
        {
            if (m) {
                shift = std::countr_zero(m);
                bits = std::popcount(m >> shift);
            }
        }
        uint32_t get(uint32_t v) const
        {
            // An absent channel reads 0.
            if (!mask)
                return 0;
            const uint32_t x = (v & mask) >> shift;
            // Wider channels keep their top 8 bits. Narrower ones are scaled to 0..255 with
            // rounding: a 5-bit 16 gives (16 x 255 + 15) / 31 = 132.
            if (bits >= 8)
                return x >> (bits - 8);
            const uint32_t max = (1u << bits) - 1;
            return (x * 255 + max / 2) / max;
        }
    };

    // Expands RLE8 or RLE4 into one index per pixel, bottom row first as stored. Pixels the
    // stream skips keep index 0.
    bool expand_rle(std::span<const uint8_t> src, bool four, uint32_t w, uint32_t h, std::vector<uint8_t>& idx)
    {
        idx.assign(size_t(w) * h, 0);
        uint32_t x = 0, y = 0;
        size_t i = 0;
        // Pixels outside the picture are dropped but still advance x.
        auto put = [&](uint8_t v) {
            if (x < w && y < h)
                idx[size_t(y) * w + x] = v;
            ++x;
        };
        while (i + 1 < src.size()) {
            const uint8_t n = src[i], v = src[i + 1];
            i += 2;
            if (n > 0) {
                for (uint32_t k = 0; k < n; ++k)
                    put(four ? uint8_t(k % 2 == 0 ? v >> 4 : v & 15) : v);
                continue;
            }
            if (v == 0) { // end of line
                x = 0;
                ++y;
            } else if (v == 1) { // end of bitmap
                return true;
            } else if (v == 2) { // move
                // A move needs two bytes, dx then dy.
                if (i + 2 > src.size())
                    return false;
                x += src[i];
                y += src[i + 1];
                i += 2;
            } else { // v literal pixels, padded to a 16-bit boundary
                // RLE4 literals pack two pixels per byte, so 5 pixels need 3 bytes.
                const size_t bytes = four ? (v + 1) / 2 : v;
                if (i + bytes > src.size())
                    return false;
                for (uint32_t k = 0; k < v; ++k)
                    put(four ? uint8_t(k % 2 == 0 ? src[i + k / 2] >> 4 : src[i + k / 2] & 15) : src[i + k]);
                // Rounds up to an even count, so 3 bytes advance 4.
                i += (bytes + 1) & ~size_t(1);
            }
            // Stops once the stream runs more than one line past the bottom.
            if (y > h)
                break;
        }
        // Streams without the end-of-bitmap mark are accepted when they covered the picture.
        return y >= h;
    }
} // namespace

bool decode_bmp(std::span<const uint8_t> f, Decoded& out, bool header_only)
{
    // 26 bytes cover the short header's fields; longer headers are length-checked below.
    if (f.size() < 26 || f[0] != 'B' || f[1] != 'M')
        return false;
    const uint32_t data_offset = le::get_u32(f, 10);
    const uint32_t header = le::get_u32(f, 14);
    int64_t width, height;
    uint32_t bpp, compression = kRgb, colours_used = 0;
    size_t palette_entry = 4;
    // The 12-byte header has 16-bit sizes, 3-byte palette entries and no compression field.
    if (header == 12) {
        width = le::get_u16(f, 18);
        height = int16_t(le::get_u16(f, 20));
        bpp = le::get_u16(f, 24);
        palette_entry = 3;
    } else if (header >= 40 && header <= 124) {
        // The whole declared header must be present.
        if (f.size() < 14 + size_t(header))
            return false;
        width = int32_t(le::get_u32(f, 18));
        height = int32_t(le::get_u32(f, 22));
        bpp = le::get_u16(f, 28);
        compression = le::get_u32(f, 30);
        colours_used = le::get_u32(f, 46);
    } else {
        return false;
    }
    // A negative height marks rows stored top row first.
    const bool top_down = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || !acceptable_size(uint64_t(width), uint64_t(height)))
        return false;
    const uint32_t w = uint32_t(width), h = uint32_t(height);

    // By default, 32-bit pixels carry blue, green and red in bytes 0 to 2 and no alpha mask.
    Mask red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alpha;
    bool has_alpha = false;
    size_t after_header = 14 + size_t(header);
    switch (compression) {
    case kRgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
            return false;
        break;
    case kRle8:
        // RLE is accepted only bottom-up.
        if (bpp != 8 || top_down)
            return false;
        break;
    case kRle4:
        if (bpp != 4 || top_down)
            return false;
        break;
    case kBitFields:
    case kAlphaBitFields: {
        if (bpp != 32 || header == 12)
            return false;
        // The alpha mask is read for compression 6 or for headers of at least 56 bytes.
        const bool with_alpha = compression == kAlphaBitFields || header >= 56;
        size_t at = 54; // the masks follow a 40-byte header, or are part of a longer one
        const size_t need = at + (with_alpha ? 16 : 12);
        if (f.size() < need)
            return false;
        red = Mask(le::get_u32(f, at));
        green = Mask(le::get_u32(f, at + 4));
        blue = Mask(le::get_u32(f, at + 8));
        if (with_alpha)
            alpha = Mask(le::get_u32(f, at + 12));
        if (header == 40)
            after_header = need;
        // Alpha is used only when a nonzero alpha mask was read.
        has_alpha = alpha.mask != 0;
        break;
    }
    default:
        return false;
    }

    // Set before the palette and pixel checks, so the size is already filled in when a later check
    // returns false.
    out.width = w;
    out.height = h;
    out.alpha = has_alpha;
    out.file_format = ImageFileFormat::Bmp;
    if (header_only)
        return true;

    // Palette for the indexed depths; indices beyond it read as black.
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t max_entries = 1u << bpp;
        // colours_used of 0 means all 2^bpp entries; larger counts are capped, so 300 at 8 bits
        // reads 256.
        uint32_t n = colours_used == 0 ? max_entries : std::min(colours_used, max_entries);
        if (after_header + size_t(n) * palette_entry > f.size())
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = &f[after_header + size_t(i) * palette_entry];
            // Entries are stored blue, green, red and become opaque ARGB.
            palette.push_back(0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0]);
        }
    }
    // Indices past the palette give opaque black.
    auto colour_of = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0xFF000000u; };
    if (data_offset >= f.size())
        return false;
    const std::span<const uint8_t> data = f.subspan(data_offset);

    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes and are stored in 12.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    const bool packed = compression == kRle8 || compression == kRle4;
    // Uncompressed data must hold every row; RLE streams are bounds-checked as they are read.
    if (!packed && data.size() < stride * h)
        return false;
    out.pixels.assign(size_t(w) * h, 0);
    auto row_of = [&](uint32_t stored_row) {
        // Bottom-up files store the bottom row first, so stored row 0 lands at y = h - 1.
        const uint32_t y = top_down ? stored_row : h - 1 - stored_row;
        return out.pixels.data() + size_t(y) * w;
    };

    if (packed) {
        std::vector<uint8_t> idx;
        if (!expand_rle(data, compression == kRle4, w, h, idx)) {
            // A malformed stream leaves no pixels.
            out.pixels.clear();
            return false;
        }
        for (uint32_t r = 0; r < h; ++r) {
            uint32_t* dst = row_of(r);
            for (uint32_t x = 0; x < w; ++x)
                dst[x] = colour_of(idx[size_t(r) * w + x]);
        }
        return true;
    }

    for (uint32_t r = 0; r < h; ++r) {
        const std::span<const uint8_t> s = data.subspan(stride * r, stride);
        uint32_t* dst = row_of(r);
        for (uint32_t x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
                // 1-bit pixels take the highest bit first.
                dst[x] = colour_of((s[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // 4-bit pixels take the high nibble first.
                dst[x] = colour_of((s[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15);
                break;
            case 8:
                dst[x] = colour_of(s[x]);
                break;
            case 24:
                // Stored blue, green, red.
                dst[x] = 0xFF000000u | (uint32_t(s[3 * x + 2]) << 16) | (uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
                break;
            default: {
                const uint32_t v = le::get_u32(s, 4 * size_t(x));
                // Without an alpha mask every pixel is opaque.
                const uint32_t a = has_alpha ? alpha.get(v) : 255;
                dst[x] = (a << 24) | (red.get(v) << 16) | (green.get(v) << 8) | blue.get(v);
                break;
            }
            }
        }
    }
    return true;
}

} // namespace plat::gfx::image
