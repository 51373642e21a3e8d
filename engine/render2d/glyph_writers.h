#pragma once
#include <array>
#include <cstdint>

// The pixel writers of the system-font path: a rasterised glyph copied into locked pixels of one
// of the target formats. 1-bit glyphs touch only their set pixels; 65-level glyphs write every
// pixel of their rectangle with the level as alpha, so they are only used on formats with alpha.
namespace glyph_pixels {

// A glyph rectangle (right and bottom exclusive) on the pixels it lies in: for a destination the
// locked pitch and bits, for a source the bitmap's row pitch and bits.
template <class Byte> struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t pitch = 0;
    Byte* bits = nullptr;
};
using Target = Rect<uint8_t>;
using Source = Rect<const uint8_t>;

// Gray level 0-64 -> alpha: 0 stays 0, level i is 4i - 1, so 64 is fully opaque.
inline constexpr std::array<uint8_t, 65> kLevels = [] {
    std::array<uint8_t, 65> table {};
    for (uint32_t i = 1; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(4 * i - 1);
    return table;
}();

// The 1-bit writers (set bits only).
void WriteGlyph8888(const Target& dst, const Source& src, uint32_t colour);
void WriteGlyph565(const Target& dst, const Source& src, uint32_t colour);
void WriteGlyph555(const Target& dst, const Source& src, uint32_t colour);
void WriteGlyph4444(const Target& dst, const Source& src, uint32_t colour);
// The 65-level writers (every pixel of the rectangle).
void WriteGlyphAA8888(const Target& dst, const Source& src, uint32_t colour);
void WriteGlyphAA4444(const Target& dst, const Source& src, uint32_t colour);

// Cuts the destination to a width x height target and the source by the same amounts; false when
// nothing is left to draw.
bool ClipGlyph(Target& dst, Source& src, uint32_t width, uint32_t height);

} // namespace glyph_pixels
