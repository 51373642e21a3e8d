// The application frame's screen scale and polygon counter, kept here until the frame links into
// this library; its own definitions replace this file. The virtual screen is the back buffer.
#include "engine/render2d/zoro_simple_app_link.h"

float AppScaleX(float x) { return x; }

float AppScaleY(float y) { return y; }

void AppAddPolygonCount(uint32_t) { }
