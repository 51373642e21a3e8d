/*
 * Small value-type vector math over three floats, plus byte-level loads and stores that move a
 * Vec3 in and out of raw vertex memory. The free functions take their arguments by value and
 * return new vectors.
 */
#pragma once
#include <cmath>
#include <cstring>

// The few vector operations the mesh functions need, kept inside this module.
namespace plat::mesh::detail {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator-(Vec3 a, Vec3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
inline Vec3 operator*(Vec3 a, float s) { return { a.x * s, a.y * s, a.z * s }; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
// A zero-length input returns the zero vector instead of dividing by zero.
inline Vec3 normalized(Vec3 a)
{
    const float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec3 {};
}

// memcpy reads each float from a possibly unaligned byte pointer without breaking aliasing rules.
// p must cover 12 bytes, x, y, z in that order.
inline Vec3 load3(const unsigned char* p)
{
    Vec3 v;
    std::memcpy(&v.x, p, 4);
    std::memcpy(&v.y, p + 4, 4);
    std::memcpy(&v.z, p + 8, 4);
    return v;
}

inline void store3(unsigned char* p, Vec3 v)
{
    std::memcpy(p, &v.x, 4);
    std::memcpy(p + 4, &v.y, 4);
    std::memcpy(p + 8, &v.z, 4);
}

} // namespace plat::mesh::detail
