#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/art_shapes.h"

// Small parts creatures share: eyes that show a mood, teeth, a gloss highlight, a keyed shadow.
namespace art {

enum class Mood { Calm, Angry, Hurt };

// An eye looking forward (+x): white, iris and a catch-light; Angry adds a lid slanting down to
// the front, Hurt draws it squeezed shut.
void CreatureEye(cairo_t* cr, Pt c, double r, Mood mood, Rgb iris);
// A row of pointed teeth hanging from the line a..b.
void Teeth(cairo_t* cr, Pt a, Pt b, int count, double length);
// A soft white shine on the lit side of a round body.
void Gloss(cairo_t* cr, Pt c, double rx, double ry, double alpha = 0.55);
// The shadow of an enemy sheet's cell 0: keyed sheets keep no soft rim, so a flat dark oval.
void KeyedShadow(cairo_t* cr, Pt c, double rx, double ry);

} // namespace art
