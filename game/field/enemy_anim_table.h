#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/field/player_anim_table.h"

// The enemies' animation rows, laid out as the players' are: per block 15 rows of 20 durations
// then 20 cells. Types 32-65 use block type - 32, the breakable objects 1000-1003 block 34.
inline constexpr int kEnemyAnimBlocks = 35;
inline constexpr int kEnemyAnimRows = 15;
extern const std::array<int32_t, kEnemyAnimBlocks * kEnemyAnimRows * kAnimRowLength> EnemyAnimTable;

// The block of an object type, -1 for types without one (NPCs, treasure, pick-ups...).
int32_t EnemyAnimBlock(int32_t type);
// The 40 values (durations, then cells) of a row; null for a type without a block or a row
// outside it. Callers check the frame index against kAnimFrames before indexing.
const int32_t* EnemyAnimRow(int32_t type, int32_t row);
