#include "platform/os/os.h"

#include <gtest/gtest.h>

namespace os = plat::os;
using os::BoxAnswer;
using os::BoxButtons;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::set_headless(true);
        os::script_box_answers({});
        os::set_default_box_answer(BoxAnswer::Yes);
        os::clear_shown_boxes();
    }
};

TEST_F(MessageBoxTest, ScriptedAnswersThenDefault)
{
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
