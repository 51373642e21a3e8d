// The interface's one frame (see ui_frame.h).
#include "tools/sample-resources/art/ui_frame.h"

#include <algorithm>
#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {

FrameTones TonesOf(FrameLook look)
{
    // A deep blue reads over every stage's backdrop (grass, sand, stone, night) and keeps white
    // lettering legible; the warm rim ties windows to the gold of the menus' selection.
    switch (look) {
    case FrameLook::Selected:
        return { Hex(0x5C7FD0), Hex(0x2C4590), Hex(0xF6D77E), Hex(0xCFE0FF) };
    case FrameLook::Trough:
        return { Hex(0x0A0E1C), Hex(0x1C2440), Hex(0x8C7440), Hex(0x0A0E1C) };
    case FrameLook::Paper:
        return { Hex(0xFBF3DC), Hex(0xE6D6AE), Hex(0xC8A458), Hex(0xFFFFFF) };
    case FrameLook::Normal:
    default:
        return { Hex(0x30467C), Hex(0x141D3C), Hex(0xC8A458), Hex(0x8EA6DA) };
    }
}

double FrameRadius(double w, double h) { return std::clamp(std::min(w, h) / 5.0, 1.5, 8.0); }

namespace {

    // The frame's layers along an outline: `path` traces the outline drawn `inset` pixels inside
    // the frame's edge with the corner radius given; (x, y, w, h) is the frame's bounding box.
    template <typename Path>
    void DrawFrameAlong(cairo_t* cr, double x, double y, double w, double h, FrameLook look, const Path& path)
    {
        const FrameTones t = TonesOf(look);
        const double r = FrameRadius(w, h);
        // Thin frames (gauge wells, small plates) keep a one-pixel rim so their fill still shows.
        const double rim = std::min(w, h) >= 24 ? 2.0 : 1.0;
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);

        // Outline: the darkest ring, so the frame reads on light and dark ground alike.
        path(0.0, r);
        SetColour(cr, Shade(t.bottom, 0.35));
        cairo_fill(cr);

        // Metal rim, lit from the upper left.
        path(1.0, std::max(r - 1, 0.5));
        cairo_pattern_t* metal = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
        cairo_pattern_add_color_stop_rgb(metal, 0, Shade(t.rim, 1.3).r, Shade(t.rim, 1.3).g, Shade(t.rim, 1.3).b);
        cairo_pattern_add_color_stop_rgb(metal, 1, Shade(t.rim, 0.7).r, Shade(t.rim, 0.7).g, Shade(t.rim, 0.7).b);
        cairo_set_source(cr, metal);
        cairo_fill(cr);
        cairo_pattern_destroy(metal);

        // The fill, graded from top to bottom.
        const double in = 1 + rim;
        const double fw = w - 2 * in, fh = h - 2 * in;
        if (fw > 0 && fh > 0) {
            path(in, std::max(r - in, 0.5));
            cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + in, 0, y + in + fh);
            cairo_pattern_add_color_stop_rgb(fill, 0, t.top.r, t.top.g, t.top.b);
            cairo_pattern_add_color_stop_rgb(fill, 1, t.bottom.r, t.bottom.g, t.bottom.b);
            cairo_set_source(cr, fill);
            cairo_fill(cr);
            cairo_pattern_destroy(fill);
            // The inner line: a bevel catching the light along the top and left edges.
            if (fw > 6 && fh > 6) {
                path(in + 1.5, std::max(r - in - 1, 0.5));
                SetColour(cr, t.inner, look == FrameLook::Trough ? 0.0 : 0.55);
                cairo_set_line_width(cr, 1.0);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
    }

    // A closed path through the corners, each rounded with the radius (inner corners too).
    void RoundedPolygonPath(cairo_t* cr, const Pt* corners, size_t count, double radius)
    {
        cairo_new_path(cr);
        for (size_t i = 0; i < count; ++i) {
            const Pt a = corners[(i + count - 1) % count], p = corners[i], b = corners[(i + 1) % count];
            const auto toward = [&](Pt q) {
                const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
                const double k = len > 0 ? std::min(radius, len / 2) / len : 0;
                return Pt { p.x + dx * k, p.y + dy * k };
            };
            const Pt in = toward(a), out = toward(b);
            if (i == 0)
                cairo_move_to(cr, in.x, in.y);
            else
                cairo_line_to(cr, in.x, in.y);
            cairo_curve_to(cr, p.x, p.y, p.x, p.y, out.x, out.y);
        }
        cairo_close_path(cr);
    }

} // namespace

void DrawFrame(cairo_t* cr, double x, double y, double w, double h, FrameLook look)
{
    DrawFrameAlong(
        cr, x, y, w, h, look, [&](double d, double r) { RoundedBoxPath(cr, x + d, y + d, w - 2 * d, h - 2 * d, r); });
}

void DrawNotchedFrame(
    cairo_t* cr, double x, double y, double w, double h, double notch_x, double notch_y, FrameLook look)
{
    DrawFrameAlong(cr, x, y, w, h, look, [&](double d, double r) {
        const Pt corners[6] = { { x + d, y + d }, { x + w - d, y + d }, { x + w - d, y + notch_y - d },
            { x + notch_x - d, y + notch_y - d }, { x + notch_x - d, y + h - d }, { x + d, y + h - d } };
        RoundedPolygonPath(cr, corners, 6, r);
    });
}

} // namespace art
