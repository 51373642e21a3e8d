/*
 * Holds all jobs' animation rows in one flat array. The lookup returns null out of range, else a
 * pointer past the row's leading durations to its cells.
 */
#include "game/field/player_anim_table.h"

std::array<int32_t, kJobCount * kPlayerAnimRows * kAnimRowLength> PlayerAnimTable {};

const int32_t* PlayerAnimCells(int32_t type, int32_t row)
{
    if (type < 0 || type >= kJobCount || row < 0 || row >= kPlayerAnimRows)
        return nullptr;
    return PlayerAnimTable.data() + (row + kPlayerAnimRows * type) * kAnimRowLength + kAnimFrames;
}
