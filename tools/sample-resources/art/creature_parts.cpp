/*
 * Draws small creature features with cairo: an eye whose drawing depends on the mood, a row of
 * triangular teeth, a soft radial shine and a flat dark oval shadow. Each function builds its own
 * path and paints it straight away, and most sizes scale from the radius or extents passed in.
 */
#include "tools/sample-resources/art/creature_parts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

void CreatureEye(cairo_t* cr, Pt c, double r, Mood mood, Rgb iris)
{
    const Rgb ink = Hex(0x1a1020);
    // Hurt returns early, so it draws no white, iris, catch-light or brow. The chevron's point
    // sits at c.x - 0.6r, towards the back, because +x is the front.
    if (mood == Mood::Hurt) {
        // Squeezed shut: a chevron pointing back.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, ink);
        // The width never drops below 1.5, so a small eye still shows. For example, r = 4 gives
        // 1.4, which is raised to 1.5.
        cairo_set_line_width(cr, std::max(1.5, r * 0.35));
        cairo_move_to(cr, c.x + r * 0.8, c.y - r * 0.7);
        cairo_line_to(cr, c.x - r * 0.6, c.y);
        cairo_line_to(cr, c.x + r * 0.8, c.y + r * 0.7);
        cairo_stroke(cr);
        return;
    }
    // Each later fill covers the one before, so the order is white, iris, pupil, then catch-light.
    // The iris and pupil sit offset towards +x.
    EllipsePath(cr, c, r, r * 1.15);
    PaintFlat(cr, Hex(0xfbf8f0), ink, std::max(1.0, r * 0.22));
    EllipsePath(cr, c + Pt { r * 0.3, r * 0.1 }, r * 0.58, r * 0.72);
    SetColour(cr, iris);
    cairo_fill(cr);
    EllipsePath(cr, c + Pt { r * 0.42, r * 0.12 }, r * 0.3, r * 0.42);
    SetColour(cr, ink);
    cairo_fill(cr);
    EllipsePath(cr, c + Pt { r * 0.1, -r * 0.3 }, r * 0.2, r * 0.2);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
    if (mood == Mood::Angry) {
        // A heavy brow slanting down towards the front.
        const std::array<Pt, 4> lid = { { c + Pt { -r * 1.3, -r * 1.4 }, c + Pt { r * 1.4, -r * 0.25 },
            c + Pt { r * 1.4, -r * 0.7 }, c + Pt { -r * 1.3, -r * 1.9 } } };
        PolygonPath(cr, lid);
        PaintFlat(cr, ink, ink, 1.0);
    }
}

void Teeth(cairo_t* cr, Pt a, Pt b, int count, double length)
{
    for (int i = 0; i < count; ++i) {
        // Tooth i spans the i-th of count equal parts of a..b. For example, count 3 gives the
        // spans 0..1/3, 1/3..2/3 and 2/3..1. A count of 0 or less draws nothing.
        const Pt l = Lerp(a, b, double(i) / count), r = Lerp(a, b, double(i + 1) / count);
        // The tip hangs length below the midpoint in +y, whatever the slope of a..b.
        const Pt tip = Lerp(l, r, 0.5) + Pt { 0, length };
        const std::array<Pt, 3> t = { { l, r, tip } };
        PolygonPath(cr, t);
        PaintFlat(cr, Hex(0xf4eedc), Hex(0x3a2a30), 1.0);
    }
}

void Gloss(cairo_t* cr, Pt c, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Scaling by rx and ry turns the unit-circle gradient and arc into an ellipse. The save and
    // restore undo this transform and the source.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Alpha falls from alpha at the centre to 0.7·alpha at 0.6 of the radius and to 0 at the edge.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void KeyedShadow(cairo_t* cr, Pt c, double rx, double ry)
{
    EllipsePath(cr, c, rx, ry);
    SetColour(cr, Hex(0x241e2c));
    cairo_fill(cr);
}

} // namespace art
