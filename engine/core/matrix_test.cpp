/*
 * Tests CMatrix: alignment and independence of copies, Set, Scaling and products against
 * hand-worked values, Rotation against quarter turns and orthonormality, inversion of regular and
 * singular matrices, and Decompose, including zero scales. ExpectMatrix compares entry by entry
 * within a tolerance. Translation, Identity and Transposed build reference matrices in the same
 * row-vector convention.
 */
#include "engine/core/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A tolerance of 0 demands exact equality and is used where no rounding can occur.
void ExpectMatrix(const CMatrix& a, const CMatrix& b, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "[" << r << "][" << c << "]";
}

void ExpectVector(const CVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// The translation goes in row 3 because vectors multiply from the left.
CMatrix Translation(float x, float y, float z)
{
    CMatrix t;
    t.Identity();
    t.m[3][0] = x;
    t.m[3][1] = y;
    t.m[3][2] = z;
    return t;
}

CMatrix Identity()
{
    CMatrix i;
    return i.Identity();
}

CMatrix Transposed(const CMatrix& a)
{
    CMatrix t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = a.m[c][r];
    return t;
}

TEST(Matrix, StaysAlignedWhenCopied)
{
    static_assert(alignof(CMatrix) == 16);
    CMatrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // std::vector allocates with aligned new for over-aligned types, so every element keeps the
    // 16-byte alignment.
    std::vector<CMatrix> copies(5, a);
    copies.push_back(a);
    for (const CMatrix& c : copies) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&c.m[0][0]) % 16, 0u);
        ExpectMatrix(c, a, 0);
    }
    // A copy is independent of its source.
    copies[0].m[0][0] = 99;
    EXPECT_EQ(a.m[0][0], 1);
    EXPECT_EQ(CMatrix().m[2][3], 0.0f);
}

TEST(Matrix, SetScalingAndProducts)
{
    CMatrix s;
    s.Scaling(2, 3, 4);
    ExpectMatrix(s, CMatrix(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1), 0);

    const CMatrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const CMatrix b(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);
    // As a worked entry, row 0 of a, (1, 2, 3, 4), times column 0 of b, (2, 0, 1, 0), gives 5;
    // times column 1, (0, 1, 0, 2), it gives 10.
    const CMatrix ab(5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57);
    ExpectMatrix(a * b, ab, 0);
    CMatrix c = a;
    c *= b;
    ExpectMatrix(c, ab, 0);
    // Multiplying by itself reads the old values throughout.
    CMatrix sq = a;
    sq *= sq;
    ExpectMatrix(sq, a * a, 0);

    // Row vectors: scale first, then translate.
    CVector3D p { 1, 1, 1 };
    // (1, 1, 1) scales to (2, 3, 4), then moves 10 along x to (12, 3, 4).
    p.TransformCoord(s * Translation(10, 0, 0));
    ExpectVector(p, 12, 3, 4);
}

TEST(Matrix, RotationFollowsTheQuaternionFormula)
{
    CMatrix r;
    ExpectMatrix(r.Rotation(0, 0, 0), Identity(), 0);
    // A quarter turn about each axis, rows as the half-angle quaternion gives them.
    ExpectMatrix(r.Rotation(0, 0, 0x4000), CMatrix(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    ExpectMatrix(r.Rotation(0x4000, 0, 0), CMatrix(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1));
    ExpectMatrix(r.Rotation(0, 0x4000, 0), CMatrix(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1));
    // Negative angles turn the other way.
    CMatrix back;
    back.Rotation(0, 0, -0x4000);
    ExpectMatrix(r.Rotation(0, 0, 0x4000) * back, Identity());

    // Any combination is orthonormal: its inverse is its transpose.
    const int32_t angles[][3] = { { 1000, 2000, 3000 }, { -12345, 40000, 7 }, { 0x8000, 0x8000, 0x8000 } };
    for (const auto& a : angles) {
        r.Rotation(a[0], a[1], a[2]);
        ExpectMatrix(r * Transposed(r), Identity());
    }
}

TEST(Matrix, InverseUndoesTheMatrix)
{
    CMatrix rotation;
    rotation.Rotation(1000, -2000, 30000);
    CMatrix scale;
    scale.Scaling(2, 0.5f, 3);
    // The world matrix follows the header's order: scale, then rotation, then translation.
    const CMatrix world = scale * rotation * Translation(5, -6, 7);

    CMatrix inverse;
    EXPECT_TRUE(inverse.InverseFrom(world));
    ExpectMatrix(world * inverse, Identity());
    ExpectMatrix(inverse * world, Identity());

    CMatrix inPlace = world;
    EXPECT_TRUE(inPlace.Inverse());
    ExpectMatrix(inPlace, inverse);

    // This matrix has nonzero entries in column 3, so the inverse is not just that of a rotation,
    // scale and translation.
    const CMatrix general(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 0, 5);
    EXPECT_TRUE(inverse.InverseFrom(general));
    ExpectMatrix(general * inverse, Identity());
}

TEST(Matrix, SingularMatrixInvertsToIdentityAndReportsFailure)
{
    CMatrix flat;
    flat.Scaling(1, 0, 1);
    const CMatrix dependent(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    const float inf = INFINITY;
    const CMatrix infinite(inf, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Each is singular in its own way: all zeros, a zero scale, row 1 equal to twice row 0, and an
    // infinite entry that makes the determinant non-finite.
    for (const CMatrix& singular : { CMatrix(), flat, dependent, infinite }) {
        CMatrix m = singular;
        EXPECT_FALSE(m.Inverse());
        ExpectMatrix(m, Identity(), 0);
        // The prefilled values show that InverseFrom replaces the destination with the identity.
        CMatrix out(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        EXPECT_FALSE(out.InverseFrom(singular));
        ExpectMatrix(out, Identity(), 0);
    }
}

TEST(Matrix, DecomposeSplitsTranslationScaleAndRotation)
{
    CVector3D t {}, s {};
    CMatrix r;

    CMatrix scaled;
    scaled.Scaling(2, 2, 2);
    (scaled * Translation(5, 6, 7)).Decompose(&t, &s, &r);
    ExpectVector(t, 5, 6, 7);
    ExpectVector(s, 2, 2, 2);
    ExpectMatrix(r, Identity());

    CMatrix rotation;
    rotation.Rotation(5000, -7000, 12000);
    rotation.Decompose(&t, &s, &r);
    ExpectVector(t, 0, 0, 0);
    ExpectVector(s, 1, 1, 1);
    ExpectMatrix(r, rotation);

    CMatrix scale;
    scale.Scaling(3, 0.5f, 4);
    (scale * rotation * Translation(-1, 2, -3)).Decompose(&t, &s, &r);
    ExpectVector(t, -1, 2, -3);
    ExpectVector(s, 3, 0.5f, 4);
    ExpectMatrix(r, rotation);
}

TEST(Matrix, DecomposeOfAZeroScaleGivesZerosNotNaN)
{
    CVector3D t {}, s {};
    CMatrix r;
    CMatrix flat;
    flat.Scaling(0, 2, 0);
    (flat * Translation(1, 2, 3)).Decompose(&t, &s, &r);
    ExpectVector(t, 1, 2, 3);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_FLOAT_EQ(s.y, 2.0f);
    EXPECT_EQ(s.z, 0.0f);
    // Rows 0 and 2 stay zero, row 1 normalises to (0, 1, 0, 0), and m[3][3] keeps its 1 once the
    // translation is cleared.
    ExpectMatrix(r, CMatrix(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_FALSE(std::isnan(r.m[row][col]));
}

} // namespace
