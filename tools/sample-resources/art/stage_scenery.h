#pragma once
#include <cairo.h>

#include <functional>

#include "tools/sample-resources/art/stage_look.h"

// Scenery shared by the back loop, the fields and the full-screen pictures: each piece is drawn
// across a strip `width` wide that repeats every `period` pixels (shapes that cross an end are
// drawn again one period over, so the strip tiles without a seam).
namespace art {

// Runs draw(offset) for every whole period from -period to past `width`: a shape placed in
// [0, period) and drawn at x + offset repeats across the strip.
void Wrapped(double period, double width, const std::function<void(double offset)>& draw);

// The sky from `top` to `bottom` (gradient, stars, sun or moon at sun_x, clouds).
void DrawSky(cairo_t* cr, const StageLook& look, double width, double period, double top, double bottom, double sun_x,
    uint64_t seed);
// Far mountains standing on `base` (filled down to `bottom`).
void DrawFarRange(
    cairo_t* cr, const StageLook& look, double width, double period, double base, double bottom, uint64_t seed);
// The stage's near silhouettes (hills, trees, roofs...) standing on `base`, filled down to `bottom`.
void DrawSkyline(
    cairo_t* cr, const StageLook& look, double width, double period, double base, double bottom, uint64_t seed);
// The overhang across the top (leaves, rock, icicles, stone): solid from 0 down to `solid`, its
// edge hanging on down to about `depth`.
void DrawFringe(
    cairo_t* cr, const StageLook& look, double width, double period, double solid, double depth, uint64_t seed);

} // namespace art
