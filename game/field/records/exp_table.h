#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/object_tables.h"

// Experience needed for the next level, by level. The field scene triples every entry once, before
// the first field of the run.
inline constexpr int kExpTableSize = 120;
extern std::array<int32_t, kExpTableSize> ExpTable;
void TripleExpTable();
// The table as stored (tests run the game many times in one process).
void ResetExpTable();

// Damage each party slot dealt to the enemy in each enemy slot since its experience was shared.
extern std::array<std::array<int32_t, kPartySlots>, kEnemySlots> DamageDealt;
