/*
 * Builds a ViewVolume from an axis-aligned box. Each of the eight corners is picked from the
 * minimum and maximum by the bits of its index and carried through a matrix. The six face planes
 * are then derived from fixed corner triples. BuildMeshVolume maps the corners as plain points
 * through CVector3D, while BuildViewVolume converts the matrix to the device type and uses the
 * platform's coordinate transform. Both end with the same plane pass, which reads the corners just
 * written.
 */
#include "engine/model3d/view_volume.h"

#include "engine/core/vector.h"
#include "engine/model3d/animation.h"

#include <cstring>

namespace {

// Corner triples of the six faces, wound so the normals face the same way round the box.
constexpr int kPlaneCorners[6][3] = { { 0, 1, 2 }, { 6, 7, 5 }, { 2, 6, 4 }, { 7, 3, 5 }, { 2, 3, 6 }, { 1, 0, 4 } };

// Corner 0 is the minimum and 7 the maximum; corner 6 (bits 1 and 2 set) is (minimum x, maximum y,
// maximum z).
CVector3D Corner(int i, const float* minimum, const float* maximum)
{
    return { (i & 1) ? maximum[0] : minimum[0], (i & 2) ? maximum[1] : minimum[1], (i & 4) ? maximum[2] : minimum[2] };
}

void BuildPlanes(ViewVolume* volume)
{
    for (int p = 0; p < 6; ++p) {
        const int* c = kPlaneCorners[p];
        PlaneFromPoints(volume->planes[p], volume->corners[c[0]], volume->corners[c[1]], volume->corners[c[2]]);
    }
}

} // namespace

// The three points must not be collinear, or the cross product is zero and the normal has no
// direction; d is chosen so that a satisfies a . normal + d = 0.
void PlaneFromPoints(float* plane, const float* a, const float* b, const float* c)
{
    const CVector3D va { a[0], a[1], a[2] };
    const CVector3D ab = va - CVector3D { b[0], b[1], b[2] };
    const CVector3D ac = va - CVector3D { c[0], c[1], c[2] };
    CVector3D normal;
    normal.Cross(ab, ac).Normalize();
    plane[0] = normal.x;
    plane[1] = normal.y;
    plane[2] = normal.z;
    plane[3] = -va.Dot(normal);
}

void BuildMeshVolume(ViewVolume* volume, const float* minimum, const float* maximum, const CMatrix* matrix)
{
    for (int i = 0; i < 8; ++i) {
        CVector3D v;
        v.TransformCoordFrom(Corner(i, minimum, maximum), *matrix);
        volume->corners[i][0] = v.x;
        volume->corners[i][1] = v.y;
        volume->corners[i][2] = v.z;
    }
    BuildPlanes(volume);
}

void BuildViewVolume(ViewVolume* volume, const float* a, const float* b, const CMatrix* matrix)
{
    // Converted once, outside the loop, for all eight corners.
    const plat::gfx::Matrix m = ToDeviceMatrix(*matrix);
    for (int i = 0; i < 8; ++i) {
        const CVector3D c = Corner(i, a, b);
        const plat::gfx::Vec3 v = plat::gfx::vec3_transform_coord({ c.x, c.y, c.z }, m);
        volume->corners[i][0] = v.x;
        volume->corners[i][1] = v.y;
        volume->corners[i][2] = v.z;
    }
    BuildPlanes(volume);
}
