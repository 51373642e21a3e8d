/*
 * Drives message_box in headless mode through its script, its default answer and a window handler,
 * and checks the record it keeps of every box. The script, default, handler and record are
 * process-wide, so SetUp resets all of them except the handler before each test. The last test
 * clears the handler itself once it is done. The table test also switches headless mode off to
 * show that the handler then takes every box, Ok boxes included.
 */
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace os = plat::os;
using os::BoxAnswer;
using os::BoxButtons;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::set_headless(true);
        // Because the state outlives each test, every test starts with an empty script, a Yes
        // default and an empty record.
        os::script_box_answers({});
        os::set_default_box_answer(BoxAnswer::Yes);
        os::clear_shown_boxes();
    }
};

TEST_F(MessageBoxTest, ScriptedAnswersThenDefault)
{
    // Trace: the first question takes the scripted No, the Ok box leaves the queue alone, q2 takes
    // Yes, and q3 and q4 find the script empty and get the default No.
    os::script_box_answers({ BoxAnswer::No, BoxAnswer::Yes });
    os::set_default_box_answer(BoxAnswer::No);
    EXPECT_EQ(os::message_box("終了しますか？", "確認", BoxButtons::YesNo), BoxAnswer::No);
    // An Ok box answers Ok and leaves the scripted Yes for the next question.
    EXPECT_EQ(os::message_box("セーブしました", "情報", BoxButtons::Ok), BoxAnswer::Ok);
    EXPECT_EQ(os::message_box("q2", "c", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(os::message_box("q3", "c", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(os::message_box("q4", "c", BoxButtons::YesNo), BoxAnswer::No);
    // Ok scripted or set as the default for a question counts as Yes.
    os::set_default_box_answer(BoxAnswer::Ok);
    EXPECT_EQ(os::message_box("q5", "c", BoxButtons::YesNo), BoxAnswer::Yes);
}

TEST_F(MessageBoxTest, EveryBoxIsRecordedAsGiven)
{
    // Both boxes are recorded even though headless mode answers them without showing anything.
    os::message_box("終了しますか？", "確認", BoxButtons::YesNo);
    os::message_box("file not found", "Error", BoxButtons::Ok);
    const auto& shown = os::shown_boxes();
    ASSERT_EQ(shown.size(), 2u);
    // Recorded in the game's own encoding, so tests compare with the game's literals.
    EXPECT_EQ(shown[0].text, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
    EXPECT_EQ(shown[0].caption, "確認");
    EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(shown[1].text, "file not found");
    EXPECT_EQ(shown[1].buttons, BoxButtons::Ok);
    os::clear_shown_boxes();
    EXPECT_TRUE(os::shown_boxes().empty());
}

TEST_F(MessageBoxTest, HeadlessComesFromTheEnvironment)
{
    // ctest runs every test program with TESSALY_HEADLESS=1.
    const char* value = std::getenv("TESSALY_HEADLESS");
    if (!value)
        GTEST_SKIP() << "not started by ctest";
    EXPECT_TRUE(os::headless());
}

TEST_F(MessageBoxTest, TheWindowShowsBoxesWhileItCan)
{
    // What the window box is asked and what it answers; nullopt: it can't show one now.
    struct Case {
        const char* name;
        bool headless;
        std::vector<BoxAnswer> script;
        BoxButtons buttons;
        std::optional<BoxAnswer> window_answer;
        BoxAnswer expected;
        int window_calls;
    };
    // Each case sets the headless mode and the script, then counts the handler's calls. A
    // window_calls of 0 means message_box answered before reaching the handler.
    const std::vector<Case> cases {
        { "a player's question goes to the window", false, {}, BoxButtons::YesNo, BoxAnswer::No, BoxAnswer::No, 1 },
        { "so does an Ok box", false, {}, BoxButtons::Ok, BoxAnswer::Ok, BoxAnswer::Ok, 1 },
        { "headless, a scripted answer skips the window", true, { BoxAnswer::No }, BoxButtons::YesNo, BoxAnswer::Yes,
            BoxAnswer::No, 0 },
        { "headless, the player's turn goes to the window", true, { BoxAnswer::ByPlayer }, BoxButtons::YesNo,
            BoxAnswer::No, BoxAnswer::No, 1 },
        { "headless, a window that can't show it gives the default", true, { BoxAnswer::ByPlayer }, BoxButtons::YesNo,
            std::nullopt, BoxAnswer::Yes, 1 },
        { "headless Ok boxes never wait", true, { BoxAnswer::ByPlayer }, BoxButtons::Ok, BoxAnswer::Ok, BoxAnswer::Ok,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        os::set_headless(c.headless);
        os::script_box_answers(c.script);
        int calls = 0;
        std::string asked;
        // The handler records the text it was given, so a call also shows the text arrives
        // unchanged.
        os::set_window_box([&](std::string_view text, std::string_view, BoxButtons, BoxAnswer) {
            ++calls;
            asked = std::string(text);
            return c.window_answer;
        });
        // In the fifth case the handler returns nullopt, and headless mode falls back to the Yes
        // default set in SetUp.
        EXPECT_EQ(os::message_box("終了しますか？", "確認", c.buttons), c.expected);
        EXPECT_EQ(calls, c.window_calls);
        if (calls > 0) {
            EXPECT_EQ(asked, "終了しますか？");
        }
    }
    os::set_window_box({});
    os::set_headless(true);
    // No window: the script answers as before.
    os::script_box_answers({ BoxAnswer::ByPlayer, BoxAnswer::No });
    // ByPlayer with no handler set becomes Yes through as_yes_no; the second question then takes
    // the scripted No.
    EXPECT_EQ(os::message_box("q", "c", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(os::message_box("q", "c", BoxButtons::YesNo), BoxAnswer::No);
}
