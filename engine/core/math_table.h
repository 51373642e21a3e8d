#pragma once

#include <cstdint>

// Angles are integers in 16-bit units: 65536 is one turn, 0x4000 a quarter turn, and only the low
// 16 bits count, so any value wraps. Sine and cosine are reads from one 65536-entry table of
// sin(2 pi i / 65536) rounded to float (entry 0x4000 is exactly 1, 0xC000 exactly -1).

const float* SinTable();

float MathSin(uint32_t angle);
float MathCos(uint32_t angle);

// Rotates (x, y) in place by the angle: x' = x cos - y sin, y' = x sin + y cos.
void MathRotate2D(float point[2], uint16_t angle);
