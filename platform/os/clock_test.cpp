#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace clk = plat::clock;

TEST(Clock, VirtualMovesOnlyWhenTold)
{
    clk::use_virtual(true);
    ASSERT_TRUE(clk::is_virtual());
    double start = clk::now_ms();
    EXPECT_EQ(clk::now_ms(), start);
    clk::advance_ms(16.666);
    EXPECT_DOUBLE_EQ(clk::now_ms(), start + 16.666);
    // A sleep in virtual mode returns at once and moves the clock instead.
    clk::sleep_ms(1000.0 / 60.0);
    EXPECT_DOUBLE_EQ(clk::now_ms(), start + 16.666 + 1000.0 / 60.0);
    // Negative or zero steps never move time back.
    clk::advance_ms(-5.0);
    clk::sleep_ms(0.0);
    EXPECT_DOUBLE_EQ(clk::now_ms(), start + 16.666 + 1000.0 / 60.0);
}

TEST(Clock, SixtyFramesTakeOneSecond)
{
    // The fraction bits matter: 60 frames of 1000/60 ms must add up to a second, not 60 * 16.
    clk::use_virtual(true);
    double start = clk::now_ms();
    for (int frame = 0; frame < 60; ++frame)
        clk::sleep_ms(1000.0 / 60.0);
    EXPECT_NEAR(clk::now_ms() - start, 1000.0, 1e-6);
}

TEST(Clock, SwitchingSourcesNeverGoesBack)
{
    clk::use_virtual(false);
    EXPECT_FALSE(clk::is_virtual());
    double real = clk::now_ms();
    EXPECT_GE(clk::now_ms(), real);
    clk::use_virtual(true);
    double virt = clk::now_ms();
    EXPECT_GE(virt, real);
    clk::advance_ms(60'000.0);
    clk::use_virtual(false);
    EXPECT_GE(clk::now_ms(), virt + 60'000.0);
    // advance_ms means nothing to the real clock.
    clk::advance_ms(1e9);
    EXPECT_LT(clk::now_ms(), virt + 1e9);
    clk::use_virtual(true);
}
