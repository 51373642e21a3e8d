#pragma once
#include "engine/core/matrix.h"

// A box carried into some space: its eight corners (corner i takes x from bit 0, y from bit 1
// and z from bit 2 of i, 0 the minimum and 1 the maximum) and the six planes of its faces.
struct ViewVolume {
    float corners[8][3];
    float planes[6][4]; // a x + b y + c z + d = 0, (a, b, c) of unit length
};

// normal = normalise((a - b) x (a - c)), d = -(a . normal).
void PlaneFromPoints(float* plane, const float* a, const float* b, const float* c);
// The box's corners through the matrix as points (no division by w): a mesh's bounds.
void BuildMeshVolume(ViewVolume* volume, const float* minimum, const float* maximum, const CMatrix* matrix);
// The same with the division by w: the camera's frustum from the clip-space box.
void BuildViewVolume(ViewVolume* volume, const float* a, const float* b, const CMatrix* matrix);
