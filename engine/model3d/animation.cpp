/*
 * Evaluates one frame's keyframe animation at a time and interpolation mode. Position and scale
 * each come from three key curves, one per axis. Rotation comes from a curve whose value is a
 * fractional index into a quaternion key array, slerped between the two keys around it.
 * GetTransform returns the parts one by one and GetMatrix combines them; a part without all its
 * curves (or, for rotation, without keys) takes the caller's default or a fixed identity value.
 * Curve handles belong to the key-curve module and are released when the animation is destroyed.
 */
#include "engine/model3d/animation.h"

#include "engine/model3d/key_curve.h"

#include <algorithm>
#include <cstring>

namespace gfx = plat::gfx;

uint32_t CAnimationSet::SetValue(uint32_t value)
{
    value_ = value;
    return value_;
}

uint32_t CAnimationSet::GetValue() { return value_; }

gfx::Matrix ToDeviceMatrix(const CMatrix& m)
{
    gfx::Matrix r;
    // Both matrix types are 4 x 4 floats in the same row order, so a byte copy converts them.
    std::memcpy(r.m, m.m, sizeof r.m);
    return r;
}

CMatrix FromDeviceMatrix(const gfx::Matrix& m)
{
    CMatrix r;
    std::memcpy(r.m, m.m, sizeof r.m);
    return r;
}

CAnimation::~CAnimation()
{
    for (int32_t curve : positionCurves)
        KeyCurveRelease(curve);
    for (int32_t curve : scaleCurves)
        KeyCurveRelease(curve);
    KeyCurveRelease(rotationCurve);
}

void CAnimation::SetRotationKeys(const QuaternionKey* keys, uint32_t count)
{
    // Any earlier array is dropped first, so null keys or a zero count leave the animation with no
    // rotation at all.
    rotationKeys.reset();
    rotationKeyCount = 0;
    if (!keys || count == 0)
        return;
    rotationKeys = std::make_unique<QuaternionKey[]>(size_t(count) + 1);
    std::copy(keys, keys + count, rotationKeys.get());
    // With count 4 the array has 5 entries and entry 4 equals key 3. An index clamped to 3.0 then
    // slerps key 3 with its copy at fraction 0.
    rotationKeys[count] = keys[count - 1];
    rotationKeyCount = count;
}

CVector3D CAnimation::Scale(float time, uint32_t mode, const CVector3D* defaultScale) const
{
    // All three axes must have a curve. If even one is missing, the whole scale falls back to the
    // default or to (1, 1, 1).
    if (scaleCurves[0] != -1 && scaleCurves[1] != -1 && scaleCurves[2] != -1)
        return { KeyCurveGetValue(scaleCurves[0], time, mode, 1.0f), KeyCurveGetValue(scaleCurves[1], time, mode, 1.0f),
            KeyCurveGetValue(scaleCurves[2], time, mode, 1.0f) };
    return defaultScale ? *defaultScale : CVector3D { 1.0f, 1.0f, 1.0f };
}

CVector3D CAnimation::Position(float time, uint32_t mode, const CVector3D* defaultPosition) const
{
    // All three axes must have a curve. If even one is missing, the whole position falls back to
    // the default or to the origin.
    if (positionCurves[0] != -1 && positionCurves[1] != -1 && positionCurves[2] != -1)
        return { KeyCurveGetValue(positionCurves[0], time, mode, 0.0f),
            KeyCurveGetValue(positionCurves[1], time, mode, 0.0f),
            KeyCurveGetValue(positionCurves[2], time, mode, 0.0f) };
    return defaultPosition ? *defaultPosition : CVector3D { 0.0f, 0.0f, 0.0f };
}

QuaternionKey CAnimation::Rotation(float time, uint32_t mode) const
{
    // Hermite curves overshoot their keys; an index past either end has no quaternion to read.
    const float last = static_cast<float>(rotationKeyCount - 1);
    float f = KeyCurveGetValue(rotationCurve, time, mode, 0.0f);
    // A NaN fails the f > 0 test and becomes 0. With 4 keys, 5.5 clamps to 3 and -0.5 to 0. An
    // index of 2.25 gives i = 2 and fraction 0.25.
    f = f > 0.0f ? (f < last ? f : last) : 0.0f;
    const auto i = static_cast<uint32_t>(f);
    const float fraction = f - static_cast<float>(i);
    return gfx::quaternion_slerp(rotationKeys[i], rotationKeys[i + 1], fraction);
}

void CAnimation::GetTransform(CVector3D* position, CVector3D* scale, QuaternionKey* rotation, float time, uint32_t mode,
    const CVector3D* defaultPosition, const CVector3D* defaultScale, const CMatrix* defaultRotation) const
{
    if (scale)
        *scale = Scale(time, mode, defaultScale);
    if (rotation) {
        if (rotationKeys)
            *rotation = Rotation(time, mode);
        else
            *rotation = defaultRotation ? gfx::quaternion_rotation_matrix(ToDeviceMatrix(*defaultRotation))
                                        : QuaternionKey {};
    }
    if (position)
        *position = Position(time, mode, defaultPosition);
}

void CAnimation::GetMatrix(CMatrix* out, float time, uint32_t mode, const CVector3D* defaultPosition,
    const CVector3D* defaultScale, const CMatrix* defaultRotation) const
{
    if (!out)
        return;
    const CVector3D s = Scale(time, mode, defaultScale);
    out->Identity();
    // Scale forms the upper 3 x 3 before rotation is multiplied on the right, so a point is scaled
    // first and then turned.
    out->Scaling(s.x, s.y, s.z);
    if (rotationKeys) {
        *out = *out * FromDeviceMatrix(gfx::matrix_rotation_quaternion(Rotation(time, mode)));
    } else if (defaultRotation) {
        *out = *out * *defaultRotation;
    }
    const CVector3D p = Position(time, mode, defaultPosition);
    // The translation is written into row 3 after the multiplication, so rotation and scale never
    // change the position.
    out->m[3][0] = p.x;
    out->m[3][1] = p.y;
    out->m[3][2] = p.z;
}
