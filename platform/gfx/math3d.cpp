/*
 * Implements the math3d.h helpers on 4 x 4 matrices indexed m[row][column] and applied to row
 * vectors. The quaternion conversions read and write only the upper 3 x 3, so a matrix from
 * matrix_rotation_quaternion keeps the fourth row and column that a default Matrix has. Degenerate
 * input gives the identity quaternion or a zero vector rather than NaN.
 */
#include "platform/gfx/math3d.h"

#include <cmath>

namespace plat::gfx {

Matrix matrix_multiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Matrix matrix_rotation_quaternion(const Quaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix r;
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y + z * w);
    r.m[0][2] = 2.0f * (x * z - y * w);
    r.m[1][0] = 2.0f * (x * y - z * w);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z + x * w);
    r.m[2][0] = 2.0f * (x * z + y * w);
    r.m[2][1] = 2.0f * (y * z - x * w);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Quaternion quaternion_rotation_matrix(const Matrix& mat)
{
    const auto& m = mat.m;
    // A rotation keeps volume; a decomposition of a zero scale leaves zero rows behind.
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Written as !(x > limit) so that a NaN determinant, for which every comparison is false, is
    // refused too; {} is the identity quaternion.
    if (!(std::fabs(det) > 1e-6f))
        return {};
    Quaternion q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // With a positive trace w is the largest component and s = 4w: the identity has trace 3, so s
    // = 4, w = 1 and x = y = z = 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[1][2] - m[2][1]) / s;
        q.y = (m[2][0] - m[0][2]) / s;
        q.z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const float s = std::sqrt(std::fmax(0.0f, 1.0f + m[0][0] - m[1][1] - m[2][2])) * 2.0f;
        if (s == 0.0f)
            return {};
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
        q.w = (m[1][2] - m[2][1]) / s;
    } else if (m[1][1] >= m[2][2]) {
        const float s = std::sqrt(std::fmax(0.0f, 1.0f + m[1][1] - m[0][0] - m[2][2])) * 2.0f;
        if (s == 0.0f)
            return {};
        q.y = 0.25f * s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.z = (m[1][2] + m[2][1]) / s;
        q.w = (m[2][0] - m[0][2]) / s;
    } else {
        const float s = std::sqrt(std::fmax(0.0f, 1.0f + m[2][2] - m[0][0] - m[1][1])) * 2.0f;
        if (s == 0.0f)
            return {};
        q.z = 0.25f * s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.w = (m[0][1] - m[1][0]) / s;
    }
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Dividing by the length gives a unit quaternion; a zero, infinite or NaN length falls back to
    // the identity.
    if (!(length > 0.0f) || !std::isfinite(length))
        return {};
    return { q.x / length, q.y / length, q.z / length, q.w / length };
}

Quaternion quaternion_slerp(const Quaternion& a, const Quaternion& b, float t)
{
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // Flipping the sign of b's weight takes the shorter arc, since -b is the same rotation.
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;
    }
    float wa = 1.0f - t, wb = t;
    if (1.0f - dot > 0.001f) {
        // fmin keeps rounding from handing acos a dot above 1.
        const float theta = std::acos(std::fmin(dot, 1.0f));
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return { wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w };
}

Vec3 vec3_transform_coord(const Vec3& v, const Matrix& mat)
{
    const auto& m = mat.m;
    const float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    const float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    const float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    if (w == 0.0f)
        return { x, y, z };
    return { x / w, y / w, z / w };
}

Vec3 vec3_normalize(const Vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f)
        return {};
    return { v.x / length, v.y / length, v.z / length };
}

} // namespace plat::gfx
