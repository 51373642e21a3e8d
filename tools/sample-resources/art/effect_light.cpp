/*
 * Provides helpers for the effect sheets. Timing functions turn a cell index into a 0..1 point in
 * the effect's life and ease it. Painters fill stars, glows, strokes and streaks with cairo
 * gradients. DitherCell rewrites a cell's finished pixels as either opaque or cleared. Because it
 * reads the surface bytes directly, it has to run after that cell's cairo drawing.
 */
#include "tools/sample-resources/art/effect_light.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

uint32_t PlayedCells(const ArtSheet& sheet, const SheetJob& job)
{
    const uint32_t all = sheet.cols() * sheet.rows();
    // When ParseInt yields no value, or a value of 0 or less, every cell counts. A larger value is
    // capped at the sheet size; for example, plays=40 on a 4 x 8 sheet gives 32.
    const auto plays = samples::ParseInt(job.entry.param("plays").value_or(""));
    return plays && *plays > 0 ? std::min(all, uint32_t(*plays)) : all;
}

// With 5 cells, cell 2 gives 0.5 and cell 4 gives 1. A single cell gives 0 rather than dividing by
// zero.
double Progress(uint32_t cell, uint32_t cells) { return cells > 1 ? double(cell) / (cells - 1) : 0.0; }

// With 4 cells, cell 0 gives 0.125 and cell 3 gives 0.875, so the result never reaches 0 or 1.
double Midway(uint32_t cell, uint32_t cells) { return cells > 0 ? (cell + 0.5) / cells : 0.0; }

double SmoothStep(double a, double b, double t)
{
    // An empty or reversed range acts as a hard step at a.
    if (b <= a)
        return t < a ? 0.0 : 1.0;
    const double x = std::clamp((t - a) / (b - a), 0.0, 1.0);
    // This is 3x² - 2x³. For example, x = 0.25 gives 0.15625 and x = 0.5 gives 0.5.
    return x * x * (3 - 2 * x);
}

double Envelope(double t, double peak_at, double hold_to)
{
    if (t < peak_at)
        return SmoothStep(0.0, peak_at, t);
    if (t <= hold_to)
        return 1.0;
    return 1.0 - SmoothStep(hold_to, 1.0, t);
}

void StarPath(cairo_t* cr, Pt c, int points, double outer, double inner, double turn_deg)
{
    cairo_new_path(cr);
    // The vertices alternate between the outer radius (even i) and the inner radius (odd i),
    // 180/points degrees apart, so 2·points vertices make one full turn. The first line_to after
    // new_path starts the path.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = (turn_deg + i * 180.0 / points) * M_PI / 180.0;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void FillHot(cairo_t* cr, Pt c, double radius, Rgb hot, Rgb rim)
{
    // The radius is floored at 1 so the gradient never collapses. The stops are white at the
    // centre, hot at 0.35 and rim at the edge. It fills whatever path is current, so the caller
    // builds that path first.
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, std::max(radius, 1.0));
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hot.r, hot.g, hot.b);
    cairo_pattern_add_color_stop_rgb(p, 1, rim.r, rim.g, rim.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, Pt c, double radius, Rgb colour, double strength, double core)
{
    if (radius < 0.5 || strength <= 0)
        return;
    cairo_pattern_t* p = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, radius);
    // The 0.55 stop sits at the larger of core and 0.45. For example, core 0.2 gives white from 0
    // to 0.2, colour falling from full strength to 0.55 by 0.45, and transparent at the edge.
    if (core > 0) {
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
        cairo_pattern_add_color_stop_rgba(p, core, colour.r, colour.g, colour.b, strength);
    } else {
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, strength);
    }
    cairo_pattern_add_color_stop_rgba(p, std::max(core, 0.45), colour.r, colour.g, colour.b, strength * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void LightStroke(cairo_t* cr, double width, Rgb colour, double strength)
{
    // The path is copied and cleared, then re-appended before each of the four strokes, because
    // cairo_stroke consumes it.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    struct Band {
        double width, alpha, whiten;
    };
    constexpr std::array<Band, 4> kBands
        = { { { 3.2, 0.28, 0.0 }, { 2.0, 0.55, 0.0 }, { 1.0, 1.0, 0.25 }, { 0.4, 1.0, 0.9 } } };
    for (const Band& b : kBands) {
        cairo_append_path(cr, path);
        SetColour(cr, Mix(colour, Hex(0xFFFFFF), b.whiten), std::min(1.0, b.alpha * strength));
        cairo_set_line_width(cr, std::max(0.6, width * b.width));
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

void Streak(cairo_t* cr, Pt tail, Pt head, double width, Rgb colour, double strength)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(tail.x, tail.y, head.x, head.y);
    const Rgb bright = Mix(colour, Hex(0xFFFFFF), 0.6);
    // The tail end is fully transparent and brightens towards the head.
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, colour.r, colour.g, colour.b, 0.8 * strength);
    cairo_pattern_add_color_stop_rgba(p, 1, bright.r, bright.g, bright.b, strength);
    CapsulePath(cr, tail, head, width * 0.15, width * 0.5);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DitherCell(ArtSheet& sheet, uint32_t cell, double fade)
{
    // The classic 4 x 4 Bayer screen, thresholds at the centres of 16 steps.
    static constexpr std::array<int, 16> kBayer = { 0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5 };
    cairo_surface_t* surface = cairo_get_target(sheet.cr());
    // The flush before reading and mark_dirty after writing keep cairo's view of the bytes in step
    // with the direct edits.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // For example, cell 5 on a sheet 4 columns wide with 32-pixel cells starts at x0 = 32, y0 =
    // 32.
    const uint32_t x0 = cell % sheet.cols() * sheet.cell_w(), y0 = cell / sheet.cols() * sheet.cell_h();
    // f runs from 0 to 256, so with f = 256 the shift keeps a = 255 at 255.
    const uint32_t f = uint32_t(std::lround(std::clamp(fade, 0.0, 1.0) * 256));
    for (uint32_t y = y0; y < y0 + sheet.cell_h(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (uint32_t x = x0; x < x0 + sheet.cell_w(); ++x) {
            const uint32_t p = row[x], a = p >> 24;
            if (a == 0)
                continue;
            const uint32_t faded = a * f >> 8;
            // Thresholds run from 8 to 248. A pixel is cleared when faded ≤ threshold, so the
            // share of kept pixels grows with alpha times fade.
            const uint32_t threshold = uint32_t(kBayer[(y % 4) * 4 + x % 4]) * 16 + 8;
            if (faded <= threshold) {
                row[x] = 0;
                continue;
            }
            // Kept pixels become opaque in their own colour (the sheet stores premultiplied).
            const uint32_t r = std::min(255u, ((p >> 16 & 0xFF) * 255 + a / 2) / a);
            const uint32_t g = std::min(255u, ((p >> 8 & 0xFF) * 255 + a / 2) / a);
            const uint32_t b = std::min(255u, ((p & 0xFF) * 255 + a / 2) / a);
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace art
