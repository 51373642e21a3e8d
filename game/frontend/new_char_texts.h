#pragma once
#include <array>
#include <cstddef>

// The texts of the new-character scene's description window: three lines per job and per entry
// of the points page.
inline constexpr size_t kNewCharTextLines = 3;
using NewCharText = std::array<const char*, kNewCharTextLines>;

extern const std::array<NewCharText, 7> kJobDescriptions;
extern const std::array<NewCharText, 7> kPointsHelp;
