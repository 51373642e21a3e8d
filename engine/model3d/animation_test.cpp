/*
 * Tests CAnimation evaluation with curves made through the key-curve module. Constant builds a
 * one-key curve and Ramp a two-key curve, and AboutZ builds the quaternion of a turn about z. The
 * fixture starts the key-curve module before each test and frees every curve after. The animation
 * is ended with Release, because its destructor is protected.
 */
#include "engine/model3d/animation.h"
#include "engine/model3d/key_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int32_t Constant(float v)
{
    // The handle is returned to the test, which then stores it in one of the animation's curve
    // fields.
    const int32_t h = KeyCurveCreate(1);
    KeyCurveSetKey(h, 0, 0, v, 0, 0, 0, 0);
    return h;
}

int32_t Ramp(float t0, float v0, float t1, float v1)
{
    const int32_t h = KeyCurveCreate(2);
    KeyCurveSetKey(h, 0, t0, v0, 0, 0, 0, 0);
    KeyCurveSetKey(h, 1, t1, v1, 0, 0, 0, 0);
    return h;
}

// The half-angle form of a turn about z: z = sin(a/2) and w = cos(a/2).
QuaternionKey AboutZ(float angle) { return { 0, 0, std::sin(angle / 2), std::cos(angle / 2) }; }

class Animations : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeyCurveInitialize();
        animation_ = new CAnimation;
    }
    void TearDown() override
    {
        animation_->Release();
        KeyCurveReleaseAll();
    }
    CAnimation* animation_ = nullptr;
    const CVector3D defaultPosition_ { 7, 8, 9 };
    const CVector3D defaultScale_ { 2, 3, 4 };
};

} // namespace

TEST_F(Animations, MissingCurvesPassTheDefaultsThrough)
{
    // Only x and y get curves, so the whole position must be the default (7, 8, 9). With no scale
    // curves, scale is (2, 3, 4). With no rotation keys, the identity default gives w = 1.
    animation_->positionCurves[0] = Constant(1);
    animation_->positionCurves[1] = Constant(2); // z is missing
    CMatrix defaultRotation;
    defaultRotation.Identity();
    CVector3D position {}, scale {};
    QuaternionKey rotation { 9, 9, 9, 9 };
    animation_->GetTransform(&position, &scale, &rotation, 1.0f, KeyInterpolationMode::Linear, &defaultPosition_,
        &defaultScale_, &defaultRotation);
    EXPECT_EQ(7.0f, position.x);
    EXPECT_EQ(9.0f, position.z);
    EXPECT_EQ(2.0f, scale.x);
    EXPECT_EQ(4.0f, scale.z);
    EXPECT_EQ(1.0f, rotation.w);
    EXPECT_EQ(0.0f, rotation.z);
    // A zero-scaled default rotation has no orientation: identity, not NaN.
    CMatrix zero;
    // Only the rotation is asked for, so every other pointer may be null. A zero matrix must still
    // give w = 1, not NaN.
    animation_->GetTransform(nullptr, nullptr, &rotation, 1.0f, 1, nullptr, nullptr, &zero);
    EXPECT_EQ(1.0f, rotation.w);
}

TEST_F(Animations, RotationIndexSlerpsNeighbouringKeysAndStaysInRange)
{
    // Angles 0, 0.2, 0.4 and 0.8 about one axis. Slerp between such keys is linear in angle.
    const QuaternionKey keys[] = { AboutZ(0), AboutZ(0.2f), AboutZ(0.4f), AboutZ(0.8f) };
    animation_->SetRotationKeys(keys, 4);
    ASSERT_EQ(4u, animation_->GetRotationKeyCount());
    struct Case {
        float index;
        float angle;
    };
    // At 2.25, keys 2 and 3 are blended a quarter of the way: 0.4 + 0.25 x 0.4 = 0.5. The index
    // 5.5 clamps to 3 and -0.5 to 0.
    const Case cases[] = {
        { 2.25f, 0.5f }, // keys 2 and 3 at a quarter
        { 3.0f, 0.8f }, // the last key with its copy
        { 5.5f, 0.8f }, // past the end (a Hermite overshoot): the last key
        { -0.5f, 0.0f }, // before the start: the first key
    };
    for (const Case& c : cases) {
        // Each case frees the previous case's constant curve before putting a new one in its
        // place.
        KeyCurveRelease(animation_->rotationCurve);
        animation_->rotationCurve = Constant(c.index);
        QuaternionKey q;
        animation_->GetTransform(nullptr, nullptr, &q, 3.0f, KeyInterpolationMode::Linear, nullptr, nullptr, nullptr);
        EXPECT_NEAR(std::sin(c.angle / 2), q.z, 1e-5f) << c.index;
        EXPECT_NEAR(std::cos(c.angle / 2), q.w, 1e-5f) << c.index;
    }
}

TEST_F(Animations, MatrixIsScaleThenRotationWithThePositionAsTranslation)
{
    for (int32_t& c : animation_->scaleCurves)
        c = Constant(2);
    // A linear ramp from 0 to 10 over times 0 to 10 gives x = 4 at time 4.
    animation_->positionCurves[0] = Ramp(0, 0, 10, 10);
    animation_->positionCurves[1] = Constant(5);
    animation_->positionCurves[2] = Constant(6);
    // A single key is stored with its copy, so index 0 slerps key 0 with itself.
    const QuaternionKey keys[] = { AboutZ(float(M_PI / 2)) };
    animation_->SetRotationKeys(keys, 1);
    animation_->rotationCurve = Constant(0);
    CMatrix m;
    animation_->GetMatrix(&m, 4.0f, KeyInterpolationMode::Linear, nullptr, nullptr, nullptr);
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved by (4, 5, 6).
    const float x = m.m[0][0] + m.m[3][0], y = m.m[0][1] + m.m[3][1], z = m.m[0][2] + m.m[3][2];
    EXPECT_NEAR(4.0f, x, 1e-5f);
    EXPECT_NEAR(7.0f, y, 1e-5f);
    EXPECT_NEAR(6.0f, z, 1e-5f);
    // Writing the translation row must leave m[3][3] at the 1 set by Identity.
    EXPECT_EQ(1.0f, m.m[3][3]);
}

TEST_F(Animations, DestructionReleasesEveryCurve)
{
    auto* other = new CAnimation;
    for (int32_t& c : other->positionCurves)
        c = Constant(1);
    other->rotationCurve = Constant(0);
    // Creating the curves made a record at handle 0.
    EXPECT_NE(nullptr, KeyCurveGetRecord(0));
    other->Release();
    // The four curves created in this test (three position and one rotation) must all be gone
    // after Release.
    for (int32_t h = 0; h < 4; ++h)
        EXPECT_EQ(nullptr, KeyCurveGetRecord(h)) << h;
    auto* set = new CAnimationSet;
    EXPECT_EQ(0u, set->GetValue());
    EXPECT_EQ(120u, set->SetValue(120));
    EXPECT_EQ(120u, set->GetValue());
    set->Release();
}
