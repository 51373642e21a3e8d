/*
 * Tests the font-sheet writer by rendering real glyphs and reading the written files back with
 * small independent parsers for the LFD table and the TGA pictures. The fixture opens a 12-pixel
 * font, skips the test when no face opens, and gives each test a fresh temporary directory that is
 * removed afterwards. The checks cover file layout, pixel-exact glyph placement, repeatable
 * output, page overflow, option limits, write errors, the outline mode and the whole code page at
 * the text writer's sizes.
 */
#include "tools/lfd-maker/lfd_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/glyph/glyph.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file reads as an empty vector, which the parsers' size checks then report.
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Little-endian 16-bit read; at() throws on a short buffer, so a truncated file fails the test
// instead of reading past the end.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }

// The file as the engine's reader sees it, parsed straight from the bytes.
struct ParsedLfd {
    // These hold the header in file order: size at byte 4, sheet count at byte 5, and width,
    // height and glyph count as 16-bit values at 6, 8 and 10.
    uint32_t size = 0, sheets = 0, width = 0, height = 0, glyphs = 0;
    std::vector<uint16_t> index;
    std::vector<std::string> names;
    std::vector<lfd::GlyphRecord> records;
};

ParsedLfd parse_lfd(const std::vector<uint8_t>& b)
{
    ParsedLfd p;
    EXPECT_GE(b.size(), lfd::kNamesOffset);
    // Each size expectation has an early return, so a short file is reported once and never
    // indexed past its end.
    if (b.size() < lfd::kNamesOffset)
        return p;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 4), std::string("LFD\0", 4));
    p.size = b[4];
    p.sheets = b[5];
    p.width = u16(b, 6);
    p.height = u16(b, 8);
    p.glyphs = u16(b, 10);
    for (size_t i = 0; i < kFontIndexSize; ++i)
        p.index.push_back(static_cast<uint16_t>(u16(b, lfd::kIndexOffset + 2 * i)));
    size_t at = lfd::kNamesOffset;
    // The size must match exactly; for example, 1 sheet and 5 glyphs need kNamesOffset + 32 + 60
    // bytes.
    EXPECT_EQ(b.size(), at + p.sheets * lfd::kSheetNameSize + p.glyphs * lfd::kRecordSize);
    // strnlen is bounded by the 32-byte field, so a name without a terminator cannot run into the
    // next field.
    for (uint32_t i = 0; i < p.sheets; ++i, at += lfd::kSheetNameSize)
        p.names.emplace_back(
            reinterpret_cast<const char*>(&b.at(at)), strnlen(reinterpret_cast<const char*>(&b.at(at)), 32));
    for (uint32_t i = 0; i < p.glyphs; ++i, at += lfd::kRecordSize) {
        lfd::GlyphRecord r;
        r.sheet = b.at(at);
        r.bearing_left = b.at(at + 1);
        r.width = b.at(at + 2);
        r.bearing_right = b.at(at + 3);
        r.left = static_cast<uint16_t>(u16(b, at + 4));
        r.top = static_cast<uint16_t>(u16(b, at + 6));
        r.right = static_cast<uint16_t>(u16(b, at + 8));
        r.bottom = static_cast<uint16_t>(u16(b, at + 10));
        p.records.push_back(r);
    }
    return p;
}

// ARGB pixels, top row first, of a 32-bit bottom-up TGA.
std::vector<uint32_t> parse_tga(const std::vector<uint8_t>& b, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> pixels;
    // An 18-byte header plus 4 bytes per pixel, and the header must say uncompressed true colour
    // (byte 2), the page size (bytes 12 and 14), 32 bits and descriptor 0x08.
    EXPECT_EQ(b.size(), 18 + size_t { width } * height * 4);
    if (b.size() != 18 + size_t { width } * height * 4)
        return pixels;
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(u16(b, 12), width);
    EXPECT_EQ(u16(b, 14), height);
    EXPECT_EQ(b[16], 32);
    EXPECT_EQ(b[17], 0x08);
    pixels.resize(size_t { width } * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stored bottom-up, so picture row y is file row height-1-y; at height 64,
            // row 0 is the last row in the file. Pixel bytes are blue, green, red, alpha.
            size_t at = 18 + (size_t { height - 1 - y } * width + x) * 4;
            pixels[size_t { y } * width + x] = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t { b[at + 3] } << 24;
        }
    return pixels;
}

class LfdWriter : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        font_ = plat::glyph::Font::open({ "", 12 }, &error);
        // A face that cannot be opened skips the test instead of failing it.
        if (!font_)
            GTEST_SKIP() << error;
        std::string pattern = (fs::path(testing::TempDir()) / "lfd-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer in place, which is why the directory is read back
        // from pattern.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // dir_ is still empty when SetUp skipped before making the directory.
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path make_dir(const std::string& name)
    {
        fs::create_directory(dir_ / name);
        return dir_ / name;
    }

    std::unique_ptr<plat::glyph::Font> font_;
    fs::path dir_;
};

// 'A', a space, a kanji, a kana and a descender, plus two codes that are no character.
const std::vector<uint16_t> kSmallCodes = { 0x67, 0x889F, 0x41, 0x20, 0x82A0, 0x80, 0x81AD };

TEST_F(LfdWriter, SmallRunWritesAWellFormedSheetWhosePixelsAreTheFaceBitmaps)
{
    lfd::MakeOptions options;
    options.size = 12;
    options.page_size = 64;
    options.codes = kSmallCodes;
    lfd::FontSheetImage sheet;
    std::string error;
    ASSERT_TRUE(lfd::BuildFontSheet(*font_, options, sheet, error)) << error;
    ASSERT_TRUE(lfd::WriteFontSheet(sheet, dir_.string(), "font.lfd", error)) << error;

    auto p = parse_lfd(read_file(dir_ / "font.lfd"));
    // The two codes that are no character get no glyph, leaving 5 records.
    EXPECT_EQ(p.size, 12u);
    EXPECT_EQ(p.width, 64u);
    EXPECT_EQ(p.height, 64u);
    ASSERT_EQ(p.glyphs, 5u);
    ASSERT_GE(p.sheets, 1u);
    ASSERT_EQ(p.names.size(), p.sheets);
    EXPECT_EQ(p.names[0], "font_00");

    // Glyph numbers follow the codes in order; everything else has none.
    const uint16_t present[] = { 0x20, 0x41, 0x67, 0x82A0, 0x889F };
    // Records come out in ascending code order, so the i-th present code owns glyph i; every other
    // slot must hold kFontNoGlyph.
    for (uint16_t i = 0; i < 5; ++i)
        EXPECT_EQ(p.index[CodeToIndex(present[i])], i) << std::hex << present[i];
    EXPECT_EQ(std::count(p.index.begin(), p.index.end(), kFontNoGlyph), static_cast<long>(kFontIndexSize - 5));

    std::vector<std::vector<uint32_t>> pages;
    for (const auto& name : p.names)
        pages.push_back(parse_tga(read_file(dir_ / (name + ".tga")), p.width, p.height));
    const int32_t ascent = font_->metrics().ascent;
    for (uint32_t i = 0; i < p.glyphs; ++i) {
        const auto& r = p.records[i];
        SCOPED_TRACE(testing::Message() << "code " << std::hex << present[i]);
        ASSERT_LT(r.sheet, p.sheets);
        // The cell height is 14, font size 12 plus two margins. Right must stay strictly inside
        // the page under the placement rule, while bottom may touch its edge.
        EXPECT_EQ(r.right - r.left, r.width);
        EXPECT_EQ(r.bottom - r.top, 14);
        EXPECT_LT(r.right, p.width);
        EXPECT_LE(r.bottom, p.height);
        auto abc = font_->abc_widths(present[i]);
        // The cell width is expected to be the face's B width plus the two margin columns.
        EXPECT_EQ(r.width, abc->b + 2);
        // Each pair is checked with exclusive right and bottom edges, and cells on different
        // sheets never overlap.
        for (uint32_t j = 0; j < i; ++j) {
            const auto& o = p.records[j];
            bool apart = o.sheet != r.sheet || o.right <= r.left || r.right <= o.left || o.bottom <= r.top
                || r.bottom <= o.top;
            EXPECT_TRUE(apart) << "cells " << j << " and " << i << " overlap";
        }
    }

    // The cell of "A" and of the kanji hold exactly the face's coverage in alpha over white.
    for (uint16_t code : { 0x41, 0x889F }) {
        SCOPED_TRACE(testing::Message() << "code " << std::hex << code);
        const auto& r = p.records[p.index[CodeToIndex(code)]];
        auto g = font_->render(code, plat::glyph::Mode::Gray8);
        ASSERT_TRUE(g);
        const auto& page = pages[r.sheet];
        uint32_t inked = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                // This inverts the placement: one column in, and rows shifted by the ascent less
                // the glyph's origin; left and top margin pixels expect zero.
                int32_t gx = x - r.left - 1;
                int32_t gy = y - r.top - 1 - ascent + g->metrics.origin_y;
                uint32_t expected
                    = gx >= 0 && gy >= 0 ? g->at(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy)) : 0;
                uint32_t pixel = page[static_cast<size_t>(y) * p.width + static_cast<size_t>(x)];
                ASSERT_EQ(pixel >> 24, expected) << "at " << x << "," << y;
                // Only alpha carries coverage; the colour bits are always white.
                ASSERT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
                inked += expected > 0;
            }
        // More than ten inked pixels are required, so an empty cell cannot pass.
        EXPECT_GT(inked, 10u);
    }
}

TEST_F(LfdWriter, SameInputGivesByteIdenticalFiles)
{
    lfd::MakeOptions options;
    options.size = 12;
    // With a 14-pixel cell, only one row fits, and a second cell fits beside a first only when
    // both widths sum below 16.
    options.page_size = 16; // one row per page, so the glyphs spread over several pages
    options.codes = kSmallCodes;
    std::string error;
    auto a = make_dir("a");
    auto b = make_dir("b");
    ASSERT_TRUE(lfd::MakeFontSheet(options, a.string(), "font.lfd", error)) << error;
    ASSERT_TRUE(lfd::MakeFontSheet(options, b.string(), "font.lfd", error)) << error;
    size_t files = 0;
    // Each file in a is compared with the same name in b; a file missing from b reads as empty and
    // fails the comparison.
    for (const auto& entry : fs::directory_iterator(a)) {
        ++files;
        EXPECT_EQ(read_file(entry.path()), read_file(b / entry.path().filename())) << entry.path();
    }
    EXPECT_GE(files, 4u); // the LFD and at least three pages
}

TEST_F(LfdWriter, GlyphsFlowOntoNewSheetsUpToTheLimit)
{
    std::vector<uint16_t> kanji;
    for (uint16_t code = 0x889F; code < 0x889F + 40; ++code)
        kanji.push_back(code);
    lfd::MakeOptions options;
    options.size = 12;
    options.codes = { kanji.begin(), kanji.begin() + 10 };
    // 32-pixel pages hold two 14-pixel rows of two cells each.
    options.page_size = 32;
    lfd::FontSheetImage sheet;
    std::string error;
    ASSERT_TRUE(lfd::BuildFontSheet(*font_, options, sheet, error)) << error;
    EXPECT_EQ(sheet.glyphs.size(), 10u);
    // Ten 14-wide cells at four per page fill 4, 4 and 2 cells, so there are three pages and the
    // last is named "font_02".
    EXPECT_EQ(sheet.pages.size(), 3u);
    EXPECT_EQ(sheet.sheet_names.back(), "font_02");
    // Packing only moves forward, so sheet numbers never go down along the glyph list.
    for (size_t i = 1; i < sheet.glyphs.size(); ++i)
        EXPECT_GE(sheet.glyphs[i].sheet, sheet.glyphs[i - 1].sheet);

    // 16-pixel pages take one glyph each: 40 glyphs need more sheets than an atlas holds.
    options.page_size = 16;
    options.codes = kanji;
    EXPECT_FALSE(lfd::BuildFontSheet(*font_, options, sheet, error));
    EXPECT_NE(error.find("sheets"), std::string::npos) << error;

    // A page of 10 is smaller than the 14-pixel cell; a 40-character prefix needs 43 bytes against
    // 32. Both are refused before any rendering.
    options.page_size = 10; // smaller than one cell
    EXPECT_FALSE(lfd::BuildFontSheet(*font_, options, sheet, error));
    options.page_size = 64;
    options.sheet_prefix = std::string(40, 'x');
    EXPECT_FALSE(lfd::BuildFontSheet(*font_, options, sheet, error));
}

TEST_F(LfdWriter, WriteFailureIsReported)
{
    lfd::MakeOptions options;
    options.size = 12;
    options.codes = kSmallCodes;
    std::string error;
    // The nested folder does not exist, so the first TGA cannot be opened and write_file's message
    // comes back.
    EXPECT_FALSE(lfd::MakeFontSheet(options, (dir_ / "missing" / "folder").string(), "font.lfd", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// Small white text over a white wall: an outlined sheet rims every stroke in black inside the
// cell's own margin, so the layout is the plain sheet's and the strokes stay white for the
// text's colour, while a plain sheet leaves the strokes nothing to stand against.
TEST_F(LfdWriter, OutlinedGlyphsStandOutOnWhiteInThePlainLayout)
{
    // This uses its own 10-pixel font, not the fixture's 12-pixel one.
    auto font = plat::glyph::Font::open({ "", 10 });
    ASSERT_TRUE(font);
    lfd::MakeOptions options;
    options.size = 10;
    options.page_size = 128;
    options.codes = { 'S', 'T', 'A', 'U', 'Q', 'x', '1', 0x8341 /* kana a */ };
    lfd::FontSheetImage plain, outlined;
    std::string error;
    ASSERT_TRUE(lfd::BuildFontSheet(*font, options, plain, error)) << error;
    options.outline = true;
    ASSERT_TRUE(lfd::BuildFontSheet(*font, options, outlined, error)) << error;
    ASSERT_EQ(plain.glyphs.size(), outlined.glyphs.size());
    // Outline mode must leave the layout alone: the same index and the same records.
    EXPECT_EQ(plain.index, outlined.index);

    // A sheet pixel laid over white, as the text writer draws it in white: its brightness.
    auto over_white = [](uint32_t pixel) {
        // Blend over white: alpha 255 with grey 0 gives 0, alpha 0 gives 255, and any pixel with
        // grey 255 gives 255.
        const uint32_t alpha = pixel >> 24, grey = pixel & 0xFF;
        return (grey * alpha + 255 * (255 - alpha)) / 255;
    };
    for (size_t g = 0; g < plain.glyphs.size(); ++g) {
        const lfd::GlyphRecord& a = plain.glyphs[g];
        const lfd::GlyphRecord& b = outlined.glyphs[g];
        SCOPED_TRACE(testing::Message() << "glyph " << g);
        EXPECT_EQ(std::tie(a.sheet, a.bearing_left, a.width, a.bearing_right, a.left, a.top, a.right, a.bottom),
            std::tie(b.sheet, b.bearing_left, b.width, b.bearing_right, b.left, b.top, b.right, b.bottom));
        uint32_t strokes = 0, rimmed_plain = 0, rimmed_outlined = 0;
        for (uint32_t y = a.top; y < a.bottom; ++y)
            for (uint32_t x = a.left; x < a.right; ++x) {
                const size_t at = size_t { y } * plain.sheet_width + x;
                const uint32_t ink = plain.pages[a.sheet][at] >> 24;
                // Only pixels at least half covered in the plain sheet count as strokes.
                if (ink < 0x80)
                    continue;
                ++strokes;
                // Strokes stay light, so coloured text keeps its colour.
                EXPECT_GE(outlined.pages[b.sheet][at] & 0xFF, 0x80u) << x << "," << y;
                auto darkest_neighbour = [&](const std::vector<uint32_t>& page) {
                    uint32_t darkest = 255;
                    // Negative offsets wrap as unsigned (x 0 with dx -1 gives 0xFFFFFFFF) and fail
                    // the bounds test, so neighbours outside the cell are skipped.
                    for (auto [dx, dy] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
                        const uint32_t nx = x + static_cast<uint32_t>(dx), ny = y + static_cast<uint32_t>(dy);
                        if (nx >= a.left && nx < a.right && ny >= a.top && ny < a.bottom)
                            darkest = std::min(darkest, over_white(page[size_t { ny } * plain.sheet_width + nx]));
                    }
                    return darkest;
                };
                // A neighbour darker than 96 over white counts as rim. Plain pixels are all white,
                // so they blend to 255 and the plain count must stay 0.
                rimmed_plain += darkest_neighbour(plain.pages[a.sheet]) < 96 ? 1 : 0;
                rimmed_outlined += darkest_neighbour(outlined.pages[b.sheet]) < 96 ? 1 : 0;
            }
        EXPECT_GT(strokes, 0u);
        EXPECT_EQ(rimmed_plain, 0u);
        // Every stroke pixel at an edge of the letter meets the rim; most do.
        EXPECT_GE(rimmed_outlined * 10, strokes * 6) << rimmed_outlined << " of " << strokes;
    }
}

// The text writer's two fonts: every character of the code page fits the sheet table.
TEST_F(LfdWriter, WholeCodePageFitsAtTheGameSizes)
{
    // These run with the default 512-pixel pages: more than 7000 glyphs must fit within kMaxSheets
    // pages.
    for (uint32_t size : { 10u, 20u }) {
        auto font = plat::glyph::Font::open({ "", size });
        ASSERT_TRUE(font);
        lfd::MakeOptions options;
        options.size = size;
        lfd::FontSheetImage sheet;
        std::string error;
        ASSERT_TRUE(lfd::BuildFontSheet(*font, options, sheet, error)) << error;
        EXPECT_GT(sheet.glyphs.size(), 7000u);
        EXPECT_LE(sheet.pages.size(), lfd::kMaxSheets);
        // The sample codes take in single bytes and each lead-byte range, including the lowest and
        // highest lead bytes.
        for (uint16_t code : { 0x41, 0xB1, 0x8140, 0x82A0, 0x889F, 0xEAA4, 0xFA40, 0xFC4B })
            EXPECT_NE(sheet.index[CodeToIndex(code)], kFontNoGlyph) << std::hex << code;
    }
}

} // namespace
