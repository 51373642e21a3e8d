#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/art_colour.h"

// The one frame of the interface: every window, panel, plate and gauge trough is drawn by
// DrawFrame, so that the whole interface shares one border, one inner line, one fill and one
// corner, and a change of style is a change here.
namespace art {

// Normal: a window or panel. Selected: the same frame lit up (a chosen entry). Trough: a sunken
// well that gauges and icons sit in. Paper: a light sheet in the same rim, for the scenes that
// write their texts in black.
enum class FrameLook { Normal, Selected, Trough, Paper };

// The tones of a look: the gradient's top and bottom, the rim and the inner line.
struct FrameTones {
    Rgb top, bottom, rim, inner;
};
FrameTones TonesOf(FrameLook look);

// The frame filling the rectangle: a dark outline, a metal rim, a light inner line and a fill
// graded from top to bottom, with rounded corners that shrink on small frames. Drawn opaque, so
// that it survives a keyed sheet's cut at half coverage.
void DrawFrame(cairo_t* cr, double x, double y, double w, double h, FrameLook look = FrameLook::Normal);

// The same frame with its lower right corner cut away: the frame's edge runs in from the right
// at `notch_y` and down at `notch_x` (both from the frame's corner), leaving that corner clear.
void DrawNotchedFrame(cairo_t* cr, double x, double y, double w, double h, double notch_x, double notch_y,
    FrameLook look = FrameLook::Normal);

// The corner radius the frame uses at a size (small plates get small corners).
double FrameRadius(double w, double h);

} // namespace art
