/*
 * Implements CMatrix arithmetic for row vectors. The constructors and Set fill m row by row, and
 * Identity and Scaling are built on Set. Rotation turns three 16-bit angles into a matrix through
 * a half-angle quaternion read from the MathSin table. InverseFrom inverts in double through 2 x 2
 * minors and falls back to the identity when the determinant is unusable; Inverse reuses it on
 * this object. Products are built in a fresh matrix, and Decompose splits off translation and
 * per-row scale.
 */
#include "engine/core/matrix.h"

#include "engine/core/math_table.h"

#include <cmath>

CMatrix::CMatrix()
    : m {}
{
}

CMatrix::CMatrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
    float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : m { { m11, m12, m13, m14 }, { m21, m22, m23, m24 }, { m31, m32, m33, m34 }, { m41, m42, m43, m44 } }
{
}

CMatrix& CMatrix::Identity()
{
    return Set(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

CMatrix& CMatrix::Set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
    float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    *this = CMatrix(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
    return *this;
}

CMatrix& CMatrix::Scaling(float sx, float sy, float sz)
{
    return Set(sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, sz, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

CMatrix& CMatrix::Rotation(int32_t ax, int32_t ay, int32_t az)
{
    // Half angles by arithmetic shift, so negative angles halve toward minus infinity.
    const auto hx = static_cast<uint32_t>(ax >> 1);
    const auto hy = static_cast<uint32_t>(ay >> 1);
    const auto hz = static_cast<uint32_t>(az >> 1);
    // The uint32_t casts make a negative half angle wrap: -0x4000 halves to -0x2000, becomes
    // 0xFFFFE000, and MathSin keeps only 0xE000.
    const float sx = MathSin(hx), cx = MathCos(hx);
    const float sy = MathSin(hy), cy = MathCos(hy);
    const float sz = MathSin(hz), cz = MathCos(hz);

    // Take az = 0x4000 alone: hz is 0x2000, so sz = cz = √2/2, which gives qz = qw = √2/2 and qx =
    // qy = 0. Row 0 then gets 2(qx qy - qw qz) = -1 in column 1, and row 1 gets +1 in column 0.
    const float qx = cz * cy * sx - sz * cx * sy;
    const float qy = sz * cy * sx + cz * cx * sy;
    const float qz = sz * cy * cx - cz * sx * sy;
    const float qw = cz * cy * cx + sz * sx * sy;

    // The quaternion-to-matrix terms fill the upper 3 x 3, while column 3 and row 3 stay those of
    // the identity, so the result carries no translation.
    return Set(1.0f - 2.0f * (qy * qy + qz * qz), 2.0f * (qx * qy - qw * qz), 2.0f * (qx * qz + qw * qy), 0.0f,
        2.0f * (qx * qy + qw * qz), 1.0f - 2.0f * (qx * qx + qz * qz), 2.0f * (qy * qz - qw * qx), 0.0f,
        2.0f * (qx * qz - qw * qy), 2.0f * (qy * qz + qw * qx), 1.0f - 2.0f * (qx * qx + qy * qy), 0.0f, 0.0f, 0.0f,
        0.0f, 1.0f);
}

bool CMatrix::Inverse() { return InverseFrom(*this); }

bool CMatrix::InverseFrom(const CMatrix& src)
{
    // Cofactor expansion through the 2 x 2 minors of the top and bottom row pairs, in double so
    // that nearly singular matrices keep what precision they have.
    double a[16];
    // All sixteen values are copied before m is written, which is what lets Inverse pass *this as
    // its own source.
    for (int i = 0; i < 16; ++i)
        a[i] = src.m[i / 4][i % 4];

    // s0 to s5 are the minors of rows 0 and 1, and c0 to c5 those of rows 2 and 3; the determinant
    // pairs each minor with its complement.
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];

    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // inv is computed before the test. A determinant so small that 1/det overflows, or an infinite
    // or NaN entry that spreads into det, also counts as singular.
    const double inv = 1.0 / det;
    if (det == 0.0 || !std::isfinite(det) || !std::isfinite(inv)) {
        Identity();
        return false;
    }

    // These are the adjugate entries scaled by 1/det, listed in row order.
    const double r[16] = {
        (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv,
        (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv,
        (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv,
        (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv,
        (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv,
        (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv,
        (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv,
        (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv,
        (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv,
        (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv,
        (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv,
        (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv,
        (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv,
        (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv,
        (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv,
        (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv,
    };
    for (int i = 0; i < 16; ++i)
        m[i / 4][i % 4] = static_cast<float>(r[i]);
    return true;
}

CMatrix CMatrix::operator*(const CMatrix& other) const
{
    // Writing into a fresh matrix lets this and other be the same object, which operator*= relies
    // on when a matrix is squared.
    CMatrix product;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            product.m[row][col] = m[row][0] * other.m[0][col] + m[row][1] * other.m[1][col]
                + m[row][2] * other.m[2][col] + m[row][3] * other.m[3][col];
    return product;
}

CMatrix& CMatrix::operator*=(const CMatrix& other)
{
    *this = *this * other;
    return *this;
}

void CMatrix::Decompose(CVector3D* translation, CVector3D* scale, CMatrix* rotation) const
{
    CMatrix r = *this;
    translation->Set(m[3][0], m[3][1], m[3][2]);
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;

    float lengths[3];
    for (int i = 0; i < 3; ++i) {
        // Only the first three columns make up the row's length, but the scaling below also covers
        // column 3.
        lengths[i] = CVector3D { r.m[i][0], r.m[i][1], r.m[i][2] }.Length();
        // A zero row has no direction to keep: it stays zero rather than turning into NaN.
        const float factor = lengths[i] == 0.0f ? 0.0f : 1.0f / lengths[i];
        for (int col = 0; col < 4; ++col)
            r.m[i][col] *= factor;
    }
    scale->Set(lengths[0], lengths[1], lengths[2]);
    *rotation = r;
}
