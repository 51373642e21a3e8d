/*
 * Drives the window module headless with a recording procedure that logs each message and then
 * passes it to default_window_proc, so WM_CLOSE really destroys the window. The window state is
 * process-wide, so each test starts from an empty queue and log and ends by destroying whatever
 * window is current; otherwise the next create() would fail. The cases cover creation, the close
 * path with dropped messages, the title, cursor and full-screen fields, scripted messages against
 * the step count, and the frame bound read from the environment.
 */
#include "platform/window/window.h"

#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace w = plat::window;

// lparam is not recorded; the tests compare only window, message and wparam.
struct Seen {
    w::Handle window;
    uint32_t message;
    uintptr_t wparam;
};
// Shared by all tests and cleared in SetUp.
std::vector<Seen> g_seen;

intptr_t recording_proc(w::Handle window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // Logged before the default handling, so WM_CLOSE appears ahead of the WM_DESTROY it causes.
    g_seen.push_back(Seen { window, message, wparam });
    return w::default_window_proc(window, message, wparam, lparam);
}

class HeadlessWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any create, so no SDL window is opened.
        plat::os::set_headless(true);
        w::reset_queue();
        g_seen.clear();
    }
    void TearDown() override
    {
        // destroy ignores null, so a test that made no window tears down without effect.
        w::destroy(w::current());
        w::reset_queue();
    }
    w::Handle make(bool fullscreen = false)
    {
        // The size is left at the CreateParams defaults of 640 by 480, which the first test
        // checks.
        w::CreateParams params;
        params.title = "Tessaly Ver1.01\t";
        params.fullscreen = fullscreen;
        params.proc = recording_proc;
        return w::create(params);
    }
};

TEST_F(HeadlessWindow, CreateSendsCreateAndQueuesActivation)
{
    w::Handle window = make();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(w::is_window(window));
    EXPECT_EQ(w::current(), window);
    EXPECT_EQ(w::native_handle(), nullptr);
    // Only WM_CREATE is sent at once; the activation waits in the queue.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, w::WM_CREATE);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(w::title(), "Tessaly Ver1.01\t");
    int width = 0, height = 0;
    w::client_size(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    w::Message m;
    ASSERT_TRUE(w::peek_message(m));
    EXPECT_EQ(m.message, w::WM_ACTIVATEAPP);
    EXPECT_EQ(m.wparam, 1u);
    EXPECT_FALSE(w::peek_message(m));

    // One window per process.
    EXPECT_EQ(make(), nullptr);
    EXPECT_FALSE(w::last_error().empty());
}

TEST_F(HeadlessWindow, CloseDestroysOnceAndDropsLaterMessages)
{
    w::Handle window = make();
    ASSERT_NE(window, nullptr);
    w::post_message(window, w::WM_CLOSE, 0, 0);
    w::post_message(window, w::WM_KEYDOWN, w::VK_ESCAPE, 1);
    w::post_quit_message(0);
    g_seen.clear();

    std::vector<uint32_t> taken;
    w::Message m;
    while (w::peek_message(m)) {
        taken.push_back(m.message);
        w::dispatch_message(m);
    }
    // Taking does not filter by window: all four come out in the order they were posted.
    EXPECT_EQ(taken, (std::vector<uint32_t> { w::WM_ACTIVATEAPP, w::WM_CLOSE, w::WM_KEYDOWN, w::WM_QUIT }));
    // The key down came after the window was gone: not dispatched.
    std::vector<uint32_t> dispatched;
    for (const Seen& seen : g_seen)
        dispatched.push_back(seen.message);
    // The dispatched WM_CLOSE reaches default_window_proc, which destroys the window and sends
    // WM_DESTROY; the later WM_KEYDOWN finds a stale handle.
    EXPECT_EQ(dispatched, (std::vector<uint32_t> { w::WM_ACTIVATEAPP, w::WM_CLOSE, w::WM_DESTROY }));
    EXPECT_FALSE(w::is_window(window));
    EXPECT_EQ(w::current(), nullptr);
    EXPECT_EQ(w::send_message(window, w::WM_CLOSE, 0, 0), 0);
    // A second destroy of the stale handle sends nothing, so the log stays at three entries.
    w::destroy(window);
    EXPECT_EQ(g_seen.size(), 3u);

    // A new window never gets the old handle, so stale messages can't reach it.
    w::Handle again = make();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
}

TEST_F(HeadlessWindow, TitleCursorAndFullScreen)
{
    // No window exists yet, so the request is refused.
    EXPECT_FALSE(w::set_fullscreen(true)); // no window yet
    w::Handle window = make(true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(w::fullscreen());
    EXPECT_TRUE(w::set_fullscreen(false));
    EXPECT_FALSE(w::fullscreen());
    w::set_title("\x8F\x49\x97\xB9"); // Shift-JIS bytes kept as given
    EXPECT_EQ(w::title(), "\x8F\x49\x97\xB9");
    w::show_cursor(false);
    EXPECT_FALSE(w::cursor_visible());
    w::destroy(window);
    // destroy resets the cursor to visible for the next window.
    EXPECT_TRUE(w::cursor_visible());
}

TEST_F(HeadlessWindow, ScriptedMessagesCountPumpSteps)
{
    w::Handle window = make();
    ASSERT_NE(window, nullptr);
    w::script_message(3, w::Message { window, w::WM_CLOSE, 0, 0 });
    w::Message m;
    int step = 0;
    for (; step < 10; ++step) {
        if (w::peek_message(m) && m.message == w::WM_CLOSE)
            break;
    }
    // Step 0 takes the activation, steps 1 and 2 find nothing, and step 3 takes the close; the
    // break leaves four calls counted.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(w::pump_steps(), 4u);

    // Without a window the message goes to the window of the moment.
    w::script_message(w::pump_steps(), w::Message { nullptr, w::WM_CHAR, 'x', 0 });
    ASSERT_TRUE(w::peek_message(m));
    EXPECT_EQ(m.window, window);
    EXPECT_EQ(m.message, w::WM_CHAR);
}

TEST_F(HeadlessWindow, FrameBoundFromTheEnvironmentClosesTheWindow)
{
    struct Case {
        const char* value;
        int closes_at; // -1: never within the steps tried
    };
    // A bound of one still lets the activation posted at creation come out first.
    const Case cases[] = { { "5", 4 }, { "1", 1 }, { "0", -1 }, { "", -1 }, { "5x", -1 }, { "-3", -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Resetting the step count each time makes steps()+bound-1 count from zero for every case.
        w::reset_queue();
        ::setenv("TESSALY_HEADLESS_FRAMES", c.value, 1);
        w::Handle window = make();
        ::unsetenv("TESSALY_HEADLESS_FRAMES");
        ASSERT_NE(window, nullptr);
        int closed_at = -1;
        w::Message m;
        for (int step = 0; step < 10 && closed_at < 0; ++step) {
            if (w::peek_message(m) && m.message == w::WM_CLOSE)
                closed_at = step;
        }
        EXPECT_EQ(closed_at, c.closes_at);
        // Frees the single window, so the next case can create one.
        w::destroy(window);
    }
}

} // namespace
