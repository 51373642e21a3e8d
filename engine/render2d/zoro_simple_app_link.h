#pragma once
#include <cstdint>

// What ZoroSimple takes from the application frame: the virtual screen's scale to the back
// buffer and the 2D polygon counter. Same signatures as the frame's own declarations.
float AppScaleX(float x);
float AppScaleY(float y);
void AppAddPolygonCount(uint32_t n);
