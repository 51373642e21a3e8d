/*
 * Builds a review picture of a sheet with cairo. The sheet's pixels are copied into a
 * premultiplied ARGB surface with keyed and transparent pixels cleared, then each cell is painted
 * into its own slot on the background with its index above it. The result is copied back into an
 * opaque canvas and encoded as PNG. ContactName derives the PNG's file name from the game's
 * resource name.
 */
#include "tools/sample-resources/art/art_contact.h"

#include <cairo.h>

#include <string>

#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/image_encoders.h"
#include "tools/sample-resources/placeholder_picture.h"

namespace art {
namespace {

    constexpr int kGap = 22; // room for a number above each cell
    constexpr int kMargin = 8;

} // namespace

std::vector<uint8_t> ContactSheetPng(
    const samples::Canvas& sheet, uint32_t cols, uint32_t rows, uint32_t cell_w, uint32_t cell_h)
{
    // Each column takes a cell width plus a margin, and each row a cell height plus the number gap
    // and a margin; six columns of 180 give 8 * 2 + 6 * 188 = 1144 pixels.
    const int w = kMargin * 2 + static_cast<int>(cols * (cell_w + kMargin)),
              h = kMargin + static_cast<int>(rows * (cell_h + kGap + kMargin));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    SetColour(cr, Hex(0x7F7F7F));
    cairo_paint(cr);
    // The cells as an image with the key made transparent.
    cairo_surface_t* cells = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(sheet.width), static_cast<int>(sheet.height));
    // Cairo requires a flush before its pixel data is written directly, and the mark_dirty below
    // after, or it may keep stale contents.
    cairo_surface_flush(cells);
    unsigned char* data = cairo_image_surface_get_data(cells);
    const int stride = cairo_image_surface_get_stride(cells);
    for (uint32_t y = 0; y < sheet.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (uint32_t x = 0; x < sheet.width; ++x) {
            // The sheet's pixels are 0xAARRGGBB, alpha in the top byte.
            const uint32_t p = sheet.pixels[static_cast<size_t>(y) * sheet.width + x], a = p >> 24;
            if (p == samples::kColourKey || a == 0) {
                row[x] = 0;
                continue;
            }
            // Cairo's ARGB32 stores colour premultiplied by alpha; the +127 rounds to nearest, so
            // alpha 128 turns channel 255 into 128.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(p >> 16 & 0xFF) << 16 | pre(p >> 8 & 0xFF) << 8 | pre(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(cells);
    const TextStyle number { .size = 14, .fill = Hex(0xF4F4F4), .outline = Hex(0x303030), .outline_width = 1.5 };
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < cols; ++c) {
            const double x = kMargin + c * (cell_w + kMargin), y = kMargin + r * (cell_h + kGap + kMargin) + kGap;
            // A slightly darker panel shows the cell's extent.
            SetColour(cr, Hex(0x737373));
            cairo_rectangle(cr, x, y, cell_w, cell_h);
            cairo_fill(cr);
            // Shifting the source back by the cell's place in the sheet lines cell (c, r) up with
            // its slot, and the rectangle limits the fill to that one cell.
            cairo_set_source_surface(cr, cells, x - c * cell_w, y - r * cell_h);
            cairo_rectangle(cr, x, y, cell_w, cell_h);
            cairo_fill(cr);
            // Numbers count row by row from 0 and sit in the gap, 5 pixels above the cell's top.
            Letter(cr, { x + 1, y - 5 }, std::to_string(r * cols + c), number);
        }
    }
    cairo_surface_flush(surface);
    samples::Canvas out(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0xFF7F7F7F);
    const unsigned char* px = cairo_image_surface_get_data(surface);
    const int out_stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels[static_cast<size_t>(y) * w + x]
                = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * out_stride)[x] | 0xFF000000u;
    cairo_surface_destroy(cells);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return samples::EncodePng(out.width, out.height, out.pixels);
}

std::string ContactName(const std::string& game_name)
{
    std::string name;
    for (char ch : game_name)
        name += ch == '\\' || ch == '/' ? '_' : ch;
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
}

} // namespace art
