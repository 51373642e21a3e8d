#include "game/framework/trig_table.h"

#include <gtest/gtest.h>

TEST(TrigTable, EntriesAndExactQuarterTurns)
{
    BuildTrigTables();
    struct Row {
        int index;
        int16_t sine, cosine;
    };
    // The sine is negated; 64, 192 (sine) and 128 (cosine) are forced to the exact quarter turns,
    // while the neighbouring entries keep the truncation of the rounded constant.
    const Row rows[] = {
        { 0, 0, 256 },
        { 1, -6, 255 },
        { 16, -97, 236 },
        { 32, -181, 181 },
        { 63, -255, 6 },
        { 64, -256, 0 },
        { 65, -255, -6 },
        { 96, -181, -181 },
        { 127, -6, -255 },
        { 128, 0, -256 },
        { 129, 6, -255 },
        { 160, 181, -181 },
        { 192, 256, 0 },
        { 224, 181, 181 },
        { 255, 6, 255 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TrigSinTable[row.index], row.sine) << "sine " << row.index;
        EXPECT_EQ(TrigCosTable[row.index], row.cosine) << "cosine " << row.index;
    }
}

TEST(TrigTable, TurnAngleToward)
{
    struct Row {
        uint32_t angle, target, step;
        uint32_t after, returned;
    };
    const Row rows[] = {
        { 10, 20, 4, 14, 246 }, // forward by a step
        { 18, 20, 4, 20, 254 }, // closer than a step: lands on the target
        { 30, 20, 4, 26, 10 }, // backward by a step
        { 0, 128, 4, 252, 128 }, // exactly opposite counts as ahead: turns by -step
        { 250, 5, 8, 2, 245 }, // across the wrap
        { 2, 250, 8, 250, 8 }, // snaps across the wrap
        { 40, 40, 0, 40, 0 }, // already there, no step
        { 7, 7, 3, 7, 0 },
    };
    for (const Row& row : rows) {
        uint32_t angle = row.angle;
        EXPECT_EQ(TurnAngleToward(&angle, row.target, row.step), row.returned) << row.angle << " -> " << row.target;
        EXPECT_EQ(angle, row.after) << row.angle << " -> " << row.target;
    }
}
