/*
 * Holds a placement frame of three axes, a position and a scale, and turns it into matrices.
 * RotateY and SetPosition change only the axes and position; the matrices change only in Update or
 * TransformReset, so Update must follow any change before world is read.
 */
#include "engine/model3d/style.h"

#include "engine/core/math_table.h"

CStyle::CStyle() { TransformReset(); }

CStyle::CStyle(const CStyle& other) { Set(other); }

CStyle& CStyle::operator=(const CStyle& other)
{
    // Set starts with TransformReset, so copying onto itself would wipe the frame before reading
    // it back.
    if (this != &other)
        Set(other);
    return *this;
}

void CStyle::TransformReset()
{
    rotation.Identity();
    inverseRotation.Identity();
    world.Identity();
    inverseTransform.Identity();
    yAxis = { 0, 1, 0 };
    xAxis = { 1, 0, 0 };
    zAxis = { 0, 0, 1 };
    position = { 0, 0, 0 };
    scale = { 1, 1, 1 };
}

void CStyle::SetPosition(float x, float y, float z) { position = { x, y, z }; }

void CStyle::Set(const CStyle& other)
{
    TransformReset();
    rotation = other.rotation;
    inverseRotation = other.inverseRotation;
    world = other.world;
    inverseTransform = other.inverseTransform;
    yAxis = other.yAxis;
    xAxis = other.xAxis;
    zAxis = other.zAxis;
    position = other.position;
    scale = other.scale;
}

void CStyle::Get(CStyle& out) const { out.Set(*this); }

void CStyle::RotateY(int32_t angle)
{
    // Turns the X and Z axes about Y and leaves Y alone; from the identity frame, with c and s the
    // table's cosine and sine, x becomes (c,0,-s) and z becomes (s,0,c).
    const float c = MathCos(static_cast<uint32_t>(angle));
    const float s = MathSin(static_cast<uint32_t>(angle));
    const CVector3D x = xAxis;
    const CVector3D z = zAxis;
    xAxis = { c * x.x - s * z.x, c * x.y - s * z.y, c * x.z - s * z.z };
    zAxis = { s * x.x + c * z.x, s * x.y + c * z.y, s * x.z + c * z.z };
}

void CStyle::Update()
{
    const CVector3D& x = xAxis;
    const CVector3D& y = yAxis;
    const CVector3D& z = zAxis;
    const CVector3D& p = position;
    // Axes are rows and the position the fourth row, so points are row vectors; world = scaling x
    // placed applies scale in local axes before placing.
    rotation.Set(x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1);
    CMatrix placed(x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1);
    CMatrix scaling;
    scaling.Scaling(scale.x, scale.y, scale.z);
    world = scaling * placed;
    inverseRotation.Set(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1);
    // Transposed axes with translation -axis·position per axis carry a world point into the frame
    // while the axes are orthonormal; scale is not undone.
    inverseTransform.Set(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -x.Dot(p), -y.Dot(p), -z.Dot(p), 1);
}
