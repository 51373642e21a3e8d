#pragma once
#include <cairo.h>

#include "tools/sample-resources/art/stage_look.h"

namespace art {

// The town's street behind the ground: a row of houses with the shops in it, each shop's front
// where its keeper stands (items, the save keeper, weapons, accessories, armour from left to
// right), its sign showing what it sells.
void DrawTownFronts(cairo_t* cr, const StageLook& look, double width);

} // namespace art
