/*
 * Holds one picture as a premultiplied ARGB32 cairo surface of cols by rows cells. DrawCell gives
 * a drawer one cell at a time in cell-local coordinates. ToCanvas then turns the surface into the
 * canvas's straight-alpha pixels according to `finish`: keyed, blended or laid over `background`.
 */
#include "tools/sample-resources/art/art_sheet.h"

#include "tools/sample-resources/placeholder_picture.h"

namespace art {

ArtSheet::ArtSheet(uint32_t cols, uint32_t rows, uint32_t cell_w, uint32_t cell_h)
    : cols_(cols)
    , rows_(rows)
    , cell_w_(cell_w)
    , cell_h_(cell_h)
    , surface_(cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, static_cast<int>(cols * cell_w), static_cast<int>(rows * cell_h)))
    , cr_(cairo_create(surface_))
{
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

ArtSheet::~ArtSheet()
{
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void ArtSheet::DrawCell(uint32_t index, const std::function<void(cairo_t*)>& draw)
{
    if (index >= cols_ * rows_)
        return;
    // Cell index 7 on a 5-column sheet of 64 by 48 cells is column 2, row 1, so x is 128 and y is
    // 48.
    const double x = static_cast<double>(index % cols_ * cell_w_), y = static_cast<double>(index / cols_ * cell_h_);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rectangle(cr_, 0, 0, cell_w_, cell_h_);
    cairo_clip(cr_);
    cairo_new_path(cr_);
    draw(cr_);
    cairo_restore(cr_);
}

void ArtSheet::ToCanvas(samples::Canvas& canvas) const
{
    // Flushed so that pending cairo drawing is in the data before it is read directly.
    cairo_surface_flush(surface_);
    const uint32_t w = width(), h = height();
    canvas.Reset(w, h, samples::kColourKey);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const uint32_t bg_r = background >> 16 & 0xFF, bg_g = background >> 8 & 0xFF, bg_b = background & 0xFF;
    for (uint32_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF; // premultiplied
            uint32_t& out = canvas.pixels[static_cast<size_t>(y) * w + x];
            if (finish == Finish::Opaque) {
                // Compositing over the background: the premultiplied channel is at most a, so the
                // sum stays within 255. For example, a 128 and r 100 over bg_r 200 give 100 + 99 =
                // 199.
                r += bg_r * (255 - a) / 255;
                g += bg_g * (255 - a) / 255;
                b += bg_b * (255 - a) / 255;
                out = 0xFF000000u | r << 16 | g << 8 | b;
                continue;
            }
            // Keyed pictures cut their edges at half coverage. Fully clear pixels become the key
            // colour on a keyed sheet and fully transparent black otherwise.
            if (a == 0 || (finish == Finish::Key && a < 128)) {
                out = finish == Finish::Key ? samples::kColourKey : 0;
                continue;
            }
            // Premultiplication is undone with rounding: r 64 at a 128 gives (16320 + 64) / 128 =
            // 128.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
            // Art that happens to land on the key itself would vanish in the game.
            if (r == 0xFF && g == 0 && b == 0xFF)
                g = 1;
            out = (finish == Finish::Key ? 0xFF000000u : a << 24) | r << 16 | g << 8 | b;
        }
    }
}

} // namespace art
