/*
 * Turns a font face into square pages of glyph pictures plus a binary table that describes them.
 * BuildFontSheet sorts and de-duplicates the wanted codes, renders each one the face has in grey,
 * packs its cell into rows on the current page, and fills a glyph record and the code index.
 * EncodeLfd then serialises the header, index, sheet names and records in that order.
 * WriteFontSheet writes every page as a TGA before writing the table. MakeFontSheet chains font
 * opening, build and write, stopping at the first failure with the message left in error.
 */
#include "tools/lfd-maker/lfd_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/glyph/glyph.h"
#include "platform/os/le_bytes.h"
#include "tools/lfd-maker/tga_writer.h"

namespace lfd {

namespace {

    // Pages start filled with this value, and only pixels with non-zero alpha are ever written
    // over it, so cell margins and the gaps between cells keep zero alpha.
    constexpr uint32_t kTransparent = 0x00FFFFFF; // white, so filtering at glyph edges stays white

    // The cell metrics bytes are read back unsigned; a glyph overhanging its pen position
    // would come back as a bearing of some 250 pixels, so overhangs are stored as 0.
    uint8_t metric_byte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

    // The file is truncated on open; a failed open skips the write, and the one stream check after
    // it catches both a failed open and a failed write, such as a directory that does not exist.
    bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file)
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }

    // Small glyphs are mostly half-covered pixels: over a black rim they turn grey and melt into
    // it, so an outlined glyph's strokes are lifted by 60 % (full coverage stays full).
    uint8_t stroke_over_rim(uint8_t coverage) { return static_cast<uint8_t>(std::min(255, coverage * 8 / 5)); }

    // A glyph pixel laid over the rim: the rim's strength is the strongest coverage among the
    // eight neighbours, and the glyph's own coverage covers it as paint over paint, so the
    // result is white where the glyph is solid, black in the rim and grey along the seam.
    uint32_t outlined_pixel(
        const std::vector<uint8_t>& coverage, uint32_t width, uint32_t height, uint32_t x, uint32_t y)
    {
        // The rim is the strongest coverage among the neighbours that lie inside the cell;
        // neighbours off the cell's edge are skipped, so border pixels only see those that exist.
        uint32_t rim = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t nx = static_cast<int32_t>(x) + dx, ny = static_cast<int32_t>(y) + dy;
                if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < static_cast<int32_t>(width)
                    && ny < static_cast<int32_t>(height))
                    rim = std::max<uint32_t>(rim, coverage[static_cast<size_t>(ny) * width + static_cast<size_t>(nx)]);
            }
        const uint32_t ink = coverage[static_cast<size_t>(y) * width + x];
        // With ink 128 beside a fully covered neighbour, alpha is 128 + 255*127/255 = 255 and grey
        // is (128*255 + 127)/255 = 128, a mid-grey seam; ink 0 gives alpha 255 and grey 0, black
        // rim; ink 255 gives grey 255 whatever the rim.
        const uint32_t alpha = ink + rim * (255 - ink) / 255;
        // With no ink here and none around, the background value comes back, and the caller's
        // alpha test leaves the page untouched.
        if (alpha == 0)
            return kTransparent;
        // Grey is the glyph's share of the alpha, rounded to nearest; alpha is non-zero here, so
        // the division is defined.
        const uint32_t grey = std::min<uint32_t>(255, (ink * 255 + alpha / 2) / alpha);
        return alpha << 24 | grey << 16 | grey << 8 | grey;
    }

} // namespace

// All 256 single bytes go in unfiltered, while double-byte codes are kept only when their slot
// lies inside the index; the list comes out ascending.
std::vector<uint16_t> IndexedCodes()
{
    std::vector<uint16_t> codes;
    for (uint32_t code = 0; code <= 0xFF; ++code)
        codes.push_back(static_cast<uint16_t>(code));
    auto add_leads = [&codes](uint32_t first, uint32_t last) {
        for (uint32_t lead = first; lead <= last; ++lead)
            for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
                // Lead byte in the high half and trail in the low, so lead 0x88 with trail 0x9F
                // gives 0x889F.
                uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
                if (trail != 0x7F && CodeToIndex(code) < kFontIndexSize)
                    codes.push_back(code);
            }
    };
    add_leads(0x81, 0x9F);
    add_leads(0xE0, 0xEE);
    add_leads(0xFA, 0xFC);
    return codes;
}

bool BuildFontSheet(const plat::glyph::Font& font, const MakeOptions& options, FontSheetImage& out, std::string& error)
{
    const uint32_t size = options.size;
    const uint32_t page = options.page_size;
    // Limits keep the header fields in range: a size of up to 250 fits its one byte, and a page of
    // up to 4096 fits the 16-bit width and height.
    if (size < 1 || size > 250) {
        error = "font size must be 1-250 pixels";
        return false;
    }
    // One margin pixel above and one below, so size 12 gives 14-pixel rows.
    const uint32_t cell = size + 2;
    if (page < cell || page > 4096) {
        error = "page size must be between the cell height (" + std::to_string(cell) + ") and 4096";
        return false;
    }
    // A name is the prefix, "_", two digits and a terminator, so the prefix may be at most 28
    // characters; a 40-character prefix gives 43 and is refused.
    if (options.sheet_prefix.empty() || options.sheet_prefix.size() + 3 >= kSheetNameSize) {
        error = "sheet name prefix must be 1-" + std::to_string(kSheetNameSize - 4) + " characters";
        return false;
    }
    // The image is reset so output from an earlier call is not kept, and every slot starts with no
    // glyph.
    out = FontSheetImage {};
    out.font_size = size;
    out.sheet_width = page;
    out.sheet_height = page;
    out.index.fill(kFontNoGlyph);

    // Sorting makes glyph numbers follow code order, and dropping repeats stops a code from taking
    // two records.
    std::vector<uint16_t> codes = options.codes.empty() ? IndexedCodes() : options.codes;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    // With page 512 and cell 12, there are 42 rows per page; row_x holds the next free x on each
    // row of the current page.
    const uint32_t rows_per_sheet = page / cell;
    const int32_t ascent = font.metrics().ascent;
    std::vector<uint32_t> row_x(rows_per_sheet, 0);
    uint32_t row = 0;

    // Refuses a page past kMaxSheets. It names the new page from the current page count ("font_02"
    // for the third), appends it filled with the background and restarts packing at row 0, column
    // 0.
    auto new_page = [&]() -> bool {
        if (out.pages.size() == kMaxSheets) {
            error = "the glyphs need more than " + std::to_string(kMaxSheets) + " sheets of " + std::to_string(page)
                + " pixels; use larger pages";
            return false;
        }
        char name[kSheetNameSize];
        std::snprintf(name, sizeof name, "%s_%02zu", options.sheet_prefix.c_str(), out.pages.size());
        out.sheet_names.emplace_back(name);
        out.pages.emplace_back(static_cast<size_t>(page) * page, kTransparent);
        std::fill(row_x.begin(), row_x.end(), 0);
        row = 0;
        return true;
    };

    for (uint16_t code : codes) {
        uint16_t slot = CodeToIndex(code);
        // Codes outside the index, codes the face lacks, and codes whose render or ABC widths fail
        // are skipped rather than failing the build.
        if (slot >= kFontIndexSize || !font.has_glyph(code))
            continue;
        auto glyph = font.render(code, plat::glyph::Mode::Gray8);
        auto abc = font.abc_widths(code);
        if (!glyph || !abc)
            continue;
        const auto& m = glyph->metrics;
        const uint32_t width = m.black_box_x + 2;
        // The width must fit the record's byte and stay below the page, so the cell fits on an
        // empty row under the strict placement rule.
        if (width > 255 || width >= page) {
            error = "glyph " + std::to_string(code) + " is too wide for the sheet";
            return false;
        }
        // The first page is made only when the first drawable glyph arrives, so a list with
        // nothing drawable gives no pages and no names.
        if (out.pages.empty() && !new_page())
            return false;
        // Same rule as the engine's own atlas builder: a cell goes on the current row while it
        // ends strictly inside the page, else on the next row, else on a new page.
        while (row_x[row] + width >= page) {
            // On a fresh page row_x is 0 and width is below the page, so the loop ends. Example:
            // page 32, cell 14, 14-wide cells: 14+14=28 fits but 28+14=42 does not, giving two
            // cells per row, two rows, four per page.
            if (++row == rows_per_sheet && !new_page())
                return false;
        }
        GlyphRecord record;
        // A glyph always lands on the newest page, and with at most 32 pages the number fits a
        // byte.
        record.sheet = static_cast<uint8_t>(out.pages.size() - 1);
        record.bearing_left = metric_byte(abc->a);
        record.width = static_cast<uint8_t>(width);
        record.bearing_right = metric_byte(abc->c);
        record.left = static_cast<uint16_t>(row_x[row]);
        record.top = static_cast<uint16_t>(row * cell);
        // Right and bottom are exclusive: right minus left is the width, bottom minus top is the
        // cell height.
        record.right = static_cast<uint16_t>(record.left + width);
        record.bottom = static_cast<uint16_t>(record.top + cell);

        // The glyph sits one pixel into the cell with its baseline at the font's ascent; rows
        // of a glyph reaching past the font's cell are cut at the cell's edge.
        std::vector<uint8_t> coverage(static_cast<size_t>(width) * cell, 0);
        // With ascent 10 and origin_y 8, the bitmap's first row lands in cell row 3; bitmap rows
        // mapping above row 0 or past the cell are dropped.
        const int32_t glyph_top = 1 + ascent - m.origin_y;
        for (uint32_t by = 0; by < m.black_box_y; ++by) {
            const int32_t y = glyph_top + static_cast<int32_t>(by);
            if (y < 0 || y >= static_cast<int32_t>(cell))
                continue;
            // Columns go to 1 + bx, leaving the first and last columns free for the rim; outline
            // mode first lifts the coverage, so 100 becomes 160 and 200 caps at 255.
            for (uint32_t bx = 0; bx < m.black_box_x; ++bx)
                coverage[static_cast<size_t>(y) * width + 1 + bx]
                    = options.outline ? stroke_over_rim(glyph->at(bx, by)) : glyph->at(bx, by);
        }
        auto& pixels = out.pages.back();
        for (uint32_t y = 0; y < cell; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                // Plain mode puts coverage straight into alpha over white; outline mode blends in
                // the rim from the neighbours.
                const uint32_t pixel = options.outline ? outlined_pixel(coverage, width, cell, x, y)
                                                       : coverage[static_cast<size_t>(y) * width + x] << 24 | 0xFFFFFF;
                // Writing only non-zero alpha leaves the background in place everywhere else.
                if (pixel >> 24 != 0)
                    pixels[(static_cast<size_t>(record.top) + y) * page + record.left + x] = pixel;
            }
        // The glyph number is the record's position, so ascending codes get ascending numbers.
        out.index[slot] = static_cast<uint16_t>(out.glyphs.size());
        out.glyphs.push_back(record);
        row_x[row] += width;
    }
    return true;
}

std::vector<uint8_t> EncodeLfd(const FontSheetImage& sheet)
{
    // The magic takes 4 bytes, then a font size byte, a sheet count byte, and width, height and
    // glyph count as little-endian 16-bit values: 12 bytes in all, with the index following at
    // kIndexOffset.
    std::vector<uint8_t> out { 'L', 'F', 'D', 0 };
    out.reserve(kNamesOffset + sheet.sheet_names.size() * kSheetNameSize + sheet.glyphs.size() * kRecordSize);
    out.push_back(static_cast<uint8_t>(sheet.font_size));
    out.push_back(static_cast<uint8_t>(sheet.sheet_names.size()));
    plat::le::append_u16(out, static_cast<uint16_t>(sheet.sheet_width));
    plat::le::append_u16(out, static_cast<uint16_t>(sheet.sheet_height));
    plat::le::append_u16(out, static_cast<uint16_t>(static_cast<uint32_t>(sheet.glyphs.size())));
    for (uint16_t entry : sheet.index)
        plat::le::append_u16(out, static_cast<uint16_t>(entry));
    // Each name gets a zero-filled 32-byte field with at most 31 characters copied, so every field
    // ends in at least one zero.
    for (const auto& name : sheet.sheet_names) {
        std::array<uint8_t, kSheetNameSize> field {};
        std::copy_n(name.begin(), std::min(name.size(), kSheetNameSize - 1), field.begin());
        out.insert(out.end(), field.begin(), field.end());
    }
    // Each record is four bytes followed by four little-endian 16-bit cell edges, 12 bytes in all.
    for (const auto& g : sheet.glyphs) {
        out.insert(out.end(), { g.sheet, g.bearing_left, g.width, g.bearing_right });
        plat::le::append_u16(out, static_cast<uint16_t>(g.left));
        plat::le::append_u16(out, static_cast<uint16_t>(g.top));
        plat::le::append_u16(out, static_cast<uint16_t>(g.right));
        plat::le::append_u16(out, static_cast<uint16_t>(g.bottom));
    }
    return out;
}

bool WriteFontSheet(
    const FontSheetImage& sheet, const std::string& dir, const std::string& lfd_name, std::string& error)
{
    // new_page grows pages and names together; the loop stops at the end of either one.
    for (size_t i = 0; i < sheet.pages.size() && i < sheet.sheet_names.size(); ++i) {
        auto tga = EncodeTga(sheet.sheet_width, sheet.sheet_height, sheet.pages[i]);
        // EncodeTga returns nothing for a zero or over-0xFFFF dimension, or when the pixel count
        // does not match.
        if (tga.empty()) {
            error = "sheet " + sheet.sheet_names[i] + " has no valid picture";
            return false;
        }
        if (!write_file(dir + "/" + sheet.sheet_names[i] + ".tga", tga, error))
            return false;
    }
    // The table is only written once every page picture has been written.
    return write_file(dir + "/" + lfd_name, EncodeLfd(sheet), error);
}

bool MakeFontSheet(const MakeOptions& options, const std::string& dir, const std::string& lfd_name, std::string& error,
    FontSheetImage* built)
{
    auto font = plat::glyph::Font::open({ "", options.size }, &error);
    if (!font)
        return false;
    FontSheetImage sheet;
    if (!BuildFontSheet(*font, options, sheet, error) || !WriteFontSheet(sheet, dir, lfd_name, error))
        return false;
    // *built is only filled on success, and the sheet is moved into it rather than copied.
    if (built)
        *built = std::move(sheet);
    return true;
}

} // namespace lfd
