#pragma once
#include "platform/gfx/types.h"

// Vector, matrix and quaternion helpers of the 3D path, in the row-vector convention of the
// device: a point p transforms as p * m, so a product a * b applies a first.
namespace plat::gfx {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// x, y, z is the axis times sin(angle / 2), w is cos(angle / 2).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

Matrix matrix_multiply(const Matrix& a, const Matrix& b);

// The rotation of a unit quaternion; row 0 is (1 - 2(y² + z²), 2(xy + zw), 2(xz - yw), 0).
Matrix matrix_rotation_quaternion(const Quaternion& q);

// The inverse of matrix_rotation_quaternion for the upper 3 x 3 of m, normalised. Something that is
// not a rotation at all (a flattened or zero-scaled matrix) has no orientation to give: it comes
// back as the identity rather than as NaN.
Quaternion quaternion_rotation_matrix(const Matrix& m);

// Along the shorter arc; nearly equal quaternions (1 - dot <= 0.001) are mixed linearly, where
// the sine weights lose their precision. The result is not renormalised.
Quaternion quaternion_slerp(const Quaternion& a, const Quaternion& b, float t);

// (x, y, z, 1) * m divided by the resulting w; a w of 0 leaves the undivided x, y, z.
Vec3 vec3_transform_coord(const Vec3& v, const Matrix& m);

// A zero vector has no direction and stays zero.
Vec3 vec3_normalize(const Vec3& v);

} // namespace plat::gfx
