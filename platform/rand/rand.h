#pragma once
#include <cstdint>

// The game's random numbers must repeat the sequences of the C run-time it was written for
// (saved seeds, scripted tests), so this is the classic 15-bit linear congruential generator
// rather than the host library's rand().
namespace plat::rand {

inline constexpr int kRandMax = 32767;

void srand(uint32_t seed);
int rand(); // 0..32767

} // namespace plat::rand
