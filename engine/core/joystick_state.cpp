/*
 * Resets calibration, and clears or fills the 140-byte state record from a raw device read. It
 * then normalises that record in place. Each of the six position axes is scaled about its
 * calibrated centre, each POV becomes whole degrees or centred, and each button becomes 0 or 1.
 */
#include "engine/core/joystick_state.h"

#include <algorithm>
#include <limits>

void ResetAxisCalibration(AxisCalibration& cal)
{
    cal.centre.fill(0);
    cal.rotCentre.fill(0);
    cal.halfRange.fill(kJoystickAxisMax);
    cal.rotHalfRange.fill(kJoystickAxisMax);
}

int32_t& AxisCentre(AxisCalibration& cal, int axis)
{
    // Axes 0 to 2 pick from centre and axes 3 to 5 from rotCentre; the index is not range-checked.
    return axis < 3 ? cal.centre[static_cast<size_t>(axis)] : cal.rotCentre[static_cast<size_t>(axis - 3)];
}

int32_t& AxisHalfRange(AxisCalibration& cal, int axis)
{
    return axis < 3 ? cal.halfRange[static_cast<size_t>(axis)] : cal.rotHalfRange[static_cast<size_t>(axis - 3)];
}

void ClearJoystickState(JoystickState& state)
{
    // The record is zeroed, then every POV is set to centred, because a POV of 0 would normalise
    // to 0 degrees.
    state = JoystickState {};
    state.povs.fill(kJoystickPovCentred);
}

void FillJoystickState(JoystickState& state, const plat::input::JoystickRaw& raw)
{
    // The record is zeroed first, so velocity, acceleration, force and reserved read 0.
    state = JoystickState {};
    state.axes = raw.axes;
    state.sliders = raw.sliders;
    state.povs = raw.povs;
    state.buttons = raw.buttons;
}

int32_t NormalizeAxis(int32_t raw, int32_t centre, int32_t halfRange)
{
    // 64-bit: (raw - centre) x 65535 overflows 32 bits for ranges wider than 16 bits, and a
    // device reporting an empty range must not divide by zero.
    if (halfRange == 0)
        return 0;
    // For raw 40000, centre 32767 and half range 32768: 7233 × 65535 / 32768 = 14465 after
    // truncation, which lies outside the dead zone.
    const int64_t v = (static_cast<int64_t>(raw) - centre) * kJoystickAxisMax / halfRange;
    // Within ±3275, about 5% of 65535, the axis reads 0.
    if (v >= -kJoystickDeadZone && v <= kJoystickDeadZone)
        return 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void NormalizeJoystickState(JoystickState& state, const AxisCalibration& cal)
{
    // A copy is made because AxisCentre and AxisHalfRange take a non-const reference.
    AxisCalibration c = cal;
    for (int a = 0; a < 6; ++a)
        state.axes[static_cast<size_t>(a)]
            = NormalizeAxis(state.axes[static_cast<size_t>(a)], AxisCentre(c, a), AxisHalfRange(c, a));
    for (auto& pov : state.povs)
        pov = (pov & 0xFFFF) != 0xFFFF ? pov / 100 : kJoystickPovCentred;
    for (auto& b : state.buttons)
        b = (b >> 7) & 1;
}
