#pragma once
#include <cairo.h>

#include <cstdint>

#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/art_shapes.h"
#include "tools/sample-resources/art/art_sheet.h"

// Light for the effect sheets. Most effect sheets are keyed bitmaps the game lays over the field
// (often at a fraction of full alpha), so a glow cannot fade into the ground by its own alpha:
// soft light is drawn soft and then ordered-dithered against the key, which reads as a
// translucent halo at the game's pixel size, and the same dither fades a whole cell out.
namespace art {

// How many cells the game plays of the sheet (plays=N on its line; all of them without one).
uint32_t PlayedCells(const ArtSheet& sheet, const SheetJob& job);

// 0 at the first of `cells`, 1 at the last.
double Progress(uint32_t cell, uint32_t cells);
// The middle of the cell's share of the life (0..1): the first cell already shows the effect
// starting and the last one still shows it going.
double Midway(uint32_t cell, uint32_t cells);
// The life of a flash: 0 at t = 0, 1 from `peak_at` to `hold_to`, back to 0 at t = 1, eased.
double Envelope(double t, double peak_at, double hold_to);
// Smooth 0..1 over [a, b].
double SmoothStep(double a, double b, double t);

// A star of `points` rays about c (inner radius between the rays).
void StarPath(cairo_t* cr, Pt c, int points, double outer, double inner, double turn_deg);
// Fills the current path with hot light: white at c, `hot` a third out, `rim` at the radius.
void FillHot(cairo_t* cr, Pt c, double radius, Rgb hot, Rgb rim);
// A soft round light of `colour` (alpha `strength` at the centre, none at the radius) with a white
// core of `core` times the radius.
void Glow(cairo_t* cr, Pt c, double radius, Rgb colour, double strength, double core = 0.0);
// A stroke of light along the current path: a wide soft band of `colour` under a narrower bright
// one and a white-hot thread (width is the bright band's); the path is consumed.
void LightStroke(cairo_t* cr, double width, Rgb colour, double strength = 1.0);
// A tapering streak of light from `tail` (thin, dim) to `head` (wide, bright).
void Streak(cairo_t* cr, Pt tail, Pt head, double width, Rgb colour, double strength = 1.0);

// Turns the cell's soft alpha into whole pixels by a 4 x 4 ordered dither, after multiplying it by
// `fade` (1 keeps the drawing, 0 clears it): keyed sheets then show halos and fades as an even
// screen of lit pixels instead of a hard cut at half alpha.
void DitherCell(ArtSheet& sheet, uint32_t cell, double fade = 1.0);

} // namespace art
