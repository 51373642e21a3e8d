/*
 * Checks the known sequence after seed 1 and that reseeding replays in-range values.
 */
#include "platform/rand/rand.h"

#include <gtest/gtest.h>

TEST(Rand, ClassicSequenceAfterSeedOne)
{
    plat::rand::srand(1);
    // From seed 1, 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    const int expected[] = { 41, 18467, 6334, 26500, 19169 };
    for (int value : expected)
        EXPECT_EQ(plat::rand::rand(), value);
}

TEST(Rand, ReseedingRepeatsAndStaysInRange)
{
    plat::rand::srand(12345);
    int first[64];
    for (int& v : first) {
        v = plat::rand::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, plat::rand::kRandMax);
    }
    plat::rand::srand(12345);
    for (int v : first)
        EXPECT_EQ(plat::rand::rand(), v);
}
