#pragma once
#include <cairo.h>

#include <span>

#include "tools/sample-resources/art/art_colour.h"

// Outlined, shaded shapes: every shape of the drawn set is filled with its ramp lit from the
// game's one light and then outlined, so that figures, creatures and props share one look.
// Coordinates are pixels of the cairo target (y down); angles in degrees unless named _rad.
namespace art {

struct Pt {
    double x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) { return { a.x + b.x, a.y + b.y }; }
inline Pt operator-(Pt a, Pt b) { return { a.x - b.x, a.y - b.y }; }
inline Pt operator*(Pt a, double f) { return { a.x * f, a.y * f }; }
Pt Lerp(Pt a, Pt b, double t);
// The unit vector at `deg` from straight down, turning towards +x: 0 = down, 90 = right.
Pt FromDown(double deg);

// The outline width of a 180-pixel figure cell; smaller subjects may pass their own.
inline constexpr double kOutline = 2.0;

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the box with a gradient from `top` at its top edge to `bottom` at its bottom edge.
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);

// Fills the current path with the ramp, light on the side facing the light, and strokes its
// outline (none for outline <= 0). The path is consumed. The gradient runs across `across`
// (a half-width in pixels) centred on `centre`; the 3-argument form takes the path's extents.
void PaintShaded(cairo_t* cr, const Ramp& ramp, double outline, Pt centre, double across);
void PaintShaded(cairo_t* cr, const Ramp& ramp, double outline = kOutline);
// Fills the current path flat in one colour with an outline; the path is consumed.
void PaintFlat(cairo_t* cr, Rgb fill, Rgb outline, double width = kOutline);

// Paths only (for clipping, or for a fill of one's own).
void CapsulePath(cairo_t* cr, Pt a, Pt b, double ra, double rb);
void EllipsePath(cairo_t* cr, Pt c, double rx, double ry, double angle = 0);
void RoundedBoxPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// smooth: corners rounded by quadratic curves through the midpoints of the edges.
void PolygonPath(cairo_t* cr, std::span<const Pt> points, bool smooth = false);
// A band along a circle (a sword's sweep, a bow, a rainbow): angles in degrees clockwise from +x.
void ArcBandPath(cairo_t* cr, Pt c, double radius, double from, double to, double width);

// The shapes, painted: a limb (radii may differ: a tapering limb), a round, a box, a polygon,
// an arc band.
void Capsule(cairo_t* cr, Pt a, Pt b, double ra, double rb, const Ramp& ramp, double outline = kOutline);
void Ellipse(cairo_t* cr, Pt c, double rx, double ry, double angle, const Ramp& ramp, double outline = kOutline);
void RoundedBox(
    cairo_t* cr, double x, double y, double w, double h, double radius, const Ramp& ramp, double outline = kOutline);
void Polygon(cairo_t* cr, std::span<const Pt> points, const Ramp& ramp, double outline = kOutline, bool smooth = false);
void ArcBand(cairo_t* cr, Pt c, double radius, double from, double to, double width, const Ramp& ramp,
    double outline = kOutline);

} // namespace art
