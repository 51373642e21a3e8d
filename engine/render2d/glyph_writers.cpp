/*
 * Writes one rasterised glyph into locked pixels of a 32-bit format or one of three 16-bit
 * formats. Each writer walks the destination rectangle with ForEachPixel, which pairs every target
 * pixel with the source pixel at the same offset, and stores through memcpy. The 1-bit writers
 * pack the colour once and store it only where Bit finds a set bit. The anti-aliased writers map
 * each gray byte through kLevels into alpha and store every pixel. The writers do no bounds checks
 * of their own; ClipGlyph trims both rectangles to a target size and keeps them the same size.
 */
#include "engine/render2d/glyph_writers.h"

#include <cstring>

namespace glyph_pixels {

namespace {

    bool Bit(const Source& src, int32_t x, int32_t y)
    {
        // Rows are pitch bytes apart and bits are packed most significant first, so x = 2 tests
        // bit 5 of its byte: 0xA0 gives 1 for x = 0 and x = 2.
        const uint8_t byte = src.bits[static_cast<size_t>(y) * src.pitch + static_cast<size_t>(x) / 8];
        return (byte >> (7 - x % 8)) & 1u;
    }

    uint8_t Level(const Source& src, int32_t x, int32_t y)
    {
        const uint8_t gray = src.bits[static_cast<size_t>(y) * src.pitch + static_cast<size_t>(x)];
        // Gray values above 64 clamp to the last entry, so 64 and 200 both give alpha 255, while
        // 32 gives 127.
        return kLevels[gray < kLevels.size() ? gray : kLevels.size() - 1];
    }

    // Pixel stores go through memcpy: a locked pitch need not keep the rows aligned.
    template <class Pixel> void Store(const Target& dst, int32_t x, int32_t y, Pixel value)
    {
        uint8_t* at = dst.bits + static_cast<size_t>(y) * dst.pitch + static_cast<size_t>(x) * sizeof(Pixel);
        std::memcpy(at, &value, sizeof value);
    }

    // Visits each pixel of the rectangle with its target and source coordinates.
    template <class Visit> void ForEachPixel(const Target& dst, const Source& src, Visit visit)
    {
        // Only the destination's size drives the loop and the source's right and bottom are not
        // read, so both rectangles must already be the same size; ClipGlyph keeps them so by
        // cutting both by equal amounts.
        for (int32_t row = 0; row < dst.bottom - dst.top; ++row)
            for (int32_t col = 0; col < dst.right - dst.left; ++col)
                visit(dst.left + col, dst.top + row, src.left + col, src.top + row);
    }

    template <class Pixel> void WriteSetBits(const Target& dst, const Source& src, Pixel value)
    {
        ForEachPixel(dst, src, [&](int32_t x, int32_t y, int32_t sx, int32_t sy) {
            if (Bit(src, sx, sy))
                Store(dst, x, y, value);
        });
    }

    uint32_t Red(uint32_t colour) { return (colour >> 16) & 0xFF; }
    uint32_t Green(uint32_t colour) { return (colour >> 8) & 0xFF; }
    uint32_t Blue(uint32_t colour) { return colour & 0xFF; }

    uint16_t Rgb4444(uint32_t colour)
    {
        // Keeps the top four bits of each channel, with red in bits 8-11 down to blue in bits 0-3:
        // 0x8040C0 gives 0x84C.
        return static_cast<uint16_t>((Red(colour) >> 4) << 8 | (Green(colour) >> 4) << 4 | Blue(colour) >> 4);
    }

} // namespace

void WriteGlyph8888(const Target& dst, const Source& src, uint32_t colour)
{
    // The colour's own alpha byte is replaced with 0xFF, so 0x128040C0 writes 0xFF8040C0.
    WriteSetBits<uint32_t>(dst, src, colour | 0xFF000000u);
}

void WriteGlyph565(const Target& dst, const Source& src, uint32_t colour)
{
    // Keeps the top 5, 6 and 5 bits of red, green and blue: 0x80, 0x40 and 0xC0 pack to 16 << 11 |
    // 16 << 5 | 24 = 0x8218.
    WriteSetBits(
        dst, src, static_cast<uint16_t>((Red(colour) >> 3) << 11 | (Green(colour) >> 2) << 5 | Blue(colour) >> 3));
}

void WriteGlyph555(const Target& dst, const Source& src, uint32_t colour)
{
    // Bit 15 is set as the single alpha bit, and each channel keeps 5 bits.
    WriteSetBits(dst, src,
        static_cast<uint16_t>(0x8000u | (Red(colour) >> 3) << 10 | (Green(colour) >> 3) << 5 | Blue(colour) >> 3));
}

void WriteGlyph4444(const Target& dst, const Source& src, uint32_t colour)
{
    WriteSetBits(dst, src, static_cast<uint16_t>(0xF000u | Rgb4444(colour)));
}

void WriteGlyphAA8888(const Target& dst, const Source& src, uint32_t colour)
{
    ForEachPixel(dst, src, [&](int32_t x, int32_t y, int32_t sx, int32_t sy) {
        // The colour's alpha byte is dropped and the level takes its place; a clear source pixel
        // writes alpha 0 and still overwrites the target.
        Store<uint32_t>(dst, x, y, uint32_t { Level(src, sx, sy) } << 24 | (colour & 0x00FFFFFFu));
    });
}

void WriteGlyphAA4444(const Target& dst, const Source& src, uint32_t colour)
{
    const uint16_t rgb = Rgb4444(colour);
    ForEachPixel(dst, src, [&](int32_t x, int32_t y, int32_t sx, int32_t sy) {
        // Only the level's top nibble survives, so gray 1 to 4 (alpha 3 to 15) writes alpha 0 and
        // gray 64 writes 0xF.
        Store(dst, x, y, static_cast<uint16_t>((Level(src, sx, sy) & 0xF0u) << 8 | rgb));
    });
}

bool ClipGlyph(Target& dst, Source& src, uint32_t width, uint32_t height)
{
    // Widened to 64 bits so that a width above INT32_MAX compares against the int32 edges without
    // wrapping.
    const int64_t w = width, h = height;
    if (dst.left < 0) {
        // A negative left moves the source start right by the same count: left -3 makes src.left
        // 3.
        src.left -= dst.left;
        dst.left = 0;
    }
    if (dst.top < 0) {
        src.top -= dst.top;
        dst.top = 0;
    }
    if (dst.right > w) {
        // A right of 23 on a width of 20 also cuts 3 columns off the source's right edge.
        src.right -= static_cast<int32_t>(dst.right - w);
        dst.right = static_cast<int32_t>(w);
    }
    if (dst.bottom > h) {
        src.bottom -= static_cast<int32_t>(dst.bottom - h);
        dst.bottom = static_cast<int32_t>(h);
    }
    // A rectangle wholly outside the target ends up empty on one axis and returns false: left -6
    // and right 0 both become 0.
    return dst.right > dst.left && dst.bottom > dst.top;
}

} // namespace glyph_pixels
