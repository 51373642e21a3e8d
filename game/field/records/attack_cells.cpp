/*
 * Maps a job's shown cell and action to the box it hits with. Job-specific entries are checked
 * first, and they need job, cell and action all to match. The acolyte's two charge cells get a box
 * computed from the charge level. Archers fall back to the shared table for only four cells. Any
 * other job, or an unmatched cell, falls back to the shared table, which is matched by cell alone.
 */
#include "game/field/records/attack_cells.h"

#include <algorithm>
#include <array>

namespace {

// Job numbers of GameObject::type.
constexpr int32_t kSordman = 0;
constexpr int32_t kAcolyte = 1;
constexpr int32_t kThief = 2;
constexpr int32_t kArcher = 3;
constexpr int32_t kNovice = 6;

// A box used by any job that shows this cell, whatever the action.
struct SharedCell {
    int32_t cell;
    AttackBox box;
};

constexpr std::array<SharedCell, 20> kSharedCells = { {
    { 43, { 20, 70, 47, 20, 1, 1, 0, 0 } },
    { 46, { 5, 90, 47, 20, 1, 1, 0, 0 } },
    { 49, { 45, 90, 77, 20, 1, 1, 0, 0 } },
    { 52, { 45, 90, 77, 20, 3, 2, 4, 20 } },
    { 55, { 20, 70, 47, 20, 3, 2, 0, 0 } },
    { 58, { 5, 90, 47, 20, 3, 2, 0, 0 } },
    { 61, { 45, 90, 77, 20, 1, 1, 2, 20 } },
    { 67, { 25, 60, 77, 16, 2, 1, 2, 15 } },
    { 70, { 35, 70, 57, 16, 2, 1, 4, 2 } },
    { 73, { 25, 60, 77, 16, 2, 1, 2, 15 } },
    { 76, { 15, 90, 67, 0, 3, 1, 8, 5 } },
    { 79, { 15, 60, 47, 16, 1, 1, 0, 0 } },
    { 82, { 40, 60, 57, 16, 1, 1, 0, 0 } },
    { 85, { 15, 60, 47, 16, 2, 1, 0, 0 } },
    { 88, { 15, 60, 47, 16, 2, 1, 1, 15 } },
    { 90, { 0, 30, 47, 16, 2, 1, 0, 0 } },
    { 97, { 15, 60, 47, 16, 1, 2, 1, 15 } },
    { 101, { 15, 60, 47, 16, 1, 2, 1, 15 } },
    { 103, { 35, 70, 27, 16, 1, 1, 0, 0 } },
    { 106, { 35, 70, 57, 16, 2, 1, 8, 5 } },
} };

struct JobCell {
    int32_t job;
    int32_t cell;
    int32_t action;
    AttackBox box;
};

constexpr std::array<JobCell, 14> kJobCells = { {
    { kSordman, 115, 14, { 25, 100, 10, 50, 5, 2, 0, 30 } },
    { kSordman, 118, 15, { 45, 80, 47, 16, 10, 1, 0, 20 } },
    { kThief, 121, 15, { 25, 100, 10, 50, 2, 1, 2, 0 } },
    { kThief, 123, 14, { 45, 80, 47, 16, 3, 1, 5, 10 } },
    { kThief, 125, 14, { 45, 80, 47, 16, 10, 2, 10, 20 } },
    { kNovice, 115, 14, { 45, 80, 47, 50, 1, 1, 0, 0 } },
    { kNovice, 115, 15, { 45, 80, 47, 50, 2, 1, 0, 0 } },
    { kNovice, 118, 15, { 45, 80, 47, 50, 2, 1, 0, 0 } },
    { kNovice, 120, 15, { 45, 100, 77, 50, 2, 1, 0, 0 } },
    { kNovice, 121, 15, { 45, 100, 77, 50, 2, 1, 0, 0 } },
    { kNovice, 122, 15, { 45, 100, 77, 50, 2, 1, 0, 0 } },
    { kNovice, 123, 15, { 45, 100, 77, 50, 4, 2, 0, 0 } },
    { kNovice, 124, 15, { 45, 100, 77, 16, 11, 20, 1, 10 } },
    { kNovice, 127, 15, { 45, 100, 77, 20, 11, 2, 2, 25 } },
} };

} // namespace

std::optional<AttackBox> FindAttackCell(int32_t job, int32_t cell, int32_t action, int32_t chargeLevel)
{
    // Job entries are tried first. A job whose cell matches but whose action differs falls through
    // to the later checks.
    for (const JobCell& entry : kJobCells)
        if (entry.job == job && entry.cell == cell && entry.action == action)
            return entry.box;
    if (job == kAcolyte && (cell == 43 || cell == 79)) {
        // A charge below 1 counts as 1. The damage numerator c*c*2/4+1 gives 1 at charge 1, 3 at
        // charge 2 and 5 at charge 3, over a denominator of 1.
        const int32_t c = std::max(chargeLevel, 1);
        return AttackBox { 54, 35, 60, 16, c * c * 2 / 4 + 1, 1, 0, 0 };
    }
    // Archers share only cells 97, 101, 103 and 106, so any other archer cell has no box.
    if (job == kArcher && cell != 97 && cell != 101 && cell != 103 && cell != 106)
        return std::nullopt;
    for (const SharedCell& entry : kSharedCells)
        if (entry.cell == cell)
            return entry.box;
    return std::nullopt;
}
