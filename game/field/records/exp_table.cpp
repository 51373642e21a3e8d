/*
 * Keeps the experience table as a mutable copy of the stored values, so TripleExpTable can scale
 * it in place and ResetExpTable can restore it. DamageDealt starts all zero.
 */
#include "game/field/records/exp_table.h"

namespace {

// Sixty values are listed, and the other entries of the 120 are zero.
constexpr std::array<int32_t, kExpTableSize> kStoredExpTable = { 4, 9, 16, 25, 36, 77, 112, 153, 200, 253, 320, 385,
    490, 585, 700, 830, 970, 1120, 1260, 1420, 1620, 1860, 1990, 2240, 2504, 2950, 3426, 3934, 4474, 6889, 7995, 9174,
    10425, 11748, 13967, 15775, 17678, 19677, 21773, 30543, 34212, 38065, 42102, 46323, 53026, 58419, 64041, 69892,
    75973, 102468, 115254, 128692, 142784, 157528, 178184, 196300, 215198, 234879, 255341, 330188 };

} // namespace

std::array<int32_t, kExpTableSize> ExpTable = kStoredExpTable;
std::array<std::array<int32_t, kPartySlots>, kEnemySlots> DamageDealt {};

void TripleExpTable()
{
    for (int32_t& need : ExpTable)
        need *= 3;
}

void ResetExpTable() { ExpTable = kStoredExpTable; }
