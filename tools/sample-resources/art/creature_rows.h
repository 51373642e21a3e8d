#pragma once
#include <vector>

#include "tools/sample-resources/art/art_player_rows.h"

// The enemy sheets' cells and what each means, read from the enemy animation table (the table
// the game animates enemies by), so a drawn pose always matches the row that shows it.
namespace art {

// What an enemy is doing in a row of its animation block.
enum class Act { Idle, Move, Attack, Brace, Hurt };

// Rows of an enemy block: idle, the movement rows, the attack, the brace and the hurt row.
inline constexpr int kEnemyRowIdle = 0, kEnemyRowAttack = 11, kEnemyRowBrace = 12, kEnemyRowHurt = 13;

Act ActOf(const CellRole& role);

// One role per cell of the type's sheet(s) (`cells` of them; cell 0 is the shadow and is never
// a row's). row -1: no row shows the cell.
std::vector<CellRole> EnemyCellRoles(int type, int cells);

// The line the field draw puts an enemy's feet on (or its hover point): the cell's bottom, less
// room for the outline.
inline double EnemyGroundY(double cell_h) { return cell_h - 4; }

} // namespace art
