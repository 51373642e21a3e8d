/*
 * Tests fibers on the test thread. A worker fiber and the converted main thread hand control back
 * and forth while writing to a shared trace, and edge cases of create and switch_to are checked.
 */
#include "platform/fiber/fiber.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct PingPong {
    plat::fiber::Fiber* main = nullptr;
    plat::fiber::Fiber* worker = nullptr;
    std::vector<std::string> trace;
};

void worker_entry(void* arg)
{
    auto* state = static_cast<PingPong*>(arg);
    // Loops forever because an entry that returns aborts. Each turn resumes here when main
    // switches back, with turn kept on the fiber's own stack.
    for (int turn = 0;; ++turn) {
        // Formatting on the fiber's own stack: the reason stacks have a generous floor.
        char text[64];
        std::snprintf(text, sizeof text, "worker %d %.2f", turn, turn * 0.5);
        state->trace.emplace_back(text);
        plat::fiber::switch_to(state->main);
    }
}

TEST(Fiber, SwitchesBackAndForthKeepingEachStack)
{
    PingPong state;
    state.main = plat::fiber::convert_thread();
    ASSERT_NE(state.main, nullptr);
    EXPECT_EQ(plat::fiber::convert_thread(), state.main);
    EXPECT_EQ(plat::fiber::current(), state.main);

    // A tiny requested stack still gets room enough for the C library.
    auto worker = plat::fiber::create(4096, worker_entry, &state);
    ASSERT_NE(worker, nullptr);
    state.worker = worker.get();

    // Each switch runs the worker for one turn, and the worker's switch back resumes main just
    // after this call.
    for (int i = 0; i < 3; ++i) {
        state.trace.push_back("main " + std::to_string(i));
        plat::fiber::switch_to(state.worker);
        EXPECT_EQ(plat::fiber::current(), state.main);
    }
    EXPECT_EQ(state.trace,
        (std::vector<std::string> { "main 0", "worker 0 0.00", "main 1", "worker 1 0.50", "main 2", "worker 2 1.00" }));
}

TEST(Fiber, CreateWithoutEntryFailsAndSwitchToSelfIsHarmless)
{
    EXPECT_EQ(plat::fiber::create(4096, nullptr, nullptr), nullptr);
    plat::fiber::Fiber* self = plat::fiber::convert_thread();
    plat::fiber::switch_to(self);
    plat::fiber::switch_to(nullptr);
    EXPECT_EQ(plat::fiber::current(), self);
}

TEST(Fiber, UnstartedFibersAreReleasedCleanly)
{
    std::vector<plat::fiber::FiberPtr> fibers;
    for (int i = 0; i < 32; ++i)
        fibers.push_back(plat::fiber::create(4096, worker_entry, nullptr));
    for (const auto& fiber : fibers)
        EXPECT_NE(fiber, nullptr);
    // Destroys fibers that never ran, which unmaps their stacks.
    fibers.clear();
}

} // namespace
