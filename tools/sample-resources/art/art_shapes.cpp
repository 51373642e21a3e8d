/*
 * Builds cairo paths for capsules, ellipses, rounded boxes, polygons and arc bands, then paints
 * the current path with a banded gradient along the light direction and an outline. The painted
 * shapes first call their *Path form and then a PaintShaded form. PaintShaded and PaintFlat fill
 * with fill_preserve so the same path can be stroked, and StrokeOutline always ends with the path
 * gone. Angles given to the public functions are degrees and are turned into radians here with
 * kDeg.
 */
#include "tools/sample-resources/art/art_shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

    constexpr double kDeg = M_PI / 180.0;

    void AddStop(cairo_pattern_t* p, double at, Rgb c) { cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b); }

    void StrokeOutline(cairo_t* cr, Rgb outline, double width)
    {
        // With no outline the path is still cleared, so the painters consume the path whether or
        // not they stroke it.
        if (width <= 0) {
            cairo_new_path(cr);
            return;
        }
        SetColour(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }

} // namespace

Pt Lerp(Pt a, Pt b, double t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }

// Sine for x and cosine for y: 0 degrees gives (0, 1), straight down in y-down pixels, and 90
// gives (1, 0).
Pt FromDown(double deg) { return { std::sin(deg * kDeg), std::cos(deg * kDeg) }; }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void PaintShaded(cairo_t* cr, const Ramp& ramp, double outline, Pt centre, double across)
{
    // Soft bands rather than a smooth ramp: the shading reads at sprite size.
    const Pt lit = centre - Pt { kLightX, kLightY } * across, shaded = centre + Pt { kLightX, kLightY } * across;
    cairo_pattern_t* p = cairo_pattern_create_linear(lit.x, lit.y, shaded.x, shaded.y);
    // Flat bands with short blends between them: light up to 0.28, mid from 0.42 to 0.66, dark
    // from 0.82.
    AddStop(p, 0.0, ramp.light);
    AddStop(p, 0.28, ramp.light);
    AddStop(p, 0.42, ramp.mid);
    AddStop(p, 0.66, ramp.mid);
    AddStop(p, 0.82, ramp.dark);
    AddStop(p, 1.0, ramp.dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    StrokeOutline(cr, ramp.outline, outline);
}

void PaintShaded(cairo_t* cr, const Ramp& ramp, double outline)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // Half the diagonal of the path's bounding box, at least 1: a 40 by 30 box gives a diagonal of
    // 50, so across is 25.
    const double across = std::max(1.0, 0.5 * std::hypot(x1 - x0, y1 - y0));
    PaintShaded(cr, ramp, outline, { (x0 + x1) / 2, (y0 + y1) / 2 }, across);
}

void PaintFlat(cairo_t* cr, Rgb fill, Rgb outline, double width)
{
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    StrokeOutline(cr, outline, width);
}

void CapsulePath(cairo_t* cr, Pt a, Pt b, double ra, double rb)
{
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    cairo_new_sub_path(cr);
    // When one circle lies inside the other there are no outer tangents, so the larger circle
    // alone is drawn. This also keeps the asin argument below within [-1, 1].
    if (d <= std::fabs(ra - rb) + 1e-6) {
        const Pt c = ra >= rb ? a : b;
        cairo_arc(cr, c.x, c.y, std::max(ra, rb), 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    }
    // The tangents of two circles of different radii meet the circles at 90 degrees less the
    // taper angle from the axis.
    const double theta = std::atan2(b.y - a.y, b.x - a.x);
    // For equal radii alpha is pi/2, so each end is a half circle and the result is a stadium.
    const double alpha = M_PI / 2 - std::asin((ra - rb) / d);
    // The arc round the far side of b, then round the back of a; cairo joins the arcs with
    // straight lines, and those lines are the tangents.
    cairo_arc(cr, b.x, b.y, rb, theta - alpha, theta + alpha);
    cairo_arc(cr, a.x, a.y, ra, theta + alpha, theta - alpha + 2 * M_PI);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, Pt c, double rx, double ry, double angle)
{
    // Cairo stores path points in device space, so the ellipse keeps its rotation and scale after
    // restore has put the caller's transform back.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, angle * kDeg);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void RoundedBoxPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is held to half the shorter side: w 20, h 10 and radius 8 give r = 5, which makes
    // the short ends fully round.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, std::span<const Pt> points, bool smooth)
{
    // Fewer than two points add nothing to the path.
    if (points.size() < 2)
        return;
    cairo_new_sub_path(cr);
    if (!smooth) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        return;
    }
    const size_t n = points.size();
    // The smooth outline starts at the midpoint of the closing edge and passes through every edge
    // midpoint. It never reaches the corners themselves, which act only as curve controls.
    const Pt start = Lerp(points[n - 1], points[0], 0.5);
    cairo_move_to(cr, start.x, start.y);
    for (size_t i = 0; i < n; ++i) {
        const Pt corner = points[i], next = Lerp(points[i], points[(i + 1) % n], 0.5);
        double x = 0, y = 0;
        cairo_get_current_point(cr, &x, &y);
        // A quadratic through the corner, written as the cubic cairo draws.
        const Pt c1 = Pt { x, y } + (corner - Pt { x, y }) * (2.0 / 3), c2 = next + (corner - next) * (2.0 / 3);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, next.x, next.y);
    }
    cairo_close_path(cr);
}

void ArcBandPath(cairo_t* cr, Pt c, double radius, double from, double to, double width)
{
    // Swapped so the outer arc runs with increasing angle; the inner radius is floored at 0:
    // radius 10 and width 6 give an outer radius of 13 and an inner of 7.
    if (to < from)
        std::swap(from, to);
    const double outer = radius + width / 2, inner = std::max(0.0, radius - width / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, outer, from * kDeg, to * kDeg);
    // The inner edge is walked backwards so the outer arc, the end and the inner arc close into
    // one band.
    cairo_arc_negative(cr, c.x, c.y, inner, to * kDeg, from * kDeg);
    cairo_close_path(cr);
}

void Capsule(cairo_t* cr, Pt a, Pt b, double ra, double rb, const Ramp& ramp, double outline)
{
    CapsulePath(cr, a, b, ra, rb);
    // The gradient spans the limb as the light sees it: across a limb lying along the light's
    // path it runs end to end, across one lying square to it only its width.
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // The limb's direction projected on (kLightX, kLightY); zero for a degenerate limb, whose ends
    // coincide.
    const double along = len > 1e-6 ? ((b.x - a.x) * kLightX + (b.y - a.y) * kLightY) / len : 0.0;
    // A limb lying square to the light gets only its larger radius plus 0.5 as its half-width, so
    // its band is as wide as the limb itself.
    PaintShaded(cr, ramp, outline, Lerp(a, b, 0.5), std::max(ra, rb) + 0.5 * len * std::fabs(along) + 0.5);
}

void Ellipse(cairo_t* cr, Pt c, double rx, double ry, double angle, const Ramp& ramp, double outline)
{
    EllipsePath(cr, c, rx, ry, angle);
    // The half-width ignores the ellipse's angle and uses the larger radius plus one.
    PaintShaded(cr, ramp, outline, c, std::max(rx, ry) + 1.0);
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double radius, const Ramp& ramp, double outline)
{
    RoundedBoxPath(cr, x, y, w, h, radius);
    PaintShaded(cr, ramp, outline);
}

void Polygon(cairo_t* cr, std::span<const Pt> points, const Ramp& ramp, double outline, bool smooth)
{
    PolygonPath(cr, points, smooth);
    PaintShaded(cr, ramp, outline);
}

void ArcBand(cairo_t* cr, Pt c, double radius, double from, double to, double width, const Ramp& ramp, double outline)
{
    ArcBandPath(cr, c, radius, from, to, width);
    PaintShaded(cr, ramp, outline);
}

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom)
{
    // The gradient varies only in y, so every column of the box gets the same colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace art
