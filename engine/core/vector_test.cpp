/*
 * Checks the vector operations against hand-worked values, with ExpectVector comparing each
 * component within 1e-5.
 */
#include "engine/core/matrix.h"
#include "engine/core/vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectVector(const CVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(Vector, Arithmetic)
{
    CVector3D v {};
    v.Set(1, 2, 3);
    v += CVector3D { 1, 1, 1 };
    ExpectVector(v, 2, 3, 4);
    (v *= 2).Scale(1, 0.5f, -1);
    ExpectVector(v, 4, 3, -8);
    ExpectVector(v - CVector3D { 4, 3, 2 }, 0, 0, -10);
    ExpectVector(v * 0.5f, 2, 1.5f, -4);
    EXPECT_FLOAT_EQ(CVector3D({ 1, 2, 3 }).Dot({ 4, -5, 6 }), 12.0f);
    EXPECT_FLOAT_EQ(CVector3D({ 2, 3, 6 }).Length(), 7.0f);
}

TEST(Vector, CrossFollowsTheRightHandRuleAndAllowsAliasing)
{
    CVector3D x { 1, 0, 0 };
    CVector3D c {};
    c.Cross(x, CVector3D { 0, 1, 0 });
    ExpectVector(c, 0, 0, 1);
    // Here x is both this and a: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), which needs a to be read
    // before any write.
    x.Cross(x, CVector3D { 0, 0, 1 });
    ExpectVector(x, 0, -1, 0);
}

TEST(Vector, NormalizeKeepsAZeroVectorZero)
{
    CVector3D v { 3, 0, 4 };
    v.Normalize();
    ExpectVector(v, 0.6f, 0, 0.8f);
    CVector3D zero { 0, 0, 0 };
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    CVector3D from { 9, 9, 9 };
    from.NormalizeFrom(CVector3D { 0, 0, 0 });
    ExpectVector(from, 0, 0, 0);
    from.NormalizeFrom(CVector3D { 0, -5, 0 });
    ExpectVector(from, 0, -1, 0);
}

TEST(Vector, TransformsAreRowVectorTimesMatrix)
{
    // Row 3 is the translation; rows 0-2 are where the axes go.
    const CMatrix m(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1);
    CVector3D v { 1, 2, 3 };
    v.TransformCoord(m);
    // This works out to (8, 21, 36).
    ExpectVector(v, 1 * 0 + 2 * -1 + 10, 1 * 1 + 20, 3 * 2 + 30);
    CVector3D n {};
    n.TransformNormalFrom(CVector3D { 1, 2, 3 }, m);
    ExpectVector(n, -2, 1, 6);
    // Applied again to (-2, 1, 6): x = 1 * -1 = -1, y = -2 * 1 = -2, z = 6 * 2 = 12, with no
    // translation added.
    n.TransformNormal(m);
    ExpectVector(n, -1, -2, 12);
    // The fourth column is ignored: no division by w.
    const CMatrix projective(1, 0, 0, 5, 0, 1, 0, 5, 0, 0, 1, 5, 0, 0, 0, 5);
    CVector3D p {};
    p.TransformCoordFrom(CVector3D { 1, 2, 3 }, projective);
    ExpectVector(p, 1, 2, 3);
}

} // namespace
