#pragma once
#include <array>
#include <cstdint>

#include "game/field/records/game_object.h"

inline constexpr int kPlayerAnimRows = 30; // rows per job
inline constexpr int kAnimFrames = 20; // frames per row
inline constexpr int kAnimRowLength = 2 * kAnimFrames; // 20 durations, then 20 cells

// Cell markers of an animation row.
inline constexpr int32_t kAnimLoop = -1;
inline constexpr int32_t kAnimEnd = -2; // also separates the stages of a multi-hit row
inline constexpr int32_t kAnimHold = -3;
inline constexpr int32_t kAnimBack2 = -4;

// Per job and row: 20 frame durations followed by 20 cells.
extern std::array<int32_t, kJobCount * kPlayerAnimRows * kAnimRowLength> PlayerAnimTable;

// The cells of a player row (its durations lie kAnimFrames before); null for a type or row
// outside the table.
const int32_t* PlayerAnimCells(int32_t type, int32_t row);

// Enemies: 15 rows per block; types 32.. use block type - 32, the breakables 1000-1003 the last.
inline constexpr int kEnemyAnimBlocks = 35;
inline constexpr int kEnemyAnimRows = 15;
extern std::array<int32_t, kEnemyAnimBlocks * kEnemyAnimRows * kAnimRowLength> EnemyAnimTable;
// The block of an enemy type, -1 for a type without one (those do not animate).
int32_t EnemyAnimBlock(int32_t type);
const int32_t* EnemyAnimCells(int32_t type, int32_t row);
