/*
 * Checks axis normalisation against a table of raw value, centre and half-range cases, then feeds
 * one raw report through fill, calibration reset and normalise in that order, and checks that
 * clearing resets the axes, buttons and POVs.
 */
#include "engine/core/joystick_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JoystickState, AxisNormalisationDeadZoneAndRange)
{
    struct Case {
        int32_t raw, centre, half, expected;
    };
    // The dead zone shows between offsets 3275 and 3276 at a half-range of 65535: the first gives
    // 0, the second passes through unchanged, and a full half-range maps to ±65535.
    const Case cases[] = {
        { 2000, 0, 65535, 0 }, // inside the dead zone
        { 3275, 0, 65535, 0 },
        { 3276, 0, 65535, 3276 },
        { -3276, 0, 65535, -3276 },
        { 32767, 0, 32767, 65535 },
        { -32768, 0, 32768, -65535 },
        { 1000, 500, 500, 65535 }, // calibrated 0..1000
        { 0, 500, 500, -65535 },
        { 123, 0, 0, 0 }, // a device reporting an empty range
        // 64-bit arithmetic: 32-bit would overflow here.
        { 1000000, 0, 1000000, 65535 },
        { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 1,
            std::numeric_limits<int32_t>::max() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeAxis(c.raw, c.centre, c.half), c.expected) << c.raw << " " << c.centre << " " << c.half;
}

TEST(JoystickState, NormalisesPovsButtonsAndLeavesOtherAspectsRaw)
{
    plat::input::JoystickRaw raw;
    raw.axes = { 65535, -2000, 0, 0, 0, 40000 };
    raw.sliders = { 777, -5 };
    raw.povs = { 9000, 0, 0x0000FFFF, plat::input::kPovCentred };
    raw.buttons[0] = 0x80;
    raw.buttons[15] = 0xFF;
    raw.buttons[3] = 0x7F;
    JoystickState s;
    FillJoystickState(s, raw);
    AxisCalibration cal;
    ResetAxisCalibration(cal);
    NormalizeJoystickState(s, cal);
    EXPECT_EQ(s.axes[0], 65535);
    EXPECT_EQ(s.axes[1], 0);
    EXPECT_EQ(s.axes[5], 40000);
    EXPECT_EQ(s.sliders[0], 777);
    EXPECT_EQ(s.sliders[1], -5);
    // POV angles come in hundredths of a degree, so 9000 gives 90; 0xFFFF in the low word and the
    // raw centred value both become kJoystickPovCentred.
    EXPECT_EQ(s.povs[0], 90u);
    EXPECT_EQ(s.povs[1], 0u);
    EXPECT_EQ(s.povs[2], kJoystickPovCentred);
    EXPECT_EQ(s.povs[3], kJoystickPovCentred);
    // Only the high bit counts: 0x80 and 0xFF are pressed, 0x7F is not.
    EXPECT_EQ(s.buttons[0], 1);
    EXPECT_EQ(s.buttons[15], 1);
    EXPECT_EQ(s.buttons[3], 0);

    ClearJoystickState(s);
    EXPECT_EQ(s.axes[0], 0);
    EXPECT_EQ(s.buttons[0], 0);
    for (uint32_t pov : s.povs)
        EXPECT_EQ(pov, kJoystickPovCentred);
}

} // namespace
