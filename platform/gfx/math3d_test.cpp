/*
 * Checks the math3d helpers against worked values, covering each branch of
 * quaternion_rotation_matrix, slerp's fallback, the division by w and the order of multiplication.
 * AxisAngle builds the quaternion of a unit axis and an angle; ExpectQuaternion compares two
 * quaternions up to sign.
 */
#include "platform/gfx/math3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plat::gfx;

namespace {

Quaternion AxisAngle(float ax, float ay, float az, float angle)
{
    const float s = std::sin(angle / 2);
    return { ax * s, ay * s, az * s, std::cos(angle / 2) };
}

void ExpectQuaternion(const Quaternion& expected, const Quaternion& q, float tolerance = 1e-5f)
{
    // q and -q are the same rotation.
    const float sign = expected.x * q.x + expected.y * q.y + expected.z * q.z + expected.w * q.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.x, sign * q.x, tolerance);
    EXPECT_NEAR(expected.y, sign * q.y, tolerance);
    EXPECT_NEAR(expected.z, sign * q.z, tolerance);
    EXPECT_NEAR(expected.w, sign * q.w, tolerance);
}

} // namespace

TEST(Math3D, RotationOfAQuarterTurnAboutZTakesXToY)
{
    // A quarter turn about z has z = w = sin 45°, so row 0 is (1 - 2z², 2zw, 0) = (0, 1, 0), and
    // the x axis lands on y.
    const Matrix m = matrix_rotation_quaternion(AxisAngle(0, 0, 1, float(M_PI / 2)));
    const Vec3 p = vec3_transform_coord({ 1, 0, 0 }, m);
    EXPECT_NEAR(0.0f, p.x, 1e-6f);
    EXPECT_NEAR(1.0f, p.y, 1e-6f);
    EXPECT_NEAR(0.0f, p.z, 1e-6f);
    // Row 0 in the published layout: (1 - 2(y² + z²), 2(xy + zw), 2(xz - yw), 0).
    const Quaternion q { 0.1f, 0.2f, 0.3f, 0.9f };
    const Matrix r = matrix_rotation_quaternion(q);
    // With x, y, z, w = 0.1, 0.2, 0.3, 0.9: 1 - 2(0.04 + 0.09) = 0.74, 2(0.02 + 0.27) = 0.58 and
    // 2(0.03 - 0.18) = -0.30.
    EXPECT_FLOAT_EQ(1 - 2 * (0.04f + 0.09f), r.m[0][0]);
    EXPECT_FLOAT_EQ(2 * (0.02f + 0.27f), r.m[0][1]);
    EXPECT_FLOAT_EQ(2 * (0.03f - 0.18f), r.m[0][2]);
    EXPECT_EQ(0.0f, r.m[0][3]);
    EXPECT_EQ(1.0f, r.m[3][3]);
}

TEST(Math3D, QuaternionFromRotationRoundTripsOnEveryBranchOfTheTrace)
{
    // Angles that make the trace positive and that make each diagonal element the largest.
    const Quaternion cases[] = {
        AxisAngle(0, 0, 1, 0.3f),
        AxisAngle(1, 0, 0, 3.0f),
        AxisAngle(0, 1, 0, 3.0f),
        AxisAngle(0, 0, 1, 3.0f),
        AxisAngle(0.48f, 0.6f, 0.64f, 2.5f),
        Quaternion {},
    };
    // A turn of 3.0 about x gives trace 1 + 2cos 3 ≈ -0.98 with m[0][0] = 1 the largest element;
    // the y and z turns do the same for their own elements.
    for (const Quaternion& q : cases)
        ExpectQuaternion(q, quaternion_rotation_matrix(matrix_rotation_quaternion(q)));
}

TEST(Math3D, QuaternionOfANonRotationIsTheIdentity)
{
    Matrix zero;
    for (auto& row : zero.m)
        for (float& v : row)
            v = 0;
    Matrix flat; // one zero row, as a zero scale leaves it
    flat.m[1][1] = 0;
    Matrix nan;
    nan.m[0][0] = std::numeric_limits<float>::quiet_NaN();
    // zero and flat have a determinant of 0; the NaN carries into the determinant, which the guard
    // refuses as well.
    for (const Matrix& m : { zero, flat, nan }) {
        const Quaternion q = quaternion_rotation_matrix(m);
        EXPECT_EQ(0.0f, q.x);
        EXPECT_EQ(0.0f, q.y);
        EXPECT_EQ(0.0f, q.z);
        EXPECT_EQ(1.0f, q.w);
    }
}

TEST(Math3D, SlerpTakesTheShortArcAndMixesNearlyEqualQuaternionsLinearly)
{
    const Quaternion a = AxisAngle(0, 0, 1, 0.0f);
    const Quaternion b = AxisAngle(0, 0, 1, 1.0f);
    ExpectQuaternion(AxisAngle(0, 0, 1, 0.25f), quaternion_slerp(a, b, 0.25f));
    // -b is the same rotation: the short way still ends a quarter of the way to it.
    const Quaternion negB { -b.x, -b.y, -b.z, -b.w };
    // The dot with -b is -cos 0.5, below zero, so the sign flips.
    ExpectQuaternion(AxisAngle(0, 0, 1, 0.25f), quaternion_slerp(a, negB, 0.25f));
    // 1 - dot below 0.001: plain weights 1 - t and t.
    const Quaternion c { 0.0f, 0.0f, 0.02f, 0.9998f };
    // The dot with a is 0.9998, so 1 - dot = 0.0002: z = 0.5 * 0.02 = 0.01, and w mixes 1 and
    // 0.9998 evenly.
    const Quaternion r = quaternion_slerp(a, c, 0.5f);
    EXPECT_FLOAT_EQ(0.01f, r.z);
    EXPECT_FLOAT_EQ(0.5f * 1.0f + 0.5f * 0.9998f, r.w);
    // The ends.
    ExpectQuaternion(a, quaternion_slerp(a, b, 0.0f));
    ExpectQuaternion(b, quaternion_slerp(a, b, 1.0f));
}

TEST(Math3D, TransformCoordDividesByW)
{
    Matrix m;
    m.m[3][0] = 2; // translation
    m.m[2][3] = 1; // w = z + 1
    // The default Matrix is the identity, so (2, 4, 3) becomes (4, 4, 3) with w = 3 + 1 = 4,
    // giving (1, 1, 0.75).
    const Vec3 p = vec3_transform_coord({ 2, 4, 3 }, m);
    EXPECT_FLOAT_EQ(1.0f, p.x);
    EXPECT_FLOAT_EQ(1.0f, p.y);
    EXPECT_FLOAT_EQ(0.75f, p.z);
    m.m[3][3] = 0;
    // With m[3][3] = 0 and z = 0, w is 0 and y stays 4, undivided.
    const Vec3 q = vec3_transform_coord({ 0, 4, 0 }, m);
    EXPECT_FLOAT_EQ(4.0f, q.y);
}

TEST(Math3D, NormaliseKeepsZeroAtZero)
{
    const Vec3 n = vec3_normalize({ 3, 0, 4 });
    EXPECT_FLOAT_EQ(0.6f, n.x);
    EXPECT_FLOAT_EQ(0.8f, n.z);
    const Vec3 z = vec3_normalize({ 0, 0, 0 });
    EXPECT_EQ(0.0f, z.x + z.y + z.z);
}

TEST(Math3D, MultiplyAppliesTheLeftMatrixFirst)
{
    Matrix scale;
    scale.m[0][0] = 2;
    Matrix move;
    move.m[3][0] = 5;
    // Scale then move gives 1 * 2 + 5 = 7; move then scale gives (1 + 5) * 2 = 12.
    EXPECT_FLOAT_EQ(7.0f, vec3_transform_coord({ 1, 0, 0 }, matrix_multiply(scale, move)).x);
    EXPECT_FLOAT_EQ(12.0f, vec3_transform_coord({ 1, 0, 0 }, matrix_multiply(move, scale)).x);
}
