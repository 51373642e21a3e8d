#pragma once

class CMatrix;

// Three floats. Like the rest of the engine's math it treats vectors as rows: a point is
// transformed as v' = v x M (see matrix.h).
//
// The type is a plain aggregate: a default-constructed vector is not initialised, exactly as the
// callers expect of a field they set themselves; write CVector3D v {} for zeros.
struct CVector3D {
    float x;
    float y;
    float z;

    CVector3D& Set(float nx, float ny, float nz);
    CVector3D& operator+=(const CVector3D& v);
    CVector3D& operator*=(float s);
    // Per-axis factors.
    CVector3D& Scale(float sx, float sy, float sz);
    CVector3D operator-(const CVector3D& v) const;
    CVector3D operator*(float s) const;

    float Dot(const CVector3D& v) const;
    // this = a x b (either may be this vector).
    CVector3D& Cross(const CVector3D& a, const CVector3D& b);
    float Length() const;

    // A zero vector has no direction; it stays zero instead of becoming NaN.
    CVector3D& Normalize();
    CVector3D& NormalizeFrom(const CVector3D& v);

    // (x, y, z) x the upper 3 x 3 of m: directions, no translation.
    CVector3D& TransformNormal(const CMatrix& m);
    CVector3D& TransformNormalFrom(const CVector3D& v, const CMatrix& m);
    // (x, y, z, 1) x m, keeping x, y, z: no division by w.
    CVector3D& TransformCoord(const CMatrix& m);
    CVector3D& TransformCoordFrom(const CVector3D& v, const CMatrix& m);
};
