/*
 * Checks the sine table behind MathSin and MathCos: exact values at quarter turns, 16-bit wrapping
 * of angles, every entry against double-precision sine and its mirror symmetries, and MathRotate2D
 * on sample points.
 */
#include "engine/core/math_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(MathTable, QuarterPointsAreExact)
{
    EXPECT_EQ(MathSin(0), 0.0f);
    EXPECT_EQ(MathSin(0x4000), 1.0f);
    EXPECT_EQ(MathSin(0x8000), 0.0f);
    // Equality cannot tell -0 from +0, so the sign bit of the half-turn entry is checked
    // separately.
    EXPECT_FALSE(std::signbit(MathSin(0x8000)));
    EXPECT_EQ(MathSin(0xC000), -1.0f);
    EXPECT_EQ(MathCos(0), 1.0f);
    EXPECT_EQ(MathCos(0x4000), 0.0f);
    EXPECT_EQ(MathCos(0x8000), -1.0f);
}

TEST(MathTable, AnglesWrapToSixteenBits)
{
    EXPECT_EQ(MathSin(0x14000), MathSin(0x4000));
    EXPECT_EQ(MathSin(0xFFFFFFFFu), MathSin(0xFFFF));
    EXPECT_EQ(MathCos(0xC000), MathSin(0));
    // Adding the quarter turn to 0xFFFFC000 overflows uint32_t to 0, so this cosine reads entry 0.
    EXPECT_EQ(MathCos(0xFFFFC000u), MathSin(0));
}

TEST(MathTable, EveryEntryIsTheRoundedSine)
{
    const float* table = SinTable();
    for (uint32_t i = 0; i < 65536; ++i) {
        const double exact = std::sin(2.0 * std::numbers::pi * i / 65536.0);
        ASSERT_NEAR(table[i], exact, 1e-7) << i;
        // Symmetries hold exactly, so motions mirrored by angle stay mirrored.
        ASSERT_EQ(table[i], -table[(65536 - i) & 0xFFFF] + 0.0f) << i;
        ASSERT_EQ(table[i], table[(0x8000 - i) & 0xFFFF]) << i;
    }
}

TEST(MathTable, Rotate2D)
{
    const struct {
        float x, y;
        uint16_t angle;
        float ex, ey;
    } cases[] = {
        { 1, 0, 0x4000, 0, 1 },
        { 1, 0, 0x8000, -1, 0 },
        { 0, 2, 0x4000, -2, 0 },
        { 3, 4, 0, 3, 4 },
        { 1, 0, 0x2000, std::numbers::sqrt2_v<float> / 2, std::numbers::sqrt2_v<float> / 2 },
    };
    for (const auto& c : cases) {
        float point[2] = { c.x, c.y };
        MathRotate2D(point, c.angle);
        EXPECT_NEAR(point[0], c.ex, 1e-6f);
        EXPECT_NEAR(point[1], c.ey, 1e-6f);
    }
}

} // namespace
