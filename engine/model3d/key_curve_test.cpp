#include "engine/model3d/key_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Key {
    float time, value;
    uint8_t hasIn = 0, hasOut = 0;
    float in = 0, out = 0;
};

class KeyCurves : public ::testing::Test {
protected:
    void SetUp() override { KeyCurveInitialize(); }
    void TearDown() override { KeyCurveReleaseAll(); }

    static int32_t Make(const std::vector<Key>& keys)
    {
        const int32_t h = KeyCurveCreate(static_cast<int32_t>(keys.size()));
        for (uint32_t i = 0; i < keys.size(); ++i)
            KeyCurveSetKey(h, i, keys[i].time, keys[i].value, keys[i].hasIn, keys[i].hasOut, keys[i].in, keys[i].out);
        return h;
    }
};

} // namespace

TEST_F(KeyCurves, HandlesComeLowestFirstAndRunOutAfter65536)
{
    EXPECT_EQ(0, KeyCurveCreate(1));
    EXPECT_EQ(1, KeyCurveCreate(1));
    KeyCurveRelease(0);
    EXPECT_EQ(0, KeyCurveAlloc());
    for (uint32_t i = 2; i < kKeyCurveCount; ++i)
        ASSERT_EQ(static_cast<int32_t>(i), KeyCurveAlloc());
    EXPECT_EQ(-1, KeyCurveAlloc());
    EXPECT_EQ(-1, KeyCurveCreate(3));
    EXPECT_TRUE(KeyCurveFree(40000));
    EXPECT_EQ(40000, KeyCurveCreate(2));
}

TEST_F(KeyCurves, BadHandlesAndCountsAreRefused)
{
    // Fewer than one key makes no curve and uses up no handle.
    EXPECT_EQ(-1, KeyCurveCreate(0));
    EXPECT_EQ(-1, KeyCurveCreate(-5));
    EXPECT_EQ(0, KeyCurveCreate(2));
    for (int32_t bad : { -1, -2, 1, 65535, 65536, 1 << 30 }) {
        EXPECT_FALSE(KeyCurveFree(bad)) << bad;
        KeyCurveRelease(bad);
        KeyCurveSetKey(bad, 0, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(7.0f, KeyCurveGetValue(bad, 1.0f, KeyInterpolationMode::Linear, 7.0f)) << bad;
    }
    // An index past the keys changes nothing.
    KeyCurveSetKey(0, 2, 99, 99, 0, 0, 0, 0);
    EXPECT_EQ(0.0f, KeyCurveGetRecord(0)->lastTime);
    EXPECT_TRUE(KeyCurveFree(0));
    EXPECT_FALSE(KeyCurveFree(0));
}

TEST_F(KeyCurves, EvaluatesStepLinearAndHermite)
{
    const int32_t tri = Make({ { 0, 0 }, { 10, 10 }, { 20, 0 } });
    const int32_t flat = Make({ { 0, 2, 1, 1, 50, -50 }, { 10, 2, 1, 1, 9, 9 } });
    const int32_t zeroTangents = Make({ { 0, 4, 0, 1, 0, 0 }, { 10, 8, 1, 0, 0, 0 } });
    const int32_t late = Make({ { 5, 3 }, { 10, 6 } });
    const int32_t jump = Make({ { 0, 0 }, { 5, 1 }, { 5, 9 }, { 10, 9 } });
    struct Case {
        int32_t curve;
        float t;
        KeyInterpolation mode;
        float expected;
    };
    const Case cases[] = {
        { tri, 5, KeyInterpolationMode::Linear, 5 },
        { tri, 15, KeyInterpolationMode::Linear, 5 },
        { tri, 25, KeyInterpolationMode::Linear, 0 }, // after the end
        { tri, -3, KeyInterpolationMode::Linear, 0 }, // before time 0
        { tri, 15, KeyInterpolationMode::Step, 10 },
        { tri, 10, KeyInterpolationMode::Linear, 10 },
        { tri, 5, 3, -1 }, // unknown mode: the default
        { flat, 3, KeyInterpolationMode::Hermite, 2 },
        { flat, 7.5f, KeyInterpolationMode::Hermite, 2 },
        { zeroTangents, 5, KeyInterpolationMode::Hermite, 6 }, // mean of the ends
        // Between 0 and a late first key the curve holds its first value.
        { late, 2, KeyInterpolationMode::Linear, 3 },
        { late, 7.5f, KeyInterpolationMode::Linear, 4.5f },
        // Two keys at one time: the later segment starts at the second one.
        { jump, 5, KeyInterpolationMode::Linear, 1 },
        { jump, 7.5f, KeyInterpolationMode::Linear, 9 },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, KeyCurveGetValue(c.curve, c.t, c.mode, -1.0f))
            << "curve " << c.curve << " t " << c.t << " mode " << c.mode;
}

TEST_F(KeyCurves, AutomaticTangentsUseTheChordAtTheEnds)
{
    // Two keys: both ends lack a neighbour, so both tangents are the chord 10 and the curve is
    // the straight line (h00 + h01 = 1, h10 + h11 = r for equal tangents).
    const int32_t line = Make({ { 0, 0 }, { 10, 10 } });
    for (float t : { 2.5f, 5.0f, 7.5f })
        EXPECT_NEAR(t, KeyCurveGetValue(line, t, KeyInterpolationMode::Hermite, -1), 1e-5f);
    // Three keys (0,0) (10,10) (20,0): at t = 5 the out tangent of key 0 is the chord 10 and the
    // in tangent of key 1 is (10 - 0) / (20 - 0) * (0 - 0) = 0.
    // r = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125 -> 5 + 1.25 - 0 = 6.25.
    const int32_t tri = Make({ { 0, 0 }, { 10, 10 }, { 20, 0 } });
    EXPECT_FLOAT_EQ(6.25f, KeyCurveGetValue(tri, 5, KeyInterpolationMode::Hermite, -1));
    EXPECT_FLOAT_EQ(6.25f, KeyCurveGetValue(tri, 15, KeyInterpolationMode::Hermite, -1));
    const KeyCurveRecord* record = KeyCurveGetRecord(tri);
    EXPECT_EQ(nullptr, record->keys[0].previous);
    EXPECT_EQ(nullptr, record->keys[2].next);
    EXPECT_EQ(&record->keys[1], record->keys[0].next);
}

TEST_F(KeyCurves, ASearchThatFindsNoSegmentGivesTheDefault)
{
    // Ascending keys always hold a segment; a last time that is not a number leaves none, and
    // the search must stop inside the keys.
    const int32_t h = Make({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { std::nanf(""), 3 } });
    EXPECT_EQ(-1.0f, KeyCurveGetValue(h, 5, KeyInterpolationMode::Linear, -1.0f));
    EXPECT_EQ(nullptr, KeyCurveFindKey(KeyCurveGetRecord(h)->keys.get(), 4, 5));
    // Out of order but with a bracketing pair the search still lands on a key.
    const int32_t shuffled = Make({ { 0, 0 }, { 8, 1 }, { 2, 2 }, { 10, 3 } });
    EXPECT_EQ(0.0f, KeyCurveGetValue(shuffled, 5, KeyInterpolationMode::Step, -1.0f));
}
