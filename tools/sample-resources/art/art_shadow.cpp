/*
 * Ground shadows and glows share one radial blob: a unit-circle radial gradient stretched into an
 * ellipse, at `strength` alpha in the middle and fading to none at the rim.
 */
#include "tools/sample-resources/art/art_shadow.h"

#include <cmath>

namespace art {
namespace {

    void RadialBlob(cairo_t* cr, Pt centre, double rx, double ry, Rgb colour, double strength)
    {
        cairo_save(cr);
        cairo_translate(cr, centre.x, centre.y);
        // Scaling the unit circle by rx and ry makes the gradient follow the ellipse's shape;
        // save/restore takes the scale off again for the caller.
        cairo_scale(cr, rx, ry);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        // Alpha holds near full to 0.55 of the radius (strength, then three quarters of it), then
        // falls to zero at the rim.
        cairo_pattern_add_color_stop_rgba(p, 0.0, colour.r, colour.g, colour.b, strength);
        cairo_pattern_add_color_stop_rgba(p, 0.55, colour.r, colour.g, colour.b, strength * 0.75);
        cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0.0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }

} // namespace

void SoftShadow(cairo_t* cr, Pt centre, double rx, double ry, double strength)
{
    // Shadows are a cool near-black, not grey: they sit on grass and stone alike.
    RadialBlob(cr, centre, rx, ry, Hex(0x0c0a1a), strength);
}

void SoftGlow(cairo_t* cr, Pt centre, double radius, Rgb colour, double strength)
{
    RadialBlob(cr, centre, radius, radius, colour, strength);
}

} // namespace art
