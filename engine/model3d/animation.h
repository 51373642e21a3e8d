#pragma once
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "engine/render2d/base_object.h"
#include "platform/gfx/math3d.h"

#include <cstdint>
#include <memory>

using QuaternionKey = plat::gfx::Quaternion;

// A named group of the animations of one animation set; its children are CAnimation objects.
// The value is what the loader leaves there: the largest key time of the set's last animation.
class CAnimationSet : public CBaseObject {
public:
    CAnimationSet() = default;
    virtual uint32_t SetValue(uint32_t value);
    virtual uint32_t GetValue();

protected:
    ~CAnimationSet() override = default;

private:
    uint32_t value_ = 0;
};

// The curves of one animated frame (named after the frame): position and scale per axis, and a
// rotation curve whose values index an array of quaternion keys.
class CAnimation : public CBaseObject {
public:
    CAnimation() = default;

    // Takes `count` quaternions and appends a copy of the last, so that index + 1 is always valid.
    void SetRotationKeys(const QuaternionKey* keys, uint32_t count);
    uint32_t GetRotationKeyCount() const { return rotationKeyCount; }

    // Any out or default pointer may be null only if the matching part is not wanted; the
    // defaults stand in for each part whose curves are not all present.
    void GetTransform(CVector3D* position, CVector3D* scale, QuaternionKey* rotation, float time, uint32_t mode,
        const CVector3D* defaultPosition, const CVector3D* defaultScale, const CMatrix* defaultRotation) const;
    // scale x rotation, with the position as the translation row.
    void GetMatrix(CMatrix* out, float time, uint32_t mode, const CVector3D* defaultPosition,
        const CVector3D* defaultScale, const CMatrix* defaultRotation) const;

    int32_t positionCurves[3] = { -1, -1, -1 };
    int32_t scaleCurves[3] = { -1, -1, -1 };
    int32_t rotationCurve = -1;
    std::unique_ptr<QuaternionKey[]> rotationKeys; // rotationKeyCount + 1 entries, or null
    uint32_t rotationKeyCount = 0;

protected:
    ~CAnimation() override;

private:
    CVector3D Scale(float time, uint32_t mode, const CVector3D* defaultScale) const;
    CVector3D Position(float time, uint32_t mode, const CVector3D* defaultPosition) const;
    QuaternionKey Rotation(float time, uint32_t mode) const;
};

// The device math works on its own matrix type; both are 4 x 4 floats in rows.
plat::gfx::Matrix ToDeviceMatrix(const CMatrix& m);
CMatrix FromDeviceMatrix(const plat::gfx::Matrix& m);
