/*
 * Drives RunConfigMenu frame by frame through FrontEndTestFrame. It checks that the switch toggles
 * in place, that entries 1 and 2 end the scene with their numbers, and that the input gate blocks
 * the pad while the option overlay holds input.
 */
#include "game/frontend/config_menu.h"

#include <gtest/gtest.h>

#include "game/frontend/front_end_test_frame.h"

namespace {

class ConfigMenuTest : public FrontEndTestFrame {
protected:
    void SetUp() override
    {
        FrontEndTestFrame::SetUp();
        Use(RunConfigMenu);
    }
};

TEST_F(ConfigMenuTest, TwoPushesOnTheSwitchRestoreItAndStayInTheMenu)
{
    Step();
    EXPECT_EQ(PlayerKillSwitch, 0);
    EXPECT_STREQ(PlayerKillLabel(PlayerKillSwitch), "PK = OFF");
    // Z and Return each count as a button, so the switch flips once per push.
    Push(DIK_Z);
    EXPECT_EQ(PlayerKillSwitch, 1);
    EXPECT_STREQ(PlayerKillLabel(PlayerKillSwitch), "PK = ON");
    Push(DIK_RETURN);
    EXPECT_EQ(PlayerKillSwitch, 0);
    EXPECT_EQ(ScenePhase, kConfigMenuRunning);
    EXPECT_EQ(SceneInitialized, 1);
    EXPECT_EQ(SceneResult, kSceneRunning);
}

TEST_F(ConfigMenuTest, EntriesEndTheSceneWithTheirNumber)
{
    struct Case {
        uint32_t move;
        int32_t cursor;
        int32_t result;
    };
    // Down from 0 reaches entry 1; up from 0 wraps to entry 2.
    for (const Case& c : { Case { DIK_DOWN, 1, kConfigMenuKeyConfig }, Case { DIK_UP, 2, kConfigMenuExit } }) {
        ResetAll();
        Step();
        Push(c.move);
        EXPECT_EQ(ConfigMenuCursor, c.cursor);
        // Space is held until the scene reports a result, within at most 5 steps.
        plat::input::set_key(DIK_SPACE, true);
        EXPECT_EQ(StepsUntilResult(5), c.result);
        plat::input::set_key(DIK_SPACE, false);
        EXPECT_EQ(SceneInitialized, 0);
        EXPECT_EQ(PlayerKillSwitch, 0);
    }
}

TEST_F(ConfigMenuTest, TheMenuTakesNoPadWhileTheOverlayIsOpen)
{
    Step();
    // With the overlay holding input, neither the button nor the move reaches the menu.
    OptionOverlayHoldsInput = 1;
    Push(DIK_Z);
    Push(DIK_DOWN);
    EXPECT_EQ(PlayerKillSwitch, 0);
    EXPECT_EQ(ConfigMenuCursor, 0);
}

} // namespace
