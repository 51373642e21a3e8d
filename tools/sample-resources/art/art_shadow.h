#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/art_shapes.h"

namespace art {

// A soft dark ellipse on the ground under something: darkest at the centre (strength = its alpha
// there), fading to nothing at the rim. On a keyed sheet only its dense core survives.
void SoftShadow(cairo_t* cr, Pt centre, double rx, double ry, double strength = 0.55);

// A soft glow of one colour (a light, a spell): full at the centre, gone at the radius.
void SoftGlow(cairo_t* cr, Pt centre, double radius, Rgb colour, double strength = 0.8);

} // namespace art
