/*
 * Derives a role for each cell of an enemy sheet from the animation table, and maps a role's row
 * to an action. EnemyCellRoles collects the distinct cells of each row in the order they are
 * shown. It gives each cell to the first row that shows it, recording the row, the cell's position
 * in that order and the order's length.
 */
#include "tools/sample-resources/art/creature_rows.h"

#include <algorithm>

#include "game/field/records/player_anim_table.h"

namespace art {

Act ActOf(const CellRole& role)
{
    // Rows 1-5 are the movement rows. Row 0, rows 6-10 and any unlisted row fall to Idle.
    if (role.row >= 1 && role.row <= 5)
        return Act::Move;
    switch (role.row) {
    case kEnemyRowAttack:
        return Act::Attack;
    case kEnemyRowBrace:
        return Act::Brace;
    case kEnemyRowHurt:
        return Act::Hurt;
    default:
        return Act::Idle;
    }
}

std::vector<CellRole> EnemyCellRoles(int type, int cells)
{
    std::vector<CellRole> roles(static_cast<size_t>(std::max(cells, 0)));
    for (int row = 0; row < kEnemyAnimRows; ++row) {
        const int32_t* shown = EnemyAnimCells(type, row);
        if (shown == nullptr)
            continue;
        // The distinct cells of the row in the order it shows them.
        std::vector<int> order;
        // A negative entry ends the row before kAnimFrames.
        for (int f = 0; f < kAnimFrames && shown[f] >= 0; ++f) {
            if (std::find(order.begin(), order.end(), shown[f]) == order.end())
                order.push_back(shown[f]);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const int cell = order[i];
            // This skips cell 0, cells past the sheet, and cells an earlier row already claimed,
            // so the lowest row wins.
            if (cell <= 0 || cell >= cells || roles[static_cast<size_t>(cell)].row >= 0)
                continue;
            roles[static_cast<size_t>(cell)] = { row, 0, 1, static_cast<int>(i), static_cast<int>(order.size()) };
        }
    }
    return roles;
}

} // namespace art
