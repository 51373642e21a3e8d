/*
 * Checks MessageQueue's output order, the delivery of scripted messages at their step, and reset.
 * It also checks that posts from two other threads all arrive, each sender's in its own order.
 */
#include "platform/window/message_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using plat::window::Message;
using plat::window::MessageQueue;
namespace w = plat::window;

// Takes until take returns false; every call, the last empty one included, counts a step.
std::vector<uint32_t> drain(MessageQueue& queue)
{
    std::vector<uint32_t> taken;
    Message m;
    while (queue.take(m))
        taken.push_back(m.message);
    return taken;
}

TEST(MessageQueue, PostedFirstThenQuitThenMergedMotion)
{
    MessageQueue queue;
    w::Handle window = reinterpret_cast<w::Handle>(1);
    // Motion and the quit go in before the key and the close, yet come out after them.
    queue.merge_motion(Message { window, w::WM_MOUSEMOVE, 0, w::make_lparam(1, 1) });
    queue.post_quit(3);
    queue.post(Message { window, w::WM_KEYDOWN, w::VK_ESCAPE, 1 });
    queue.merge_motion(Message { window, w::WM_MOUSEMOVE, 0, w::make_lparam(7, 9) });
    queue.post(Message { window, w::WM_CLOSE, 0, 0 });

    Message m;
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.message, w::WM_KEYDOWN);
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.message, w::WM_CLOSE);
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.message, w::WM_QUIT);
    // The exit code rides in wparam, and WM_QUIT names no window.
    EXPECT_EQ(m.wparam, 3u);
    EXPECT_EQ(m.window, nullptr);
    // A burst of motion is one message with the latest position.
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.message, w::WM_MOUSEMOVE);
    EXPECT_EQ(m.lparam, w::make_lparam(7, 9));
    EXPECT_FALSE(queue.take(m));
    // Five steps: four messages plus the final empty take.
    EXPECT_EQ(queue.steps(), 5u);
}

TEST(MessageQueue, ScriptedMessagesComeAtTheirStep)
{
    MessageQueue queue;
    // Scripted out of step order; the multimap sorts them by step and keeps same-step entries in
    // the order they were scripted.
    queue.script(2, Message { nullptr, w::WM_CLOSE, 0, 0 });
    queue.script(0, Message { nullptr, w::WM_CHAR, 'a', 0 });
    queue.script(2, Message { nullptr, w::WM_CHAR, 'b', 0 });
    Message m;
    ASSERT_TRUE(queue.take(m)); // step 0
    EXPECT_EQ(m.message, w::WM_CHAR);
    // Nothing is due at step 1, but the empty take still advances the step.
    EXPECT_FALSE(queue.take(m)); // step 1
    ASSERT_TRUE(queue.take(m)); // step 2: both, in the order they were scripted
    EXPECT_EQ(m.message, w::WM_CLOSE);
    ASSERT_TRUE(queue.take(m));
    EXPECT_EQ(m.wparam, uintptr_t { 'b' });

    queue.script(10, Message { nullptr, w::WM_CLOSE, 0, 0 });
    queue.post_quit(0);
    // reset drops the scripted message and the pending quit, and zeroes the step count.
    queue.reset();
    EXPECT_EQ(queue.steps(), 0u);
    EXPECT_TRUE(drain(queue).empty());
}

TEST(MessageQueue, PostingFromOtherThreadsLosesNothing)
{
    MessageQueue queue;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (uint32_t t = 1; t <= 2; ++t) {
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.post(Message { nullptr, w::WM_USER + t, static_cast<uintptr_t>(i), 0 });
        });
    }
    int taken = 0;
    // Indexed by sender number 1 or 2, so slot 0 stays unused.
    std::vector<uintptr_t> last { 0, 0, 0 };
    std::vector<bool> seen { false, false, false };
    // The main thread takes while the senders are still posting; an empty take only yields.
    while (taken < 2 * kPerThread) {
        Message m;
        if (!queue.take(m)) {
            std::this_thread::yield();
            continue;
        }
        // The subtraction is unsigned, so any other message gives a huge t, which the assert stops
        // before it is used as an index.
        const uint32_t t = m.message - w::WM_USER;
        ASSERT_TRUE(t == 1 || t == 2);
        // Each sender's messages keep their order.
        if (seen[t]) {
            EXPECT_EQ(m.wparam, last[t] + 1);
        }
        seen[t] = true;
        last[t] = m.wparam;
        ++taken;
    }
    for (auto& thread : threads)
        thread.join();
    // Once both senders have joined, nothing is left beyond the 1000 messages taken.
    EXPECT_TRUE(drain(queue).empty());
}

} // namespace
