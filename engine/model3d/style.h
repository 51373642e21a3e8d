#pragma once
#include "engine/core/matrix.h"
#include "engine/core/vector.h"

#include <cstdint>

// The placement of a 3D object: its axes, position and scale, and the matrices made from them.
// Owners embed it as a second base; it is copied whole.
class CStyle {
public:
    CStyle();
    CStyle(const CStyle& other);
    CStyle& operator=(const CStyle& other);

    void TransformReset();
    void SetPosition(float x, float y, float z);
    void Set(const CStyle& other);
    void Get(CStyle& out) const;
    // Turns the X and Z axes about the Y axis; 65536 is one turn.
    void RotateY(int32_t angle);
    // Rebuilds the four matrices from the axes, position and scale. The axes are taken as they
    // are: whoever sets them keeps them orthonormal.
    void Update();

    CMatrix rotation; // rows: X, Y and Z axis
    CMatrix inverseRotation;
    CMatrix world; // scale x rotation, with the position as translation row
    CMatrix inverseTransform; // world space to the unscaled local space
    CVector3D yAxis;
    CVector3D xAxis;
    CVector3D zAxis;
    CVector3D position;
    CVector3D scale;
};
