/*
 * Fills the 624-word MT19937 state from a seed with the standard recurrence and exposes the words
 * and the index; nothing here draws numbers.
 */
#include "engine/core/rand_seed.h"

namespace {

std::array<uint32_t, kRandStateSize> g_state {};
// 625 marks an unseeded state; a seeded one holds 624.
uint32_t g_index = kRandStateSize + 1; // not seeded

} // namespace

void RandSeed(uint32_t seed)
{
    g_state[0] = seed;
    for (uint32_t i = 1; i < kRandStateSize; ++i)
        g_state[i] = 1812433253u * (g_state[i - 1] ^ (g_state[i - 1] >> 30)) + i;
    g_index = kRandStateSize;
}

const std::array<uint32_t, kRandStateSize>& RandGetState() { return g_state; }

uint32_t RandGetIndex() { return g_index; }
