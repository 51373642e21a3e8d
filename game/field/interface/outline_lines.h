#pragma once
#include <cstdint>

// One line into the text writer's line list, in front of everything at depth z.
void PushLine(float x1, float y1, float x2, float y2, float z, uint32_t colour);
// The rectangle's four edges (top, left, right, bottom) into the text writer's line list, in front
// of everything at depth z. Edges past the list's capacity are dropped.
void PushRectOutline(float x1, float y1, float x2, float y2, float z, uint32_t colour);
