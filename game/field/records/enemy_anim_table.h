#pragma once
#include <cstdint>

#include "game/field/records/player_anim_table.h"

// The enemies' rows of EnemyAnimTable (declared beside the players' table) are authored in
// enemy_anim_table.cpp, fitted to the enemy sheets.

// The 40 values (durations, then cells) of an enemy row; null for a type without a block or a
// row outside it. Callers check the frame index against kAnimFrames before indexing.
const int32_t* EnemyAnimRow(int32_t type, int32_t row);
