#pragma once
#include "platform/gfx/types.h"

// Rectangles of the 2D drawing calls.

// A destination in virtual-screen pixels or a source in image pixels. A negative width or height
// draws mirrored.
struct Rect2D {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Integer rectangle with exclusive right and bottom, as the game's cell tables and the clipping
// calls give it.
using RECT = plat::gfx::Rect;
