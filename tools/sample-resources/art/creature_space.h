#pragma once
#include <cairo.h>

#include <cmath>

#include "tools/sample-resources/art/art_shapes.h"

// Drawing a creature in its own units: the origin on the ground line under it, +x its front,
// y down as on the page, one unit a pixel at scale 1. Bigger variants then share every number
// of a design, and outlines stay as thick on a big sheet as on a small one.
namespace art {

inline constexpr double kDegree = M_PI / 180.0;

// A point at length len in direction deg (0 = forward, 90 = straight up).
inline Pt Heading(double deg, double len) { return { std::cos(deg * kDegree) * len, -std::sin(deg * kDegree) * len }; }

// p turned about `about` by deg, positive lifting the front.
inline Pt Turned(Pt p, Pt about, double deg)
{
    const double c = std::cos(deg * kDegree), s = std::sin(deg * kDegree);
    const Pt d = p - about;
    return about + Pt { d.x * c + d.y * s, -d.x * s + d.y * c };
}

// Moves the cairo origin to (x, ground) and scales by `scale` until it goes out of scope.
class CreatureSpace {
public:
    CreatureSpace(cairo_t* cr, double x, double ground, double scale)
        : cr_(cr)
        , scale_(scale)
    {
        cairo_save(cr_);
        cairo_translate(cr_, x, ground);
        cairo_scale(cr_, scale, scale);
    }
    ~CreatureSpace() { cairo_restore(cr_); }
    CreatureSpace(const CreatureSpace&) = delete;
    CreatureSpace& operator=(const CreatureSpace&) = delete;

    // A line width that comes out `px` pixels wide whatever the scale.
    double Line(double px) const { return px / scale_; }

private:
    cairo_t* cr_;
    double scale_;
};

// Paints the current path (several overlapping sub-paths: a body of rounds) as one shape: the
// outline only round the outside, so the parts read as one mass rather than as beads.
inline void PaintSilhouette(cairo_t* cr, const Ramp& ramp, double line, Pt centre, double across)
{
    SetColour(cr, ramp.outline);
    cairo_set_line_width(cr, 2 * line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    PaintShaded(cr, ramp, 0, centre, across);
}

} // namespace art
