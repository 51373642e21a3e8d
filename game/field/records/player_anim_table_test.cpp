/*
 * Checks the built player animation table. Every row must carry a marker and valid cells, and the
 * stand and timed rows must match their pattern. Attack rows must split into stages closed by end
 * markers whose duration tells whether another stage follows. The sordman's rows must match their
 * drawn values, attack cells may appear only in action rows, and enemy types must map to the right
 * blocks.
 */
#include "game/field/records/player_anim_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/field/records/attack_cells.h"

namespace {

// One row read back as its 20 durations and its 20 cells.
struct Row {
    std::vector<int32_t> durations;
    std::vector<int32_t> cells;
};

Row GetRow(int32_t job, int32_t row)
{
    const int32_t* cells = PlayerAnimCells(job, row);
    // Both vectors come from the one cell pointer, because the durations lie kAnimFrames entries
    // before it; the loops pass only in-range jobs and rows, for which PlayerAnimCells returns a
    // real pointer.
    return { std::vector<int32_t>(cells - kAnimFrames, cells), std::vector<int32_t>(cells, cells + kAnimFrames) };
}

// The four markers are -4 to -1, so any value in that range counts as one.
bool IsMarker(int32_t cell) { return cell >= kAnimBack2 && cell <= kAnimLoop; }

// Rows that are attacks: the ground combo, the skills and the air and dash attacks.
bool IsAttackRow(int32_t row) { return row == 11 || (row >= 14 && row <= 28); }

std::vector<int32_t> UpToMarker(const Row& r)
{
    const auto end = std::find_if(r.cells.begin(), r.cells.end(), IsMarker);
    // The result includes the first marker itself; the rows it is used on all carry one, so end
    // never points past the cells.
    return std::vector<int32_t>(r.cells.begin(), end + 1);
}

TEST(PlayerAnimTable, EveryRowKeepsTheRulesTheMachinesRelyOn)
{
    for (int32_t job = 0; job < kJobCount; ++job)
        for (int32_t row = 0; row < kPlayerAnimRows; ++row) {
            SCOPED_TRACE(testing::Message() << "job " << job << " row " << row);
            const Row r = GetRow(job, row);
            // A row without a marker stops the whole test, since UpToMarker and the stage walk
            // below both depend on finding one.
            ASSERT_TRUE(std::any_of(r.cells.begin(), r.cells.end(), IsMarker));
            for (int32_t cell : r.cells)
                EXPECT_TRUE(IsMarker(cell) || (cell >= 0 && cell <= 131)) << cell;
            // Rows 4 and 6 to 10 have no pose of their own, so they keep the default stand of
            // cells 0 to 3 at 10 frames each.
            if (row == 4 || (row >= 6 && row <= 10)) {
                EXPECT_EQ(UpToMarker(r), (std::vector<int32_t> { 0, 1, 2, 3, kAnimLoop }));
                EXPECT_EQ(std::vector<int32_t>(r.durations.begin(), r.durations.begin() + 4),
                    (std::vector<int32_t> { 10, 10, 10, 10 }));
            }
            if (row == 13) {
                EXPECT_EQ(std::vector<int32_t>(r.durations.begin(), r.durations.begin() + 6),
                    (std::vector<int32_t> { 15, 15, 15, 999, 999, 999 }));
                EXPECT_EQ(r.cells[6], kAnimEnd);
            }
            if (!IsAttackRow(row))
                continue;
            // Stages of wind-up, active and recovery, each closed by an end marker that lasts
            // only when another stage follows. A skill may hold further poses in its stage for
            // the effects its machine starts on them.
            const size_t poses = row >= 14 && row <= 17
                ? static_cast<size_t>(std::find(r.cells.begin(), r.cells.end(), kAnimEnd) - r.cells.begin())
                : 3;
            EXPECT_GE(poses, 3u);
            size_t f = 0;
            int stages = 0;
            for (;;) {
                const size_t stageLength = stages == 0 ? poses : 3;
                // Checked before indexing, so that a short row fails here instead of reading past
                // the 20 cells.
                ASSERT_LE(f + stageLength + 1, r.cells.size());
                for (size_t i = f; i < f + stageLength; ++i)
                    EXPECT_GE(r.cells[i], 0) << i;
                ASSERT_EQ(r.cells[f + stageLength], kAnimEnd) << f;
                ++stages;
                // Another stage follows only if the cell after the marker is a real cell; PutRow
                // pads the rest of a row with kAnimLoop, which is negative and ends the walk.
                const bool more = f + stageLength + 1 < r.cells.size() && r.cells[f + stageLength + 1] >= 0;
                // The marker must last longer than zero exactly when another stage follows: in the
                // four-stage combo the markers last 1, 1, 1 and then 0.
                EXPECT_EQ(r.durations[f + stageLength] > 0, more) << f;
                if (!more)
                    break;
                f += stageLength + 1;
            }
            if (row == 19) {
                // Row 19 repeats its two stages twice, which makes four.
                EXPECT_EQ(stages, 4);
            }
        }
}

TEST(PlayerAnimTable, TheSordmansMovementAndComboRowsAreAsDrawn)
{
    const std::vector<int32_t> combo = { 42, 43, 44, -2, 45, 46, 47, -2, 48, 49, 50, -2, 51, 52, 53, -2 };
    const Row r11 = GetRow(0, 11);
    EXPECT_EQ(std::vector<int32_t>(r11.cells.begin(), r11.cells.begin() + 16), combo);
    // The first three stages run at the pace 2, 4, 6 with a 1-frame marker. The last stage of a
    // multi-stage row runs at 8 - (i % 2) * 3, which gives 8, 5, 8.
    EXPECT_EQ(std::vector<int32_t>(r11.durations.begin(), r11.durations.begin() + 15),
        (std::vector<int32_t> { 2, 4, 6, 1, 2, 4, 6, 1, 2, 4, 6, 1, 8, 5, 8 }));
    EXPECT_EQ(UpToMarker(GetRow(0, 0)), (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, -1 }));
    EXPECT_EQ(UpToMarker(GetRow(0, 1)), (std::vector<int32_t> { 18, 19, 20, 21, 22, 23, -1 }));
    EXPECT_EQ(UpToMarker(GetRow(0, 2)), (std::vector<int32_t> { 24, 25, 26, 27, 28, 29, -1 }));
    const Row air = GetRow(0, 3);
    EXPECT_EQ(UpToMarker(air), (std::vector<int32_t> { 30, 31, 32, 33, 34, 35, -2 }));
    EXPECT_EQ(std::vector<int32_t>(air.durations.begin(), air.durations.begin() + 6),
        (std::vector<int32_t> { 7, 3, 3, 3, 3, 99 }));
    EXPECT_EQ(UpToMarker(GetRow(0, 13)), (std::vector<int32_t> { 36, 37, 38, 39, 40, 41, -2 }));
    EXPECT_EQ(GetRow(0, 1).durations[0], 7);
    EXPECT_EQ(GetRow(0, 2).durations[0], 5);
}

// Each attack cell hits in the row of the action that shows it, and nowhere else.
TEST(PlayerAnimTable, AttackCellsSitInTheRowsOfTheirActions)
{
    // Each of these cells must turn up in some row of each job. For job 3 only 97, 101, 103 and
    // 106 are checked, because the archer's rows 18, 19 and 22 take other cells.
    const std::vector<int32_t> shared
        = { 43, 46, 49, 52, 55, 58, 61, 67, 70, 73, 76, 79, 82, 85, 88, 90, 97, 101, 103, 106 };
    for (int32_t job = 0; job < kJobCount; ++job) {
        std::set<int32_t> seen;
        for (int32_t row = 0; row < kPlayerAnimRows; ++row) {
            const Row r = GetRow(job, row);
            for (int32_t cell : r.cells) {
                // Only cells that FindAttackCell reports for this job and row are kept, and each
                // of them must sit in row 11 or 14 to 28.
                if (cell < 0 || !FindAttackCell(job, cell, row, 1).has_value())
                    continue;
                seen.insert(cell);
                EXPECT_TRUE(row == 11 || (row >= 14 && row <= 28))
                    << "job " << job << " cell " << cell << " row " << row;
            }
        }
        for (int32_t cell : shared)
            if (job != 3 || cell == 97 || cell == 101 || cell == 103 || cell == 106) {
                // seen is a set, so a count of 1 means the cell was found in at least one row of
                // this job.
                EXPECT_EQ(seen.count(cell), 1u) << "job " << job << " cell " << cell;
            }
    }
    // The jobs' own cells, in the row of the action they name.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> own = { { 0, 115, 14 }, { 0, 118, 15 }, { 2, 121, 15 },
        { 2, 123, 14 }, { 2, 125, 14 }, { 6, 115, 14 }, { 6, 115, 15 }, { 6, 118, 15 }, { 6, 120, 15 }, { 6, 121, 15 },
        { 6, 122, 15 }, { 6, 123, 15 }, { 6, 124, 15 }, { 6, 127, 15 } };
    // Each triple is a job, one of its own cells and the action row where that cell must appear.
    for (const auto& [job, cell, action] : own) {
        const Row r = GetRow(job, action);
        EXPECT_NE(std::find(r.cells.begin(), r.cells.end(), cell), r.cells.end()) << "job " << job << " cell " << cell;
    }
    // The acolyte's charge pose opens its combo.
    EXPECT_EQ(GetRow(1, 11).cells[0], 64);
}

TEST(PlayerAnimTable, EnemyBlocksCoverTheEnemiesAndTheBreakables)
{
    // Type 65 is the last enemy type, because 32 + 35 - 1 = 66 is the first type past it; 1000 to
    // 1003 share block 34.
    EXPECT_EQ(EnemyAnimBlock(32), 0);
    EXPECT_EQ(EnemyAnimBlock(65), 33);
    EXPECT_EQ(EnemyAnimBlock(1000), 34);
    EXPECT_EQ(EnemyAnimBlock(1003), 34);
    // 5 lies below the enemy range, 66, 79 and 80 past it, and 1004 past the breakables.
    for (int32_t type : { 5, 66, 79, 80, 1004 })
        EXPECT_EQ(EnemyAnimCells(type, 0), nullptr) << type;
    // Row 15 is one past the 15 rows of a block.
    EXPECT_EQ(EnemyAnimCells(32, 15), nullptr);
}

} // namespace
