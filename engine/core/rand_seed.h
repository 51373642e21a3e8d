#pragma once
#include <array>
#include <cstdint>

// The engine's Mersenne Twister (MT19937) state, seeded at engine start.

inline constexpr uint32_t kRandStateSize = 624;

void RandSeed(uint32_t seed);

const std::array<uint32_t, kRandStateSize>& RandGetState();
uint32_t RandGetIndex();
