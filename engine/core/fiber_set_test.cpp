#include "engine/core/fiber_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_trace;

void TaskOne()
{
    g_trace.push_back(1);
    // A task may hand the turn on; it comes back here on a later switch.
    FiberSwitch();
    g_trace.push_back(11);
}

void TaskTwo() { g_trace.push_back(2); }

class FiberSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_trace.clear();
        FiberInitialize();
    }
    void TearDown() override { FiberFinalize(); }
};

TEST_F(FiberSet, StartsWithOnlyTheMainFiberInTheRing)
{
    EXPECT_TRUE(FiberIsRunning());
    EXPECT_EQ(FiberGetCurrent(), kFiberMainSlot);
    for (uint32_t i = 0; i < kFiberWorkers; ++i) {
        EXPECT_NE(FiberGetSlot(i)->fiber, nullptr);
        EXPECT_EQ(FiberGetSlot(i)->task, nullptr);
    }
    EXPECT_EQ(FiberGetSlot(kFiberMainSlot)->next, kFiberMainSlot);
    EXPECT_EQ(FiberGetSlot(kFiberMainSlot + 1), nullptr);
    // With no task anywhere a switch stays on the main fiber.
    EXPECT_TRUE(FiberSwitch());
    EXPECT_EQ(FiberGetCurrent(), kFiberMainSlot);
}

TEST_F(FiberSet, TasksRunInRingOrderAndLeaveTheRingWhenDone)
{
    FiberGetSlot(3)->task = TaskOne;
    FiberGetSlot(7)->task = TaskTwo;
    FiberRelink();
    EXPECT_EQ(FiberGetSlot(kFiberMainSlot)->next, 3u);
    EXPECT_EQ(FiberGetSlot(3)->next, 7u);
    EXPECT_EQ(FiberGetSlot(7)->next, kFiberMainSlot);

    FiberSwitch(); // 3 runs up to its switch, 7 runs to its end, back to main
    EXPECT_EQ(g_trace, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(FiberGetCurrent(), kFiberMainSlot);
    EXPECT_EQ(FiberGetSlot(7)->task, nullptr);
    EXPECT_EQ(FiberGetSlot(kFiberMainSlot)->next, 3u);

    FiberSwitch(); // 3 finishes
    EXPECT_EQ(g_trace, (std::vector<int> { 1, 2, 11 }));
    EXPECT_EQ(FiberGetSlot(kFiberMainSlot)->next, kFiberMainSlot);
}

TEST_F(FiberSet, FinalizeLetsUnfinishedTasksEnd)
{
    FiberGetSlot(0)->task = TaskOne;
    FiberRelink();
    FiberSwitch();
    EXPECT_EQ(g_trace, (std::vector<int> { 1 }));
    FiberFinalize();
    EXPECT_FALSE(FiberIsRunning());
    EXPECT_EQ(g_trace, (std::vector<int> { 1, 11 }));
    EXPECT_EQ(FiberGetSlot(0)->fiber, nullptr);
    FiberFinalize(); // twice is harmless
}

} // namespace
