/*
 * Unit tests for the glyph writers and ClipGlyph, run against small in-memory buffers whose pixels
 * start as a marker, so untouched pixels can be told apart from written ones. Two fixed 4 x 2
 * glyphs, one packed 1-bit and one of gray levels, are read through Source rectangles with a
 * 4-byte pitch. Expected pixel values are worked out by hand for each format and compared through
 * Buffer::At.
 */
#include "engine/render2d/glyph_writers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace glyph_pixels;

namespace {

// A 4 x 2 pixel buffer of 16- or 32-bit pixels, every pixel preset to a marker.
struct Buffer {
    // Either 2 or 4; the pitch and every offset scale by it.
    uint32_t bytesPerPixel;
    std::vector<uint8_t> bytes;
    static constexpr int32_t kWidth = 4, kHeight = 2;

    // The marker is copied as its first bpp bytes, so a 2-byte buffer holds 0x5A5A in each pixel.
    explicit Buffer(uint32_t bpp, uint32_t marker = 0x5A5A5A5A)
        : bytesPerPixel(bpp)
        , bytes(size_t(kWidth) * kHeight * bpp)
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                std::memcpy(&bytes[Offset(x, y)], &marker, bpp);
    }
    size_t Offset(int32_t x, int32_t y) const { return size_t(y) * Pitch() + size_t(x) * bytesPerPixel; }
    int32_t Pitch() const { return static_cast<int32_t>(kWidth * bytesPerPixel); }
    // Reads only bytesPerPixel bytes, and the rest of the result stays zero, so a 16-bit pixel
    // compares directly with a 16-bit expected value.
    uint32_t At(int32_t x, int32_t y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, &bytes[Offset(x, y)], bytesPerPixel);
        return v;
    }
    // A rectangle covering the whole buffer, with the buffer's own pitch and bytes.
    Target Whole() { return { 0, 0, kWidth, kHeight, Pitch(), bytes.data() }; }
};

// A 4 x 2 one-bit glyph, rows padded to 4 bytes: pixels (0,0), (2,0) and (3,1) set.
const uint8_t kMono[8] = { 0xA0, 0, 0, 0, 0x10, 0, 0, 0 };
// Mirrors kMono: 0xA0 sets bits 7 and 5 of row 0 (x = 0 and 2), and 0x10 sets bit 4 of row 1 (x =
// 3).
bool MonoSet(int32_t x, int32_t y) { return (x == 0 && y == 0) || (x == 2 && y == 0) || (x == 3 && y == 1); }

// A 4 x 2 glyph of gray levels.
const uint8_t kGray[8] = { 0, 1, 2, 64, 32, 16, 63, 64 };

} // namespace

TEST(GlyphWriters, OneBitWritersPackTheColourIntoSetPixelsOnly)
{
    // Red 0x80, green 0x40, blue 0xC0 under an alpha the 1-bit writers do not use.
    const uint32_t colour = 0x128040C0;
    struct Case {
        const char* name;
        void (*write)(const Target&, const Source&, uint32_t);
        uint32_t bytesPerPixel;
        uint32_t expected;
    };
    // For 555, red 0x80 >> 3 = 16, green 0x40 >> 3 = 8 and blue 0xC0 >> 3 = 24, with bit 15 set.
    // For 4444, 0xF000 | 8 << 8 | 4 << 4 | 12 = 0xF84C.
    const Case cases[] = {
        { "8888", WriteGlyph8888, 4, 0xFF8040C0 },
        { "565", WriteGlyph565, 2, 0x8218 },
        { "555", WriteGlyph555, 2, 0x8000 | 16 << 10 | 8 << 5 | 24 },
        { "4444", WriteGlyph4444, 2, 0xF84C },
    };
    const Source src { 0, 0, 4, 2, 4, kMono };
    for (const Case& c : cases) {
        Buffer buffer(c.bytesPerPixel);
        // Read back from the buffer rather than taken from the constructor, so the marker has the
        // width of this buffer's pixels.
        const uint32_t marker = buffer.At(0, 1);
        c.write(buffer.Whole(), src, colour);
        for (int32_t y = 0; y < Buffer::kHeight; ++y)
            for (int32_t x = 0; x < Buffer::kWidth; ++x)
                EXPECT_EQ(buffer.At(x, y), MonoSet(x, y) ? c.expected : marker) << c.name << " " << x << "," << y;
    }
}

TEST(GlyphWriters, TheLevelTableRisesByFourToOpaque)
{
    EXPECT_EQ(kLevels[0], 0);
    EXPECT_EQ(kLevels[1], 3);
    EXPECT_EQ(kLevels[2], 7);
    EXPECT_EQ(kLevels[32], 127);
    EXPECT_EQ(kLevels[64], 255);
    for (size_t i = 2; i < kLevels.size(); ++i)
        EXPECT_EQ(kLevels[i] - kLevels[i - 1], 4) << i;
}

TEST(GlyphWriters, AntialiasedWritersPutTheLevelAsAlphaIntoEveryPixel)
{
    const Source src { 0, 0, 4, 2, 4, kGray };
    Buffer argb(4);
    WriteGlyphAA8888(argb.Whole(), src, 0x7F8040C0);
    Buffer packed(2);
    WriteGlyphAA4444(packed.Whole(), src, 0x7F8040C0);
    for (int32_t y = 0; y < Buffer::kHeight; ++y) {
        for (int32_t x = 0; x < Buffer::kWidth; ++x) {
            // Every pixel is written, so there is no marker check: gray 0 gives alpha 0 and gray
            // 64 gives 255.
            const uint32_t level = kLevels[kGray[y * 4 + x]];
            EXPECT_EQ(argb.At(x, y), level << 24 | 0x8040C0u) << x << "," << y;
            // The 4444 writer keeps only the level's top nibble: gray 32 is alpha 127, 127 & 0xF0
            // = 0x70, so the pixel is 0x784C.
            EXPECT_EQ(packed.At(x, y), (level & 0xF0u) << 8 | 0x84Cu) << x << "," << y;
        }
    }
}

TEST(GlyphWriters, WritersFollowTheRectanglesInsideTheirBuffers)
{
    // The glyph's columns 1-2 of row 1 land at (0, 0)-(1, 0) of the buffer: (3, 1) of the glyph
    // is outside the rectangle, so only column 2 of row 1 counts, and it is clear.
    Buffer buffer(4, 0);
    const Source src { 1, 1, 3, 2, 4, kMono };
    WriteGlyph8888({ 0, 0, 2, 1, buffer.Pitch(), buffer.bytes.data() }, src, 0xFFFFFF);
    for (int32_t y = 0; y < Buffer::kHeight; ++y)
        for (int32_t x = 0; x < Buffer::kWidth; ++x)
            EXPECT_EQ(buffer.At(x, y), 0u) << x << "," << y;
    // Row 0, columns 2-3 of the glyph at (2, 1): (2, 0) is set.
    WriteGlyph8888({ 2, 1, 4, 2, buffer.Pitch(), buffer.bytes.data() }, { 2, 0, 4, 1, 4, kMono }, 0xFFFFFF);
    // 0xFFFFFF is stored with alpha forced to 0xFF; glyph pixel (3, 0) is clear, so buffer pixel
    // (3, 1) keeps its 0.
    EXPECT_EQ(buffer.At(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(buffer.At(3, 1), 0u);
}

TEST(GlyphWriters, ClippingCutsTheSourceByWhatLeavesTheTarget)
{
    struct Case {
        const char* name;
        Target dst;
        bool drawn;
        Target clippedDst;
        Source clippedSrc;
    };
    // A 6 x 5 glyph on a 20 x 10 target.
    const Case cases[] = {
        { "inside", { 2, 3, 8, 8 }, true, { 2, 3, 8, 8 }, { 0, 0, 6, 5 } },
        { "three columns off the left", { -3, 0, 3, 5 }, true, { 0, 0, 3, 5 }, { 3, 0, 6, 5 } },
        { "two rows off the top", { 0, -2, 6, 3 }, true, { 0, 0, 6, 3 }, { 0, 2, 6, 5 } },
        { "past the right and bottom", { 17, 8, 23, 13 }, true, { 17, 8, 20, 10 }, { 0, 0, 3, 2 } },
        { "wholly left", { -6, 0, 0, 5 }, false, { 0, 0, 0, 5 }, { 6, 0, 6, 5 } },
        { "wholly below", { 0, 10, 6, 15 }, false, { 0, 10, 6, 10 }, { 0, 0, 6, 0 } },
    };
    // Each case starts from a fresh 6 x 5 source at the origin. In "past the right and bottom",
    // right 23 exceeds 20 by 3 and bottom 13 exceeds 10 by 3, so the source shrinks to 3 x 2. In
    // "wholly below", top 10 equals the clipped bottom 10, so the result is false.
    for (const Case& c : cases) {
        Target dst = c.dst;
        Source src { 0, 0, 6, 5 };
        // The clipped rectangles are compared even when nothing is drawn, which pins down how far
        // each edge moves in the empty cases too.
        EXPECT_EQ(ClipGlyph(dst, src, 20, 10), c.drawn) << c.name;
        EXPECT_EQ((std::array { dst.left, dst.top, dst.right, dst.bottom }),
            (std::array { c.clippedDst.left, c.clippedDst.top, c.clippedDst.right, c.clippedDst.bottom }))
            << c.name;
        EXPECT_EQ((std::array { src.left, src.top, src.right, src.bottom }),
            (std::array { c.clippedSrc.left, c.clippedSrc.top, c.clippedSrc.right, c.clippedSrc.bottom }))
            << c.name;
    }
}
