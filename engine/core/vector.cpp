/*
 * Implements the three-float vector's arithmetic. Most members write into this vector and return
 * it, so calls chain, while operator-, operator* and Dot return values. The transforms read the
 * matrix's m array as row vector times matrix. Each From variant computes every component from its
 * source before writing, so the source may be this vector.
 */
#include "engine/core/vector.h"

#include "engine/core/matrix.h"

#include <cmath>

CVector3D& CVector3D::Set(float nx, float ny, float nz)
{
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

CVector3D& CVector3D::operator+=(const CVector3D& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

CVector3D& CVector3D::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

CVector3D& CVector3D::Scale(float sx, float sy, float sz)
{
    x *= sx;
    y *= sy;
    z *= sz;
    return *this;
}

CVector3D CVector3D::operator-(const CVector3D& v) const { return { x - v.x, y - v.y, z - v.z }; }

CVector3D CVector3D::operator*(float s) const { return { x * s, y * s, z * s }; }

float CVector3D::Dot(const CVector3D& v) const { return x * v.x + y * v.y + z * v.z; }

CVector3D& CVector3D::Cross(const CVector3D& a, const CVector3D& b)
{
    // All three components are computed from a and b before Set writes any, which is why a or b
    // may be this vector.
    return Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float CVector3D::Length() const { return std::sqrt(x * x + y * y + z * z); }

CVector3D& CVector3D::Normalize()
{
    const float length = Length();
    // Only an exact zero takes this path. For example, (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    if (length == 0.0f)
        return Set(0.0f, 0.0f, 0.0f);
    return *this *= 1.0f / length;
}

CVector3D& CVector3D::NormalizeFrom(const CVector3D& v)
{
    *this = v;
    return Normalize();
}

CVector3D& CVector3D::TransformNormal(const CMatrix& m) { return TransformNormalFrom(*this, m); }

CVector3D& CVector3D::TransformNormalFrom(const CVector3D& v, const CMatrix& m)
{
    const auto& a = m.m;
    // Component j is the dot of v with column j of the upper 3 x 3. Row 3 is never read, so
    // translation has no effect.
    return Set(v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0], v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1],
        v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2]);
}

CVector3D& CVector3D::TransformCoord(const CMatrix& m) { return TransformCoordFrom(*this, m); }

CVector3D& CVector3D::TransformCoordFrom(const CVector3D& v, const CMatrix& m)
{
    const auto& a = m.m;
    // Row 3 is added as the translation. Column 3 is never read, so no w is formed or divided by.
    return Set(v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + a[3][0],
        v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + a[3][1],
        v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + a[3][2]);
}
