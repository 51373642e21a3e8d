/*
 * Checks the ending scene in three ways: pure timing helpers for the background picture and a
 * staff-roll line's height, the staff-roll table's sizes and credits, and whole frames of
 * RunEnding driven through FrontEndTestFrame with scripted keys. The frame tests read the globals
 * EndingRollCounter, ScenePhase and SceneInitialized after each step.
 */
#include "game/frontend/ending_scene.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "game/frontend/front_end_test_frame.h"
#include "game/frontend/staff_roll.h"
#include "platform/audio/synth.h"

namespace {

namespace in = plat::input;

class EndingTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        // Every Step of these tests runs RunEnding alone, on globals the base SetUp has just
        // reset.
        Use(RunEnding);
    }
};

TEST(EndingTimingTest, BackgroundsChangeEvery382AndAHalfCounts)
{
    struct Case {
        int32_t count, background;
    };
    // At 382.5 counts a picture, 382.5 × 7 = 2677.5 puts 2677 in picture 6 and 2678 in picture 7;
    // later counts, up to 3068, stay at picture 7.
    for (const Case& c : { Case { 0, 0 }, Case { 382, 0 }, Case { 383, 1 }, Case { 765, 2 }, Case { 2677, 6 },
             Case { 2678, 7 }, Case { 3060, 7 }, Case { 3068, 7 } })
        EXPECT_EQ(EndingBackground(c.count), c.background) << c.count;
}

TEST(EndingTimingTest, TheLastLineRisesFrom1760To230)
{
    EXPECT_EQ(EndingLineY(40, 0), 1760);
    // From 1760 to 230 is 1530 pixels over kEndingRollLength (3060) counts, the half pixel a
    // count.
    EXPECT_EQ(EndingLineY(40, kEndingRollLength), 230);
    EXPECT_EQ(EndingLineY(0, 1), 480); // half a pixel a count, rounded down
    EXPECT_EQ(EndingLineY(0, 2), 479);
}

TEST(StaffRollTest, FortyOneLinesFitTheLargeFontsFrame)
{
    size_t characters = 0;
    for (const StaffRollLine& line : StaffRoll) {
        const size_t length = strnlen(line.data(), line.size());
        ASSERT_LT(length, line.size()); // zero-terminated
        EXPECT_LE(length, 28u) << line.data();
        characters += length;
    }
    // With the final words every glyph of a frame stays within the sheet's 678.
    EXPECT_LE(characters + std::strlen("To Be Continue"), 420u);
    EXPECT_GT(std::strlen(StaffRoll.back().data()), 0u); // the roll ends on its closing line
}

TEST(StaffRollTest, EverySoundfontTheMusicMayPlayThroughIsCredited)
{
    for (const std::string path : { plat::audio::kFullSoundFont, plat::audio::kSmallSoundFont }) {
        const std::string name = std::filesystem::path(path).stem().string();
        bool credited = false;
        for (const StaffRollLine& line : StaffRoll)
            credited = credited || std::string(line.data()).find(name) != std::string::npos;
        EXPECT_TRUE(credited) << name;
    }
}

TEST_F(EndingTest, TheRollEndsAt3060CountsThenAButtonLeadsToTheTitle)
{
    EXPECT_EQ(Step(), kSceneRunning);
    EXPECT_EQ(ScenePhase, kEndingRoll);
    EXPECT_EQ(EndingRollCounter, 1);
    // Counts run one per frame. After 3060 frames in all, the counter sits exactly at the roll
    // length, and the phase changes only on the frame after.
    Steps(kEndingRollLength - 1);
    EXPECT_EQ(EndingRollCounter, kEndingRollLength);
    EXPECT_EQ(ScenePhase, kEndingRoll);
    Step();
    EXPECT_EQ(ScenePhase, kEndingFinal);
    Steps(100);
    EXPECT_EQ(ScenePhase, kEndingFinal);
    in::set_key(DIK_Z, true);
    // Pushing Z returns result 0 within five frames, and the scene releases itself.
    EXPECT_EQ(StepsUntilResult(5), 0);
    in::set_key(DIK_Z, false);
    EXPECT_EQ(SceneInitialized, 0);
}

TEST_F(EndingTest, LeftCtrlHeldRunsTheWholeRollIn340Frames)
{
    in::set_key(DIK_LCONTROL, true);
    // The test expects nine counts a frame while left Ctrl is held: 340 × 9 = 3060.
    Steps(340);
    EXPECT_EQ(EndingRollCounter, kEndingRollLength);
    EXPECT_EQ(ScenePhase, kEndingRoll);
    Step();
    EXPECT_EQ(ScenePhase, kEndingFinal);
    // Still held on the final picture: no push, no end.
    EXPECT_EQ(Steps(20), kSceneRunning);
    in::set_key(DIK_LCONTROL, false);
}

TEST_F(EndingTest, ButtonsDuringTheRollDoNothing)
{
    Step();
    for (uint32_t key : { DIK_Z, DIK_X, DIK_RETURN, DIK_SPACE, DIK_C, DIK_V, DIK_F })
        Push(key);
    PushButton(0, 0);
    EXPECT_EQ(ScenePhase, kEndingRoll);
    // One step, seven key pushes of six frames each and one button push of six frames give 1 + 42
    // + 6 counts, one per frame, none added or skipped.
    EXPECT_EQ(EndingRollCounter, 1 + 7 * 6 + 6);
    EXPECT_EQ(SceneResult, kSceneRunning);
}

} // namespace
