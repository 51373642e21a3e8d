#pragma once
#include <array>
#include <cstdint>

#include "platform/input/input.h"

// The state record every controller is read into, laid out like the 140-byte data format the
// engine gives its controllers, and the normalisation applied after each read.

struct JoystickState {
    std::array<int32_t, 6> axes; // X, Y, Z, Rx, Ry, Rz position
    std::array<int32_t, 6> velocity;
    std::array<int32_t, 6> acceleration;
    std::array<int32_t, 6> force;
    std::array<int32_t, 2> sliders;
    std::array<uint32_t, 4> povs;
    std::array<uint8_t, 16> buttons;
    std::array<uint8_t, 4> reserved;
};
static_assert(sizeof(JoystickState) == 140);

// Centre and half range of each position axis, kept in the order X, Y, Z centres, X, Y, Z half
// ranges, Rx, Ry, Rz centres, Rx, Ry, Rz half ranges.
struct AxisCalibration {
    std::array<int32_t, 3> centre;
    std::array<int32_t, 3> halfRange;
    std::array<int32_t, 3> rotCentre;
    std::array<int32_t, 3> rotHalfRange;
};

inline constexpr int32_t kJoystickAxisMax = 65535;
inline constexpr int32_t kJoystickDeadZone = 3275;
inline constexpr uint32_t kJoystickPovCentred = 0xFFFFFFFF;

void ResetAxisCalibration(AxisCalibration& cal); // centre 0, half range 65535 for every axis
int32_t& AxisCentre(AxisCalibration& cal, int axis); // axis 0..5
int32_t& AxisHalfRange(AxisCalibration& cal, int axis);

// Nothing pressed: everything zero and every POV centred.
void ClearJoystickState(JoystickState& state);
// The device's raw read, before normalisation; aspects the device does not report read 0.
void FillJoystickState(JoystickState& state, const plat::input::JoystickRaw& raw);
// Axes to -65535..65535 about their centre with the dead zone, POVs to whole degrees or -1,
// buttons to 0 or 1. Velocity, acceleration, force and sliders stay raw.
void NormalizeJoystickState(JoystickState& state, const AxisCalibration& cal);
int32_t NormalizeAxis(int32_t raw, int32_t centre, int32_t halfRange);
