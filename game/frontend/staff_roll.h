#pragma once
#include <array>
#include <cstddef>

// The lines the ending scrolls, in roll order: the game's own credits. Every line is submitted
// every frame of the roll, so together they must stay within what the large font draws in one
// frame.
inline constexpr size_t kStaffRollLines = 41;
inline constexpr size_t kStaffRollLineBytes = 100; // each line a zero-terminated text of this size

using StaffRollLine = std::array<char, kStaffRollLineBytes>;
extern const std::array<StaffRollLine, kStaffRollLines> StaffRoll;
