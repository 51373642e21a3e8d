#pragma once

#include "engine/core/vector.h"

#include <cstdint>

// A 4 x 4 float matrix, kept 16-byte aligned for vector code.
//
// Conventions (those of Direct3D, which the model files and the 3D path were made for): m[row][col],
// row-major; vectors are rows and are transformed as v' = v x M, so the translation sits in row 3
// (m[3][0..2]) and a product A x B applies A first, then B. A world matrix is therefore
// scale x rotation x translation.
class CMatrix {
public:
    alignas(16) float m[4][4];

    // Zeros. (A fresh matrix is always set before use; zeros make a forgotten set visible.)
    CMatrix();
    // Sixteen values in row order: m11, m12, m13, m14, m21, ... m44.
    CMatrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
        float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    CMatrix& Identity();
    CMatrix& Set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
        float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    // Diagonal (sx, sy, sz, 1), zeros elsewhere.
    CMatrix& Scaling(float sx, float sy, float sz);
    // Rotation about X, Y and Z by 16-bit angles, built through a quaternion of the half angles.
    CMatrix& Rotation(int32_t ax, int32_t ay, int32_t az);

    // Inverts in place. A singular matrix has no inverse: it becomes the identity and the result
    // is false.
    bool Inverse();
    bool InverseFrom(const CMatrix& src);

    // this x m.
    CMatrix operator*(const CMatrix& other) const;
    CMatrix& operator*=(const CMatrix& other);

    // Splits the matrix into translation (row 3), scale (the lengths of rows 0-2) and rotation (this
    // matrix with the translation cleared and rows 0-2 normalised). A row of length 0 gives a scale
    // of 0 and stays a zero row. All three outputs are required.
    void Decompose(CVector3D* translation, CVector3D* scale, CMatrix* rotation) const;
};
